// A bitmap: a device-dependent one (colour or monochrome) or a DIB section.
//
// Where the pixels live:
//  - a colour bitmap's pixels are a cairo RGB24 image surface, drawn on
//    directly;
//  - a monochrome bitmap is an RGB24 surface whose pixels are made black or
//    white again after each drawing call (Store);
//  - a DIB section's pixels are its own memory, in the declared format, which
//    the program may read and write between drawing calls. A drawing call
//    converts the area it touches into a working RGB24 surface (Load), draws
//    there, and converts the area back (Store); pixels whose colour did not
//    change keep their bytes, so a 32-bit DIB keeps its alpha byte where
//    nothing was drawn. Changed 32-bit pixels get an alpha byte of 0.
// All pixel access happens with PixelLock() held; a bitmap is selected into
// one memory DC at a time, and a blit locks source and destination in a fixed
// order (see TargetLocks).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "gdi/CairoPtr.h"
#include "gdi/DibFormat.h"
#include "gdi/GdiObject.h"
#include "gdi/Geometry.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Bitmap : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    enum class Type { Color, Mono, Dib };

    // Null when the size is out of range or memory is short.
    static std::shared_ptr<Bitmap> CreateDevice(int width, int height, bool monochrome, int nominalBitsPerPixel);
    // Pixels zeroed.
    static std::shared_ptr<Bitmap> CreateDib(const DibFormat& format);
    ~Bitmap() override;

    Type GetType() const { return type_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A monochrome device bitmap, or a 1-bit DIB section.
    bool IsMonochrome() const { return type_ == Type::Mono || (dib_ && dib_->BitCount() == 1); }
    const DibFormat* Format() const { return dib_ ? &*dib_ : nullptr; }
    uint8_t* Bits() const { return bits_.get(); }
    BITMAP Describe() const;

    std::mutex& PixelLock() const { return lock_; }
    // With the lock held: the RGB24 surface the drawing calls work on.
    cairo_surface_t* Surface();
    // With the lock held: brings `area` of the working surface up to date
    // from a DIB section's memory (no-op for device bitmaps).
    void Load(const IntRect& area);
    // With the lock held, after drawing into `area`: writes a DIB section's
    // changed pixels back, makes a monochrome bitmap black and white again.
    void Store(const IntRect& area);

    // With the lock held: one pixel's colour (0x00RRGGBB), read from where
    // the pixels live.
    uint32_t ReadPixel(int x, int y);

private:
    Bitmap(Type type, int width, int height, int nominalBitsPerPixel);

    const Type type_;
    const int width_;
    const int height_;
    const int nominalBitsPerPixel_;  // what BITMAP reports for a device bitmap
    std::optional<DibFormat> dib_;
    std::unique_ptr<uint8_t[]> bits_;  // a DIB section's pixels
    mutable std::mutex lock_;
    CairoSurfacePtr surface_;  // device bitmap: the pixels; DIB: the working copy, made on first use
};

}  // namespace pal::gdi
