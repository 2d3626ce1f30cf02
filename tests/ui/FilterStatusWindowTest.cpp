// The filter status window: its size and place in the view on each screen,
// following the view's size, the framed icon it paints, and a blank window
// when its icon cannot be had.
#include "ui/FilterStatusWindow.h"

#include <gtest/gtest.h>

#include "UiTesting.h"

namespace {

// Creates the small filter window on an owner, then checks its rectangle against the owner's
// client area and its painted pixels ring by ring. The window is created hidden, so the painting
// tests choose an icon first and then show and paint it through ShowAndPaint. Placement is run
// once for each screen profile through a table of expected sides, and the pixel tests repeat the
// ring layout at both scales.
constexpr UINT kId = 2001;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

class FilterStatusWindowTest : public uitest::ScreenFixture {
protected:
    void Make(const std::string& profile = "pocketpc") {
        Open(profile, 0, false);
        ASSERT_NE(filter.Create(owner, kId, nullptr), nullptr);
    }
    // UpdateWindow has the paint done before it returns, so callers can read pixels straight away.
    // An icon must be set before this call to appear in them.
    void ShowAndPaint() {
        ShowWindow(filter.GetHandle(), SW_SHOW);
        UpdateWindow(filter.GetHandle());
    }

    // GoogleTest builds a new fixture for each test, so each starts with a window object that has
    // not been created yet.
    CFilterStatusWindow filter;
};

// One screen to check. The name becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores; side is the expected width and height in pixels.
struct PlaceRow {
    const char* name;
    const char* profile;
    int side;
};

class FilterStatusPlaceTest : public FilterStatusWindowTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(FilterStatusPlaceTest, SquareOnePixelInFromTheBottomRight) {
    Make(GetParam().profile);
    const int side = GetParam().side;
    EXPECT_EQ(filter.GetSide(), side);
    const HWND window = filter.GetHandle();
    EXPECT_FALSE(IsWindowVisible(window)) << "made hidden; the view shows it";
    EXPECT_EQ(GetDlgCtrlID(window), static_cast<int>(kId));
    EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_NOACTIVATE),
              static_cast<LONG_PTR>(WS_EX_TOPMOST | WS_EX_NOACTIVATE));
    const RECT placed = InOwner(window);
    // The one-pixel gap does not scale: the left edge is 23 pixels in from the right for a side of
    // 22, and 45 for a side of 44.
    EXPECT_EQ(placed.left, OwnerWidth() - side - 1);
    EXPECT_EQ(placed.top, OwnerHeight() - side - 1);
    EXPECT_EQ(placed.right - placed.left, side);
    EXPECT_EQ(placed.bottom - placed.top, side);
}

INSTANTIATE_TEST_SUITE_P(Screens, FilterStatusPlaceTest,
                         ::testing::Values(PlaceRow{"Qvga96", "pocketpc", 22}, PlaceRow{"Vga192", "pocketpc-vga", 44}),
                         [](const ::testing::TestParamInfo<PlaceRow>& info) { return info.param.name; });

TEST_F(FilterStatusWindowTest, RepositionFollowsTheParentsNewSize) {
    Make();
    RECT outer{};
    GetWindowRect(owner, &outer);
    // 180 by 150 is the owner's outer size. The expected place is therefore worked out from
    // OwnerWidth and OwnerHeight, asked again after the change.
    SetWindowPos(owner, nullptr, 0, 0, 180, 150, SWP_NOMOVE | SWP_NOZORDER);
    filter.Reposition();
    const RECT placed = InOwner(filter.GetHandle());
    // 23 is the side of 22 plus the one-pixel gap.
    EXPECT_EQ(placed.left, OwnerWidth() - 23);
    EXPECT_EQ(placed.top, OwnerHeight() - 23);
    EXPECT_EQ(placed.right - placed.left, 22);
}

TEST_F(FilterStatusWindowTest, CreatesOnlyOnce) {
    Make();
    const HWND first = filter.GetHandle();
    // A second Create is refused with null and must leave the first window's handle in place.
    EXPECT_EQ(filter.Create(owner, kId, nullptr), nullptr);
    EXPECT_EQ(filter.GetHandle(), first);
}

// Rings from the edge inwards on a 22-pixel window: white margin, black
// frame, white field, icon from (4, 4) for 16 pixels.
TEST_F(FilterStatusWindowTest, PaintsAWhiteMarginABlackFrameAndTheIcon) {
    Make();
    filter.SetIcon(NAMEDICON_FILTER);
    ShowAndPaint();
    uitest::Pixels pixels(filter.GetHandle());
    // Both ends and the middle of each edge; 21 is the last row and column.
    for (int i : {0, 10, 21}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixels.At(i, 0), kWhite);
        EXPECT_EQ(pixels.At(0, i), kWhite);
        EXPECT_EQ(pixels.At(i, 21), kWhite);
        EXPECT_EQ(pixels.At(21, i), kWhite);
    }
    // The frame lies one pixel in, from 1 to 20, and its corners belong to it.
    for (int i : {1, 10, 20}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixels.At(i, 1), kBlack);
        EXPECT_EQ(pixels.At(1, i), kBlack);
        EXPECT_EQ(pixels.At(i, 20), kBlack);
        EXPECT_EQ(pixels.At(20, i), kBlack);
    }
    // The white field shows only at the left and top. The icon covers 4 to 19 and so touches the
    // frame at 20 on the other two sides.
    for (int i : {2, 3}) {
        EXPECT_EQ(pixels.At(i, 10), kWhite);
        EXPECT_EQ(pixels.At(10, i), kWhite);
    }
    int ink = 0;
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x) ink += pixels.At(x, y) != kWhite;
    // More than 16 of the 256 pixels must differ from white, so a stray line of 16 pixels would
    // not pass for an icon.
    EXPECT_GT(ink, 16) << "the icon is drawn in the field";
}

TEST_F(FilterStatusWindowTest, FrameScalesOnTheHighDpiScreen) {
    Make("pocketpc-vga");
    filter.SetIcon(NAMEDICON_CLOCK);
    ShowAndPaint();
    uitest::Pixels pixels(filter.GetHandle());
    // Two pixels of each ring on every side; the icon starts 4 pixels into
    // the field at the left and top and reaches the frame at the right and
    // bottom.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Along the middle row and column, 0 and 1 are margin, 2 and 3 frame, 4 and 5 field.
        const COLORREF ring = (i == 2 || i == 3) ? kBlack : kWhite;
        EXPECT_EQ(pixels.At(i, 22), ring);
        EXPECT_EQ(pixels.At(22, i), ring);
        // The mirrored side is compared for margin and frame alone: the icon ends at 8 + 32 = 40,
        // where the frame begins, so there is no white field to find.
        if (i < 4) {
            EXPECT_EQ(pixels.At(43 - i, 22), ring);
            EXPECT_EQ(pixels.At(22, 43 - i), ring);
        }
    }
    int ink = 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 40; ++x) ink += pixels.At(x, y) != kWhite;
    EXPECT_GT(ink, 32) << "the 32-pixel icon is drawn in the field";
}

TEST_F(FilterStatusWindowTest, WithoutItsIconTheWindowStaysBlank) {
    Make();
    filter.SetIcon(CImageCache::kIconCount);  // no such named icon
    ShowAndPaint();
    uitest::Pixels pixels(filter.GetHandle());
    int ink = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) ink += pixels.At(x, y) != kWhite;
    // Not even the margin's black frame is drawn: all 22 by 22 pixels stay white.
    EXPECT_EQ(ink, 0);
}

}  // namespace
