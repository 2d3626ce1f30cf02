// Links: a tap on one, or the key focus moved to one and activated, tells
// the parent its target as written; the view never goes anywhere itself.
#include "HtmlViewTestSupport.h"

namespace pal::testing {
namespace {

// Four links in document order, which the tests use as indexes: 0 mail, 1 web, 2 secure, 3 phone.
// The web link has an &amp; in its target and a bold part, so it covers decoding and nested markup
// as well.
const std::u16string kLinks =
    u"<html><body><table width=\"100%\"><tr><td>Mail "
    u"<a href=\"mailto:x@y.z\">x@y.z</a></td></tr>"
    u"<tr><td><a href=\"http://host/p?a=1&amp;b=2\"><b>Web</b> page</a></td></tr>"
    u"<tr><td><a href=\"https://secure/\">Secure</a></td></tr>"
    u"<tr><td><a href=\"tel:(555) 123-4567\">Call</a></td></tr></table></body></html>";

// The right and bottom of a RECT lie outside it, so the midpoint is inside whenever the box is not
// empty: 10 to 21 gives 15.
POINT CentreOf(const RECT& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

// link is an index into LinkBoxes(), and target is the text the parent must hear.
struct TapRow {
    const char* name;
    int link;
    const char16_t* target;
};
// Lets googletest print the row's name in place of its raw bytes.
void PrintTo(const TapRow& row, std::ostream* out) { *out << row.name; }

class HtmlTapTest : public HtmlViewTest, public ::testing::WithParamInterface<TapRow> {};

TEST_P(HtmlTapTest, ATapOnALinkTellsTheParentItsTarget) {
    HWND view = MakeView(240, 200);
    Load(view, kLinks);
    const auto boxes = Control(view).LinkBoxes();
    // One box for each link; the index below depends on the count.
    ASSERT_EQ(boxes.size(), 4u);
    const POINT at = CentreOf(boxes[static_cast<size_t>(GetParam().link)]);
    Tap(view, at, at);
    // Comparing the whole list also catches a link reported twice, say on both the press and the
    // release.
    EXPECT_EQ(Hotspots(), std::vector<std::u16string>{GetParam().target});
}

INSTANTIATE_TEST_SUITE_P(Links, HtmlTapTest,
                         ::testing::Values(TapRow{"mail", 0, u"mailto:x@y.z"},
                                           TapRow{"entities_decoded", 1, u"http://host/p?a=1&b=2"},
                                           TapRow{"https", 2, u"https://secure/"},
                                           TapRow{"phone", 3, u"tel:(555) 123-4567"}));

TEST_F(HtmlViewTest, ATapOnBoldTextInsideALinkActivatesTheLink) {
    HWND view = MakeView(240, 200);
    Load(view, kLinks);
    const auto web = RunsOf(view, "Web");
    ASSERT_EQ(web.size(), 1u);
    // Two pixels into the bold run, so the tap hits the nested text and not the plain part of the
    // link.
    const POINT at{web[0].box.x + 2, web[0].box.y + web[0].box.height / 2};
    Tap(view, at, at);
    EXPECT_EQ(Hotspots(), std::vector<std::u16string>{u"http://host/p?a=1&b=2"});
}

TEST_F(HtmlViewTest, TapsOffALinkOrEndingOnAnotherActivateNothing) {
    HWND view = MakeView(240, 200);
    Load(view, kLinks);
    const auto boxes = Control(view).LinkBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    const auto mail = RunsOf(view, "Mail");
    ASSERT_EQ(mail.size(), 1u);
    const POINT plain{mail[0].box.x + 2, mail[0].box.y + 2};
    Tap(view, plain, plain);
    // Pressed on the mail link and released on the secure one: neither may be reported.
    Tap(view, CentreOf(boxes[0]), CentreOf(boxes[2]));
    // A point near the bottom right corner, away from the links.
    Tap(view, {200, 190}, {200, 190});
    EXPECT_TRUE(Hotspots().empty());
}

TEST_F(HtmlViewTest, KeysMoveTheFocusFromLinkToLinkAndActivateIt) {
    HWND view = MakeView(240, 200);
    Load(view, kLinks);
    // -1 stands for no focused link, and Return must then report nothing.
    EXPECT_EQ(Control(view).FocusedLink(), -1);
    Key(view, VK_RETURN);
    EXPECT_TRUE(Hotspots().empty());
    Key(view, VK_DOWN);
    EXPECT_EQ(Control(view).FocusedLink(), 0);
    Key(view, VK_DOWN);
    // From link 0, two more presses lead to link 2, and Up goes back to link 1.
    Key(view, VK_DOWN);
    EXPECT_EQ(Control(view).FocusedLink(), 2);
    Key(view, VK_UP);
    EXPECT_EQ(Control(view).FocusedLink(), 1);
    Key(view, VK_RETURN);
    // Key 0x86 activates the focused link just as Return does, so the same target is heard twice.
    Key(view, 0x86);
    EXPECT_EQ(Hotspots(), (std::vector<std::u16string>{u"http://host/p?a=1&b=2", u"http://host/p?a=1&b=2"}));
}

TEST_F(HtmlViewTest, TheFocusScrollsALinkBelowTheViewIntoIt) {
    // At 60 pixels high, the view cannot show the link that follows ten lines of text.
    HWND view = MakeView(240, 60);
    std::u16string page = u"<html><body>";
    for (int i = 0; i < 10; ++i) page += u"Text<br/>";
    page += u"<a href=\"contact:a@b.c\">Far</a></body></html>";
    Load(view, page);
    // Down may scroll several times before the link gets the focus. The limit of 30 turns a focus
    // that never arrives into a failure instead of an endless loop.
    for (int i = 0; i < 30 && Control(view).FocusedLink() < 0; ++i) Key(view, VK_DOWN);
    ASSERT_EQ(Control(view).FocusedLink(), 0);
    const RECT box = Control(view).LinkBoxes().at(0);
    RECT client{};
    GetClientRect(view, &client);
    // Link boxes are in page coordinates, so the visible part runs from ScrollTop() to ScrollTop()
    // plus the client height.
    EXPECT_GE(box.top, Control(view).ScrollTop());
    EXPECT_LE(box.bottom, Control(view).ScrollTop() + client.bottom);
    Key(view, VK_RETURN);
    EXPECT_EQ(Hotspots(), std::vector<std::u16string>{u"contact:a@b.c"});
}

TEST_F(HtmlViewTest, TheParentMayDestroyTheViewWhileHearingOfALink) {
    HWND view = MakeView(240, 200);
    Load(view, kLinks);
    // Taken before the view is destroyed, since Control cannot be used afterwards.
    const POINT at = CentreOf(Control(view).LinkBoxes().at(0));
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // The view goes away between press and release, so the release is sent to a dead handle and no
    // link may be heard.
    DestroyWindow(view);
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(Hotspots().empty());
}

}  // namespace
}  // namespace pal::testing
