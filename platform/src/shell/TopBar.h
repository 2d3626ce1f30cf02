// The top bar (class "HHTaskBar"): a top-level window along the top of the
// screen, WS_EX_TOPMOST and never activated, showing the title of the
// device's foreground window when it is one of this process's, the time of
// the device's clock (repainted at each minute) and, for a foreground window
// with WS_EX_CAPTIONOKBTN (on a Pocket PC), an "ok" button that posts it WM_COMMAND IDOK.
#pragma once

#include "platform/user.h"

namespace pal {

class TopBar {
public:
    static constexpr const char16_t* kClass = u"HHTaskBar";

    // Makes the bar on the calling thread; null on failure.
    static HWND Create();
    // Repaints the bar of the process (any thread).
    static void Refresh();
    // The window the bar's ok button would end: the foreground window when it
    // is this process's and asks for an ok button (never on a Smartphone),
    // else null.
    static HWND OkTarget();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND window);
    static void ArmClock(HWND window);
    static RECT OkButton(HWND window);
};

}  // namespace pal
