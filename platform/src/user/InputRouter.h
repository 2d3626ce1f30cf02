// How the host (SDL window or headless) and automation press keys and use
// the stylus. Callable from any thread; it never waits for a window's
// thread and never runs a window procedure itself: everything (the
// activation a tap causes included) is posted to the queue of the window
// that gets it.
//
// Stylus (screen coordinates): the window with the capture gets it, else the
// deepest shown, enabled window under the point (a disabled child passes it
// to its parent; a disabled top-level window, such as the owner of a modal
// box, takes none). Pressing on a top-level window that is not active
// activates it (WA_CLICKACTIVE) and brings it to the front, unless it has
// WS_EX_NOACTIVATE. A press on a window's scroll bar (with no capture set)
// starts a non-client hold: the press, every move and the release go to
// that window as WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE and WM_NCLBUTTONUP (wParam
// HTVSCROLL or HTHSCROLL, lParam the screen point), wherever the stylus
// goes. A Smartphone has no touch screen: the stylus does nothing there.
// The release that ends a recognised tap-and-hold is dropped (ShellSeams.h:
// SwallowStylusUp).
//
// Keys: the shell's key filter sees each key first (ShellSeams.h); then a
// registered hot key takes it (WM_HOTKEY posted to its window or thread; the
// release only when it was registered with MOD_KEYUP); otherwise
// WM_KEYDOWN/WM_KEYUP go to the focus window, or the active window when none
// has the focus. `character` is the character the key makes, if any
// (TranslateMessage turns it into WM_CHAR).
#pragma once

#include "platform/user.h"

namespace pal {

enum class StylusAction { Down, Move, Up };

class InputRouter {
public:
    static void Stylus(StylusAction action, int x, int y);
    static void Key(UINT virtualKey, bool down, WCHAR character = 0);
};

}  // namespace pal
