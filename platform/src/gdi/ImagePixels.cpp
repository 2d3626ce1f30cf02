/*
 * Copies bitmaps into plain colour and mask arrays, then resizes, crops and draws those arrays.
 * ReadBitmapPixels is where bitmap data enters; the caller holds the bitmap's lock there, and the
 * later steps no longer touch the bitmap. Transparency is carried either by a straight alpha byte
 * or by the mask, and hasAlpha says which of the two drawing follows. Scaling goes through Cairo
 * and so converts to premultiplied colour and back, while drawing picks the nearest source pixel
 * and writes through the painter. A resize or crop that cannot be done gives an empty image, for
 * which Valid() is false.
 */
#include "gdi/ImagePixels.h"

#include <algorithm>
#include <cstring>

#include "gdi/CairoPtr.h"

namespace pal::gdi {

namespace {

// Adding 127 before the division rounds to nearest. With c = 200, d = 100 and a = 128 the sum is
// 38427, which gives 150. Alpha 255 returns c exactly and alpha 0 returns d.
uint32_t BlendChannel(uint32_t c, uint32_t d, uint32_t a) { return (c * a + d * (255 - a) + 127) / 255; }

uint32_t Blend(uint32_t argb, uint32_t dest) {
    uint32_t a = argb >> 24;
    uint32_t r = BlendChannel((argb >> 16) & 0xFF, (dest >> 16) & 0xFF, a);
    uint32_t g = BlendChannel((argb >> 8) & 0xFF, (dest >> 8) & 0xFF, a);
    uint32_t b = BlendChannel(argb & 0xFF, dest & 0xFF, a);
    return (r << 16) | (g << 8) | b;
}

}  // namespace

// An unchanged size returns a plain copy, so the colours under the mask survive. A real resize of
// a masked image sets them to black, and pixels that inverted the destination become simply
// transparent.
ImagePixels ImagePixels::Scaled(int newWidth, int newHeight) const {
    if (newWidth == width && newHeight == height) return *this;
    ImagePixels out;
    if (!Valid() || newWidth <= 0 || newHeight <= 0) return out;
    CairoSurfacePtr from(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    CairoSurfacePtr to(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, newWidth, newHeight));
    // Cairo reports a failed creation through the surface's status, not through a null pointer, so
    // both are checked before their data is used.
    if (cairo_surface_status(from.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(to.get()) != CAIRO_STATUS_SUCCESS)
        return out;
    // Premultiplied coverage: the alpha, or the mask for a masked image.
    uint8_t* data = cairo_image_surface_get_data(from.get());
    int stride = cairo_image_surface_get_stride(from.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * width + x;
            uint32_t c = color[i];
            // A masked image is given full or zero coverage here, so filtering yields intermediate
            // values along its edges that can be thresholded afterwards.
            uint32_t a = hasAlpha ? c >> 24 : (mask[i] ? 0 : 255);
            // Cairo's ARGB32 format wants premultiplied channels. The division truncates, so the
            // round trip can lose a level: 200 at alpha 128 is stored as 100 and comes back as
            // 199.
            uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo must be told that the pixels were written directly, or it may draw from stale data.
    cairo_surface_mark_dirty(from.get());
    {
        CairoContextPtr cr(cairo_create(to.get()));
        cairo_scale(cr.get(), static_cast<double>(newWidth) / width, static_cast<double>(newHeight) / height);
        cairo_set_source_surface(cr.get(), from.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        // Padding repeats the border pixels outside the source. Without it the filter would mix in
        // transparent black and fade the image's edges.
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    // Pending drawing has to reach the memory before the pixels are read back.
    cairo_surface_flush(to.get());
    out.width = newWidth;
    out.height = newHeight;
    out.hasAlpha = hasAlpha;
    out.color.resize(static_cast<size_t>(newWidth) * newHeight);
    out.mask.resize(out.color.size());
    const uint8_t* result = cairo_image_surface_get_data(to.get());
    int toStride = cairo_image_surface_get_stride(to.get());
    for (int y = 0; y < newHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(result + static_cast<size_t>(y) * toStride);
        for (int x = 0; x < newWidth; ++x) {
            size_t i = static_cast<size_t>(y) * newWidth + x;
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = 0, g = 0, b = 0;
            if (a) {
                // Undoes the premultiplication. The clamp covers a channel that rounding left
                // slightly above its alpha, which would otherwise spill into the neighbouring
                // channel.
                r = std::min<uint32_t>(255, ((p >> 16) & 0xFF) * 255 / a);
                g = std::min<uint32_t>(255, ((p >> 8) & 0xFF) * 255 / a);
                b = std::min<uint32_t>(255, (p & 0xFF) * 255 / a);
            }
            // Half coverage decides: 127 is transparent, 128 opaque. For an alpha image the mask
            // is set too, but the colour keeps its exact alpha.
            bool transparent = a < 128;
            out.mask[i] = transparent ? 1 : 0;
            if (hasAlpha)
                out.color[i] = (a << 24) | (r << 16) | (g << 8) | b;
            else
                out.color[i] = transparent ? 0 : (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

// The result may be smaller than the area asked for, and is empty when the area misses the image.
// Colour and mask are copied row by row from the same offsets, so they stay in step.
ImagePixels ImagePixels::Crop(const IntRect& area) const {
    ImagePixels out;
    IntRect a = area.Intersect({0, 0, width, height});
    if (a.Empty()) return out;
    out.width = a.Width();
    out.height = a.Height();
    out.hasAlpha = hasAlpha;
    for (int y = a.top; y < a.bottom; ++y) {
        size_t from = static_cast<size_t>(y) * width + a.left;
        out.color.insert(out.color.end(), color.begin() + from, color.begin() + from + a.Width());
        out.mask.insert(out.mask.end(), mask.begin() + from, mask.begin() + from + a.Width());
    }
    return out;
}

void DrawImage(Painter& painter, const IntRect& dest, const ImagePixels& image, ImageDrawMode mode,
               std::optional<uint32_t> background) {
    if (!image.Valid() || dest.Empty()) return;
    const int dw = dest.Width(), dh = dest.Height();
    painter.ForEach(dest, [&](uint32_t& px, int x, int y) {
        // Samples at the centre of each destination pixel. Shrinking 16 columns to 8, offset 0
        // reads column 1 and offset 7 column 15; for x inside dest the result stays below
        // image.width. The 64-bit product keeps large sizes from overflowing.
        int sx = static_cast<int>((static_cast<long long>(2 * (x - dest.left) + 1) * image.width) / (2LL * dw));
        int sy = static_cast<int>((static_cast<long long>(2 * (y - dest.top) + 1) * image.height) / (2LL * dh));
        size_t i = static_cast<size_t>(sy) * image.width + sx;
        uint32_t c = image.color[i];
        bool masked = image.mask[i] != 0;
        // Becomes the lower layer for both the alpha blend and the XOR, so a given background
        // replaces the destination under the transparent parts.
        uint32_t d = background ? *background : px & 0xFFFFFF;
        uint32_t out;
        switch (mode) {
            case ImageDrawMode::MaskOnly: out = masked ? 0xFFFFFF : 0; break;
            case ImageDrawMode::ImageOnly: out = image.hasAlpha ? Blend(c, d) : c & 0xFFFFFF; break;
            default:
                if (image.hasAlpha)
                    out = Blend(c, d);
                else
                    out = masked ? (d ^ (c & 0xFFFFFF)) : c & 0xFFFFFF;
                break;
        }
        // The written pixel is always fully opaque, whatever alpha the image had.
        px = 0xFF000000u | out;
    });
}

ImagePixels ReadBitmapPixels(Bitmap& bitmap) {
    ImagePixels out;
    out.width = bitmap.Width();
    out.height = bitmap.Height();
    out.color.resize(static_cast<size_t>(out.width) * out.height);
    out.mask.assign(out.color.size(), 0);
    if (const DibFormat* f = bitmap.Format()) {
        DWORD colorBits = f->Masks()[0] | f->Masks()[1] | f->Masks()[2];
        // The fourth byte is taken as alpha just when none of the colour masks uses it.
        bool alphaByte = f->BitCount() == 32 && (colorBits & 0xFF000000u) == 0;
        for (int y = 0; y < out.height; ++y) {
            const uint8_t* row = bitmap.Bits() + f->RowOffset(y);
            for (int x = 0; x < out.width; ++x) {
                uint32_t c = f->ReadPixel(row, x);
                if (alphaByte) {
                    uint32_t a = row[4 * x + 3];
                    c |= a << 24;
                    // One non-zero alpha makes the whole image an alpha image, and its zero-alpha
                    // pixels are then transparent. If every alpha is zero, the image is treated as
                    // opaque instead of invisible.
                    if (a) out.hasAlpha = true;
                }
                out.color[static_cast<size_t>(y) * out.width + x] = c;
            }
        }
        if (!out.hasAlpha)
            for (uint32_t& c : out.color) c &= 0xFFFFFF;
        return out;
    }
    cairo_surface_t* s = bitmap.Surface();
    // Without a DIB format the pixels come from the Cairo surface, flushed first so that finished
    // drawing is visible in memory. The top byte is dropped, so such a bitmap never yields alpha.
    cairo_surface_flush(s);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
        for (int x = 0; x < out.width; ++x) out.color[static_cast<size_t>(y) * out.width + x] = row[x] & 0xFFFFFF;
    }
    return out;
}

}  // namespace pal::gdi
