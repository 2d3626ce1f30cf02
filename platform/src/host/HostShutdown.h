// How the host closes the program: SIGTERM and SIGINT (and the close button
// of the host's window) close it the way its exit command does, with
// WM_CLOSE posted to its main window (MainWindow.h), or WM_QUIT to its UI
// thread while it has none, so that it shuts down cleanly and saves its
// files. A second request ends the process at once, with the status
// 128 + the signal's number.
//
// The signal handler only counts and writes a byte to a pipe; a watcher
// thread of the host reads it and posts (PostMessage is safe from any
// thread, a signal handler is not).
#pragma once

#include "platform/types.h"

namespace pal {

class HostShutdown {
public:
    // Installs the handlers and starts the watcher; false when it cannot.
    static bool Install(DWORD uiThread);
    // The host window's close button.
    static void RequestClose();
    // Back to the default handling; the watcher ends.
    static void Uninstall();
};

}  // namespace pal
