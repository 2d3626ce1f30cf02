/*
 * Checks how text is ordered, matched, case mapped and classified by the Windows string functions.
 * Most tests run under the fixture's device with fixed tables or direct calls, while the locale
 * test makes a device for each user locale to show that the order changes with it. The error
 * checks set the last error to 0 beforehand, so a code left by an earlier call cannot make them
 * pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LocaleTesting.h"
#include "runtime/Utf.h"

namespace {

using localetest::DeviceWithLocale;

// The lengths of -1 mean that both strings end at their terminators.
int Compare(LCID lcid, DWORD flags, const char16_t* a, const char16_t* b) {
    return CompareStringW(lcid, flags, a, -1, b, -1);
}

class CompareString : public pal::testing::DeviceTest {};

TEST_F(CompareString, CaseAndAccents) {
    // Case and accents decide just when the letters are equal: "a" comes before "B" although its
    // code is the higher one. Ignoring accents alone still leaves the r of "resume" below the R of
    // "Résumé"; ignoring case too makes them equal.
    const struct {
        const char16_t* a;
        const char16_t* b;
        DWORD flags;
        int result;
    } cases[] = {
        {u"apple", u"Apple", 0, CSTR_LESS_THAN},
        {u"apple", u"Apple", NORM_IGNORECASE, CSTR_EQUAL},
        {u"a", u"B", 0, CSTR_LESS_THAN},
        {u"Zebra", u"apple", NORM_IGNORECASE, CSTR_GREATER_THAN},
        {u"resume", u"r\u00e9sum\u00e9", 0, CSTR_LESS_THAN},
        {u"resume", u"r\u00e9sum\u00e9", NORM_IGNORECASE, CSTR_LESS_THAN},
        {u"resume", u"R\u00e9sum\u00e9", NORM_IGNORENONSPACE, CSTR_LESS_THAN},
        {u"resume", u"R\u00e9sum\u00e9", NORM_IGNORENONSPACE | NORM_IGNORECASE, CSTR_EQUAL},
        {u"co-op", u"coop", NORM_IGNORESYMBOLS, CSTR_EQUAL},
        {u"", u"", 0, CSTR_EQUAL},
        {u"", u"a", 0, CSTR_LESS_THAN},
        {u"Work", u"work", NORM_IGNORECASE | SORT_STRINGSORT, CSTR_EQUAL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(LOCALE_USER_DEFAULT, c.flags, c.a, c.b), c.result)
            << pal::ToUtf8(c.a) << " / " << pal::ToUtf8(c.b) << " flags " << c.flags;
    }
}

TEST_F(CompareString, LengthsAndErrors) {
    // Three units of "abcdef" are "abc", so an explicit length and a terminated string can match.
    // Next, "ab" sorts before "abc" because a prefix comes first.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abcdef", 3, u"abc", -1), CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abc", 2, u"abc", 3), CSTR_LESS_THAN);
    SetLastError(0);
    // Failure is 0, which is none of the three CSTR_ results, so a caller can tell it from an
    // ordering.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"abc", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x80, u"a", -1, u"b", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST_F(CompareString, LstrcmpFamily) {
    // This family answers with a sign around zero and not with the CSTR_ values, so just the sign
    // is checked.
    EXPECT_EQ(lstrcmpiW(u"Category", u"CATEGORY"), 0);
    EXPECT_LT(lstrcmpW(u"category", u"Category"), 0);
    EXPECT_GT(lstrcmpiW(u"Work", u"personal"), 0);
    // Null is accepted and sorts below the empty string, while two nulls are equal.
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmpW(nullptr, u""), 0);
    EXPECT_GT(lstrcmpiW(u"", nullptr), 0);
}

// The user locale decides where letters with marks sort: in Swedish "ä" is a
// letter of its own after "z", in German and English a kind of "a".
TEST(CompareStringLocales, OrderFollowsTheUserLocale) {
    const struct {
        const char* name;
        LCID lcid;
        int result;
    } cases[] = {
        {"en-US", 0x0409, CSTR_LESS_THAN}, {"de-DE", 0x0407, CSTR_LESS_THAN}, {"sv-SE", 0x041D, CSTR_GREATER_THAN}};
    for (const auto& c : cases) {
        // Held in a variable so that it lasts through this turn's comparisons and is gone before
        // the next turn makes its own.
        auto device = DeviceWithLocale(c.name, c.lcid);
        EXPECT_EQ(Compare(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"\u00e4rlig", u"zebra"), c.result) << c.name;
        std::vector<std::u16string> names = {u"Zeta", u"\u00c4pple", u"alpha", u"Omega"};
        // Testing for CSTR_LESS_THAN gives std::sort the strict order it needs: equal strings
        // yield false both ways round.
        std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
            return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
        });
        const bool swedish = c.result == CSTR_GREATER_THAN;
        // In Swedish "Äpple" sorts after "Zeta" and ends up last. In the other two it counts as an
        // a and follows "alpha", leaving "Zeta" at the end.
        EXPECT_EQ(names.back() == u"\u00c4pple", swedish) << c.name;
    }
    // A locale named by its id, whatever the user's.
    auto device = DeviceWithLocale("en-US", 0x0409);
    // With the same pair and the same device, naming the Swedish locale reverses the order that
    // the user's locale gives.
    EXPECT_EQ(Compare(0x041D, 0, u"\u00e4", u"z"), CSTR_GREATER_THAN);
    EXPECT_EQ(Compare(LOCALE_USER_DEFAULT, 0, u"\u00e4", u"z"), CSTR_LESS_THAN);
}

TEST_F(CompareString, CaseMappingIsOneToOne) {
    // The sharp s has no single capital in this mapping and stays as it is; writing SS would
    // lengthen the text, which is changed in place.
    WCHAR text[] = u"stra\u00dfe \u00e9t\u00e9 i";
    // The function returns the pointer it was given, and the text behind it has changed.
    EXPECT_EQ(CharUpperW(text), text);
    EXPECT_EQ(std::u16string(text), u"STRA\u00dfE \u00c9T\u00c9 I");
    EXPECT_EQ(CharLowerW(text), text);
    EXPECT_EQ(std::u16string(text), u"stra\u00dfe \u00e9t\u00e9 i");

    // A pointer argument whose high part is zero is taken as one character, and the mapped
    // character comes back the same way: 0xE4 becomes 0xC4.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(u'a')))),
              static_cast<ULONG_PTR>(u'A'));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(0xE4)))), 0xC4u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(u'Q')))),
              static_cast<ULONG_PTR>(u'q'));

    WCHAR partial[] = u"abcdef";
    // The Buff forms go by a count and not by the terminator, and return how many characters they
    // handled. Three are raised here, then the first two lowered again, leaving just the C.
    EXPECT_EQ(CharUpperBuffW(partial, 3), 3u);
    EXPECT_EQ(std::u16string(partial), u"ABCdef");
    EXPECT_EQ(CharLowerBuffW(partial, 2), 2u);
    EXPECT_EQ(std::u16string(partial), u"abCdef");

    // A pair of surrogates maps as one character and stays a pair.
    WCHAR deseret[] = u"\U00010428x";
    CharUpperW(deseret);
    EXPECT_EQ(std::u16string(deseret), u"\U00010400X");
}

TEST_F(CompareString, LCMapString) {
    WCHAR out[16];
    // A size of 0 asks how much room is needed. With a length of -1 the terminator counts, so
    // "abc" needs 4.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, nullptr, 0), 4);
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, out, 16), 4);
    EXPECT_EQ(std::u16string(out), u"ABC");
    // With an explicit length no terminator is counted, so the two characters are checked one by
    // one and not as a string.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"xyz", 2, out, 16), 2);
    EXPECT_EQ(out[0], u'X');
    EXPECT_EQ(out[1], u'Y');
    WCHAR inPlace[] = u"MiXeD";
    // Source and destination may be the same buffer when changing case.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, inPlace, 5, inPlace, 5), 5);
    EXPECT_EQ(std::u16string(inPlace), u"mixed");
    SetLastError(0);
    // The result needs 4 units with its terminator, and 3 are offered.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, out, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SetLastError(0);
    // Upper and lower case contradict each other, so the pair of flags is refused.
    EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LOWERCASE, u"abc", -1, out, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);

    // Turkish casing only when asked for by its flag.
    EXPECT_EQ(LCMapStringW(0x041F, LCMAP_UPPERCASE, u"i", 1, out, 16), 1);
    EXPECT_EQ(out[0], u'I');
    // With the linguistic flag the Turkish i becomes the capital with a dot; the call above, for
    // the same locale without it, gives the plain I.
    EXPECT_EQ(LCMapStringW(0x041F, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, u"i", 1, out, 16), 1);
    EXPECT_EQ(out[0], u'\u0130');
}

TEST_F(CompareString, CharacterClasses) {
    // An accented letter counts as a letter, so the classes reach beyond ASCII.
    EXPECT_TRUE(IsCharAlphaW(u'\u00e9'));
    EXPECT_FALSE(IsCharAlphaW(u'1'));
    EXPECT_TRUE(IsCharAlphaNumericW(u'1'));
    EXPECT_FALSE(IsCharAlphaNumericW(u'-'));
    EXPECT_TRUE(IsCharUpperW(u'\u00c4'));
    EXPECT_TRUE(IsCharLowerW(u'q'));
}

}  // namespace
