// The stylus on a window's scroll bar, as DefWindowProc handles it on the
// window's own thread (the input router posts WM_NCLBUTTONDOWN, then
// WM_NCMOUSEMOVE and WM_NCLBUTTONUP to the same window until the stylus is
// lifted).
//
// A hold, per bar (ScrollBarState::pressed):
//   None      no stylus on the bar.
//   Arrow or page part pressed: its code (SB_LINEUP ... SB_PAGEDOWN) was
//             sent at once; a timer on the window sends it again after
//             400 ms and then every 100 ms while the stylus stays over that
//             part (a page part ends where the thumb reaches the stylus).
//   Thumb     dragging: each move that brings the thumb to another position
//             sets the track position and sends SB_THUMBTRACK.
// The release sends SB_THUMBPOSITION (after a drag, while the track
// position is still reported) and SB_ENDSCROLL, and ends the hold. A press
// on a disabled bar, or on no part, starts nothing.
#pragma once

#include "platform/user.h"

namespace pal {

class ScrollBarInput {
public:
    // `hit` is HTVSCROLL or HTHSCROLL (other codes are ignored); `screen`
    // the stylus point.
    static void Press(HWND window, WPARAM hit, POINT screen);
    static void Move(HWND window, WPARAM hit, POINT screen);
    static void Release(HWND window, WPARAM hit, POINT screen);
};

}  // namespace pal
