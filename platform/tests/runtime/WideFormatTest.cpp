/*
 * Checks the wide printf family in platform/crt.h against literal expected texts: string and
 * character directives, integer widths, floats, truncation, counting and odd directives. Most
 * tests go through Fmt, which formats into a local buffer and returns the result as a string for
 * comparison. The tests for truncation, counting and wsprintfW call the functions directly,
 * because there the return value or the untouched buffer is what matters. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crt.h"

namespace {

// Room for 255 characters and the terminator, so expected texts must stay shorter than that. The
// returned count is checked against the length found in the buffer, which ties the two together
// for every directive tried through here.
std::u16string Fmt(const WCHAR* format, ...) {
    WCHAR buffer[256];
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, 256, format, args);
    va_end(args);
    EXPECT_EQ(static_cast<size_t>(n), wcslen(buffer));
    return std::u16string(buffer, static_cast<size_t>(n));
}

TEST(WideFormat, StringDirectivesFollowThePlatformRules) {
    EXPECT_EQ(Fmt(u"[%s]", u"wide"), u"[wide]");
    EXPECT_EQ(Fmt(u"[%S]", "narrow"), u"[narrow]");
    EXPECT_EQ(Fmt(u"[%hs|%ls]", "n", u"w"), u"[n|w]");
    // Lower-case c takes a wide character and upper-case C a narrow one, the same pairing as %s
    // and %S.
    EXPECT_EQ(Fmt(u"[%c%C]", u'\x263A', 'x'), u"[\x263Ax]");
    EXPECT_EQ(Fmt(u"[%s]", static_cast<const WCHAR*>(nullptr)), u"[(null)]");
    EXPECT_EQ(Fmt(u"[%5s|%-5s|%.2s]", u"ab", u"ab", u"abcdef"), u"[   ab|ab   |ab]");
    EXPECT_EQ(Fmt(u"[%S]", "caf\xc3\xa9"), u"[caf\u00e9]");  // narrow UTF-8
}

TEST(WideFormat, IntegerSizesUseThePlatformWidths) {
    // l is 32 bits on the platform: a LONG passed as %ld reads back exactly.
    LONG negative = -5;
    DWORD big = 0xFFFFFFFFu;
    EXPECT_EQ(Fmt(u"%ld %lu %d", negative, big, 7), u"-5 4294967295 7");
    EXPECT_EQ(Fmt(u"%I64d %lld %I64u", LONGLONG(-1) << 40, LONGLONG(1) << 40, ULONGLONG(~0ull)),
              u"-1099511627776 1099511627776 18446744073709551615");
    EXPECT_EQ(Fmt(u"%02d/%02d/%04d", 3, 9, 2026), u"03/09/2026");
    EXPECT_EQ(Fmt(u"%x %X %#x %o", 255u, 255u, 255u, 8u), u"ff FF 0xff 10");
    // The star takes its width from the arguments: 3, then the value 5, gives two blanks and the
    // digit after the literal space.
    EXPECT_EQ(Fmt(u"%+d % d %-4d| %*d", 5, 5, 5, 3, 5), u"+5  5 5   |   5");
    // The h size keeps the low 16 bits: 70000 - 65536 = 4464, which also fits the signed form.
    EXPECT_EQ(Fmt(u"%hd %hu", 70000, 70000), u"4464 4464");
    EXPECT_EQ(Fmt(u"%d", INT32_MIN), u"-2147483648");
    // A precision of zero prints no digits at all for the value zero.
    EXPECT_EQ(Fmt(u"%.0d|%.3d", 0, 7), u"|007");
}

TEST(WideFormat, FloatsAndPercent) {
    EXPECT_EQ(Fmt(u"%.1f%%", 12.345), u"12.3%");
    EXPECT_EQ(Fmt(u"%f", 46000.5), u"46000.500000");
    EXPECT_EQ(Fmt(u"%g", 0.5), u"0.5");
}

TEST(WideFormat, OverflowTruncatesAndTerminates) {
    WCHAR buffer[8];
    for (WCHAR& c : buffer) c = u'#';
    int n = _snwprintf(buffer, 8, u"%s", u"0123456789");
    // The result is the number of characters stored, not the 10 the full text would need: 8 places
    // less the terminator.
    EXPECT_EQ(n, 7);
    EXPECT_EQ(std::u16string(buffer), u"0123456");

    // A surrogate pair is never cut in half at the end of the buffer.
    n = _snwprintf(buffer, 4, u"ab%s", u"\xD83D\xDE00");
    // Three places are free before the terminator, so the first half of the pair would fit after
    // "ab". The whole pair is dropped instead, and the count is 2.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");

    // Size 1 holds just the terminator; size 0 writes nothing.
    buffer[0] = u'#';
    EXPECT_EQ(_snwprintf(buffer, 1, u"abc"), 0);
    EXPECT_EQ(buffer[0], 0);
    buffer[0] = u'#';
    EXPECT_EQ(_snwprintf(buffer, 0, u"abc"), 0);
    EXPECT_EQ(buffer[0], u'#');
}

TEST(WideFormat, CountsWithoutWriting) { EXPECT_EQ(_scwprintf(u"%s-%d", u"abc", 1234), 8); }

TEST(WideFormat, UnknownDirectivesAreCopiedAndNIsRefused) {
    int unused = 0;
    // The directive comes out as plain text, and the integer behind its pointer keeps its value.
    EXPECT_EQ(Fmt(u"a%nb", &unused), u"a%nb");
    EXPECT_EQ(unused, 0);
    // A percent sign with nothing after it is dropped, not copied.
    EXPECT_EQ(Fmt(u"trailing %"), u"trailing ");
}

TEST(WideFormat, WsprintfIsBoundedTo1024Characters) {
    static WCHAR big[2000];
    for (int i = 0; i < 1999; ++i) big[i] = u'x';
    big[1999] = 0;
    static WCHAR out[1100];
    // The source has 1999 characters; 1024 of them and the terminator take 1025 of the 1100 places
    // in out.
    EXPECT_EQ(wsprintfW(out, u"%s", big), 1024);
    EXPECT_EQ(wcslen(out), 1024u);
}

}  // namespace
