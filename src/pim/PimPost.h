// How the PIM data layer posts its messages (loads finished, changes
// queued) to the application's windows: through the window manager's
// PostMessageW, from any thread. Tests install a poster that records.
#pragma once

#include <functional>

#include "platform/types.h"

using PimMessagePoster = std::function<BOOL(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// Returns the poster it replaces; an empty one restores the window
// manager's PostMessageW.
PimMessagePoster SetPimMessagePoster(PimMessagePoster poster);
BOOL PimPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
