// Drawing what the device draws itself: windows' non-client parts (the
// border of WS_BORDER, the room of WS_VSCROLL/WS_HSCROLL) and the desktop
// where no window is. Both are drawn at once, under the screen lock, when
// such an area is uncovered; no message is involved.
//
// The scroll bars are drawn by a painter that a later part of the layer
// installs (SetNonClientPainter); until then their room is filled with the
// scroll bar colour.
#pragma once

#include <cairo.h>

#include <functional>

#include "user/PixelRegion.h"
#include "user/Window.h"

namespace pal {

// Draws the non-client parts of `window` (whose rectangles are given in
// screen coordinates); `cr` draws on the screen and is clipped to the part
// to draw. Called with the screen lock held: it must not call into windows.
using NonClientPainter = std::function<void(cairo_t* cr, const Window& window, const RECT& windowOnScreen,
                                            const RECT& clientOnScreen)>;
// With the screen lock held. An empty painter restores the default.
void SetNonClientPainter(NonClientPainter painter);

// With the screen lock held: `area` (screen coordinates) is drawn.
void PaintNonClient(const Window& window, const RECT& windowOnScreen, const RECT& clientOnScreen,
                    const PixelRegion& area);
void PaintDesktop(const PixelRegion& area);

// The colours of the defaults (COLORREF, 0x00BBGGRR).
constexpr COLORREF kBorderColour = 0x00000000;
constexpr COLORREF kScrollBarRoomColour = 0x00C8C8C8;
constexpr COLORREF kDesktopColour = 0x00FFFFFF;

}  // namespace pal
