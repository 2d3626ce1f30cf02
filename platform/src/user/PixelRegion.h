// A set of whole pixels (a union of rectangles) held by value, over cairo's
// regions. RECT-style edges: right and bottom lie outside.
#pragma once

#include <cairo.h>

#include <utility>

#include "platform/types.h"

namespace pal {

// Each object owns one cairo region and frees it in the destructor. Copies are deep, so changing
// one never shows in another.
class PixelRegion {
public:
    PixelRegion() : region_(cairo_region_create()) {}
    explicit PixelRegion(const RECT& rect) : region_(cairo_region_create()) { Add(rect); }
    PixelRegion(const PixelRegion& other) : region_(cairo_region_copy(other.region_)) {}
    // The source is left with a new empty region instead of null, so it can still be used and
    // destroyed.
    PixelRegion(PixelRegion&& other) noexcept : region_(std::exchange(other.region_, cairo_region_create())) {}
    // Taking the argument by value serves both copying and moving. After the swap the old region
    // is freed along with the parameter, and assigning an object to itself does no harm.
    PixelRegion& operator=(PixelRegion other) noexcept {
        std::swap(region_, other.region_);
        return *this;
    }
    ~PixelRegion() { cairo_region_destroy(region_); }

    const cairo_region_t* Get() const { return region_; }

    bool Empty() const { return cairo_region_is_empty(region_); }
    void Clear() { cairo_region_subtract(region_, region_); }
    // Counts the rectangles cairo keeps, not the calls to Add: the same rectangle added twice
    // counts once. Rect takes indexes from 0 to Count() - 1, and changing the region may renumber
    // them.
    int Count() const { return cairo_region_num_rectangles(region_); }
    RECT Rect(int i) const {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region_, i, &r);
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    // The smallest rectangle holding the region; all zero when it is empty.
    RECT Bounds() const {
        if (Empty()) return {0, 0, 0, 0};
        cairo_rectangle_int_t r;
        cairo_region_get_extents(region_, &r);
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    bool Contains(int x, int y) const { return cairo_region_contains_point(region_, x, y); }
    bool operator==(const PixelRegion& other) const { return cairo_region_equal(region_, other.region_); }

    void Add(const RECT& rect) {
        // An empty or inverted rectangle holds no pixels, and would reach cairo with a zero or
        // negative size.
        if (rect.right <= rect.left || rect.bottom <= rect.top) return;
        const cairo_rectangle_int_t r = ToCairo(rect);
        cairo_region_union_rectangle(region_, &r);
    }
    void Add(const PixelRegion& other) { cairo_region_union(region_, other.region_); }
    void Subtract(const RECT& rect) {
        if (rect.right <= rect.left || rect.bottom <= rect.top) return;
        const cairo_rectangle_int_t r = ToCairo(rect);
        cairo_region_subtract_rectangle(region_, &r);
    }
    void Subtract(const PixelRegion& other) { cairo_region_subtract(region_, other.region_); }
    void Intersect(const RECT& rect) {
        // Here an empty rectangle must clear the region, since nothing can be common to both,
        // whereas Add and Subtract ignore one.
        if (rect.right <= rect.left || rect.bottom <= rect.top) {
            Clear();
            return;
        }
        const cairo_rectangle_int_t r = ToCairo(rect);
        cairo_region_intersect_rectangle(region_, &r);
    }
    void Intersect(const PixelRegion& other) { cairo_region_intersect(region_, other.region_); }
    void Offset(int dx, int dy) { cairo_region_translate(region_, dx, dy); }

private:
    // Turns edges into position and size: {10, 20, 110, 70} becomes x 10, y 20, width 100, height
    // 50.
    static cairo_rectangle_int_t ToCairo(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

    cairo_region_t* region_;
};

}  // namespace pal
