/*
 * Gives drawing code a surface with its origin and visible region, reports the pixels that
 * changed, and holds the locks of up to two targets meanwhile.
 */
#include "gdi/DcTarget.h"

#include <functional>

namespace pal::gdi {

bool BitmapTarget::Describe(SurfaceView& view) {
    view.surface = bitmap_->Surface();
    if (!view.surface) return false;
    view.originX = 0;
    view.originY = 0;
    view.visible = CairoRegion(cairo_rectangle_int_t{0, 0, bitmap_->Width(), bitmap_->Height()});
    return true;
}

void BitmapTarget::Commit(const IntRect& area) {
    if (cairo_surface_t* s = bitmap_->Surface()) {
        // Cairo gets only the part inside the bitmap, and no call when nothing is left.
        IntRect a = area.Intersect({0, 0, bitmap_->Width(), bitmap_->Height()});
        if (!a.Empty()) cairo_surface_mark_dirty_rectangle(s, a.left, a.top, a.Width(), a.Height());
    }
    bitmap_->Store(area);
}

bool WindowTarget::Describe(SurfaceView& view) {
    WindowSurface::View v;
    if (!surface_->Describe(v) || !v.screen || cairo_image_surface_get_format(v.screen) != CAIRO_FORMAT_RGB24)
        return false;
    view.surface = v.screen;
    view.originX = v.origin.x;
    view.originY = v.origin.y;
    view.visible = v.visible ? CairoRegion(cairo_region_copy(v.visible)) : CairoRegion();
    return true;
}

void WindowTarget::Commit(const IntRect& area) {
    if (area.Empty()) return;
    surface_->Damaged(area.ToCairo());
}

TargetLocks::TargetLocks(DcTarget* a, DcTarget* b) {
    // One bitmap as both source and destination would otherwise take the same lock twice.
    if (a && b && a->LockKey() == b->LockKey()) b = nullptr;
    if (!a) std::swap(a, b);
    // Copies A to B and B to A on two threads lock in the same order, so neither waits for the
    // other forever. std::less orders unrelated pointers, which a plain < does not guarantee.
    if (a && b && std::less<const void*>()(b->LockKey(), a->LockKey())) std::swap(a, b);
    first_ = a;
    second_ = b;
    if (first_) first_->Lock();
    if (second_) second_->Lock();
}

TargetLocks::~TargetLocks() {
    if (second_) second_->Unlock();
    if (first_) first_->Unlock();
}

}  // namespace pal::gdi
