// The navigation bar: its sizes on each kind of screen with and without the
// shell's menu bar, where its buttons lie, what a tap posts, the focus going
// straight back to the view, and what it paints.
#include "ui/NavBar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UiTesting.h"
#include "options/ColorScheme.h"
#include "utilities/AppMessages.h"
#include "utilities/ScreenScale.h"

namespace {

constexpr UINT kBarId = 2000;

// RECT has no comparison operator of its own, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class NavBarTest : public uitest::ScreenFixture {
protected:
    // The bar goes before the base fixture cleans up. This also runs after tests that destroyed
    // the owner or the bar themselves, so Destroy has to accept a record without a window.
    void TearDown() override {
        navBar.Destroy();
        ScreenFixture::TearDown();
    }
    // Opens the screen first, because Create takes the bar's sizes from the dpi and the shell's
    // menu bar. A dpi of 0 keeps the profile's own.
    void Make(const std::string& profile = "pocketpc", int dpi = 0, bool withMenuBar = true) {
        Open(profile, dpi, withMenuBar);
        ASSERT_NE(navBar.Create(owner, WS_CHILD | WS_VISIBLE, kBarId, nullptr), nullptr);
    }

    // What a tap at (x, y) posts to the owner, if anything.
    std::optional<UINT> Tap(int x, int y) {
        // The button messages go straight to the bar's window procedure, so no cursor or input
        // queue is involved; what the tap posts then waits in the owner's queue.
        SendMessageW(navBar.bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(navBar.bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        std::optional<UINT> posted;
        MSG message;
        // The filter sees only messages numbered from APPMSG_NAV_NEXT to APPMSG_NAV_GOTODATE, so
        // the bar's four messages must stay within that range. Looping until the queue has none
        // left catches a second post and leaves nothing behind for the next tap.
        while (PeekMessageW(&message, owner, APPMSG_NAV_NEXT, APPMSG_NAV_GOTODATE, PM_REMOVE)) {
            EXPECT_FALSE(posted.has_value()) << "one tap posts at most one message";
            EXPECT_EQ(message.wParam, 0u);
            EXPECT_EQ(message.lParam, 0);
            posted = message.message;
        }
        return posted;
    }

    // googletest builds a new fixture object for each test, so each one starts with a record that
    // has no window yet.
    CNavBar navBar;
};

// One kind of screen: its profile and dpi, whether the shell shows a menu
// bar, and the sizes the bar takes there.
struct ScreenRow {
    const char* name;
    const char* profile;
    int dpi;  // 0: the profile's
    bool menuBar;
    int iconSize;
    int buttonSize;
    int lineCount;
    // Half of what the button leaves free of the menu bar's height: (35 - 27) / 2 = 4 at 128 dpi.
    // A button capped to the full height leaves 0.
    int margin;
    // Centres the icon in its button, rounded down: (27 - 22) / 2 gives 2 at 128 dpi, and (33 -
    // 32) / 2 gives 0 at 144 dpi.
    int iconOffset;
    // The button, a margin above and below it, and the bottom lines: 3 + 20 + 3 + 1 = 27 on the
    // common screen, 0 + 36 + 0 + 2 = 38 at 132 dpi.
    int height;
};

const ScreenRow kScreens[] = {
    // The 26-pixel menu bar: 16 + 4 = 20-pixel buttons, 3 pixels above.
    {"Qvga96WithMenuBar", "pocketpc", 0, true, 16, 20, 1, 3, 2, 27},
    // No menu bar: the bar is 22 pixels plus its line.
    {"Qvga96WithoutMenuBar", "pocketpc", 0, false, 16, 20, 1, 1, 2, 23},
    {"Vga192WithMenuBar", "pocketpc-vga", 0, true, 32, 40, 2, 6, 4, 54},
    {"Vga192WithoutMenuBar", "pocketpc-vga", 0, false, 32, 40, 2, 2, 4, 46},
    // 22-pixel icons at exactly 128 dpi; a 35-pixel menu bar.
    {"Dpi128WithMenuBar", "pocketpc", 128, true, 22, 27, 1, 4, 2, 36},
    // 32-pixel icons and 6-pixel borders make 38, but the menu bar is only
    // 36 pixels tall: the button shrinks to it.
    {"Dpi132ButtonCappedByMenuBar", "pocketpc", 132, true, 32, 36, 2, 0, 2, 38},
    // Without a menu bar 22 pixels scaled (33) caps it.
    {"Dpi144ButtonCappedWithoutMenuBar", "pocketpc", 144, false, 32, 33, 2, 0, 0, 35},
};

class NavBarSizeTest : public NavBarTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(NavBarSizeTest, SizesAndButtonsFollowTheScreen) {
    const ScreenRow& row = GetParam();
    Make(row.profile, row.dpi, row.menuBar);
    if (row.menuBar) {
        RECT shell{};
        GetWindowRect(menuBar, &shell);
        EXPECT_LE(navBar.buttonSize, shell.bottom - shell.top) << "a button is never taller than the menu bar";
    }
    EXPECT_EQ(navBar.iconSize, row.iconSize);
    EXPECT_EQ(navBar.buttonSize, row.buttonSize);
    EXPECT_EQ(navBar.lineCount, row.lineCount);
    EXPECT_EQ(navBar.margin, row.margin);
    EXPECT_EQ(navBar.iconOffset, row.iconOffset);
    EXPECT_EQ(navBar.height, row.height);

    // At the owner's top-left, as wide as its client area, a child with the
    // given id.
    const int width = OwnerWidth();
    const RECT placed = InOwner(navBar.bar);
    EXPECT_TRUE(SameRect(placed, RECT{0, 0, width, row.height}));
    EXPECT_TRUE(GetWindowLongW(navBar.bar, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetDlgCtrlID(navBar.bar), static_cast<int>(kBarId));

    // Each button one cell and a 2-pixel gap (scaled) left of the next.
    const int gap = Scaled2Pixels();
    const int w = row.buttonSize;
    const int m = row.margin;
    EXPECT_TRUE(SameRect(navBar.next, RECT{width - w + 1, m, width - gap, m + w - 1}));
    EXPECT_TRUE(SameRect(navBar.previous, RECT{width - w + 1 - (w + gap), m, width - gap - (w + gap), m + w - 1}));
    EXPECT_TRUE(SameRect(navBar.today, RECT{width - w + 1 - 2 * (w + gap), m, width - gap - 2 * (w + gap), m + w - 1}));
}

INSTANTIATE_TEST_SUITE_P(Screens, NavBarSizeTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) { return info.param.name; });

TEST_F(NavBarTest, NextButtonOnTheCommonScreenSpansItsKnownPixels) {
    Make();
    const int width = OwnerWidth();
    EXPECT_EQ(navBar.buttonSize, 20);
    EXPECT_EQ(navBar.height, 27);
    // Plain numbers here instead of the size test's formula: width - 20 + 1 on the left, and 3 +
    // 20 - 1 = 22 at the bottom. Right and bottom are the first pixels outside.
    EXPECT_EQ(navBar.next.left, width - 19);
    EXPECT_EQ(navBar.next.right, width - 2);
    EXPECT_EQ(navBar.next.top, 3);
    EXPECT_EQ(navBar.next.bottom, 22);
}

TEST_F(NavBarTest, TapsPostTheirMessagesAndGapsPostNothing) {
    Make();
    navBar.SetTitle(u"March 2026");
    // The title's tap area is known only once the title has been painted, so the bar must paint
    // before the first tap and before titleArea is read for the cases below.
    UpdateWindow(navBar.bar);
    ASSERT_GT(navBar.titleArea.right, 0) << "painting measures the title";
    const int width = OwnerWidth();
    // The positions follow from the 20-pixel layout: width - 21 falls between previous, which ends
    // before width - 24, and next, which starts at width - 19. Row 24 is below the buttons, which
    // end before row 22, but still inside the 27-pixel bar.
    struct Case {
        const char* what;
        int x, y;
        std::optional<UINT> posted;
    } cases[] = {
        {"next", width - 10, 10, APPMSG_NAV_NEXT},
        {"next's top-left pixel", navBar.next.left, navBar.next.top, APPMSG_NAV_NEXT},
        {"previous", width - 33, 10, APPMSG_NAV_PREV},
        {"today", width - 55, 10, APPMSG_NAV_TODAY},
        {"title", 3, 3, APPMSG_NAV_GOTODATE},
        {"between previous and next", width - 21, 10, std::nullopt},
        {"between today and previous", width - 44, 10, std::nullopt},
        {"below the next button", width - 10, 24, std::nullopt},
        {"right of the next button", width - 1, 10, std::nullopt},
        {"between the title and the buttons", navBar.titleArea.right + 1, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, also to one reported inside Tap.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Tap(c.x, c.y), c.posted);
    }
}

TEST_F(NavBarTest, TitleTapDoesNothingBeforeATitleWasPainted) {
    Make();
    // The bar does paint here, but with no title there is nothing to measure, so the title area
    // stays empty and a tap at its corner hits nothing.
    UpdateWindow(navBar.bar);
    EXPECT_EQ(Tap(3, 3), std::nullopt);
}

TEST_F(NavBarTest, EmptiedTitleDrawsNoTextAndKeepsTheLastTitleArea) {
    Make();
    // Both ends of the gradient are white, so the background is plain white and a pixel of another
    // colour in the title's part can be counted as text.
    shared->colors.optTitleBar1.SetCurrent(RGB(255, 255, 255));
    shared->colors.optTitleBar2.SetCurrent(RGB(255, 255, 255));
    shared->colors.optTitleBarTxt.SetCurrent(RGB(0, 0, 0));
    navBar.SetTitle(u"Wednesday");
    UpdateWindow(navBar.bar);
    // A copy, because it is compared with the record's own rectangle after the next painting.
    const RECT measured = navBar.titleArea;
    ASSERT_GT(measured.right, measured.left);
    ASSERT_GT(measured.bottom, measured.top);
    EXPECT_EQ(measured.left, 0);
    EXPECT_EQ(measured.top, 0);

    // The text is somewhere left of the buttons, above the bottom line.
    auto inkInTitle = [&] {
        // Read from the bar anew on each call, so the count reflects the latest painting. The
        // loops stop above the bottom line and left of the today button, since those also draw
        // pixels that are not white.
        uitest::Pixels pixels(navBar.bar);
        int ink = 0;
        for (int y = 0; y < navBar.height - navBar.lineCount; ++y)
            for (int x = 0; x < navBar.today.left; ++x) ink += pixels.At(x, y) != RGB(255, 255, 255);
        return ink;
    };
    EXPECT_GT(inkInTitle(), 0);

    navBar.SetTitle(u"");
    UpdateWindow(navBar.bar);
    EXPECT_EQ(inkInTitle(), 0);
    EXPECT_TRUE(SameRect(navBar.titleArea, measured));
    // The kept area still answers taps, so going to a date works while the title is empty.
    EXPECT_EQ(Tap(1, 1), APPMSG_NAV_GOTODATE);
}

TEST_F(NavBarTest, NeverKeepsTheFocus) {
    Make();
    // A second child of the owner to hold the focus first. If the owner had it from the start, the
    // checks could not tell a focus handed over from one that never moved.
    HWND other = CreateWindowExW(0, u"UiTest.Owner", u"", WS_CHILD | WS_VISIBLE, 0, 100, 50, 50, owner, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);

    SetFocus(navBar.bar);
    EXPECT_EQ(GetFocus(), owner);

    SetFocus(other);
    ASSERT_EQ(GetFocus(), other);
    // Row 25 lies below the buttons and no title was painted, so this point hits nothing: the
    // focus is handed on wherever the bar is touched.
    SendMessageW(navBar.bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 25));
    EXPECT_EQ(GetFocus(), owner) << "a button-down hands the focus to the owner";

    // The button-down already moved the focus to the owner; moving it away again lets the
    // button-up be judged alone.
    SetFocus(other);
    SendMessageW(navBar.bar, WM_LBUTTONUP, 0, MAKELPARAM(2, 25));
    EXPECT_EQ(GetFocus(), owner) << "so does a button-up";
}

TEST_F(NavBarTest, PaintsTheGradientTheIconsAndOneBottomLine) {
    Make();
    const COLORREF left = RGB(200, 40, 0);
    const COLORREF right = RGB(0, 40, 200);
    shared->colors.optTitleBar1.SetCurrent(left);
    shared->colors.optTitleBar2.SetCurrent(right);
    // UpdateWindow paints only what is marked invalid, so the bar is marked in case it was already
    // painted in the earlier colours.
    InvalidateRect(navBar.bar, nullptr, FALSE);
    UpdateWindow(navBar.bar);

    const int width = OwnerWidth();
    uitest::Pixels pixels(navBar.bar);
    EXPECT_TRUE(uitest::Near(pixels.At(0, 1), left, 4)) << std::hex << pixels.At(0, 1);
    EXPECT_TRUE(uitest::Near(pixels.At(width - 1, 1), right, 4)) << std::hex << pixels.At(width - 1, 1);
    // Halfway across, each channel is the mean of the two ends: (200 + 0) / 2 = 100 for red, 40
    // for green, 100 for blue. Row 1 lies above the buttons, so no icon disturbs the sample.
    const COLORREF middle = pixels.At(width / 2, 1);
    EXPECT_TRUE(uitest::Near(middle, RGB(100, 40, 100), 6)) << std::hex << middle;

    for (int x : {0, width / 2, width - 1}) {
        EXPECT_EQ(pixels.At(x, navBar.height - 1), RGB(0, 0, 0)) << x;
        // The second row from the bottom must still show the gradient, which proves that the line
        // is a single pixel thick at this dpi.
        EXPECT_NE(pixels.At(x, navBar.height - 2), RGB(0, 0, 0)) << x;
    }

    // Each button's icon changes pixels of its cell; the gradient is the
    // same down each column, so row 0 shows what lies under the icon.
    for (const RECT* cell : {&navBar.next, &navBar.previous, &navBar.today}) {
        int changed = 0;
        const int x0 = cell->left + navBar.iconOffset;
        const int y0 = cell->top + navBar.iconOffset;
        for (int y = y0; y < y0 + navBar.iconSize; ++y)
            for (int x = x0; x < x0 + navBar.iconSize; ++x)
                changed += !uitest::Near(pixels.At(x, y), pixels.At(x, 0), 2);
        // An icon covers 16 x 16 = 256 pixels here, and more than 16 must differ from the
        // gradient, so a few stray pixels do not pass for an icon.
        EXPECT_GT(changed, navBar.iconSize) << "icon at x " << x0;
    }
}

TEST_F(NavBarTest, HighDpiScreenGetsTwoBottomLines) {
    Make("pocketpc-vga");
    shared->colors.optTitleBar1.SetCurrent(RGB(255, 255, 255));
    shared->colors.optTitleBar2.SetCurrent(RGB(255, 255, 255));
    InvalidateRect(navBar.bar, nullptr, FALSE);
    UpdateWindow(navBar.bar);
    uitest::Pixels pixels(navBar.bar);
    const int width = OwnerWidth();
    for (int x : {0, width / 2, width - 1}) {
        EXPECT_EQ(pixels.At(x, navBar.height - 1), RGB(0, 0, 0)) << x;
        EXPECT_EQ(pixels.At(x, navBar.height - 2), RGB(0, 0, 0)) << x;
        // The white gradient makes the row above the lines exactly white, so a third line would
        // show: in a bar 54 pixels tall, rows 53 and 52 are black and row 51 is white.
        EXPECT_EQ(pixels.At(x, navBar.height - 3), RGB(255, 255, 255)) << x;
    }
}

TEST_F(NavBarTest, FitsTheOwnersNewWidthAndMovesTheButtons) {
    Make();
    RECT before{};
    GetWindowRect(owner, &before);
    // SWP_NOMOVE makes the zero position ignored, and the height is passed back unchanged. The 200
    // is the width of the whole window, so the expected rectangle reads the client width again
    // after the change.
    SetWindowPos(owner, nullptr, 0, 0, 200, before.bottom - before.top, SWP_NOMOVE | SWP_NOZORDER);
    navBar.FitToParent();
    EXPECT_TRUE(SameRect(InOwner(navBar.bar), RECT{0, 0, OwnerWidth(), 27}));
    EXPECT_EQ(navBar.next.right, OwnerWidth() - 2);
}

TEST_F(NavBarTest, WithoutAWindowOnlyTheTitleIsKept) {
    Open("pocketpc", 0, true);
    navBar.FitToParent();
    // Without a window the title is only stored in the record, and FitToParent must return without
    // one too.
    navBar.SetTitle(u"Agenda");
    EXPECT_EQ(navBar.bar, nullptr);
    EXPECT_EQ(std::u16string(navBar.title.c_str()), u"Agenda");

    ASSERT_NE(navBar.Create(owner, WS_VISIBLE, kBarId, nullptr), nullptr);
    EXPECT_EQ(navBar.Create(owner, WS_VISIBLE, kBarId, nullptr), navBar.bar) << "a second Create keeps the bar";
    // Destroy clears the record's handle, so a copy is needed to ask afterwards whether the window
    // is gone.
    const HWND made = navBar.bar;
    navBar.Destroy();
    EXPECT_EQ(navBar.bar, nullptr);
    EXPECT_FALSE(IsWindow(made));
    navBar.Destroy();  // nothing left to destroy
}

TEST_F(NavBarTest, GoesWithItsOwner) {
    Make();
    const HWND made = navBar.bar;
    // Destroying a window destroys its children, so the bar goes without a call to its Destroy.
    // The record must clear its handle by itself then, or TearDown would work on a dead one.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(navBar.bar, nullptr) << "the record keeps no handle of a window that is gone";
}

TEST_F(NavBarTest, RegistersItsClassOnceAndUnregistersItOnce) {
    // Open instead of Make, because Create registers the class and the first check needs it
    // unregistered.
    Open("pocketpc", 0, false);
    WNDCLASSW found{};
    EXPECT_FALSE(GetClassInfoW(nullptr, u"NavBar.1", &found));
    EXPECT_TRUE(CNavBar::RegisterWindowClass(TRUE, nullptr));
    EXPECT_TRUE(CNavBar::RegisterWindowClass(TRUE, nullptr));
    ASSERT_TRUE(GetClassInfoW(nullptr, u"NavBar.1", &found));
    // The gradient and the button positions depend on the bar's width, so a change of size has to
    // repaint the whole bar and not just the uncovered strip.
    EXPECT_EQ(found.style & (CS_HREDRAW | CS_VREDRAW), CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(found.hbrBackground, GetStockObject(WHITE_BRUSH));

    // Registrations are not counted: one call with FALSE undoes the two with TRUE. Windows refuses
    // to unregister a class that still has windows, and no bar exists at this point.
    CNavBar::RegisterWindowClass(FALSE, nullptr);
    EXPECT_FALSE(GetClassInfoW(nullptr, u"NavBar.1", &found));
    CNavBar::RegisterWindowClass(FALSE, nullptr);  // not registered: nothing to do

    // Registered again on the next Create.
    ASSERT_NE(navBar.Create(owner, WS_VISIBLE, kBarId, nullptr), nullptr);
    EXPECT_TRUE(GetClassInfoW(nullptr, u"NavBar.1", &found));
}

class NavBarDeathTest : public NavBarTest {};

TEST_F(NavBarDeathTest, ARecordGetsAWindowOnlyWhileItHasNone) {
    // In this style googletest starts the test program again and runs this test from its beginning
    // in the child process, so Make also runs there before the statement that has to die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Make();
    // The last argument hands the window procedure the record that Make already gave a window. The
    // process must end with a message on stderr that matches the text.
    EXPECT_DEATH(CreateWindowExW(0, u"NavBar.1", nullptr, WS_CHILD, 0, 0, 10, 10, owner, nullptr, nullptr, &navBar),
                 "gets a window only while it has none");
}

}  // namespace
