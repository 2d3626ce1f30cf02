// One drawing call on a DC: locks what the DC draws on (and the source DC's
// target for a blit), brings the touched area of a DIB section up to date,
// works out the clip (the target's visible pixels, the DC's clip region and
// the call's own area, in surface pixels), offers pixel and cairo access
// inside that clip, and hands the area back when it goes. The caller holds
// the DC's lock (and the source DC's) for the Painter's whole life.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>

#include "gdi/CairoPtr.h"
#include "gdi/DcTarget.h"
#include "gdi/DeviceContext.h"
#include "gdi/Geometry.h"

namespace pal::gdi {

// COLORREF 0x00BBGGRR to the surfaces' 0x00RRGGBB and back.
inline uint32_t ToRgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ToColorRef(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

class Painter {
public:
    // `deviceArea`: the device pixels the call may touch.
    Painter(DeviceContext& dc, const IntRect& deviceArea);
    // A blit: `source` is read inside `sourceDeviceArea` (its device pixels).
    Painter(DeviceContext& dc, const IntRect& deviceArea, DeviceContext& source, const IntRect& sourceDeviceArea);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // False when the DC has nothing to draw on (a window that is gone).
    bool Ok() const { return ok_; }
    const SurfaceView& Dest() const { return dest_; }
    const SurfaceView& Source() const { return source_; }
    Bitmap* SourceBitmap() const { return sourceTarget_ ? sourceTarget_->TargetBitmap() : nullptr; }
    Bitmap* DestBitmap() const { return destTarget_ ? destTarget_->TargetBitmap() : nullptr; }
    // Device point to surface point.
    int X(int deviceX) const { return deviceX + dest_.originX; }
    int Y(int deviceY) const { return deviceY + dest_.originY; }
    // The clip in destination surface pixels, and its bounds.
    const CairoRegion& Clip() const { return clip_; }
    const IntRect& Bounds() const { return bounds_; }
    bool InClip(int x, int y) const { return bounds_.Contains(x, y) && (simpleClip_ || clip_.Contains(x, y)); }

    // Pixel access to the destination, in surface pixels, inside the clip.
    void Fill(const IntRect& rect, uint32_t rgb);
    template <typename F>
    void ForEach(const IntRect& rect, F&& f) {
        BeginPixels();
        for (int i = 0, n = clip_.Count(); i < n; ++i) {
            IntRect r = IntRect::FromCairo(clip_.Rect(i)).Intersect(rect);
            for (int y = r.top; y < r.bottom; ++y) {
                uint32_t* row = dest_.Row(y);
                for (int x = r.left; x < r.right; ++x) f(row[x], x, y);
            }
        }
    }
    void Plot(int x, int y, uint32_t rgb) {
        if (!InClip(x, y)) return;
        BeginPixels();
        dest_.Row(y)[x] = 0xFF000000u | rgb;
    }
    uint32_t* Row(int y) {
        BeginPixels();
        return dest_.Row(y);
    }

    // A cairo context on the destination surface, clipped, identity matrix,
    // no antialiasing.
    cairo_t* Cairo();

private:
    void Setup(DeviceContext& dc, const IntRect& deviceArea);
    void BeginPixels();

    std::unique_ptr<DcTarget> destTarget_;
    std::unique_ptr<DcTarget> sourceTarget_;
    std::optional<TargetLocks> locks_;
    bool ok_ = false;
    SurfaceView dest_;
    SurfaceView source_;
    CairoRegion clip_;
    IntRect bounds_;
    IntRect commitArea_;
    bool simpleClip_ = true;
    CairoContextPtr cairo_;
    bool pixelsTouched_ = false;
};

}  // namespace pal::gdi
