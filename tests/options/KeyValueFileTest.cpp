// The Key=Value reader and the text form of values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TempDevice.h"
#include "Utf8.h"
#include "options/KeyValueFile.h"
#include "platform/kernel.h"

namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Receives each key and value the parser finds and copies them into the Pairs that came in as
// user, so they outlive the parser's buffer. Returning 1 asks for the next pair. The tests that
// pass a null user use input that yields no pair, as the pointer is used unchecked.
int Collect(const WCHAR* key, const WCHAR* value, void* user) {
    static_cast<Pairs*>(user)->emplace_back(key, value);
    return 1;
}

// Returning 0 ends the parsing after this pair, which is still stored and counted.
int StopAfterFirst(const WCHAR* key, const WCHAR* value, void* user) {
    static_cast<Pairs*>(user)->emplace_back(key, value);
    return 0;
}

// Parses a copy of `text` whose buffer ends exactly with it (no terminator),
// as a file read whole would be without its spare room.
int Parse(std::u16string text, Pairs& pairs) {
    std::vector<WCHAR> exact(text.begin(), text.end());
    // The size is given in bytes, two for each character.
    return ParseKeyValueText(exact.data(), static_cast<int>(exact.size() * 2), Collect, &pairs);
}

TEST(KeyValueText, LinesKeysAndValues) {
    // Bars are read in twos from the left: ||| is a line break and then a bar. A literal pair of
    // bars is therefore written |!|!, which reads back as ||. The NUL case passes its length of 8
    // because the string would otherwise end at the NUL.
    const struct {
        const char* name;
        std::u16string text;
        int count;
        Pairs pairs;
    } cases[] = {
        {"CR LF lines", u"A=1\r\nB=2\r\n", 2, {{u"A", u"1"}, {u"B", u"2"}}},
        {"LF lines", u"A=1\nB=2\n", 2, {{u"A", u"1"}, {u"B", u"2"}}},
        {"no break after the last line", u"A=1\r\nB=2", 2, {{u"A", u"1"}, {u"B", u"2"}}},
        {"blanks and tabs around", u" App.Font = Tahoma \t\r\n", 1, {{u"App.Font", u"Tahoma"}}},
        {"a line without '='", u"Agenda.Days\r\nB=2", 1, {{u"B", u"2"}}},
        {"an empty key counts", u"=5\r\n", 1, {{u"", u"5"}}},
        {"the first '=' splits", u"A=b=c", 1, {{u"A", u"b=c"}}},
        {"two bars are a line break", u"T=a||b", 1, {{u"T", u"a\r\nb"}}},
        {"four bars two breaks", u"T=||||", 1, {{u"T", u"\r\n\r\n"}}},
        {"three bars a break and a bar", u"T=|||", 1, {{u"T", u"\r\n|"}}},
        {"a bar and '!' are a bar", u"T=a|!|!b", 1, {{u"T", u"a||b"}}},
        {"a lone bar stays", u"T=a|b", 1, {{u"T", u"a|b"}}},
        {"a lone CR stays in the line", u"T=a\rb\r\nU=c", 2, {{u"T", u"a\rb"}, {u"U", u"c"}}},
        {"empty lines", u"\r\n\r\nA=1\r\n\r\n", 1, {{u"A", u"1"}}},
        {"a NUL ends the value, blanks before it trimmed", std::u16string(u"T=a \0b\r\n", 8), 1, {{u"T", u"a"}}},
    };
    for (const auto& c : cases) {
        Pairs pairs;
        EXPECT_EQ(Parse(c.text, pairs), c.count) << c.name;
        EXPECT_EQ(pairs, c.pairs) << c.name;
    }
}

TEST(KeyValueText, LimitsAndStopping) {
    WCHAR one[] = u"A=1";
    // No buffer and no bytes are errors, -1. Text without a complete pair is none: 3 bytes hold
    // only the 'A', so the result is 0.
    EXPECT_EQ(ParseKeyValueText(nullptr, 10, Collect, nullptr), -1);
    EXPECT_EQ(ParseKeyValueText(one, 0, Collect, nullptr), -1);
    EXPECT_EQ(ParseKeyValueText(one, 3, Collect, nullptr), 0);
    Pairs pairs;
    WCHAR two[] = u"A=1\r\nB=2\r\nC=3";
    // 26 bytes are the 13 characters without the terminator. The result counts the pair at which
    // the callback stopped, so it is 1 and not 0.
    EXPECT_EQ(ParseKeyValueText(two, 26, StopAfterFirst, &pairs), 1);
    EXPECT_EQ(pairs.size(), 1u);
    // An odd last byte is no character.
    WCHAR odd[] = u"A=12";
    pairs.clear();
    // 7 bytes are "A=1" and half of the '2', so the value ends at "1".
    EXPECT_EQ(ParseKeyValueText(odd, 7, Collect, &pairs), 1);
    EXPECT_EQ(pairs[0].second, u"1");
}

