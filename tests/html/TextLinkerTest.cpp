// The text linker: what each item text becomes on a page (escaped, line ends
// as breaks, web, e-mail and phone links) and which kinds of links the views'
// indicator is told about, on devices with and without a phone.
#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"
#include "html/HtmlPreviewDialog.h"

namespace {

using pal::testing::FromUtf8;
using pal::testing::ToUtf8;

// Two tables and several single tests pin down the two static functions of CHtmlPreviewDialog:
// TextToHtml, which rewrites a string in place as page text and reports the link kinds, and
// TextHasLinks, which only reports them. Each table row runs as a test of its own, named after its
// name field. The kinds are bits joined with |, and 0 means that no link was found. The two
// functions can disagree on the same text, because digits inside an address count as a phone
// number only when nothing is being linked.
struct LinkCase {
    const char* name;
    const char* text;  // UTF-8
    const char* html;  // what TextToHtml makes of it on a phone, UTF-8
    int kinds;         // link kinds it reports there
};

// GoogleTest prints a parameter with this operator; without it a failing row would be listed as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.name; }

#define WEB(host) "<a href=\"http://" host "\">" host "</a>"
// For addresses that already carry a lower-case scheme, where target and visible text are the
// same. Rows in which the two differ in case or escaping are written out in full.
#define SCHEMED(url) "<a href=\"" url "\">" url "</a>"
#define MAIL(addr) "<a href=\"mailto:" addr "\">" addr "</a>"
#define TEL(number) "<a href=\"tel:" number "\">" number "</a>"

constexpr int kWeb = CHtmlPreviewDialog::kWebLinks;
constexpr int kMail = CHtmlPreviewDialog::kEmailLinks;
constexpr int kTel = CHtmlPreviewDialog::kPhoneLinks;

// Some limits show only in pairs of rows. "1-2-3-4-56" has six digits and is linked; "1-2-3-4-5"
// has five and is not. "b.c" stays text, but a slash after it makes it an address. A line feed,
// with or without a carriage return before it, becomes one break, while a lone carriage return is
// kept. Quotes in the text are not escaped, only &, < and >. The literal before "ber" is split
// because a hex escape takes in every hex digit that follows, and b and e are hex digits.
const LinkCase kLinkCases[] = {
    {"PlainWords", "lunch with Anna", "lunch with Anna", 0},
    {"WebAtStart", "www.example.com is the site", WEB("www.example.com") " is the site", kWeb},
    {"WebInMiddle", "see example.org/menu today", "see " WEB("example.org/menu") " today", kWeb},
    {"WebAtEnd", "see www.example.com", "see " WEB("www.example.com"), kWeb},
    {"CommaAfterWeb", "www.example.com, then", WEB("www.example.com") ", then", kWeb},
    {"ClosingBracketAfterWeb", "(www.example.com)", "(" WEB("www.example.com") ")", kWeb},
    {"HttpKeepsItsTarget", "http://example.com/a", SCHEMED("http://example.com/a"), kWeb},
    {"HttpsKeepsItsTarget", "go https://example.com/x now", "go " SCHEMED("https://example.com/x") " now", kWeb},
    // The launcher knows its schemes in lower case only: a link written in
    // capitals still opens.
    {"CapitalHttpGetsALowerCaseScheme", "HTTP://EXAMPLE.COM", "<a href=\"http://EXAMPLE.COM\">HTTP://EXAMPLE.COM</a>",
     kWeb},
    {"MixedCaseHttpsGetsALowerCaseScheme", "Https://example.com",
     "<a href=\"https://example.com\">Https://example.com</a>", kWeb},
    {"HostStartingWithHttpGetsScheme", "see httpbin.org", "see " WEB("httpbin.org"), kWeb},
    {"DecimalNumberIsNoAddress", "costs 12.50 each", "costs 12.50 each", 0},
    {"OneLetterTopLevelIsNoAddress", "plan b.c", "plan b.c", 0},
    {"OneLetterTopLevelWithPathIsAddress", "plan b.c/", "plan " WEB("b.c/"), kWeb},
    {"LastTopLevelCharacterIsNotLookedAt", "host.a1 x", WEB("host.a1") " x", kWeb},
    {"SentenceDotIsNoAddress", "Done. Next", "Done. Next", 0},
    {"AmpersandQueryLinkedWhole", "example.com/q?a=1&b=2",
     "<a href=\"http://example.com/q?a=1&amp;b=2\">example.com/q?a=1&amp;b=2</a>", kWeb},
    {"EmailInMiddle", "mail anna@example.com soon", "mail " MAIL("anna@example.com") " soon", kMail},
    // A full stop after an address joins its run, and a run that ends in a dot
    // has no top-level part: such an address is left as text.
    {"FullStopAfterEmailLeavesItText", "anna@example.com.", "anna@example.com.", 0},
    {"FullStopAfterWebLeavesItText", "see www.example.com.", "see www.example.com.", 0},
    {"EmailAtStart", "bo@example.org wrote", MAIL("bo@example.org") " wrote", kMail},
    {"EmailAtEnd", "write to bo@example.org", "write to " MAIL("bo@example.org"), kMail},
    {"AtWithNothingBeforeIsNoEmail", "@example.com", "@example.com", 0},
    {"AtWithBlankBeforeIsNoEmail", "at @ example.com x", "at @ " WEB("example.com") " x", kWeb},
    {"HostWithBlankIsNoEmail", "x@\" onclick=\"y.com", "x@\" onclick=\"" WEB("y.com"), kWeb},
    {"WebAndEmail", "www.example.com or bo@example.org", WEB("www.example.com") " or " MAIL("bo@example.org"),
     kWeb | kMail},
    {"BracketedAreaCode", "call (555) 123-4567", "call " TEL("(555) 123-4567"), kTel},
    {"DottedDateWithLongYear", "on 12.03.2024", "on " TEL("12.03.2024"), kTel},
    {"ShortDateIsNoNumber", "on 1.3.24 ok", "on 1.3.24 ok", 0},
    {"DoubleBlankCutsTheRun", "123  4567890", "123  " TEL("4567890"), kTel},
    {"SixDigitsInTenCharacters", "1-2-3-4-56", TEL("1-2-3-4-56"), kTel},
    {"FiveDigitsAreTooFew", "1-2-3-4-5", "1-2-3-4-5", 0},
    {"TrailingHyphenTrimmed", "+1 555 0100-", TEL("+1 555 0100") "-", kTel},
    {"RunOfPlusSignsIsNoNumber", "++++++ then 555 0100", "++++++ then " TEL("555 0100"), kTel},
    {"PhoneDigitsInsideWebLinkAreNotLinked", "example.com/1234567", WEB("example.com/1234567"), kWeb},
    {"PhoneDigitsInsideEmailAreNotLinked", "a@1234567.com", MAIL("a@1234567.com"), kMail},
    {"SeveralNumbers", "555 0100 or 555 0199", TEL("555 0100") " or " TEL("555 0199"), kTel},
    {"LineEndsBecomeBreaks", "a\r\nb\nc\rd", "a<br />b<br />c\rd", 0},
    {"BreakEndsAnAddress", "www.example.com\nnext", WEB("www.example.com") "<br />next", kWeb},
    {"OwnTagIsShownAsText", "<b>bold</b> & \"q\"", "&lt;b&gt;bold&lt;/b&gt; &amp; \"q\"", 0},
    {"EscapedBracketEndsAnAddress", "<www.example.com>", "&lt;" WEB("www.example.com") "&gt;", kWeb},
    {"EntityLookalikeStaysText", "&lt;", "&amp;lt;", 0},
    {"NonAsciiLettersInTopLevel", "caf\xC3\xA9.\xC3\xA9t\xC3\xA9 x", "caf\xC3\xA9.\xC3\xA9t\xC3\xA9 x", 0},
    {"NonAsciiBeforeAddress",
     "\xC3\xBC"
     "ber www.example.de",
     "\xC3\xBC"
     "ber " WEB("www.example.de"),
     kWeb},
};

class TextToHtmlTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(TextToHtmlTable, MakesThePageTextAndReportsTheKinds) {
    const LinkCase& c = GetParam();
    std::u16string text = FromUtf8(c.text);
    // Starts at -1, a value no row expects, so a row with kinds 0 also proves that the function
    // wrote its result.
    int kinds = -1;
    // The same string is input and output: after this call text holds the page text and the
    // original wording is gone.
    ASSERT_TRUE(CHtmlPreviewDialog::TextToHtml(text, &kinds, PhoneLinks::Yes));
    EXPECT_EQ(ToUtf8(text), c.html);
    EXPECT_EQ(kinds, c.kinds);
}

// The row's name becomes part of the test's name, so a new row needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TextToHtmlTable, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same bracketed number is linked in the table above. Here it stays plain text and its bit is
// missing, while the web address beside it is still linked.
TEST(TextLinker, DeviceWithoutPhoneLinksNoNumbers) {
    std::u16string text = u"call (555) 123-4567 or www.example.com";
    int kinds = -1;
    ASSERT_TRUE(CHtmlPreviewDialog::TextToHtml(text, &kinds, PhoneLinks::No));
    EXPECT_EQ(ToUtf8(text), "call (555) 123-4567 or " WEB("www.example.com"));
    EXPECT_EQ(kinds, kWeb);
}

// Although the call fails, kinds must go from 7 to 0, so a caller that ignores the return value
// does not see old bits. TextHasLinks differs: it accepts an empty text and reports 0.
TEST(TextLinker, EmptyTextIsRefusedAndKindsCleared) {
    std::u16string text;
    int kinds = 7;
    EXPECT_FALSE(CHtmlPreviewDialog::TextToHtml(text, &kinds, PhoneLinks::Yes));
    EXPECT_EQ(kinds, 0);
    EXPECT_TRUE(text.empty());
}

// A null kinds pointer only drops the report; the link is made all the same.
TEST(TextLinker, KindsAreOptional) {
    std::u16string text = u"www.example.com";
    EXPECT_TRUE(CHtmlPreviewDialog::TextToHtml(text, nullptr, PhoneLinks::Yes));
    EXPECT_EQ(ToUtf8(text), WEB("www.example.com"));
}

// Every link's target has one of the four schemes, and no item text opens a
// tag of its own: the only "<" left are those of the links and the breaks.
TEST(TextLinker, TargetsAreOnlyTheFourSchemes) {
    std::u16string text =
        u"javascript:alert(1) <script>x</script> ftp://files.example.com/a "
        u"file://c.example.org \"><img src=x.png onerror=y> a@b.cd 555-0100-22 data:text/html,x.com";
    ASSERT_TRUE(CHtmlPreviewDialog::TextToHtml(text, nullptr, PhoneLinks::Yes));
    size_t at = 0;
    int links = 0;
    while ((at = text.find(u"href=\"", at)) != std::u16string::npos) {
        // Six is the length of href=" in characters. The step puts at on the first character of
        // the target and also keeps the next search from finding the same link again.
        at += 6;
        const std::u16string_view target = std::u16string_view(text).substr(at);
        EXPECT_TRUE(target.starts_with(u"http://") || target.starts_with(u"https://") ||
                    target.starts_with(u"mailto:") || target.starts_with(u"tel:"))
            << ToUtf8(target.substr(0, 40));
        ++links;
    }
    // Without this check, a result with no links at all would pass the loop above unexamined.
    EXPECT_GT(links, 0);
    // Brackets from the item text have become &lt; by now, so each remaining < must begin one of
    // the three allowed forms. Searching from lt + 1 moves past the bracket just checked.
    for (size_t lt = text.find(u'<'); lt != std::u16string::npos; lt = text.find(u'<', lt + 1)) {
        const std::u16string_view tag = std::u16string_view(text).substr(lt);
        EXPECT_TRUE(tag.starts_with(u"<a href=\"") || tag.starts_with(u"</a>") || tag.starts_with(u"<br />"))
            << ToUtf8(tag.substr(0, 40));
    }
}

// Each link makes the text longer, so later addresses move further from their original places with
// every round. The expected string is built in step with the input, and the 1.5 in each round must
// stay plain text.
TEST(TextLinker, VeryLongTextsAreLinkedThroughout) {
    std::u16string text;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        text += u"plain words then www.example.com and 1.5 then a@example.org, ";
        expected += "plain words then " WEB("www.example.com") " and 1.5 then " MAIL("a@example.org") ", ";
    }
    int kinds = 0;
    ASSERT_TRUE(CHtmlPreviewDialog::TextToHtml(text, &kinds, PhoneLinks::Yes));
    EXPECT_EQ(ToUtf8(text), expected);
    EXPECT_EQ(kinds, kWeb | kMail);
}

