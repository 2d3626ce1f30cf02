// The shell's key filter (ShellSeams.h), run on the thread that presses the
// key (the host's, automation's), before hot keys and the focus window. It
// only posts.
//
// With the bar the user sees (MenuBars::Current):
//  - a key the bar overrides with SHMBOF_NOTIFY goes to the bar's owner as
//    WM_HOTKEY (wParam and the high word of lParam the virtual key), on the
//    press and, with MOD_KEYUP, on the release;
//  - unless the bar overrides it with SHMBOF_NODEFAULT, VK_TSOFT1/VK_TSOFT2
//    go to the bar itself as WM_HOTKEY (which presses the soft key), and any
//    other key goes on as an ordinary key.
// A release takes the road its press took, whatever has changed since (the
// menu that the press opened, a box that came up), so that no window sees a
// release without its press. While a popup menu or message box is up
// (ModalShell) every press goes on as an ordinary key, for the loop.
#pragma once

#include "platform/user.h"

namespace pal {

class ShellKeys {
public:
    static bool Filter(UINT virtualKey, bool down, WCHAR character);
};

}  // namespace pal
