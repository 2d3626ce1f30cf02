// Window DCs: the window manager's side of the GDI's window surfaces
// (gdi/WindowSurface.h). A window DC draws on the screen at the window's
// client (or whole-window) origin, clipped at every drawing call to what
// the window shows at that moment, and for a paint DC also to the invalid
// region BeginPaint took. Any thread may get and use one; none involves a
// message, so a worker never waits for the window's owner.
#pragma once

#include <optional>

#include "platform/types.h"
#include "user/PixelRegion.h"

namespace pal {

enum class DcArea { Client, Whole, Screen };

// Null (ERROR_INVALID_WINDOW_HANDLE) for a window of no one; `paintClip` is
// in client coordinates.
HDC OpenWindowDc(HWND window, DcArea area, std::optional<PixelRegion> paintClip = std::nullopt);
// Hands GetDC/ReleaseDC of windows to the window manager (done when the
// first window is made).
void ProvideWindowDcs();

}  // namespace pal
