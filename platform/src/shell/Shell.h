// The shell of one process: its top bar, the menu bars the program makes,
// and the hooks that tie them to the window manager (ShellSeams.h): the key
// filter that turns keys into soft keys and hot keys, the listener that
// repaints the top bar when the foreground window or its title changes, and
// the listener that takes a menu bar down with the window it was made for.
//
// Start() is called on the thread that runs the program's windows (the host
// calls it on the program's UI thread before WinMain; SHInitExtraControls,
// SHCreateMenuBar and MessageBox call it too): the first call installs the
// hooks, and any call makes the top bar on the calling thread when the
// process has none (it goes with its thread).
#pragma once

#include "platform/user.h"

namespace pal {

class Shell {
public:
    static void Start();
    // Whether a window is one of the shell's own (a bar, a popup menu, a
    // message box), which the program never sees as its own.
    static bool IsShellWindow(HWND window);
};

}  // namespace pal
