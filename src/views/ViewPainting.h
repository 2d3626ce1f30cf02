// How a view's painter draws into the view's window outside WM_PAINT: a DC
// of the whole window, bound to a CDCState for the paint, the DC's state put
// back, and only then the DC given back. Putting the state back after the
// release would select objects into a DC that may already serve another
// painter.
#pragma once

#include <functional>

#include "platform/gdi.h"
#include "utilities/ScopedWindowDc.h"

class CDCState;

using ReleaseDcFunction = ScopedWindowDc::ReleaseFunction;

// FALSE when no DC could be had (the window is gone).
BOOL PaintWithWindowDC(HWND window, const std::function<void(CDCState&)>& paint,
                       ReleaseDcFunction release = &ReleaseDC);