// The run is 100,004 characters long and must appear twice in full, once in the target and once as
// the visible text. A length limit or a cut in either place would fail the comparison.
TEST(TextLinker, VeryLongRunOfAddressCharactersIsOneLink) {
    const std::u16string host(100000, u'a');
    std::u16string text = host + u".com";
    ASSERT_TRUE(CHtmlPreviewDialog::TextToHtml(text, nullptr, PhoneLinks::Yes));
    EXPECT_EQ(text, u"<a href=\"http://" + host + u".com\">" + host + u".com</a>");
}

// There is no expected page text here, since the analysis only reports kinds. The phone setting is
// part of the row because the same number must give kTel with phone links and 0 without.
struct AnalysisCase {
    const char* name;
    const char16_t* text;
    PhoneLinks phones;
    int kinds;
};

std::ostream& operator<<(std::ostream& out, const AnalysisCase& c) { return out << c.name; }

const AnalysisCase kAnalysisCases[] = {
    {"Nothing", u"lunch", PhoneLinks::Yes, 0},
    {"Empty", u"", PhoneLinks::Yes, 0},
    {"Web", u"see www.example.com", PhoneLinks::Yes, kWeb},
    {"Email", u"a@example.com", PhoneLinks::Yes, kMail},
    {"Phone", u"(555) 123-4567", PhoneLinks::Yes, kTel},
    {"PhoneWithoutPhoneDevice", u"(555) 123-4567", PhoneLinks::No, 0},
    // Nothing is linked while analysing, so digits inside an address count.
    {"DigitsInEmailHostCountAsPhone", u"a@1234567.com", PhoneLinks::Yes, kMail | kTel},
    {"All", u"www.example.com a@example.com 555 0100", PhoneLinks::Yes, kWeb | kMail | kTel},
};

