// The process's hidden notification window (class "omn.pv"): the target
// of the PIM store's change messages, which its procedure hands to the
// session that made it, on the UI thread. At most one exists per process.
#pragma once

#include "platform/kernel.h"

class CPoomSession;

// Registers the class the first time and makes the window as a 1x1 child
// of `owner` serving `session`; null when it cannot be made.
HWND CreatePimNotifyWindow(CPoomSession* session, HWND owner, HINSTANCE instance, UINT childId, const WCHAR* title);
// Destroys it and unregisters the class.
void DestroyPimNotifyWindow(HWND window);
BOOL PimNotifyWindowExists();
// The window, null while there is none.
HWND PimNotifyWindow();
