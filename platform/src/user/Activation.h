// Changing the focus, the active window, the capture and the foreground
// window, with the messages each change owes (see PendingMessages.h: sent on
// the owning thread, posted from any other).
//
// The functions without "Locked" take the screen lock themselves and must be
// called with no lock held.
#pragma once

#include "platform/user.h"
#include "user/PendingMessages.h"
#include "user/Window.h"

namespace pal {

// Whether an activation may also make the window the device's foreground
// window when another process's window is in front.
enum class ForegroundClaim { OnlyOwnProcess, Take };

// Null clears the focus. Activates the window's top-level window first when
// it is not active. Returns the window that had the focus.
HWND ChangeFocus(HWND window);
// Activates a top-level window (a child's top-level window) and brings it
// (with the windows it owns) to the top; WM_ACTIVATE goes to the window
// losing and the one gaining the activation, and the focus moves into the
// new window unless it is there already. Null deactivates. Windows with
// WS_EX_NOACTIVATE are not activated. Returns the window that was active.
HWND ChangeActive(HWND window, WORD how, ForegroundClaim claim);
HWND ChangeCapture(HWND window);
// SetForegroundWindow for a window of this process: activates it (or its
// last active popup) and makes it the device's foreground window.
bool BringToFrontLocal(HWND window, bool lastActivePopup);
// Records `window` as the device's foreground window; the process whose
// window was in front is told, and the shell's listener called.
void TakeForeground(HWND window);

// Lock held: `window` is being hidden, disabled or destroyed: the focus and
// capture leave it and its descendants, and it stops being active. Returns
// the window to activate in its place (or null), to be activated once the
// change is done.
HWND LoseInputLocked(Window* window, PendingMessages& messages);

}  // namespace pal
