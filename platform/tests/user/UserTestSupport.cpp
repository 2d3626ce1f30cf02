#include "UserTestSupport.h"

namespace pal::testing {

MessageLog& Log() {
    static MessageLog* log = new MessageLog;
    return *log;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().Add({window, message, wParam, lParam, GetCurrentThreadId()});
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().Add({window, message, wParam, lParam, GetCurrentThreadId()});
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

void RegisterTestClass(LPCWSTR name, WNDPROC procedure, HBRUSH background, UINT style, int extraBytes) {
    WNDCLASSW cls{};
    cls.style = style;
    cls.lpfnWndProc = procedure;
    cls.cbWndExtra = extraBytes;
    cls.hbrBackground = background;
    cls.lpszClassName = name;
    RegisterClassW(&cls);
}

HWND MakeWindow(LPCWSTR className, DWORD style, const RECT& r, HWND parent, DWORD exStyle, LPVOID param, int id) {
    return CreateWindowExW(exStyle, className, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, param);
}

HWND MakePainted(COLORREF colour, DWORD style, const RECT& rect, HWND parent, DWORD exStyle) {
    // Made hidden, coloured, then shown, so that the first paint has its colour.
    HWND window = MakeWindow(kPaintingClass, style & ~WS_VISIBLE, rect, parent, exStyle);
    SetWindowLongW(window, GWL_USERDATA, static_cast<LONG_PTR>(colour));
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOWNA);
    return window;
}

int Pump() {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++count;
    }
    return count;
}

COLORREF Pixel(int x, int y) { return pal::Screen::Instance().PixelAt(x, y); }

void UserTest::SetUp() {
    Log().Clear();
    RegisterTestClass(kRecordingClass);
    RegisterTestClass(kPaintingClass, PaintingProc);
}

}  // namespace pal::testing
