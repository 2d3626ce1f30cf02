// What automation reads of the control: the page's text, blocks and rows on
// lines of their own, and each link's box in client pixels with its target,
// following the page as it scrolls; a cleared control has no text.
#include <cstdio>

#include "HtmlViewTestSupport.h"
#include "runtime/Utf.h"
#include "user/AutomationProperties.h"

namespace pal::testing {
namespace {

// Compares the properties the control offers to automation with the loaded page and with the
// control's own link boxes. Property searches the entries of all windows for the view's own and
// returns the value as UTF-8; a window or name that isn't there gives an empty string, just like
// an empty value.
std::string Property(HWND view, const std::u16string& name) {
    for (const auto& [window, properties] : AutomationProperties::All()) {
        if (window != view) continue;
        const auto found = properties.find(name);
        return found != properties.end() ? ToUtf8(found->second) : std::string();
    }
    return {};
}

const std::u16string kPage =
    u"<html><head><title>Ignored</title></head><body><table><tr><td class=\"subject\">Dentist</td></tr>"
    u"<tr><td>9:00 AM<br />Today</td></tr></table>"
    u"<table><tr><td>Notes:</td><td>Call <a href=\"tel:555 0100\">555 0100</a></td></tr></table>"
    u"<pre>Line  one</pre></body></html>";

TEST_F(HtmlViewTest, ThePagesTextComesLineByLine) {
    HWND view = MakeView(240, 200);
    Load(view, kPage);
    // The title is left out. Cells of one row are joined by a blank, while rows, br and pre start
    // new lines, and the two blanks inside the pre come out as one.
    EXPECT_EQ(Property(view, u"text"), "Dentist\n9:00 AM\nToday\nNotes: Call 555 0100\nLine one");
    SendMessageW(view, DTM_CLEAR, 0, 0);
    EXPECT_EQ(Property(view, u"text"), "");
}

TEST_F(HtmlViewTest, EachLinkIsListedWithItsBoxAsThePageScrolls) {
    // Only 60 pixels high, so that eleven paragraphs don't fit and the page can scroll.
    HWND view = MakeView(240, 60);
    std::u16string tall = u"<html><body>";
    for (int i = 0; i < 10; ++i) tall += u"<p>Line</p>";
    tall += u"<p><a href=\"http://example.com/\">Web</a></p></body></html>";
    Load(view, tall);
    const RECT box = Control(view).LinkBoxes().at(0);
    // Scrolling moves only top and bottom: a link at top 100 is expected at 60 once the page has
    // scrolled by 40.
    auto expected = [&](int scrolled) {
        return std::to_string(box.left) + "," + std::to_string(box.top - scrolled) + "," + std::to_string(box.right) +
               "," + std::to_string(box.bottom - scrolled) + " http://example.com/\n";
    };
    EXPECT_EQ(Property(view, u"links"), expected(0));
    SendMessageW(view, WM_VSCROLL, SB_BOTTOM, 0);
    Repaint(view);
    EXPECT_EQ(Property(view, u"links"), expected(Control(view).ScrollTop()));
    // Shows that the page did scroll; at 0 the check above would only repeat the first one.
    EXPECT_GT(Control(view).ScrollTop(), 0);
}

TEST_F(HtmlViewTest, ALinkOverTwoLinesIsListedByItsFirstLineWhereATapFindsIt) {
    HWND view = MakeView(120, 200);
    Load(view,
         u"<html><body>Words before <a href=\"http://example.com/long\">a long link text</a> after"
         u"</body></html>");
    // This box spans both lines of the link, whereas the listed one covers the first line only.
    const RECT whole = Control(view).LinkBoxes().at(0);
    const std::string listed = Property(view, u"links");
    RECT box{};
    ASSERT_EQ(std::sscanf(listed.c_str(), "%d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom), 4) << listed;
    EXPECT_GT(whole.bottom - whole.top, box.bottom - box.top) << "the link does not wrap: " << listed;
    EXPECT_EQ(box.top, whole.top);
    // The middle of the listed box lies on the link's first line. The middle of the whole box
    // might fall beside the link's text.
    const POINT at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    Tap(view, at, at);
    EXPECT_EQ(Hotspots(), std::vector<std::u16string>{u"http://example.com/long"});
}

}  // namespace
}  // namespace pal::testing
