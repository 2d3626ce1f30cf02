/*
 * Checks the wide string functions of platform/crt.h: comparison without case, searching,
 * conversion between text and numbers, and character classes. Each test calls the functions on
 * literals and compares with fixed results, and the tests share nothing. For the number parsers
 * the end pointer counts as much as the value, since it shows how much text was accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crt.h"

namespace {

TEST(WideString, CaseInsensitiveComparisonFoldsBeyondAscii) {
    EXPECT_EQ(_wcsicmp(u"Program Files", u"PROGRAM files"), 0);
    EXPECT_EQ(_wcsicmp(u"\u00e9t\u00e9", u"\u00c9T\u00c9"), 0);
    // By raw character codes the lower-case a would sort after the upper-case A; only after
    // folding does c against D decide, giving less.
    EXPECT_LT(_wcsicmp(u"abc", u"ABD"), 0);
    EXPECT_GT(_wcsicmp(u"abcd", u"ABC"), 0);
    EXPECT_EQ(_wcsnicmp(u"abcX", u"ABCy", 3), 0);
}

TEST(WideString, SearchFunctions) {
    const WCHAR* s = u"\\Program Files\\Palvero\\Palvero.exe";
    // The leading backslash is 0, the 13 characters of the folder name follow, the second
    // backslash is 14, and seven more characters put the last one at 22.
    EXPECT_EQ(wcsrchr(s, u'\\') - s, 22);
    EXPECT_EQ(wcschr(s, u'P') - s, 1);
    EXPECT_EQ(wcsstr(s, u"Palvero") - s, 15);
    EXPECT_EQ(wcsstr(s, u"missing"), nullptr);
    // Searching for the zero character finds the terminator rather than failing.
    EXPECT_EQ(wcschr(s, 0), s + wcslen(s));
    EXPECT_EQ(wcsspn(u"  \tx", u" \t"), 3u);
    EXPECT_EQ(wcscspn(u"ab,c", u",;"), 2u);
}

// consumed counts characters from the start of text, so skipped blanks, a sign and a 0x prefix are
// included: "  42x" gives 4.
struct NumberCase {
    const char* name;
    const WCHAR* text;
    int radix;
    ULONG expected;
    size_t consumed;
};

TEST(WideString, Wcstoul) {
    const NumberCase cases[] = {
        {"decimal", u"1234", 10, 1234, 4},
        {"leading blanks", u"  42x", 10, 42, 4},
        {"hex prefix", u"0x1F", 16, 31, 4},
        {"auto radix hex", u"0x10", 0, 16, 4},
        {"auto radix octal", u"010", 0, 8, 3},
        {"saturates", u"99999999999", 10, 0xFFFFFFFFu, 11},
        {"highest", u"4294967295", 10, 0xFFFFFFFFu, 10},
        {"negated like C", u"-1", 10, 0xFFFFFFFFu, 2},
        {"no digits", u"abc", 10, 0, 0},
        {"colour", u"00254f81", 16, 0x00254f81u, 8},
    };
    for (const auto& c : cases) {
        WCHAR* end = nullptr;
        EXPECT_EQ(wcstoul(c.text, &end, c.radix), c.expected) << c.name;
        // Text that overflows is still consumed to its last digit (11 for the saturating row),
        // while text without digits leaves end at the start.
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.name;
    }
}

TEST(WideString, SignedAndFloatingNumbers) {
    EXPECT_EQ(wcstol(u"-2147483648", nullptr, 10), INT32_MIN);
    // One above the largest value stops at the largest value instead of wrapping to the smallest.
    EXPECT_EQ(wcstol(u"2147483648", nullptr, 10), INT32_MAX);
    EXPECT_EQ(_wtoi(u" -17abc"), -17);
    EXPECT_EQ(_wtoi64(u"1099511627776"), 1099511627776LL);
    WCHAR* end = nullptr;
    EXPECT_DOUBLE_EQ(wcstod(u"46000.25rest", &end), 46000.25);
    EXPECT_EQ(std::u16string(end), u"rest");
    EXPECT_DOUBLE_EQ(wcstod(u"949998.0", nullptr), 949998.0);
    const WCHAR* bad = u"x1";
    EXPECT_EQ(wcstod(bad, &end), 0.0);
    // With nothing converted the end pointer returns to the start, which tells this 0.0 from a
    // parsed zero.
    EXPECT_EQ(end, bad);
}

TEST(WideString, IntegerToText) {
    WCHAR buffer[72];
    EXPECT_EQ(std::u16string(_itow(-123, buffer, 10)), u"-123");
    // Only radix 10 is given a minus sign here; in radix 16 the 32 bits are written as unsigned.
    EXPECT_EQ(std::u16string(_itow(-1, buffer, 16)), u"ffffffff");
    EXPECT_EQ(std::u16string(_itow(INT32_MIN, buffer, 10)), u"-2147483648");
    EXPECT_EQ(std::u16string(_ultow(0xFFFFFFFFu, buffer, 2)), u"11111111111111111111111111111111");
    EXPECT_EQ(std::u16string(_i64tow(-(1LL << 40), buffer, 10)), u"-1099511627776");
    EXPECT_EQ(std::u16string(_itow(0, buffer, 36)), u"0");
}

TEST(WideString, CharacterClassesAndCase) {
    EXPECT_TRUE(iswalpha(u'\u00e9'));
    EXPECT_TRUE(iswalpha(u'\u65e5'));
    EXPECT_FALSE(iswalpha(u'1'));
    EXPECT_TRUE(iswdigit(u'7'));
    EXPECT_TRUE(iswspace(u'\t'));
    EXPECT_EQ(towupper(u'\u00e9'), u'\u00c9');
    // One character maps to one: sharp s has no single upper-case form.
    EXPECT_EQ(towupper(u'\u00df'), u'\u00df');
    // An array and not a pointer to a literal, because both case functions write into the text
    // they are given. The second call works on the result of the first.
    WCHAR text[] = u"Mixed Case";
    EXPECT_EQ(std::u16string(_wcsupr(text)), u"MIXED CASE");
    EXPECT_EQ(std::u16string(_wcslwr(text)), u"mixed case");
}

}  // namespace