class TextHasLinksTable : public ::testing::TestWithParam<AnalysisCase> {};

// The return value says that the analysis ran, not that it found something: "lunch" and the empty
// text must both return true with kinds 0.
TEST_P(TextHasLinksTable, ReportsTheKindsAndLeavesTheTextAlone) {
    const AnalysisCase& c = GetParam();
    int kinds = -1;
    ASSERT_TRUE(CHtmlPreviewDialog::TextHasLinks(c.text, &kinds, c.phones));
    EXPECT_EQ(kinds, c.kinds);
}

// The naming rule of the first table holds here too. A name may occur in both tables, because each
// belongs to its own test class.
INSTANTIATE_TEST_SUITE_P(Texts, TextHasLinksTable, ::testing::ValuesIn(kAnalysisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table row for this text expects kMail | kTel from TextHasLinks. On the page the seven digits
// already belong to the mail link, so only kMail is reported.
TEST(TextLinker, AnalysisOfAnEmailHostWithDigitsDiffersFromThePage) {
    std::u16string text = u"a@1234567.com";
    int kinds = 0;
    ASSERT_TRUE(CHtmlPreviewDialog::TextToHtml(text, &kinds, PhoneLinks::Yes));
    EXPECT_EQ(kinds, kMail);
}

// Unlike in TextToHtml, the kinds pointer is required here. A null text is refused before kinds is
// touched, so the 5 stays; a caller must check the return value before reading it.
TEST(TextLinker, AnalysisRefusesNullArguments) {
    int kinds = 5;
    EXPECT_FALSE(CHtmlPreviewDialog::TextHasLinks(nullptr, &kinds, PhoneLinks::Yes));
    EXPECT_EQ(kinds, 5);
    EXPECT_FALSE(CHtmlPreviewDialog::TextHasLinks(u"x", nullptr, PhoneLinks::Yes));
}

}  // namespace
