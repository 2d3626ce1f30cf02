// Integer rectangles in device or surface pixels, right and bottom edges
// excluded, as the platform's RECT.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <climits>

#include "platform/types.h"

namespace pal::gdi {

struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static IntRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
    static IntRect FromCairo(const cairo_rectangle_int_t& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
    // A quarter of the int range leaves room for arithmetic: Width() is about 2^30 and still fits
    // an int, as do moderate offsets.
    static IntRect Everything() { return {INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4}; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    // Swaps edges given in the wrong order: left 10 and right 4 become left 4 and right 10.
    IntRect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    IntRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    IntRect Inflate(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    // Rectangles that do not overlap give all zeros, not inverted edges: spans 0 to 4 and 6 to 8
    // would otherwise yield left 6, right 4.
    IntRect Intersect(const IntRect& o) const {
        IntRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        if (r.Empty()) return {};
        return r;
    }
    // An empty side is ignored, so a default rectangle can start a running union without pulling
    // it towards the origin.
    IntRect Unite(const IntRect& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Inverted edges become a zero width or height here, while ToRect passes them on unchanged.
    cairo_rectangle_int_t ToCairo() const { return {left, top, std::max(0, Width()), std::max(0, Height())}; }
    RECT ToRect() const { return {left, top, right, bottom}; }
};

}  // namespace pal::gdi
