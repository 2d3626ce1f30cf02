/*
 * Thin wrappers over user calls, keeping no state of their own.
 */
#include "utilities/WindowHelpers.h"

BOOL HasVScroll(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0; }

void RestoreCursor(HCURSOR saved) { SetCursor(saved); }
