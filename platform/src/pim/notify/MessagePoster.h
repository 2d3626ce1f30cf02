// How the PIM store posts its notifications to windows: through the window
// manager's PostMessageW, which reaches a window of this process directly and
// one of another process of the device over the bus. Tests replace it with a
// recorder.
#pragma once

#include <functional>

#include "platform/types.h"

namespace pal::pim {

using MessagePoster = std::function<BOOL(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// Replaces the poster (an empty one restores the window manager's); returns
// the previous one.
MessagePoster SetMessagePoster(MessagePoster poster);
BOOL PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace pal::pim
