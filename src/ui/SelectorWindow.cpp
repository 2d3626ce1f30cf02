/*
 * Repaints a selector at once, tests points, measures text and passes Enter or the focus on to the
 * parent dialog.
 */
#include "ui/SelectorWindow.h"

#include "platform/crt.h"

bool SelectorContains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

SIZE SelectorTextExtent(HDC dc, const WCHAR* text) {
    SIZE size{0, 0};
    if (text[0] != 0) GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    return size;
}

void RepaintSelector(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void PaintSelector(HWND window, void (*paint)(HDC)) {
    PAINTSTRUCT ps{};
    if (HDC dc = BeginPaint(window, &ps)) paint(dc);
    EndPaint(window, &ps);
}

void ConfirmSelectorDialog(HWND window) {
    // Posted rather than sent, so the control's key handler returns before the dialog acts on the
    // OK.
    if (const HWND parent = GetParent(window)) PostMessageW(parent, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

bool FocusNextDialogControl(HWND window) {
    const HWND parent = GetParent(window);
    const HWND next = parent != nullptr ? GetNextDlgTabItem(parent, window, FALSE) : nullptr;
    // GetNextDlgTabItem can come back to the control itself when it is the only tab stop.
    if (next == nullptr || next == window) return false;
    SetFocus(next);
    return true;
}
