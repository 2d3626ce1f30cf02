// Scrolling a page taller than the view: the bar's range, keys and the bar.
#include "HtmlViewTestSupport.h"

namespace pal::testing {
namespace {

std::u16string TallPage(int lines) {
    std::u16string page = u"<html><body>";
    for (int i = 0; i < lines; ++i) {
        page += u"Line ";
        // The digits are ASCII, so widening them one at a time gives valid UTF-16.
        for (char c : std::to_string(i)) page += static_cast<char16_t>(c);
        page += u"<br/>";
    }
    return page + u"</body></html>";
}

class HtmlScrollTest : public HtmlViewTest {};

TEST_F(HtmlScrollTest, ATallPageGetsABarCoveringItsHeight) {
    HWND view = MakeView(240, 100);
    Load(view, TallPage(40));
    // The size and the mask must be filled in before the call; SIF_ALL asks for range, page and
    // position together.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &info));
    // nMax is the last position, not the count: a page 500 high has a range of 0 to 499.
    EXPECT_EQ(info.nMax + 1, Control(view).PageHeight());
    RECT client{};
    GetClientRect(view, &client);
    EXPECT_EQ(static_cast<LONG>(info.nPage), client.bottom);
    EXPECT_LT(client.right, 240);  // the bar took its room
    EXPECT_EQ(info.nPos, 0);
}

TEST_F(HtmlScrollTest, KeysAndTheBarMoveThePage) {
    HWND view = MakeView(240, 100);
    Load(view, TallPage(40));
    Key(view, VK_DOWN);
    EXPECT_GT(Control(view).ScrollTop(), 0);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), Control(view).ScrollTop());
    Key(view, VK_NEXT);
    const int afterPage = Control(view).ScrollTop();
    // More than half of the 100-pixel view, which tells a page step from a line step.
    EXPECT_GT(afterPage, 50);
    SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_LT(Control(view).ScrollTop(), afterPage);
    SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    RECT client{};
    GetClientRect(view, &client);
    // The furthest scroll puts the page's end at the view's bottom edge: 500 high in a client of
    // 100 stops at 400.
    EXPECT_EQ(Control(view).ScrollTop(), Control(view).PageHeight() - client.bottom);
    Key(view, VK_HOME);
    EXPECT_EQ(Control(view).ScrollTop(), 0);
}

TEST_F(HtmlScrollTest, AShortPageHasNothingToScroll) {
    HWND view = MakeView(240, 100);
    // Two lines fit in 100 pixels, so neither key may move the page.
    Load(view, TallPage(2));
    Key(view, VK_DOWN);
    Key(view, VK_NEXT);
    EXPECT_EQ(Control(view).ScrollTop(), 0);
}

}  // namespace
}  // namespace pal::testing
