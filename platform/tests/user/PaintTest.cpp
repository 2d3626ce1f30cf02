// The screen: windows drawn straight onto it, clipped to what they show;
// uncovered areas repainted; BeginPaint's DC and erasing.
#include "UserTestSupport.h"

namespace pal::testing {
namespace {

using PaintTest = UserTest;

// Fills far beyond any window used here, so that the clipping of the DC alone decides which pixels
// change. A failed ASSERT_NE leaves only this helper; the calling test runs on.
void FillThroughDc(HWND window, COLORREF colour) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    RECT everything{-1000, -1000, 1000, 1000};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &everything, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

TEST_F(PaintTest, AParentNeverPaintsOverItsChild) {
    HWND parent = MakePainted(kRed, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    // Pixel takes screen coordinates. The parent's client area starts at 0, 30, so this child
    // covers 10, 40 up to but not including 40, 70: the pixel at 39, 69 is its last and 40, 70 is
    // the parent's.
    HWND child = MakePainted(kBlue, WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, parent);
    Pump();
    EXPECT_EQ(Pixel(5, 35), kRed);
    EXPECT_EQ(Pixel(20, 50), kBlue);
    // The parent's whole-client fill, by WM_PAINT and by a DC of its own,
    // leaves the child's pixels alone.
    InvalidateRect(parent, nullptr, FALSE);
    Pump();
    EXPECT_EQ(Pixel(20, 50), kBlue);
    FillThroughDc(parent, kGreen);
    EXPECT_EQ(Pixel(5, 35), kGreen);
    EXPECT_EQ(Pixel(20, 50), kBlue);
    EXPECT_EQ(Pixel(39, 69), kBlue);
    EXPECT_EQ(Pixel(40, 70), kGreen) << "right and bottom edges lie outside the child";
    // The child's DC cannot leave the child.
    FillThroughDc(child, kYellow);
    EXPECT_EQ(Pixel(9, 39), kGreen);
    EXPECT_EQ(Pixel(10, 40), kYellow);
    EXPECT_EQ(Pixel(101, 35), kWhite) << "nor the parent";
    (void)child;
}

TEST_F(PaintTest, MovingAChildRepaintsWhatItUncoversAndItsNewPlace) {
    HWND parent = MakePainted(kRed, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    HWND child = MakePainted(kBlue, WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, parent);
    Pump();
    Log().Clear();
    // The child goes from screen 10, 40 to 50, 80 and keeps its size of 30 by 30, so 20, 50 is
    // uncovered and 60, 90 is newly covered.
    MoveWindow(child, 50, 50, 30, 30, TRUE);
    Pump();
    EXPECT_EQ(Pixel(20, 50), kRed) << "uncovered and repainted by the parent";
    EXPECT_EQ(Pixel(60, 90), kBlue);
    auto paints = Log().Of(parent, WM_PAINT);
    // The uncovered area reaches the parent as one WM_PAINT, not several.
    ASSERT_EQ(paints.size(), 1u);
    // Hiding the child gives the parent its area back.
    ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(Pixel(60, 90), kRed);
}

TEST_F(PaintTest, LaterSiblingsAndWindowsAboveClipTheOnesBelow) {
    HWND parent = MakePainted(kWhite, WS_POPUP | WS_VISIBLE, {0, 30, 200, 230});
    HWND below = MakePainted(kRed, WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, parent);
    // On the screen the siblings cover 0, 30 to 100, 130 and 50, 80 to 150, 180. They overlap from
    // 50, 80 to 100, 130, which is where 75, 105 lies.
    HWND above = MakePainted(kBlue, WS_CHILD | WS_VISIBLE, {50, 50, 150, 150}, parent);
    Pump();
    EXPECT_EQ(Pixel(75, 105), kBlue) << "the later sibling is on top";
    FillThroughDc(below, kYellow);
    EXPECT_EQ(Pixel(25, 55), kYellow);
    EXPECT_EQ(Pixel(75, 105), kBlue);
    // Another top-level window above clips them all.
    HWND popup = MakePainted(kGreen, WS_POPUP | WS_VISIBLE, {60, 100, 120, 160}, nullptr, WS_EX_TOPMOST);
    Pump();
    // The popup covers 60, 100 to 120, 160. Of the two pixels checked, 70, 110 lies under it and
    // keeps its green, while 130, 170 belongs to `above` alone and turns black.
    FillThroughDc(above, kBlack);
    EXPECT_EQ(Pixel(70, 110), kGreen);
    EXPECT_EQ(Pixel(130, 170), kBlack);
    // Bringing the lower sibling to the top repaints the part it now shows.
    SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    // This point is in the overlap of the siblings but left of the popup, so it shows the new
    // order at once; 70, 110 can show it only after the popup is destroyed.
    EXPECT_EQ(Pixel(55, 85), kRed);
    DestroyWindow(popup);
    Pump();
    EXPECT_EQ(Pixel(70, 110), kRed) << "the area the popup left is painted by what is under it";
}

TEST_F(PaintTest, APaintDcDrawsOnlyInsideTheInvalidRegion) {
    HWND window = MakePainted(kRed, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    Pump();
    // Changing the stored colour invalidates nothing. Only the rectangle below does, at 10, 40 to
    // 20, 50 on the screen, so pixels just outside it keep the old red.
    SetWindowLongW(window, GWL_USERDATA, static_cast<LONG_PTR>(kBlue));
    RECT part{10, 10, 20, 20};
    InvalidateRect(window, &part, FALSE);
    Pump();  // PaintingProc fills its whole client area; only the part changes
    EXPECT_EQ(Pixel(15, 45), kBlue);
    EXPECT_EQ(Pixel(25, 45), kRed);
    EXPECT_EQ(Pixel(15, 39), kRed);
}

TEST_F(PaintTest, BeginPaintErasesWithTheClassBrushAndReportsTheArea) {
    RegisterTestClass(u"Test.Brush", RecordingProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A system colour is given as its index plus one in place of a brush handle, which keeps index
    // 0 apart from a null brush.
    RegisterTestClass(u"Test.SysBrush", RecordingProc, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    HWND window = MakeWindow(u"Test.Brush", WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    MakeWindow(u"Test.SysBrush", WS_POPUP | WS_VISIBLE, {100, 30, 200, 130});
    Pump();
    EXPECT_EQ(Pixel(50, 80), kBlack);
    EXPECT_EQ(Pixel(150, 80), static_cast<COLORREF>(GetSysColor(COLOR_HIGHLIGHT)));

    RECT part{5, 6, 25, 26};
    InvalidateRect(window, &part, TRUE);
    PAINTSTRUCT paint;
    // BeginPaint is called by the test itself rather than from a window procedure, so that the
    // PAINTSTRUCT can be examined.
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.rcPaint.left, 5);
    EXPECT_EQ(paint.rcPaint.top, 6);
    EXPECT_EQ(paint.rcPaint.right, 25);
    EXPECT_EQ(paint.rcPaint.bottom, 26);
    EXPECT_FALSE(paint.fErase) << "the class brush erased it";
    EndPaint(window, &paint);
    RECT left;
    EXPECT_FALSE(GetUpdateRect(window, &left, FALSE)) << "BeginPaint validated it";
}

TEST_F(PaintTest, TheBorderIsDrawnByTheDeviceAroundTheClientArea) {
    HWND parent = MakePainted(kWhite, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    MakePainted(kBlue, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, {10, 10, 60, 60}, parent);
    Pump();
    EXPECT_EQ(Pixel(10, 40), kBlack) << "border";
    EXPECT_EQ(Pixel(59, 89), kBlack);
    EXPECT_EQ(Pixel(11, 41), kBlue) << "client";
    // The child's right border is at x 59 and the scroll bar lies inside it, from 59 - bar to 58.
    // The last client column is therefore 58 - bar.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_NE(Pixel(59 - bar, 50), kBlue) << "the scroll bar's room is not the client's";
    EXPECT_EQ(Pixel(58 - bar, 50), kBlue);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceOnTheOwnersThread) {
    HWND window = MakePainted(kRed, WS_POPUP | WS_VISIBLE, {0, 30, 100, 130});
    EXPECT_EQ(Pixel(50, 80), kWhite) << "nothing painted before the messages are taken";
    UpdateWindow(window);
    EXPECT_EQ(Pixel(50, 80), kRed);
    MSG message;
    // The filter looks for WM_PAINT alone. None is left, because UpdateWindow had the window
    // procedure paint and validate without going through the queue.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, TheScreenCopyIsWhatTheWindowsDrew) {
    MakePainted(kBlue, WS_POPUP | WS_VISIBLE, {0, 0, 240, 320});
    Pump();
    Screen::Snapshot shot = Screen::Instance().Copy();
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 320);
    // A COLORREF keeps red in its low byte, so kBlue is 0xFF0000 there; the copied pixel has blue
    // in the low byte instead.
    EXPECT_EQ(shot.At(120, 160), 0x0000FFu) << "0x00RRGGBB";
    // TakeDamage hands over the damaged rectangle and resets it, so a second call with no drawing
    // between them returns an empty one.
    EXPECT_NE(Screen::Instance().TakeDamage().right, 0);
    EXPECT_EQ(Screen::Instance().TakeDamage().right, 0) << "taken once";
}

}  // namespace
}  // namespace pal::testing
