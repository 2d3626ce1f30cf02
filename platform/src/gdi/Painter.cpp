/*
 * Carries out one drawing call's setup, pixel or cairo access, and hand-back. The constructors
 * lock the targets, and Setup narrows the clip, prepares the touched area and sets `ok_` last, so
 * a failure on the way leaves the destructor nothing to commit. Direct pixel writes and cairo
 * drawing share one surface, and BeginPixels and Cairo() keep the two in step through
 * `pixelsTouched_`. Call them again at each switch between the two kinds of access.
 */
#include "gdi/Painter.h"

namespace pal::gdi {

Painter::Painter(DeviceContext& dc, const IntRect& deviceArea) : destTarget_(dc.Target()) {
    if (!destTarget_) return;
    locks_.emplace(destTarget_.get(), nullptr);
    Setup(dc, deviceArea);
}

Painter::Painter(DeviceContext& dc, const IntRect& deviceArea, DeviceContext& source, const IntRect& sourceDeviceArea)
    : destTarget_(dc.Target()), sourceTarget_(source.Target()) {
    if (!destTarget_ || !sourceTarget_) return;
    locks_.emplace(destTarget_.get(), sourceTarget_.get());
    if (!sourceTarget_->Describe(source_)) return;
    IntRect surfaceBounds{0, 0, source_.Width(), source_.Height()};
    // Device pixels become surface pixels by adding the origin; cropping to the surface keeps
    // Prepare within its bounds.
    IntRect area = sourceDeviceArea.Offset(source_.originX, source_.originY).Intersect(surfaceBounds);
    // A blit reads the source's pixels where its DC may draw; outside them
    // (beyond a bitmap's edge, under another window) it reads nothing.
    if (auto clip = source.State().clip) {
        clip->Translate(source_.originX, source_.originY);
        source_.visible.Intersect(*clip);
    }
    if (!area.Empty()) sourceTarget_->Prepare(area);
    // Finishes cairo's pending drawing, so that direct reads of the source's memory see it.
    cairo_surface_flush(source_.surface);
    Setup(dc, deviceArea);
}

void Painter::Setup(DeviceContext& dc, const IntRect& deviceArea) {
    if (!destTarget_->Describe(dest_)) return;
    IntRect surfaceBounds{0, 0, dest_.Width(), dest_.Height()};
    clip_ = dest_.visible;
    // ForEach writes straight to memory through the clip's rectangles, so none may reach past the
    // surface.
    clip_.Intersect(surfaceBounds.ToCairo());
    if (const auto& dcClip = dc.State().clip) {
        // The DC's clip is in device pixels and must stay so, hence a shifted copy: with originX
        // 10, device x 5 becomes surface x 15.
        CairoRegion c = *dcClip;
        c.Translate(dest_.originX, dest_.originY);
        clip_.Intersect(c);
    }
    IntRect area = deviceArea.Offset(dest_.originX, dest_.originY).Intersect(IntRect::FromCairo(clip_.Extents()));
    clip_.Intersect(area.ToCairo());
    bounds_ = clip_.Empty() ? IntRect{} : IntRect::FromCairo(clip_.Extents());
    // With one rectangle the bounds are the clip itself, so InClip can skip the region test.
    simpleClip_ = clip_.Count() <= 1;
    commitArea_ = bounds_;
    if (!bounds_.Empty()) destTarget_->Prepare(bounds_);
    cairo_surface_flush(dest_.surface);
    // An empty clip still counts as success: the call has a target but draws nothing.
    ok_ = true;
}

Painter::~Painter() {
    // The context goes before the surface is marked and committed. `locks_` is a member, so it is
    // released only after this body, and Commit still runs under the locks.
    cairo_.reset();
    if (ok_ && !commitArea_.Empty()) {
        cairo_surface_mark_dirty_rectangle(dest_.surface, commitArea_.left, commitArea_.top, commitArea_.Width(),
                                           commitArea_.Height());
        destTarget_->Commit(commitArea_);
    }
}

void Painter::BeginPixels() {
    // Pending cairo drawing must land before pixels are written directly, or it could later
    // overwrite them.
    if (cairo_) cairo_surface_flush(dest_.surface);
    pixelsTouched_ = true;
}

void Painter::Fill(const IntRect& rect, uint32_t rgb) {
    // The top byte is forced to 0xFF: rgb 0x112233 is stored as 0xFF112233.
    uint32_t pixel = 0xFF000000u | rgb;
    ForEach(rect, [pixel](uint32_t& p, int, int) { p = pixel; });
}

cairo_t* Painter::Cairo() {
    if (pixelsTouched_) {
        // Tells cairo that memory changed behind its back, so it drops whatever it had cached for
        // that area.
        cairo_surface_mark_dirty_rectangle(dest_.surface, bounds_.left, bounds_.top, bounds_.Width(), bounds_.Height());
        pixelsTouched_ = false;
    }
    if (!cairo_) {
        cairo_.reset(cairo_create(dest_.surface));
        cairo_t* cr = cairo_.get();
        // All rectangles go into one path, so a single cairo_clip takes their union; clipping one
        // by one would intersect them.
        for (int i = 0, n = clip_.Count(); i < n; ++i) {
            cairo_rectangle_int_t r = clip_.Rect(i);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        if (clip_.Count() == 0) cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    return cairo_.get();
}

}  // namespace pal::gdi
