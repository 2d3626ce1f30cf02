// Owning wrappers for the cairo and pango objects the GDI keeps: each one
// releases its object exactly once, whatever path leaves the scope.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <utility>

namespace pal::gdi {

// Ties cairo and pango objects to C++ scopes. The deleter structs overload one call operator per
// type, so the pointer type of each unique_ptr alias picks the matching release function, and an
// empty pointer releases nothing. CairoRegion does the same by hand because a region must also be
// copyable; its set operations change the region in place, so copy it first if the original is
// still needed.
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using CairoContextPtr = std::unique_ptr<cairo_t, CairoDestroy>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoDestroy>;
using CairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoDestroy>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoDestroy>;

// Drops one reference only, so the object lives on while others hold it. Wrap a pointer only when
// its reference is yours to give up.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Attribute lists and metrics are reference-counted and give up one reference; descriptions and
// tab arrays are freed outright.
struct PangoFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
    void operator()(PangoAttrList* a) const { pango_attr_list_unref(a); }
    void operator()(PangoTabArray* t) const { pango_tab_array_free(t); }
    void operator()(PangoFontMetrics* m) const { pango_font_metrics_unref(m); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFree>;
using AttrListPtr = std::unique_ptr<PangoAttrList, PangoFree>;
using TabArrayPtr = std::unique_ptr<PangoTabArray, PangoFree>;
using FontMetricsPtr = std::unique_ptr<PangoFontMetrics, PangoFree>;

// A pixel region (a union of rectangles), copied by value.
class CairoRegion {
public:
    CairoRegion() : region_(cairo_region_create()) {}
    explicit CairoRegion(const cairo_rectangle_int_t& rect) : region_(cairo_region_create_rectangle(&rect)) {}
    // Takes ownership.
    explicit CairoRegion(cairo_region_t* owned) : region_(owned) {}
    CairoRegion(const CairoRegion& other) : region_(cairo_region_copy(other.region_)) {}
    // Leaves the other region null, which the destructor checks for. A moved-from region should
    // only be assigned to or destroyed.
    CairoRegion(CairoRegion&& other) noexcept : region_(std::exchange(other.region_, nullptr)) {}
    // Taking the argument by value serves copy and move alike. After the swap the old region dies
    // with the parameter, and self-assignment works.
    CairoRegion& operator=(CairoRegion other) noexcept {
        std::swap(region_, other.region_);
        return *this;
    }
    ~CairoRegion() {
        if (region_) cairo_region_destroy(region_);
    }

    // Lends the pointer; the wrapper still owns it, so callers must not destroy it.
    cairo_region_t* get() const { return region_; }
    bool Empty() const { return cairo_region_is_empty(region_); }
    int Count() const { return cairo_region_num_rectangles(region_); }
    // The index must lie between 0 and Count() - 1.
    cairo_rectangle_int_t Rect(int i) const {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region_, i, &r);
        return r;
    }
    cairo_rectangle_int_t Extents() const {
        cairo_rectangle_int_t r;
        cairo_region_get_extents(region_, &r);
        return r;
    }
    void Intersect(const CairoRegion& other) { cairo_region_intersect(region_, other.region_); }
    void Intersect(const cairo_rectangle_int_t& rect) { cairo_region_intersect_rectangle(region_, &rect); }
    void Unite(const CairoRegion& other) { cairo_region_union(region_, other.region_); }
    void Subtract(const cairo_rectangle_int_t& rect) { cairo_region_subtract_rectangle(region_, &rect); }
    void Translate(int dx, int dy) { cairo_region_translate(region_, dx, dy); }
    bool Contains(int x, int y) const { return cairo_region_contains_point(region_, x, y); }

private:
    cairo_region_t* region_;
};

}  // namespace pal::gdi
