/*
 * Turns a scroll bar's rectangle and values into pixel positions along the bar, and back. The
 * constructor fixes the arrows, the track and, if there is one, the thumb; part rectangles and hit
 * tests then read those same numbers, so what is drawn and what is hit agree. Two inverse mappings
 * convert between scroll position and thumb start.
 */
#include "user/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

namespace pal {

namespace {

// a * b / c rounded to the nearest, for non-negative a, b and positive c.
std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) { return (a * b * 2 + c) / (c * 2); }

}  // namespace

ScrollBarGeometry::ScrollBarGeometry(const RECT& bar, bool vertical, const ScrollBarState& state, int minThumb)
    : bar_(bar), vertical_(vertical), min_(state.min), maxPos_(state.MaxPos()) {
    start_ = vertical ? bar.top : bar.left;
    // A rectangle whose end lies before its start counts as length 0.
    end_ = std::max(start_, static_cast<int>(vertical ? bar.bottom : bar.right));
    const int thickness = std::max<int>(0, vertical ? bar.right - bar.left : bar.bottom - bar.top);
    const int length = end_ - start_;
    // With thickness 20, a bar 100 long gets arrows of 20 and a track of 60; one 30 long gets
    // arrows of 15 and no track.
    arrow_ = length >= 2 * thickness ? thickness : length / 2;
    trackStart_ = start_ + arrow_;
    trackEnd_ = end_ - arrow_;
    const int track = trackEnd_ - trackStart_;
    if (state.disabled || !state.Needed() || track <= 0) return;

    // Range 0..99 with page 10 on a track of 60 gives a thumb of 6, raised to 8 if minThumb is 8.
    // A page of 0 has no share to show and takes minThumb.
    std::int64_t thumb = state.page > 0 ? MulDivRound(track, state.page, state.RangeSize()) : minThumb;
    thumb = std::max<std::int64_t>(thumb, minThumb);
    // A thumb filling the track could not move; leaving the length at 0 means no thumb.
    if (thumb >= track) return;
    thumbLength_ = static_cast<int>(thumb);
    // The length must be set before this call, which subtracts it from the track to find the free
    // travel.
    thumbStart_ = ThumbStartAt(state.dragging ? state.trackPos : state.pos);
}

std::optional<ScrollBarGeometry> ScrollBarGeometry::OfWindow(const Window& window, const RECT& client, int bar) {
    // The frame, not the style alone: a style changed without SWP_FRAMECHANGED
    // has made no room yet.
    if (bar == SB_VERT) {
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        if (!(window.style & WS_VSCROLL) || window.frame.right - window.frame.left < width) return std::nullopt;
        return ScrollBarGeometry({client.right, client.top, client.right + width, client.bottom}, true,
                                 window.scrollBars[SB_VERT], GetSystemMetrics(SM_CYVTHUMB));
    }
    if (bar == SB_HORZ) {
        const int height = GetSystemMetrics(SM_CYHSCROLL);
        if (!(window.style & WS_HSCROLL) || window.frame.bottom - window.frame.top < height) return std::nullopt;
        return ScrollBarGeometry({client.left, client.bottom, client.right, client.bottom + height}, false,
                                 window.scrollBars[SB_HORZ], GetSystemMetrics(SM_CXHTHUMB));
    }
    return std::nullopt;
}

// Scales the position's distance from min to the thumb's free travel. With the track at 20..80, a
// thumb of 8 and positions 0..90, the travel is 52 pixels, so position 45 gives offset 26 and
// start 46. Positions out of range are held at the ends.
int ScrollBarGeometry::ThumbStartAt(int position) const {
    const std::int64_t free = trackEnd_ - trackStart_ - thumbLength_;
    const std::int64_t span = static_cast<std::int64_t>(maxPos_) - min_;
    if (free <= 0 || span <= 0) return trackStart_;
    const std::int64_t offset = std::clamp<std::int64_t>(static_cast<std::int64_t>(position) - min_, 0, span);
    return trackStart_ + static_cast<int>(MulDivRound(offset, free, span));
}

// In the same example start 46 gives back 45, but start 47 gives 47: with fewer pixels than
// positions, a drag skips some of them.
int ScrollBarGeometry::PositionAt(int thumbStart) const {
    const std::int64_t free = trackEnd_ - trackStart_ - thumbLength_;
    const std::int64_t span = static_cast<std::int64_t>(maxPos_) - min_;
    if (free <= 0 || span <= 0) return min_;
    const std::int64_t offset = std::clamp<std::int64_t>(static_cast<std::int64_t>(thumbStart) - trackStart_, 0, free);
    return static_cast<int>(min_ + MulDivRound(offset, span, free));
}

// The stretch from..to along the bar, across its full thickness; `to` itself is outside.
RECT ScrollBarGeometry::Span(int from, int to) const {
    if (to <= from) return {0, 0, 0, 0};
    return vertical_ ? RECT{bar_.left, from, bar_.right, to} : RECT{from, bar_.top, to, bar_.bottom};
}

RECT ScrollBarGeometry::PartRect(ScrollBarPart part) const {
    switch (part) {
        case ScrollBarPart::LineUp: return Span(start_, start_ + arrow_);
        case ScrollBarPart::LineDown: return Span(end_ - arrow_, end_);
        case ScrollBarPart::PageUp: return HasThumb() ? Span(trackStart_, thumbStart_) : RECT{0, 0, 0, 0};
        case ScrollBarPart::PageDown:
            return HasThumb() ? Span(thumbStart_ + thumbLength_, trackEnd_) : RECT{0, 0, 0, 0};
        case ScrollBarPart::Thumb: return HasThumb() ? Span(thumbStart_, thumbStart_ + thumbLength_) : RECT{0, 0, 0, 0};
        case ScrollBarPart::None: break;
    }
    return {0, 0, 0, 0};
}

// Goes from the ends inwards, each test relying on the ones before it. Right and bottom edges are
// outside, as in PartRect, so neighbouring parts share no pixel. Without a thumb the track between
// the arrows hits nothing.
ScrollBarPart ScrollBarGeometry::HitTest(POINT point) const {
    if (point.x < bar_.left || point.x >= bar_.right || point.y < bar_.top || point.y >= bar_.bottom)
        return ScrollBarPart::None;
    const int at = Along(point);
    if (at < start_ + arrow_) return ScrollBarPart::LineUp;
    if (at >= end_ - arrow_) return ScrollBarPart::LineDown;
    if (!HasThumb()) return ScrollBarPart::None;
    if (at < thumbStart_) return ScrollBarPart::PageUp;
    if (at < thumbStart_ + thumbLength_) return ScrollBarPart::Thumb;
    return ScrollBarPart::PageDown;
}

}  // namespace pal
