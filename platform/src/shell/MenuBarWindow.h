// The menu bar's window (class "menu_worker"): a top-level window of the
// thread that made it, along the bottom of the screen, WS_EX_TOPMOST and
// never activated, owned by the top-level window of the window it works for.
// It draws the two soft keys (the first two items of its menu) and, on
// Pocket PC unless hidden, the input-panel button between them; a soft key
// pressed (by a tap, or WM_HOTKEY with VK_TSOFT1/VK_TSOFT2 from the key
// filter or the program) posts its command to the owner or shows its popup.
#pragma once

#include "platform/shell.h"

namespace pal {

class MenuBarWindow {
public:
    static constexpr const char16_t* kClass = u"menu_worker";

    // Makes the bar on the calling thread; null (error set) on failure.
    static HWND Create(HWND owner, HMENU menu, DWORD flags, COLORREF background);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND window);
    static void Press(HWND window, int side);
    // Where the soft keys and the input-panel button are (client coordinates).
    struct Parts {
        RECT left;
        RECT right;
        RECT inputPanel;  // empty when the bar has no such button
    };
    static Parts PartsOf(HWND window, DWORD flags);
};

}  // namespace pal
