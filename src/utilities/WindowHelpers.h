// Small window helpers: the scroll-bar test and the wait cursor's way back.
#pragma once

#include "platform/user.h"

// The window's style has WS_VSCROLL.
BOOL HasVScroll(HWND window);

// Sets the cursor taken when the wait cursor was shown
// (SetCursor(LoadCursor(NULL, IDC_WAIT)) returns it); called on every way
// out of the work the wait cursor stood for.
void RestoreCursor(HCURSOR saved);
