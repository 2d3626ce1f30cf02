/*
 * Gives the tests windows whose pixels can be predicted. MakePainted stores a colour in the
 * window's user data, and PaintingProc reads it back at each WM_PAINT, so a changed colour shows
 * only after an invalidation. SetUp registers both window classes before a test creates its
 * windows.
 */
#include "UserTestSupport.h"

namespace pal::testing {

LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().Add({window, message, wParam, lParam, GetCurrentThreadId()});
    // Claims the background as erased, so only the fill under WM_PAINT puts colour on the screen.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongW(window, GWL_USERDATA)));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePainted(COLORREF colour, DWORD style, const RECT& rect, HWND parent, DWORD exStyle) {
    // Made hidden, coloured, then shown, so that the first paint has its colour.
    HWND window = MakeWindow(kPaintingClass, style & ~WS_VISIBLE, rect, parent, exStyle);
    SetWindowLongW(window, GWL_USERDATA, static_cast<LONG_PTR>(colour));
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOWNA);
    return window;
}

void UserTest::SetUp() {
    Log().Clear();
    RegisterTestClass(kRecordingClass, RecordingProc);
    RegisterTestClass(kPaintingClass, PaintingProc);
}

}  // namespace pal::testing
