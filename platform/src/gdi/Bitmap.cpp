/*
 * Creates bitmaps and moves pixels between a DIB section's own memory and the RGB24 surface that
 * drawing works on. For a DIB, a drawing call runs Load on the area, draws on Surface, then runs
 * Store on the same area; skipping Load would let stale working pixels overwrite what the program
 * wrote to memory. Device bitmaps take their surface from a shared pool and return it when
 * destroyed, so a surface must be cleared before reuse.
 */
#include "gdi/Bitmap.h"

#include <cstring>
#include <new>

#include "gdi/SurfacePool.h"

namespace pal::gdi {

namespace {

uint32_t* SurfaceRow(cairo_surface_t* s, int y) {
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast to
    // 32-bit pixels.
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
}

CairoSurfacePtr MakeSurface(int width, int height) {
    CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // On failure cairo returns an error surface, not null, so the status has to be checked.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

}  // namespace

Bitmap::Bitmap(Type type, int width, int height, int nominalBitsPerPixel)
    : GdiObject(kKind), type_(type), width_(width), height_(height), nominalBitsPerPixel_(nominalBitsPerPixel) {}

Bitmap::~Bitmap() {
    // A device bitmap's pixels serve the next bitmap of its size.
    if (type_ != Type::Dib && surface_) SurfacePool::Instance().Give(std::move(surface_));
}

std::shared_ptr<Bitmap> Bitmap::CreateDevice(int width, int height, bool monochrome, int nominalBitsPerPixel) {
    if (width <= 0 || height <= 0 || width > DibFormat::kMaxDimension || height > DibFormat::kMaxDimension)
        return nullptr;
    // Divides instead of multiplying all three factors, so the size test itself cannot overflow.
    if (static_cast<size_t>(width) * 4 > DibFormat::kMaxImageBytes / static_cast<size_t>(height)) return nullptr;
    CairoSurfacePtr surface = SurfacePool::Instance().Take(width, height);
    if (!surface) surface = MakeSurface(width, height);
    if (!surface) return nullptr;
    // The constructor is private, so make_shared cannot be used. With nothrow, a shortage of
    // memory gives null instead of an exception.
    std::shared_ptr<Bitmap> b(new (std::nothrow) Bitmap(monochrome ? Type::Mono : Type::Color, width, height,
                                                        monochrome ? 1 : nominalBitsPerPixel));
    if (!b) return nullptr;
    // A new device bitmap is black, as the platform's are.
    std::memset(cairo_image_surface_get_data(surface.get()), 0,
                static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) * height);
    // The pixels were written behind cairo's back. Marking the surface dirty tells it to drop
    // anything it has cached from them.
    cairo_surface_mark_dirty(surface.get());
    b->surface_ = std::move(surface);
    return b;
}

std::shared_ptr<Bitmap> Bitmap::CreateDib(const DibFormat& format) {
    std::shared_ptr<Bitmap> b(new (std::nothrow) Bitmap(Type::Dib, format.Width(), format.Height(), format.BitCount()));
    if (!b) return nullptr;
    // The trailing parentheses zero the memory. The working surface is not made yet: a DIB that is
    // never drawn on does not need one.
    b->bits_.reset(new (std::nothrow) uint8_t[format.ImageSize()]());
    if (!b->bits_) return nullptr;
    b->dib_ = format;
    return b;
}

BITMAP Bitmap::Describe() const {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = width_;
    bm.bmHeight = height_;
    bm.bmPlanes = 1;
    // Only a DIB section reports a pointer to its pixels; for a device bitmap bmBits stays null. A
    // 3-pixel row at 16 bits gives (48 + 15) / 16 * 2 = 6 bytes.
    if (dib_) {
        bm.bmBitsPixel = static_cast<WORD>(dib_->BitCount());
        bm.bmWidthBytes = static_cast<LONG>(dib_->Stride());
        bm.bmBits = bits_.get();
    } else {
        bm.bmBitsPixel = static_cast<WORD>(nominalBitsPerPixel_);
        // Device bitmap rows are padded to 16 bits.
        bm.bmWidthBytes = ((width_ * nominalBitsPerPixel_ + 15) / 16) * 2;
    }
    return bm;
}

cairo_surface_t* Bitmap::Surface() {
    if (!surface_) surface_ = MakeSurface(width_, height_);  // a DIB's working copy
    return surface_.get();
}

void Bitmap::Load(const IntRect& area) {
    if (!dib_) return;
    cairo_surface_t* s = Surface();
    if (!s) return;
    // Clipping keeps the row loops inside both buffers, whatever area the caller passes.
    IntRect a = area.Intersect({0, 0, width_, height_});
    if (a.Empty()) return;
    cairo_surface_flush(s);
    for (int y = a.top; y < a.bottom; ++y) {
        const uint8_t* row = bits_.get() + dib_->RowOffset(y);
        dib_->ReadRow(row, a.left, a.Width(), SurfaceRow(s, y) + a.left);
    }
    cairo_surface_mark_dirty_rectangle(s, a.left, a.top, a.Width(), a.Height());
}

void Bitmap::Store(const IntRect& area) {
    cairo_surface_t* s = Surface();
    // A colour bitmap is drawn on directly, so there is nothing to convert back.
    if (!s || type_ == Type::Color) return;
    IntRect a = area.Intersect({0, 0, width_, height_});
    if (a.Empty()) return;
    cairo_surface_flush(s);
    if (type_ == Type::Mono) {
        for (int y = a.top; y < a.bottom; ++y) {
            uint32_t* p = SurfaceRow(s, y);
            for (int x = a.left; x < a.right; ++x) {
                uint32_t c = p[x];
                // The sum runs from 0 to 765, so the cut lies at half: grey 0x7F7F7F sums to 381
                // and turns black, 0x808080 sums to 384 and turns white.
                int sum = static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
                // The nearer of black and white.
                p[x] = sum > 382 ? 0xFFFFFFFFu : 0xFF000000u;
            }
        }
        cairo_surface_mark_dirty_rectangle(s, a.left, a.top, a.Width(), a.Height());
        return;
    }
    for (int y = a.top; y < a.bottom; ++y) {
        uint8_t* row = bits_.get() + dib_->RowOffset(y);
        uint32_t* p = SurfaceRow(s, y);
        for (int x = a.left; x < a.right; ++x) {
            // The top byte of an RGB24 pixel is unused and may hold anything, so it is masked off
            // before comparing. Otherwise unchanged pixels could look changed and be rewritten.
            uint32_t c = p[x] & 0xFFFFFF;
            if (dib_->ReadPixel(row, x) != c) dib_->WritePixel(row, x, c);
        }
    }
}

uint32_t Bitmap::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // Reads the DIB's own memory, not the working copy, which may be out of date if the program
    // has written pixels since the last Load.
    if (dib_) return dib_->ReadPixel(bits_.get() + dib_->RowOffset(y), x);
    cairo_surface_t* s = Surface();
    cairo_surface_flush(s);
    return SurfaceRow(s, y)[x] & 0xFFFFFF;
}

}  // namespace pal::gdi
