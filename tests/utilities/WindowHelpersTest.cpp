// The scroll-bar test and the wait cursor's way back.
#include <gtest/gtest.h>

#include "TempDevice.h"
#include "utilities/WindowHelpers.h"

namespace {

class WindowHelpers : public pal::testing::DeviceTest {};

// The window class needs a procedure; this one leaves everything to the system, so the style bits
// alone decide what the test sees.
LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowHelpers, HasVScrollReadsTheStyle) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = u"HelperTest";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND plain = CreateWindowExW(0, u"HelperTest", u"", WS_CHILD, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND scrolled =
        CreateWindowExW(0, u"HelperTest", u"", WS_VSCROLL, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(scrolled, nullptr);
    EXPECT_TRUE(HasVScroll(scrolled));
    // Creation of the plain window is not asserted, so this handle may be null. The answer has to
    // be false either way, and the clean-up below checks for null first.
    EXPECT_FALSE(HasVScroll(plain));
    EXPECT_FALSE(HasVScroll(nullptr));
    DestroyWindow(scrolled);
    if (plain) DestroyWindow(plain);
}

TEST_F(WindowHelpers, TheWaitCursorGivesWayToTheOneBefore) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), wait);  // shared
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(32650)), nullptr);
    // A known cursor is set first, so that the one SetCursor returns below as the previous cursor
    // can be compared with it.
    SetCursor(arrow);
    HCURSOR saved = SetCursor(wait);
    EXPECT_EQ(saved, arrow);
    EXPECT_EQ(GetCursor(), wait);
    RestoreCursor(saved);
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
