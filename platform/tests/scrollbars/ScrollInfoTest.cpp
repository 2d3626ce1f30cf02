// The values of a window's scroll bars, and the bars showing and going with
// them.
#include <thread>

#include "ScreenPixels.h"
#include "ScrollTestSupport.h"

namespace pal::testing {
namespace {

// The fields up to pos are passed to SetScrollInfo as they stand; the want fields are read back.
// Values the mask leaves out are ignored, so the rows with SIF_POS alone expect the default range
// of 0 to 100 despite their zeros.
struct InfoRow {
    const char* name;
    bool startWithBar;  // made with WS_VSCROLL (range 0..100)
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    // Expected afterwards.
    int wantMin, wantMax;
    UINT wantPage;
    int wantPos;
    bool wantShown;
};

void PrintTo(const InfoRow& row, std::ostream* out) { *out << row.name; }

// Joins the scroll fixture, which registers the window class, with the row as parameter.
class InfoTest : public ScrollTest, public ::testing::WithParamInterface<InfoRow> {};

// Makes one setting, then checks it four ways: the returned position, the stored values, the
// window's style bit and the width of its client area.
TEST_P(InfoTest, TheBarKeepsItsValuesInRangeAndShowsWhenThereIsSomethingToScroll) {
    const InfoRow& row = GetParam();
    HWND list = MakeList(WS_POPUP | WS_VISIBLE | (row.startWithBar ? WS_VSCROLL : 0), {0, 26, 240, 294});
    SCROLLINFO info{sizeof(SCROLLINFO), row.mask, row.min, row.max, row.page, row.pos, 0};
    // The returned position is the one after clamping, not the one asked for: 250 comes back as
    // 200.
    EXPECT_EQ(SetScrollInfo(list, SB_VERT, &info, TRUE), row.wantPos) << "returns the position";
    const SCROLLINFO now = Info(list);
    EXPECT_EQ(now.nMin, row.wantMin);
    EXPECT_EQ(now.nMax, row.wantMax);
    EXPECT_EQ(now.nPage, row.wantPage);
    EXPECT_EQ(now.nPos, row.wantPos);
    // With no thumb held, the track position is the same as the position.
    EXPECT_EQ(now.nTrackPos, row.wantPos) << "nothing dragged";
    // Showing or removing the bar changes the style itself, so WS_VSCROLL tells whether the bar is
    // there.
    EXPECT_EQ((GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0, row.wantShown);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, row.wantShown ? 240 - GetSystemMetrics(SM_CXVSCROLL) : 240);
}

// Without SIF_DISABLENOSCROLL, so a setting that leaves nothing to scroll takes the bar away.
constexpr UINT kAll = SIF_RANGE | SIF_PAGE | SIF_POS;

// The last position is maximum - page + 1 when there is a page: 299 - 100 + 1 = 200, and 99 - 99 +
// 1 = 1 for the page one short of the range. A page is cut to the number of values, so 80 becomes
// 50 for 0 to 49, which leaves position 0 only. With page 0 the last position is the maximum
// itself.
INSTANTIATE_TEST_SUITE_P(
    Rows, InfoTest,
    ::testing::Values(
        InfoRow{"RangeOfZeroToZeroTakesTheBarAway", true, kAll, 0, 0, 0, 0, 0, 0, 0, 0, false},
        InfoRow{"RangeLongerThanThePageShowsTheBar", false, kAll, 0, 299, 100, 0, 0, 299, 100, 0, true},
        InfoRow{"PositionPastTheLastPageStopsThere", true, kAll, 0, 299, 100, 250, 0, 299, 100, 200, true},
        InfoRow{"PositionBelowTheMinimumStopsThere", true, kAll, 0, 299, 100, -5, 0, 299, 100, 0, true},
        InfoRow{"PageLargerThanTheRangeIsCutToIt", true, kAll, 0, 49, 80, 10, 0, 49, 50, 0, false},
        InfoRow{"PageOfTheWholeRangeLeavesNothingToScroll", true, kAll, 0, 99, 100, 0, 0, 99, 100, 0, false},
        InfoRow{"PageOneShortOfTheRangeScrollsByOne", true, kAll, 0, 99, 99, 5, 0, 99, 99, 1, true},
        InfoRow{"MaximumBelowTheMinimumBecomesTheMinimum", true, kAll, 10, 5, 0, 7, 10, 10, 0, 10, false},
        InfoRow{"NoPageScrollsToTheMaximum", true, kAll, 0, 500, 0, 500, 0, 500, 0, 500, true},
        InfoRow{"DisableNoScrollKeepsTheBar", true, kAll | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0, 0, 0, 0, true},
        // SIF_POS alone never shows a bar (the default range stays).
        InfoRow{"PositionAloneShowsNoBar", false, SIF_POS, 0, 0, 0, 40, 0, 100, 0, 40, false},
        InfoRow{"PositionAloneKeepsABarThatHasNothingToScroll", true, SIF_POS, 0, 0, 0, 150, 0, 100, 0, 100, true}),
    [](const ::testing::TestParamInfo<InfoRow>& info) { return std::string(info.param.name); });

// The bar's values come into being with the style or with a first setting. Asking before that
// fails with an error code, while GetScrollPos just answers 0.
TEST_F(ScrollTest, AWindowWithoutBarsAnswersNothingUntilOneIsSet) {
    HWND list = MakeList(WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(GetLastError(), ERROR_NO_SCROLLBARS);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
    HWND made = MakeList(WS_POPUP | WS_VSCROLL, {0, 26, 240, 294});
    EXPECT_TRUE(GetScrollInfo(made, SB_VERT, &info)) << "made with the bar";
    EXPECT_EQ(info.nMax, 100);
    // WS_VSCROLL gives values to the vertical bar only.
    EXPECT_FALSE(GetScrollInfo(made, SB_HORZ, &info));
}

TEST_F(ScrollTest, BadArgumentsAndGoneWindowsFailHarmlessly) {
    HWND list = MakeList(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 26, 240, 294});
    // The size is 4 bytes short, so both calls below must refuse the structure before using its
    // values.
    SCROLLINFO info{sizeof(SCROLLINFO) - 4, SIF_ALL, 0, 10, 0, 0, 0};
    EXPECT_EQ(SetScrollInfo(list, SB_VERT, &info, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(list, SB_VERT, &info));
    // From here on the size is right, and what is refused is the bar argument or the null pointer.
    info.cbSize = sizeof(SCROLLINFO);
    EXPECT_FALSE(GetScrollInfo(list, SB_CTL, &info));
    EXPECT_EQ(SetScrollInfo(list, SB_BOTH, &info, TRUE), 0);
    EXPECT_EQ(SetScrollInfo(list, SB_VERT, nullptr, TRUE), 0);
    // The refused calls carried a maximum of 10; the default of 100 shows that none of them took
    // effect.
    EXPECT_EQ(Info(list).nMax, 100) << "nothing was changed";
    DestroyWindow(list);
    // The handle now names a destroyed window, and setting, reading, showing and changing the
    // range must all report failure.
    EXPECT_EQ(SetScrollInfo(list, SB_VERT, &info, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_FALSE(ShowScrollBar(list, SB_VERT, TRUE));
    EXPECT_FALSE(SetScrollRange(list, SB_VERT, 0, 10, TRUE));
}

TEST_F(ScrollTest, PositionRangeAndShowCallsWorkThroughTheSameValues) {
    HWND list = MakeList(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 26, 240, 294});
    EXPECT_TRUE(SetScrollRange(list, SB_VERT, 0, 50, TRUE));
    // Unlike SetScrollInfo, this returns the position before the change. The 70 is cut to 50, the
    // last position of a range without a page.
    EXPECT_EQ(SetScrollPos(list, SB_VERT, 70, TRUE), 0) << "the previous position";
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 50) << "kept within the range";
    EXPECT_TRUE(ShowScrollBar(list, SB_BOTH, TRUE));
    RECT client;
    GetClientRect(list, &client);
    // The window is 294 - 26 = 268 high, and the horizontal bar takes its height from the bottom.
    EXPECT_EQ(client.bottom, 268 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_TRUE(ShowScrollBar(list, SB_VERT, FALSE));
    GetClientRect(list, &client);
    // Only the vertical bar was hidden, so the full width of 240 is back.
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(Info(list).nMax, 50) << "hiding keeps the values";
}

// Nothing pumps messages between SetBar and the look at the log, so WM_SIZE can be there only if
// the window procedure ran during the call. MakeList has already cleared the sizes from creation.
TEST_F(ScrollTest, TheOwnersThreadGetsTheNewSizeBeforeSetScrollInfoReturns) {
    HWND list = MakeList(WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    SetBar(list, 0, 999, 268, 0);
    auto sizes = Events().Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u) << "sent, not posted";
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(240 - GetSystemMetrics(SM_CXVSCROLL), 268));
    // Cleared between steps so that each count covers one change alone.
    Events().Clear();
    SetBar(list, 0, 0, 0, 0);
    sizes = Events().Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(240, 268));
    Events().Clear();
    SetBar(list, 0, 0, 0, 0);
    EXPECT_TRUE(Events().Of(WM_SIZE).empty()) << "no change, no size";
}

TEST_F(ScrollTest, TheBarIsDrawnAtItsPositionAndTheClientIsLeftAlone) {
    HWND list = MakeList(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 26, 240, 294});
    // The bar: x 227..239, y 26..293; arrows of 13; track y 39..280 (242
    // pixels); a page of a quarter: a thumb of 61, at 39 for position 0 and
    // at 220 for the last page (300).
    SetBar(list, 0, 399, 100, 0);
    Pump();
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The pixel positions below are written for a bar 13 wide, so another width must stop the
    // test.
    ASSERT_EQ(bar, 13);
    // 69 lies within the thumb at position 0 (39 to 100), and 239 lies in the bare track. At the
    // last page the thumb covers 220 to 281, so the two colours must change places.
    const COLORREF thumbAtTop = Pixel(233, 39 + 30);
    const COLORREF trackBelow = Pixel(233, 39 + 200);
    EXPECT_NE(thumbAtTop, trackBelow) << "thumb and track look different";
    EXPECT_EQ(Pixel(100, 100), RGB(255, 255, 255)) << "the client area is the window's";

    // Moved by another thread while this one takes no messages: drawn at once.
    std::thread mover([&] { SetBar(list, 0, 0, 0, 300, SIF_POS); });
    // Waits for the other thread but doesn't pump. The new picture must therefore be finished by
    // the time SetScrollInfo has returned over there.
    mover.join();
    EXPECT_EQ(Pixel(233, 39 + 30), trackBelow) << "the thumb has left the top";
    EXPECT_EQ(Pixel(233, 39 + 200), thumbAtTop) << "and stands at the bottom";
}

}  // namespace
}  // namespace pal::testing
