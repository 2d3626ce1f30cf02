// The outbox's message text: a complete Internet message whose header lines
// no text from the address can break, and quoted-printable bodies.
#include <gtest/gtest.h>

#include <sstream>

#include "mail/OutboxMessage.h"

namespace pal::mail {
namespace {

// The date and the message id are handed in rather than made by the composer, so a message can be
// compared as one fixed text. The id has no angle brackets here; the composer adds them.
const MessageStamp kStamp{"Thu, 17 Dec 2026 22:41:00 +0000", "20261217T224100.42.000001@palvero.invalid"};

// Splits at CRLF and drops the line ends. Text after the last CRLF fails the running test and is
// not returned.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CRLF";
        // Needed because EXPECT_NE does not stop the function. Going on with npos would make start
        // wrap round to 1 and the loop would never end.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Comparing the whole text also fixes the order of the headers and the blank line before the body.
// The bare line feed in the body comes out as CRLF, and the last line gets a CRLF that the input
// did not have.
TEST(OutboxMessage, AMessageHasEveryHeaderAndItsBody) {
    MailtoFields fields;
    fields.to = {"ana@example.com", "bo@example.com"};
    fields.cc = {"cy@example.com"};
    fields.subject = "Lunch";
    fields.body = "See you\nat noon";
    const std::string text = ComposeOutboxMessage(fields, kStamp);
    EXPECT_EQ(text,
              "Date: Thu, 17 Dec 2026 22:41:00 +0000\r\n"
              "From: device-owner@localhost.invalid\r\n"
              "To: ana@example.com, bo@example.com\r\n"
              "Cc: cy@example.com\r\n"
              "Subject: Lunch\r\n"
              "Message-ID: <20261217T224100.42.000001@palvero.invalid>\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n"
              "\r\n"
              "See you\r\n"
              "at noon\r\n");
}

TEST(OutboxMessage, HeaderLinesStayShortAndNonAsciiSubjectsAreEncodedWords) {
    MailtoFields fields;
    // Twelve recipients and a subject of over 200 bytes are each too long for one line of 78, so
    // both have to be folded.
    for (int i = 0; i < 12; ++i) fields.to.push_back("person" + std::to_string(i) + "@example.com");
    fields.subject = std::string(200, 'x') + " Caf\xC3\xA9 \xE2\x82\xAC";
    const auto lines = Lines(ComposeOutboxMessage(fields, kStamp));
    bool inHeader = true;
    for (const auto& line : lines) {
        // The first empty line ends the header; the length and character limits checked here apply
        // only before it.
        if (line.empty()) inHeader = false;
        if (!inHeader) continue;
        EXPECT_LE(line.size(), 78u) << line;
        for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
    }
    const std::string text = ComposeOutboxMessage(fields, kStamp);
    EXPECT_NE(text.find("Subject: =?UTF-8?B?"), std::string::npos);
    // A continuation line starts with a blank, which is how a reader knows it belongs to the
    // header above.
    EXPECT_NE(text.find("\r\n =?UTF-8?B?"), std::string::npos) << "folded onto continuation lines";
}

// CR, LF and CRLF each count as one line end, so "a\rb\nc\r\nd" gives four lines. A blank or tab
// is escaped only where a line ends, and the end of the text counts: the last tab becomes =09. Of
// 100 letters, 73 and the "=" of the soft break fill the first line, and 27 are left for the
// second.
TEST(OutboxMessage, QuotedPrintableBodies) {
    struct Case {
        const char* name;
        std::string body;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"plain text", "Hello", "Hello\r\n"},
        {"each line end becomes CRLF", "a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {"equals and non-ASCII are escaped", "1=1 \xC3\xA9", "1=3D1 =C3=A9\r\n"},
        {"a blank before a line end is escaped", "a \nb\t", "a=20\r\nb=09\r\n"},
        {"a line that looks like a header stays body text", "\nFrom: x", "\r\nFrom: x\r\n"},
        {"long lines get soft breaks", std::string(100, 'a'),
         std::string(73, 'a') + "=\r\n" + std::string(27, 'a') + "\r\n"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedPrintable(c.body), c.encoded) << c.name;
}

}  // namespace
}  // namespace pal::mail
