// The dialogs' title bar: its height and separator lines at 96 and 192 dpi,
// where the title starts with and without an icon, a long title clipped on
// one line, the right icons, and a repaint once the record is gone.
#include "ui/DlgTitleBar.h"

#include <gtest/gtest.h>

#include <string>

#include "UiTesting.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

// Paints a real title bar over an owner window and reads its pixels back, so layout is judged by
// where non-white pixels fall. Make opens a screen profile, turns the bar white with black text,
// then creates the window and gives it its record through SetData. The ink helpers then scan rows
// and columns of the painted bar. Height, separator lines and font are set through static calls on
// CDlgTitleBar, so they are put in place after the profile is opened and before a bar is created.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class DlgTitleBarTest : public uitest::ScreenFixture {
protected:
    // The bar goes before the base fixture's TearDown runs. IsWindow covers a bar whose handle is
    // set but whose window is already gone.
    void TearDown() override {
        if (bar != nullptr && IsWindow(bar)) DestroyWindow(bar);
        ScreenFixture::TearDown();
    }
    // A bar over the owner on a white background, so that only the title,
    // the icons and the separator lines are dark.
    void Make(const std::string& profile, const WCHAR* title, int iconId) {
        // Open comes first because the colours, the font and the owner used below are taken after
        // it, and DefaultHeight depends on the profile: 22 on "pocketpc", 44 on "pocketpc-vga".
        Open(profile, 0, false);
        shared->colors.optTitleBar1.SetCurrent(kWhite);
        shared->colors.optTitleBar2.SetCurrent(kWhite);
        shared->colors.optTitleBarTxt.SetCurrent(kBlack);
        CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), shared->fonts.GetDefaultFont());
        bar = CDlgTitleBar::Create(owner, title, nullptr, 0, 0, 0);
        // ASSERT_NE leaves the function with a bare return, which is why Make returns void and
        // hands over the window through bar.
        ASSERT_NE(bar, nullptr);
        CDlgTitleBar::SetData(bar, title, iconId, GetModuleHandleW(nullptr));
        UpdateWindow(bar);
    }
    int BarWidth() const {
        RECT client{};
        GetClientRect(bar, &client);
        // A client rectangle starts at 0, so its right edge is the width.
        return client.right;
    }
    // Columns [left, right) of rows [top, bottom) holding any pixel that is
    // not white.
    bool InkIn(int left, int right, int top, int bottom) const {
        // One set of pixels serves the whole scan. An empty range has no ink and gives false.
        uitest::Pixels pixels(bar);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (pixels.At(x, y) != kWhite) return true;
        return false;
    }
    // Scans column by column, so the first hit is the leftmost ink in the given rows; a blank area
    // gives -1. The bar is one pixel wider than the owner's client area, and that last column is
    // left out.
    int FirstInkColumn(int top, int bottom) const {
        uitest::Pixels pixels(bar);
        for (int x = 0; x < BarWidth() - 1; ++x)
            for (int y = top; y < bottom; ++y)
                if (pixels.At(x, y) != kWhite) return x;
        return -1;
    }
    // Scans upwards from the row above bottom, so the first hit is the lowest ink. Row 0 is a
    // valid answer; -1 means blank.
    int LastInkRow(int bottom) const {
        uitest::Pixels pixels(bar);
        for (int y = bottom - 1; y >= 0; --y)
            for (int x = 0; x < BarWidth() - 1; ++x)
                if (pixels.At(x, y) != kWhite) return y;
        return -1;
    }
    // The rows above the separator lines.
    int TextBottom() const { return CDlgTitleBar::GetHeight() - CDlgTitleBar::GetSeparatorLines(); }

    // Null until a test creates the bar, which TearDown relies on.
    HWND bar = nullptr;
};

TEST_F(DlgTitleBarTest, QvgaBarIs22PixelsWithOneSeparatorLine) {
    Make("pocketpc", u"Title", 0);
    EXPECT_EQ(CDlgTitleBar::GetHeight(), 22);
    EXPECT_EQ(CDlgTitleBar::GetSeparatorLines(), 1);
    RECT rect{};
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 22);
    EXPECT_EQ(InOwner(bar).top, 0);
    EXPECT_EQ(InOwner(bar).left, 0);
    EXPECT_EQ(BarWidth(), OwnerWidth() + 1) << "the parent's client width plus 1";
    uitest::Pixels pixels(bar);
    // Half way along, the short title is out of the way. Of rows 0 to 21 the last is the separator
    // and row 20 is the lowest of the text area, as TextBottom gives 22 - 1 = 21, exclusive.
    const int middle = BarWidth() / 2;
    EXPECT_EQ(pixels.At(middle, 21), kBlack);
    EXPECT_EQ(pixels.At(middle, 20), kWhite);
}

TEST_F(DlgTitleBarTest, VgaBarIs44PixelsWithTwoSeparatorLines) {
    Make("pocketpc-vga", u"Title", 0);
    EXPECT_EQ(CDlgTitleBar::GetHeight(), 44);
    EXPECT_EQ(CDlgTitleBar::GetSeparatorLines(), 2);
    uitest::Pixels pixels(bar);
    const int middle = BarWidth() / 2;
    // With two lines the text area ends at 44 - 2 = 42, so rows 42 and 43 are black and row 41 is
    // still white.
    EXPECT_EQ(pixels.At(middle, 43), kBlack);
    EXPECT_EQ(pixels.At(middle, 42), kBlack);
    EXPECT_EQ(pixels.At(middle, 41), kWhite);
}

