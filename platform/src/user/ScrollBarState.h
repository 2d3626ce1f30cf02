// The values of one of a window's scroll bars, and the stylus's hold on it.
// Kept in the window and guarded by the screen lock with the rest of it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/user.h"

namespace pal {

// The parts of a scroll bar, from its start (top or left) to its end.
enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarState {
    int min = 0;
    int max = 100;  // a new window's bar scrolls 0..100
    UINT page = 0;  // 0..RangeSize()
    int pos = 0;    // min..MaxPos()
    // GetScrollInfo answers once the bar has been set or the window was made
    // with it.
    bool known = false;
    // Shown by SIF_DISABLENOSCROLL although nothing scrolls: no thumb, and
    // the stylus does nothing on it.
    bool disabled = false;

    // The stylus's hold, from WM_NCLBUTTONDOWN to WM_NCLBUTTONUP.
    ScrollBarPart pressed = ScrollBarPart::None;
    POINT stylus{0, 0};     // the last stylus point, on the screen
    bool dragging = false;  // the thumb is held: trackPos and grab are valid
    int trackPos = 0;       // where the held thumb stands, min..MaxPos()
    int grab = 0;           // pixels from the thumb's start to the stylus, along the bar

    std::int64_t RangeSize() const { return static_cast<std::int64_t>(max) - min + 1; }
    // The largest position: the last page starts there.
    int MaxPos() const {
        const std::int64_t last = static_cast<std::int64_t>(max) - std::max<std::int64_t>(page, 1) + 1;
        return static_cast<int>(std::max<std::int64_t>(last, min));
    }
    // Something to scroll: the bar is shown.
    bool Needed() const { return MaxPos() > min; }
    // Keeps the fields within their ranges after a change.
    void Clamp() {
        if (max < min) max = min;
        page = static_cast<UINT>(std::min<std::int64_t>(page, RangeSize()));
        pos = std::clamp(pos, min, MaxPos());
        trackPos = std::clamp(trackPos, min, MaxPos());
    }
    // What GetScrollInfo reports as nTrackPos.
    int ReportedTrackPos() const { return dragging ? trackPos : pos; }
};

}  // namespace pal
