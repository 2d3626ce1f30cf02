/*
 * Checks conversion between bytes and UTF-16 through MultiByteToWideChar and WideCharToMultiByte,
 * for the Windows-1252 code page and for UTF-8. Two helpers turn a whole string one way or the
 * other by asking for the length first and converting second, and the table and round-trip checks
 * go through them. Buffer sizes, terminators and refused arguments are tested with direct calls,
 * because the helpers hide the return value and choose the buffer themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"

namespace {

// The first call has no buffer and returns the length, and the second fills a string of exactly
// that length. A count of 0, from a failure or from empty input, gives an empty string, so a
// caller cannot tell the two apart here.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
    int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

// Both calls receive usedDefault, so what the caller finds there after a conversion comes from the
// second one.
std::string ToNarrow(UINT codePage, const std::u16string& text, const char* defaultChar = nullptr,
                     BOOL* usedDefault = nullptr) {
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar,
                                usedDefault);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, defaultChar,
                            usedDefault);
    return out;
}

TEST(CodePage1252, TheHighControlRangeTable) {
    EXPECT_EQ(GetACP(), 1252u);
    // 0x80..0x9F as Windows-1252 assigns them; the five unassigned bytes
    // stand for the C1 control of the same value.
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (UINT codePage : {CP_ACP, CP_OEMCP}) {
        std::u16string wide = ToWide(codePage, all);
        ASSERT_EQ(wide.size(), 255u);
        for (int b = 1; b < 256; ++b) {
            // Byte b sits at index b - 1 because the input starts at byte 1. Byte 0x85, for
            // example, is looked up at expected[5] and must give U+2026, while 0xE9 lies outside
            // the table's range and must give U+00E9.
            char16_t want = b >= 0x80 && b <= 0x9F ? expected[b - 0x80] : static_cast<char16_t>(b);
            EXPECT_EQ(wide[static_cast<size_t>(b - 1)], want) << "byte " << b;
        }
        // Every byte comes back as itself.
        BOOL used = TRUE;
        EXPECT_EQ(ToNarrow(codePage, wide, nullptr, &used), all);
        EXPECT_FALSE(used);
    }
}

TEST(CodePage1252, UnmappableCharactersBecomeTheDefaultCharacter) {
    BOOL used = FALSE;
    // U+0100 and U+0416 have no byte; a surrogate pair is one character.
    std::u16string text = u"a\u20ACb\u0100c\U0001F600d\u0416";
    // The nine UTF-16 units give eight bytes, since the surrogate pair yields a single default
    // character. The literal is split after \x80 because a hex escape would otherwise take in the
    // following b as another digit.
    EXPECT_EQ(ToNarrow(CP_ACP, text, nullptr, &used),
              "a\x80"
              "b?c?d?");
    EXPECT_TRUE(used);
    EXPECT_EQ(ToNarrow(CP_ACP, text, "#", &used),
              "a\x80"
              "b#c#d#");
    EXPECT_TRUE(used);
    // The flag is still TRUE from the checks above, so FALSE afterwards shows that the call resets
    // it.
    EXPECT_EQ(ToNarrow(CP_ACP, u"plain \u00e9", nullptr, &used), "plain \xe9");
    EXPECT_FALSE(used);
    EXPECT_EQ(ToNarrow(CP_ACP, u"no flag asked \u0100"), "no flag asked ?");
}

TEST(CodePages, LengthsAndBuffers) {
    // -1: the terminator is converted and counted.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    WCHAR wide[8];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char narrow[8];
    // Two UTF-8 bytes for U+00E9 and one for the terminator make 3.
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, narrow, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(narrow), "\xC3\xA9");
    // An explicit length converts exactly that much.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", 2, wide, 8), 2);

    SetLastError(0);
    // Seven units are needed, six letters and the terminator, and three are offered. The narrow
    // call below is a single byte short, 5 for 6.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcdef", 6, narrow, 5, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // The calls run while the array is being initialised, so the loop sees only their results. The
    // last error is therefore checked in a separate call after it.
    const struct {
        const char* name;
        int result;
    } invalid[] = {
        {"zero length", MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 8)},
        {"no text", MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8)},
        {"no buffer for a size", MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 8)},
        {"negative size", MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, -1)},
        {"unknown code page", MultiByteToWideChar(932, 0, "abc", -1, wide, 8)},
        {"wide: unknown code page", WideCharToMultiByte(437, 0, u"abc", -1, narrow, 8, nullptr, nullptr)},
        {"UTF-8 with a default character", WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, narrow, 8, "?", nullptr)},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, 0);
    }
    BOOL used = FALSE;
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, narrow, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePages, Utf8) {
    EXPECT_EQ(ToWide(CP_UTF8, "h\xC3\xA9llo \xF0\x9F\x98\x80"), u"h\u00e9llo \U0001F600");
    EXPECT_EQ(ToNarrow(CP_UTF8, u"h\u00e9llo \U0001F600"), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    // An unpaired surrogate has no UTF-8 form and becomes U+FFFD.
    EXPECT_EQ(ToNarrow(CP_UTF8, std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");

    // The samples break different rules: 0x28 is no continuation byte, C0 AF spells a slash in two
    // bytes, ED A0 80 would be U+D800, F4 90 80 80 would be U+110000, and E2 82 lacks its third
    // byte.
    const struct {
        const char* name;
        std::string bytes;
    } invalid[] = {
        {"bad continuation", "a\xC3\x28"},       {"overlong slash", "\xC0\xAF"}, {"encoded surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"}, {"cut short", "ab\xE2\x82"},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.name);
        WCHAR out[16];
        SetLastError(0);
        // Sixteen units are ample for these samples of at most four bytes, so a result of 0 cannot
        // come from a small buffer.
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                      out, 16),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        // Without the flag the bad bytes are replaced.
        EXPECT_NE(ToWide(CP_UTF8, c.bytes).find(u'\uFFFD'), std::u16string::npos);
    }
}

}  // namespace
