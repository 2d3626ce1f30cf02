/*
 * Registers window classes and makes windows for tests.
 */
#include "TestWindows.h"

namespace pal::testing {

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
    // The edges become a size: {10, 20, 110, 70} gives position 10, 20, width 100 and height 50. A
    // child's control id travels in the menu argument.
    return CreateWindowExW(exStyle, className, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, param);
}

}  // namespace pal::testing
