// SHSendBackToFocusWindow and SHNavigateBack.
#include "platform/kernel.h"
#include "platform/shell.h"

void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND focus = GetFocus();
    if (!focus) return;
    if (message != WM_HOTKEY || HIWORD(lParam) != VK_TBACK) {
        SendMessageW(focus, message, wParam, lParam);
        return;
    }
    // The Back key becomes Backspace for the focus window.
    if (LOWORD(lParam) & MOD_KEYUP) {
        SendMessageW(focus, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
    } else {
        SendMessageW(focus, WM_KEYDOWN, VK_BACK, 1);
        SendMessageW(focus, WM_CHAR, u'\b', 1);
    }
}

void SHNavigateBack() {
    // The device runs no other program to go back to.
}
