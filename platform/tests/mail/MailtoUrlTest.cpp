// Taking mailto addresses apart: percent-decoding, the header fields a
// message gets, and the addresses that could smuggle a header in.
#include <gtest/gtest.h>

#include "mail/MailtoUrl.h"

namespace pal::mail {
namespace {

using Addresses = std::vector<std::string>;

// Each row is a whole address and the fields it must give. Scheme and field names match in any
// case, and recipients from the path and from a to field end up in the same list.
TEST(MailtoUrl, FieldsComeFromThePathAndTheHeaderFields) {
    struct Case {
        const char* name;
        const char16_t* url;
        Addresses to;
        Addresses cc;
        std::string subject;
        std::string body;
    };
    // The rows also fix the order of work. An escaped comma (%2C) separates two recipients, so the
    // list is split after decoding, and the blank that follows it is trimmed. A plus is not turned
    // into a blank, as it would be in form data: 1+1 stays 1+1. Line breaks are kept in the body,
    // which comes after the headers.
    const std::vector<Case> cases = {
        {"a plain address", u"mailto:ana@example.com", {"ana@example.com"}, {}, "", ""},
        {"the program's to field", u"mailto:?to=ana@example.com", {"ana@example.com"}, {}, "", ""},
        {"the scheme in any case", u"MAILTO:?TO=ana@example.com", {"ana@example.com"}, {}, "", ""},
        {"path and fields together",
         u"mailto:a@x.org,b@y.org?cc=c@z.org&subject=Lunch%20at%2012&body=See%20you%0D%0Athere",
         {"a@x.org", "b@y.org"},
         {"c@z.org"},
         "Lunch at 12",
         "See you\r\nthere"},
        {"plus stays a plus", u"mailto:a+tag@x.org?subject=1+1", {"a+tag@x.org"}, {}, "1+1", ""},
        {"UTF-8 escapes become the text", u"mailto:a@x.org?subject=Caf%C3%A9", {"a@x.org"}, {}, "Caf\xC3\xA9", ""},
        {"unknown fields and a fragment are ignored",
         u"mailto:a@x.org?x-mailer=evil&in-reply-to=%0D%0AX:1#frag",
         {"a@x.org"},
         {},
         "",
         ""},
        {"blanks around addresses go", u"mailto:?to=a@x.org%2C%20b@y.org", {"a@x.org", "b@y.org"}, {}, "", ""},
        {"a line break in the body is only text",
         u"mailto:a@x.org?body=%0ABcc:%20all@x.org",
         {"a@x.org"},
         {},
         "",
         "\nBcc: all@x.org"},
    };
    for (const Case& c : cases) {
        auto fields = ParseMailtoUrl(c.url);
        // Stops the test here, because a failed result has no fields to look at below.
        ASSERT_TRUE(fields.ok()) << c.name;
        EXPECT_EQ(fields->to, c.to) << c.name;
        EXPECT_EQ(fields->cc, c.cc) << c.name;
        EXPECT_EQ(fields->subject, c.subject) << c.name;
        EXPECT_EQ(fields->body, c.body) << c.name;
    }
}

// One bad part refuses the whole address; nothing is repaired or left out. The same error code
// covers every row, so callers can't tell the reasons apart by it.
TEST(MailtoUrl, AddressesThatCouldInjectHeadersOrAreBrokenAreRefused) {
    struct Case {
        const char* name;
        const char16_t* url;
    };
    // Control characters appear here only as escapes, so they have to be looked for in the decoded
    // text. Recipients must be bare addresses with exactly one at sign: no display name, inner
    // blank, semicolon or non-ASCII letter. Of the broken escapes, %4 lacks a digit, %zz has no
    // hex digits, and %C3 decodes to the first byte of a two-byte UTF-8 character with no second.
    const std::vector<Case> cases = {
        {"not mailto", u"http://a@x.org"},
        {"no recipient", u"mailto:?subject=hi"},
        {"an empty to", u"mailto:?to="},
        {"CR LF in the subject", u"mailto:a@x.org?subject=hi%0D%0ABcc:%20all@x.org"},
        {"a lone LF in the subject", u"mailto:a@x.org?subject=hi%0Athere"},
        {"CR LF in a recipient", u"mailto:?to=a@x.org%0D%0ABcc:all@x.org"},
        {"CR LF in the path", u"mailto:a@x.org%0D%0ABcc:all@x.org"},
        {"a tab in the subject", u"mailto:a@x.org?subject=a%09b"},
        {"a display name", u"mailto:?to=Ana%20%3Ca@x.org%3E"},
        {"a blank inside an address", u"mailto:?to=a%20b@x.org"},
        {"no at sign", u"mailto:ana"},
        {"two at signs", u"mailto:a@b@x.org"},
        {"a semicolon", u"mailto:a@x.org;b@y.org"},
        {"non-ASCII in an address", u"mailto:caf%C3%A9@x.org"},
        {"a cut escape", u"mailto:a@x.org?subject=%4"},
        {"a bad escape", u"mailto:a@x.org?subject=%zz"},
        {"invalid UTF-8", u"mailto:a@x.org?subject=%C3"},
        {"a NUL", u"mailto:a@x.org?subject=a%00b"},
    };
    for (const Case& c : cases) {
        auto fields = ParseMailtoUrl(c.url);
        EXPECT_FALSE(fields.ok()) << c.name;
        // The error is read only from a failed result, so a row that wrongly succeeds is reported
        // once and the loop goes on.
        if (!fields.ok()) {
            EXPECT_EQ(fields.status().error(), ERROR_INVALID_PARAMETER) << c.name;
        }
    }
}

// 998 is the longest line an Internet message may have, not counting CRLF. The limit is applied to
// the subject's text alone: 998 letters pass and 999 do not, with the field name left out of the
// count.
TEST(MailtoUrl, ASubjectLongerThanAHeaderLineIsRefused) {
    const std::u16string longSubject = u"mailto:a@x.org?subject=" + std::u16string(999, u'x');
    EXPECT_FALSE(ParseMailtoUrl(longSubject).ok());
    const std::u16string fits = u"mailto:a@x.org?subject=" + std::u16string(998, u'x');
    EXPECT_TRUE(ParseMailtoUrl(fits).ok());
}

}  // namespace
}  // namespace pal::mail
