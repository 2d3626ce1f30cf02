// Pages made of item text may be anything: deep nesting, huge attributes
// and broken entities must neither crash nor hang the view.
#include <string>

#include "HtmlViewTestSupport.h"
#include "html/HtmlSource.h"

namespace pal::testing {
namespace {

std::u16string Repeated(const std::u16string& piece, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

struct HostileRow {
    const char* name;
    std::u16string page;
};
void PrintTo(const HostileRow& row, std::ostream* out) { *out << row.name; }

class HtmlHostileTest : public HtmlViewTest, public ::testing::WithParamInterface<HostileRow> {};

TEST_P(HtmlHostileTest, TheViewLaysOutAndPaintsIt) {
    HWND view = MakeView(240, 200);
    Load(view, GetParam().page);
    Key(view, VK_END);
    Key(view, VK_DOWN);
    Repaint(view);
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlHostileTest,
    ::testing::Values(
        HostileRow{"deep_divs", Repeated(u"<div>", 20000) + u"deep"},
        HostileRow{"deep_tables", Repeated(u"<table><tr><td>", 5000) + u"deep"},
        HostileRow{"deep_bold", Repeated(u"<b>", 20000) + u"deep"},
        HostileRow{"deep_links", Repeated(u"<a href=\"x\">", 5000) + u"deep"},
        HostileRow{"huge_attribute", u"<a href=\"" + Repeated(u"x", 200000) + u"\">link</a><img src=\"" +
                                         Repeated(u"y", 100000) + u"\" width=\"99999999999\">"},
        HostileRow{"broken_entities", u"&amp &#; &#x; &#99999999999; &#xD800; &; &&&&lt;<a href=\"&#0;&zz\">a</a>"},
        HostileRow{"unclosed_everything", u"<table><tr><td><pre><b><a href=\"x\"><hr size=\"-5\" color=\"zz\">"},
        HostileRow{"lone_surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00)},
        HostileRow{"huge_spans", u"<table><tr><td colspan=\"999999999\" rowspan=\"99999\">x</td></tr></table>"},
        HostileRow{"long_word", Repeated(u"w", 50000)},
        HostileRow{"self_closed_divs", Repeated(u"<div/>", 20000) + u"deep"},
        HostileRow{"unmatched_end_tags", Repeated(u"<div></p></span>", 5000) + u"deep"},
        HostileRow{"tables_deep_enough_to_parse", Repeated(u"<table><tr><td>", 300) + u"deep"}));

// Nested tables cost the layout a multiple at each level: past a depth no
// page reaches, the page is shown as its text, at once.
TEST_F(HtmlViewTest, TablesNestedTooDeeplyShowAsText) {
    HWND view = MakeView(240, 200);
    Load(view, Repeated(u"<table><tr><td>", 40) + u"deep");
    // A word this long is laid out a character at a time.
    std::string shown;
    for (const auto& run : Control(view).Drawn()) shown += run.text;
    EXPECT_NE(shown.find("<table><tr><td><table>"), std::string::npos);

    Load(view, Repeated(u"<table><tr><td>", 2) + u"shallow");
    EXPECT_EQ(RunsOf(view, "shallow").size(), 1u);
}

TEST(HtmlNesting, TheEstimateFollowsOpenAndCloseTags) {
    EXPECT_EQ(html::EstimatedNesting("<html><body><div><b>x</b></div></body></html>"), 4);
    // Cells, rows and void elements close themselves.
    EXPECT_EQ(html::EstimatedNesting("<table><tr><td>a<tr><td>b<br/><hr><img src=x></table>"), 1);
    // A slash ends only void elements; "<div/>" opens a div.
    EXPECT_EQ(html::EstimatedNesting("<div/><div/>"), 2);
    EXPECT_EQ(html::EstimatedNesting("<br/><hr/><img/>"), 0);
    EXPECT_EQ(html::EstimatedNesting("a < b <"), 0);
    // An end tag closes only an element still open, and with it those
    // opened inside it.
    EXPECT_EQ(html::EstimatedNesting("<div></p><div></x><div>"), 3);
    EXPECT_EQ(html::EstimatedNesting("<div><b><i></div><div>"), 3);
}

TEST(HtmlNesting, TablesAreCountedApart) {
    EXPECT_EQ(html::EstimatedTableNesting("<table><tr><td><table><tr><td>x</table></table><table>"), 2);
    EXPECT_EQ(html::EstimatedTableNesting("<div><b>x</b></div>"), 0);
}

}  // namespace
}  // namespace pal::testing
