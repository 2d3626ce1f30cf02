// Where the shell (the top bar with the foreground window's title, the
// bottom menu bar with its soft keys, the modal message box) plugs into the
// window manager. The shell lives in the layer, in every process that shows
// windows, and is made of ordinary windows:
//
//  - Its bars are top-level windows of the process with WS_POPUP |
//    WS_VISIBLE, WS_EX_TOPMOST | WS_EX_NOACTIVATE: always above the
//    program's windows, never activated, never given the focus by a tap,
//    skipped by the program's search for its active popup. They receive
//    WM_PAINT and stylus messages like any window; make them on the thread
//    that will run their message loop (the program's UI thread).
//  - The work area is the screen between the two bars. The shell sets it
//    with SetWorkArea when it places its bars; until then it is the screen
//    less TopBarHeight() at the top and MenuBarHeight() at the bottom (26
//    pixels each at 96 dpi, scaled with the dpi). SPI_GETWORKAREA reports
//    it. A top-level window made with CW_USEDEFAULT gets DefaultWindowRect():
//    on Pocket PC from the top bar down to the bottom of the screen (the
//    program then shrinks its window by its menu bar's height, as it does on
//    the device), on Smartphone the work area.
//  - Keys: every key the host or automation presses reaches the shell's key
//    filter first (SetShellKeyFilter), on the injecting thread and before
//    hot keys and the focus window. The filter returns true for a key it
//    took (the soft keys VK_F1/VK_F2 for the menu bar; the Back key while a
//    window has asked with SHCMBM_OVERRIDEKEY, which the shell turns into
//    WM_HOTKEY with MOD_KEYUP on the release). It must not block: it posts.
//  - The top bar shows GetForegroundWindow()'s text; the foreground
//    listener (SetForegroundListener) is called after this process changes
//    the foreground window or a window's text, on the thread that did it and
//    with no lock held: invalidate the bar there.
//  - A modal box disables its owner (EnableWindow) and runs its own
//    GetMessage loop; the window manager needs nothing more.
//  - A window about to be destroyed is reported to the destroy listener
//    (SetWindowDestroyListener) on its thread before its WM_DESTROY, so that
//    the shell takes down the menu bars made for it (a bar is owned by its
//    window's top-level window, which would keep it alive otherwise).
//  - Tap-and-hold: once the shell has recognised a hold, SwallowStylusUp
//    makes the input router drop the stylus's next release (InputRouter.h).
#pragma once

#include <functional>

#include "platform/user.h"

namespace pal {

class ShellLayout {
public:
    static int TopBarHeight();
    static int MenuBarHeight();
    static RECT WorkArea();
    static void SetWorkArea(const RECT& area);
    static RECT DefaultWindowRect();
};

// Returns true when the shell took the key.
using ShellKeyFilter = std::function<bool(UINT virtualKey, bool down, WCHAR character)>;
void SetShellKeyFilter(ShellKeyFilter filter);
bool FilterKeyThroughShell(UINT virtualKey, bool down, WCHAR character);

void SetForegroundListener(std::function<void()> listener);
void NotifyForegroundListener();

void SetWindowDestroyListener(std::function<void(HWND window)> listener);
void NotifyWindowDestroying(HWND window);

// With the stylus down: its next release is dropped and true is returned.
// With the stylus up already: false, nothing changes (its release is on
// its way to, or in, a queue).
bool SwallowStylusUp();

}  // namespace pal
