// Where the parts of a scroll bar lie: the two arrows at its ends, the track
// between them and the thumb on the track, whose length shows the page's
// share of the range and whose place shows the position. Drawing, the
// stylus's hits and the thumb's drag all measure with this one class.
//
// Along the bar (y for a vertical bar, x for a horizontal one): an arrow is
// as long as the bar is thick (half the bar each when the bar is shorter
// than two); the thumb is page / range of the track, at least `minThumb`
// long, and there is none when nothing scrolls, the bar is disabled, or it
// would not fit. The thumb's start moves linearly from the track's start
// (position min) to the track's end less the thumb (MaxPos).
#pragma once

#include <optional>

#include "platform/user.h"
#include "user/ScrollBarState.h"
#include "user/Window.h"

namespace pal {

class ScrollBarGeometry {
public:
    // `bar` in any coordinates; the results are in the same ones. The thumb
    // stands at the dragged position while the thumb is held.
    ScrollBarGeometry(const RECT& bar, bool vertical, const ScrollBarState& state, int minThumb);
    // A window's bar (SB_VERT or SB_HORZ) on the screen, given where its
    // client area is; nothing when the window has no room for that bar.
    // With the screen lock held.
    static std::optional<ScrollBarGeometry> OfWindow(const Window& window, const RECT& clientOnScreen, int bar);

    const RECT& Bar() const { return bar_; }
    bool Vertical() const { return vertical_; }
    bool HasThumb() const { return thumbLength_ > 0; }
    // Empty for a part the bar has not (the thumb, the page parts without
    // a thumb: then the whole track belongs to neither).
    RECT PartRect(ScrollBarPart part) const;
    ScrollBarPart HitTest(POINT point) const;

    // The point's coordinate along the bar.
    int Along(POINT point) const { return vertical_ ? point.y : point.x; }
    int TrackStart() const { return trackStart_; }
    int TrackEnd() const { return trackEnd_; }
    int ThumbStart() const { return thumbStart_; }
    int ThumbLength() const { return thumbLength_; }
    // Where the thumb starts for a position, and the position a thumb
    // starting at `thumbStart` (kept on the track) stands for; both round to
    // the nearest, so a position survives the way there and back whenever
    // the track has a pixel for each position.
    int ThumbStartAt(int position) const;
    int PositionAt(int thumbStart) const;

private:
    RECT Span(int from, int to) const;

    RECT bar_;
    bool vertical_;
    int min_;
    int maxPos_;
    int start_ = 0;  // the bar's ends along it
    int end_ = 0;
    int arrow_ = 0;
    int trackStart_ = 0;
    int trackEnd_ = 0;
    int thumbStart_ = 0;
    int thumbLength_ = 0;  // 0: no thumb
};

}  // namespace pal