// Every text whose line breaks are CR LF reads back as it was written; lone
// CRs and LFs come back as CR LF, the file form's only line break.
TEST(KeyValueText, ValuesSurviveTheTrip) {
    // A single CR between other characters comes back as it was. LF followed by CR, or two CRs in
    // a row, come back as one CR LF. Mixed bars and breaks are here because both use the bar in
    // the file.
    const struct {
        std::u16string text;
        std::u16string readBack;
    } cases[] = {
        {u"plain", u"plain"},
        {u"a||b", u"a||b"},
        {u"|", u"|"},
        {u"||", u"||"},
        {u"|||", u"|||"},
        {u"a|!b", u"a|!b"},
        {u"a|\r\nb", u"a|\r\nb"},
        {u"\r\n|!", u"\r\n|!"},
        {u"x|", u"x|"},
        {u"line1\r\nline2\r\n\r\nline4", u"line1\r\nline2\r\n\r\nline4"},
        {u"a\nb", u"a\r\nb"},
        {u"a\n\rb", u"a\r\nb"},
        {u"a\r\rb\nc", u"a\r\nb\r\nc"},
        {u"lone\rcarriage", u"lone\rcarriage"},
        {u"\u00e9t\u00e9 | \u65e5", u"\u00e9t\u00e9 | \u65e5"},
    };
    for (const auto& c : cases) {
        const std::u16string line = u"Key=" + EncodeKeyValueText(c.text.c_str()) + u"\r\n";
        Pairs pairs;
        // Stops this test on a wrong count, since pairs[0] below needs an element.
        ASSERT_EQ(Parse(line, pairs), 1) << pal::testing::ToUtf8(c.text);
        EXPECT_EQ(pal::testing::ToUtf8(pairs[0].second), pal::testing::ToUtf8(c.readBack))
            << "written as " << pal::testing::ToUtf8(line);
    }
    // Bars that cannot be misread are written as they stand.
    EXPECT_EQ(EncodeKeyValueText(u"a|b"), u"a|b");
    EXPECT_EQ(EncodeKeyValueText(u"a\r\nb"), u"a||b");
    EXPECT_EQ(EncodeKeyValueText(u"a\r\n\r\nb"), u"a||||b");
    // Three CRs in a row give two breaks, and the single LF at the end gives one.
    EXPECT_EQ(EncodeKeyValueText(u"a\r\r\rb\n"), u"a||||b||");
    EXPECT_EQ(EncodeKeyValueText(nullptr), u"");
}

class KeyValueFiles : public pal::testing::DeviceTest {
protected:
    // Builds file contents with the low byte of each character first, after the mark FF FE that
    // the reader asks for.
    std::string Utf16(const std::u16string& text, bool mark = true) {
        std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    }
};

TEST_F(KeyValueFiles, ReadingFiles) {
    device_.WriteHostFile("good.dat", Utf16(u"A=1\r\nB=x||y"));
    device_.WriteHostFile("nomark.dat", std::string("A=1\r\nB=2\r\n"));
    device_.WriteHostFile("short.dat", Utf16(u"A"));
    device_.WriteHostFile("tiny.dat", std::string("\xFF\xFE", 2));
    Pairs pairs;
    EXPECT_EQ(ReadKeyValueFile(u"\\good.dat", Collect, &pairs), 2);
    EXPECT_EQ(pairs, (Pairs{{u"A", u"1"}, {u"B", u"x\r\ny"}}));
    // The contents would parse, but without the byte order mark the file is refused as a whole.
    EXPECT_EQ(ReadKeyValueFile(u"\\nomark.dat", Collect, &pairs), -1);
    EXPECT_EQ(ReadKeyValueFile(u"\\short.dat", Collect, &pairs), 0);
    // A file with nothing but the mark isn't an error here: it has 0 pairs. Only the status form
    // below tells it apart, as TooShort.
    EXPECT_EQ(ReadKeyValueFile(u"\\tiny.dat", Collect, &pairs), 0);
    EXPECT_EQ(ReadKeyValueFile(u"\\missing.dat", Collect, &pairs), -1);
    EXPECT_EQ(ReadKeyValueFile(u"", Collect, &pairs), -1);
    EXPECT_EQ(ReadKeyValueFile(u"\\good.dat", nullptr, &pairs), -1);

    int count = 0;
    // This form names the reasons that ReadKeyValueFile reports as a plain -1.
    EXPECT_EQ(ReadKeyValueFileStatus(u"\\missing.dat", Collect, &pairs, count), KeyValueFileStatus::Missing);
    EXPECT_EQ(ReadKeyValueFileStatus(u"\\nomark.dat", Collect, &pairs, count), KeyValueFileStatus::NoByteOrderMark);
    EXPECT_EQ(ReadKeyValueFileStatus(u"\\tiny.dat", Collect, &pairs, count), KeyValueFileStatus::TooShort);
    // A folder of that name exists but can't be read as a file, so the answer is Unreadable and
    // not Missing.
    CreateDirectoryW(u"\\folder.dat", nullptr);
    EXPECT_EQ(ReadKeyValueFileStatus(u"\\folder.dat", Collect, &pairs, count), KeyValueFileStatus::Unreadable);
}

}  // namespace
