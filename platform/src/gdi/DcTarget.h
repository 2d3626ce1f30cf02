// What a DC draws on: the bitmap selected into a memory DC, or the screen
// behind a window DC. A drawing call locks its targets (TargetLocks),
// describes them, brings the area it touches up to date (Prepare), draws,
// and hands the area back (Commit).
#pragma once

#include <cairo.h>

#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/CairoPtr.h"
#include "gdi/Geometry.h"
#include "gdi/WindowSurface.h"

namespace pal::gdi {

// A target described for one call.
struct SurfaceView {
    cairo_surface_t* surface = nullptr;  // RGB24 image
    int originX = 0;                     // surface pixel of device point (0, 0)
    int originY = 0;
    CairoRegion visible;  // surface pixels the DC may touch
    // Surface pixel row y.
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                           static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
    }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
};

class DcTarget {
public:
    virtual ~DcTarget() = default;
    // Targets are locked in the order of their keys (the screen's is null,
    // so it comes first); two targets with one key are locked once.
    virtual const void* LockKey() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // With the lock held; false when there is nothing to draw on.
    virtual bool Describe(SurfaceView& view) = 0;
    virtual void Prepare(const IntRect& surfaceArea) = 0;
    virtual void Commit(const IntRect& surfaceArea) = 0;
    // The bitmap behind a memory DC, else null.
    virtual Bitmap* TargetBitmap() { return nullptr; }
};

class BitmapTarget final : public DcTarget {
public:
    explicit BitmapTarget(std::shared_ptr<Bitmap> bitmap) : bitmap_(std::move(bitmap)) {}
    const void* LockKey() const override { return bitmap_.get(); }
    void Lock() override { bitmap_->PixelLock().lock(); }
    void Unlock() override { bitmap_->PixelLock().unlock(); }
    bool Describe(SurfaceView& view) override;
    void Prepare(const IntRect& area) override { bitmap_->Load(area); }
    void Commit(const IntRect& area) override;
    Bitmap* TargetBitmap() override { return bitmap_.get(); }

private:
    std::shared_ptr<Bitmap> bitmap_;
};

class WindowTarget final : public DcTarget {
public:
    explicit WindowTarget(std::shared_ptr<WindowSurface> surface) : surface_(std::move(surface)) {}
    const void* LockKey() const override { return nullptr; }
    void Lock() override { surface_->LockScreen(); }
    void Unlock() override { surface_->UnlockScreen(); }
    bool Describe(SurfaceView& view) override;
    void Prepare(const IntRect&) override {}
    void Commit(const IntRect& area) override;

private:
    std::shared_ptr<WindowSurface> surface_;
};

// Locks one or two targets in key order, and unlocks them when it goes.
class TargetLocks {
public:
    TargetLocks(DcTarget* a, DcTarget* b);
    ~TargetLocks();
    TargetLocks(const TargetLocks&) = delete;
    TargetLocks& operator=(const TargetLocks&) = delete;

private:
    DcTarget* first_ = nullptr;
    DcTarget* second_ = nullptr;
};

}  // namespace pal::gdi