TEST_F(DlgTitleBarTest, WithoutAnIconTheTitleStartsAtTheMargin) {
    Make("pocketpc", u"Wg", 0);
    const int first = FirstInkColumn(0, TextBottom());
    // A glyph may carry a little blank before its first stroke, hence a range of 5 to 7 and not
    // one exact column.
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 7) << "the text starts at the 5-pixel margin";
}

TEST_F(DlgTitleBarTest, AnIconPushesTheTitleRight) {
    Make("pocketpc", u"Wg", IDI_CLOCK);
    // The icon's 16 pixels start 4 pixels in; the text follows 5 pixels
    // after them.
    EXPECT_TRUE(InkIn(4, 20, 0, TextBottom()));
    EXPECT_FALSE(InkIn(0, 4, 0, TextBottom()));
    EXPECT_FALSE(InkIn(20, 25, 0, TextBottom()));
    EXPECT_TRUE(InkIn(25, 40, 0, TextBottom()));
}

TEST_F(DlgTitleBarTest, ALongTitleIsClippedOnOneLine) {
    Make("pocketpc", u"Wg", 0);
    // The lowest ink of a one-line title is measured first and serves as the yardstick for the
    // long one.
    const int oneLineBottom = LastInkRow(TextBottom());
    ASSERT_GT(oneLineBottom, 0);

    std::u16string longTitle;
    // The same letters repeated, 120 characters in all, so the descender of "g" ends on the same
    // row unless the text wraps.
    for (int i = 0; i < 40; ++i) longTitle += u"Wg ";
    CDlgTitleBar::SetData(bar, longTitle.c_str(), 0, nullptr);
    InvalidateRect(bar, nullptr, TRUE);
    // UpdateWindow has WM_PAINT handled before it returns, so the pixels read next show the new
    // title.
    UpdateWindow(bar);
    EXPECT_EQ(LastInkRow(TextBottom()), oneLineBottom) << "no second line";
    const int textRight = GetSystemMetrics(SM_CXSCREEN) - 5;
    EXPECT_FALSE(InkIn(textRight, textRight + 5, 0, TextBottom())) << "the right margin stays clear";
    // The span is 30 pixels wide so that a cut falling in the space between two words still finds
    // ink.
    EXPECT_TRUE(InkIn(textRight - 30, textRight, 0, TextBottom())) << "the text reaches the right margin";
}

TEST_F(DlgTitleBarTest, RightIconsAreKeptUpToTenAndDrawnAtTheRight) {
    Make("pocketpc", u"", 0);
    HICON handles[12];
    for (HICON& handle : handles)
        handle = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_CLOCK), IMAGE_ICON, 16, 16, 0));
    // Twelve icons are offered and the record keeps ten.
    CDlgTitleBar::SetRightIcons(bar, 16, 12, handles);
    const CDlgTitleBarData* data = CDlgTitleBar::GetData(bar);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasRightIcons);
    EXPECT_EQ(data->rightIconCount, 10);
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    // The last icon ends 3 pixels left of the text area's right edge, 5
    // pixels in from the screen's.
    const int textRight = GetSystemMetrics(SM_CXSCREEN) - 5;
    // With textRight at 235, say, the range is columns 217 to 232, the 16 pixels of the last icon.
    EXPECT_TRUE(InkIn(textRight - 3 - 16 + 1, textRight - 3 + 1, 0, TextBottom()));
    EXPECT_FALSE(InkIn(textRight - 1, textRight + 5, 0, TextBottom()));
    // The test loaded these icons without sharing, so it destroys all twelve itself, after the
    // last paint that may draw them.
    for (HICON handle : handles) DestroyIcon(handle);
}

TEST_F(DlgTitleBarTest, RightIconsNeedARecord) {
    // Make is not used here because it calls SetData, and this test needs a bar without a record.
    // SetRightIcons must not create one.
    Open("pocketpc", 0, false);
    CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), nullptr);
    bar = CDlgTitleBar::Create(owner, u"Title", nullptr, 0, 0, 0);
    ASSERT_NE(bar, nullptr);
    HICON none = nullptr;
    CDlgTitleBar::SetRightIcons(bar, 16, 1, &none);
    EXPECT_EQ(CDlgTitleBar::GetData(bar), nullptr);
}

TEST_F(DlgTitleBarTest, RepaintAfterTheRecordWasFreedOnlyRunsTheDefault) {
    Make("pocketpc", u"Wg", 0);
    shared->colors.optTitleBar1.SetCurrent(RGB(200, 0, 0));
    shared->colors.optTitleBar2.SetCurrent(RGB(200, 0, 0));
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    {
        uitest::Pixels pixels(bar);
        // Red at row 1 shows that the bar still paints from its record, so the white found at the
        // end is a real change.
        EXPECT_EQ(pixels.At(BarWidth() / 2, 1), RGB(200, 0, 0));
    }
    // The record goes with WM_DESTROY; the window is still there to repaint.
    SendMessageW(bar, WM_DESTROY, 0, 0);
    EXPECT_EQ(CDlgTitleBar::GetData(bar), nullptr);
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    RECT update{};
    // A paint that validated nothing would leave the update region pending and GetUpdateRect would
    // return TRUE.
    EXPECT_FALSE(GetUpdateRect(bar, &update, FALSE)) << "the default processing validated the bar";
    // The range runs to the full height, so the separator lines must be gone as well as the red.
    EXPECT_FALSE(InkIn(0, GetSystemMetrics(SM_CXSCREEN), 0, CDlgTitleBar::GetHeight()))
        << "only the class's white background";
}

}  // namespace
