/*
 * Registers the "STATIC" class and handles its messages. State lives in the window itself: each
 * paint reads style, font and text afresh, so the handlers that change something only have to
 * invalidate the window.
 */
#include "user/StaticControl.h"

#include <string>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "user/ControlParent.h"

namespace pal {

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

UINT DrawFlags(DWORD style) {
    UINT flags = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: flags |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: flags |= DT_RIGHT | DT_WORDBREAK; break;
        case SS_LEFTNOWORDWRAP: flags |= DT_LEFT | DT_SINGLELINE; break;
        // SS_LEFT and the types without a case of their own are drawn as wrapped, left-aligned
        // text.
        default: flags |= DT_LEFT | DT_WORDBREAK; break;
    }
    // DT_VCENTER works only with DT_SINGLELINE, so wrapping is dropped: SS_CENTER with
    // SS_CENTERIMAGE ends as DT_CENTER | DT_SINGLELINE | DT_VCENTER.
    if (style & SS_CENTERIMAGE) flags = (flags & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    return flags;
}

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(window, &client);
    const DWORD style = StyleOf(window);
    const int saved = SaveDC(dc);
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0))) SelectObject(dc, font);
    // Defaults go in before the parent is asked, so colours it sets on the DC replace them.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
    if (HBRUSH brush = ParentControlBrush(window, dc, WM_CTLCOLORSTATIC)) background = brush;
    FillRect(dc, &client, background);
    // Comes after the parent's answer, so a disabled control is grey whatever text colour the
    // parent chose.
    if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text = WindowText(window);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, DrawFlags(style));
    RestoreDC(dc, saved);
    EndPaint(window, &paint);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_PAINT: Paint(window); return 0;
        // No erase is requested, as Paint fills the whole client area.
        case WM_ENABLE: InvalidateRect(window, nullptr, FALSE); return 0;
        case WM_SETTEXT:
        case WM_SETFONT: {
            // The new text or font has to be stored before the repaint is asked for.
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        case WM_LBUTTONDOWN: {
            const DWORD style = StyleOf(window);
            // For a popup GetParent can return the owner, so only a WS_CHILD window reports its
            // taps.
            const HWND parent = (style & WS_CHILD) ? GetParent(window) : nullptr;
            if ((style & SS_NOTIFY) && parent) {
                // Doesn't wait for the answer when the parent belongs to another thread.
                SendNotifyMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), STN_CLICKED),
                                   reinterpret_cast<LPARAM>(window));
            }
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool StaticControl::RegisterStaticClass() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Procedure;
    cls.lpszClassName = u"STATIC";
    return RegisterClassW(&cls) != 0;
}

}  // namespace pal
