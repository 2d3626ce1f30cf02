// Drawing what the device draws itself: windows' non-client parts (the
// border of WS_BORDER, the scroll bars of WS_VSCROLL/WS_HSCROLL and the
// corner between two bars) and the desktop where no window is. They are
// drawn at once, under the screen lock, when such an area is uncovered or a
// bar changes; no message is involved, so any thread may cause it.
#pragma once

#include "user/PixelRegion.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace pal {

// With the screen lock held: `area` (screen coordinates) is drawn.
void PaintNonClient(const Window& window, const RECT& windowOnScreen, const RECT& clientOnScreen,
                    const PixelRegion& area);
void PaintDesktop(const PixelRegion& area);
// With the screen lock held: draws the visible part of the window's
// non-client area again (after its scroll bars changed).
void RedrawNonClient(const WindowTree& tree, const Window& window);

// The colours (COLORREF, 0x00BBGGRR).
constexpr COLORREF kBorderColour = 0x00000000;
constexpr COLORREF kScrollTrackColour = 0x00EEEEEE;
constexpr COLORREF kScrollFaceColour = 0x00D4D4D4;  // arrows, thumb, the corner
constexpr COLORREF kScrollPressedColour = 0x00A8A8A8;
constexpr COLORREF kScrollEdgeColour = 0x00989898;
constexpr COLORREF kScrollGlyphColour = 0x00000000;
constexpr COLORREF kScrollDisabledGlyphColour = 0x00A8A8A8;
constexpr COLORREF kDesktopColour = 0x00FFFFFF;

}  // namespace pal
