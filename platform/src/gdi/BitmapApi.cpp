// Bitmaps and DIB sections, and the blits between DCs.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "device/Device.h"
#include "gdi/CairoPtr.h"
#include "gdi/DcAccess.h"
#include "gdi/Painter.h"
#include "gdi/Rop.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

using namespace pal::gdi;

namespace {

// Creates bitmaps and DIB sections behind handles, and moves pixels from one DC to another.
// BitBlt, StretchBlt and TransparentBlt all end in Blit, which locks both DCs, turns the
// rectangles into surface pixels through a Painter and then either copies rows directly
// (CopyUnscaled) or samples the source into a destination-sized grid (Sample) and combines it
// pixel by pixel. TransparentImage arrives there too, through a temporary memory DC when its
// source is a bitmap. The creation functions pass their bitmap to the object table, and a null one
// becomes ERROR_NOT_ENOUGH_MEMORY. Colours are worked on as 0x00RRGGBB and stored with 0xFF in the
// top byte.
HBITMAP Insert(std::shared_ptr<Bitmap> bitmap) {
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HBITMAP>(ObjectTable::Insert(std::move(bitmap)));
}

// Read from the current device profile at each call, so a compatible bitmap gets the same depth
// that GetDeviceCaps reports for BITSPIXEL.
int ScreenBits() { return pal::Device::Current().GetProfile().colorBits; }

// A source rectangle's pixels brought to the destination's size.
struct Sampled {
    int width = 0;
    int height = 0;
    // Row-major without padding: pixel (x, y) sits at y * width + x, the index Blit rebuilds from
    // surface coordinates.
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    std::vector<uint8_t> valid;    // 0 where the source had no pixel to give
};

// How colours change between a monochrome and a colour bitmap.
struct ColorMapping {
    enum class Kind { None, MonoToColor, ColorToMono } kind = Kind::None;
    uint32_t black = 0;       // MonoToColor: the destination's text colour
    uint32_t white = 0;       // MonoToColor: the destination's background colour
    uint32_t background = 0;  // ColorToMono: the source's background colour
    // The top byte is masked off because surface pixels carry 0xFF there. The background is
    // compared as it stands, so it must be a plain 0x00RRGGBB value or no pixel would match. The
    // match is exact: with background 0xFFFFFF, a pixel of 0xFFFFFE turns black.
    uint32_t Map(uint32_t rgb) const {
        switch (kind) {
            case Kind::MonoToColor: return (rgb & 0xFFFFFF) == 0 ? black : white;
            case Kind::ColorToMono: return (rgb & 0xFFFFFF) == background ? 0xFFFFFF : 0;
            default: return rgb & 0xFFFFFF;
        }
    }
};

// Reads the source rectangle (source surface pixels, right/bottom excluded)
// into a destination-sized grid, mirrored when asked.
Sampled Sample(const Painter& p, const IntRect& src, int width, int height, bool flipX, bool flipY, bool smooth,
               const ColorMapping& mapping) {
    Sampled out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    // Validity starts at 0 and is switched on only for pixels really read, so a gap in the source
    // never reaches the destination as black.
    out.valid.assign(static_cast<size_t>(width) * height, 0);
    const SurfaceView& view = p.Source();
    // Both are above zero here: Blit has returned early for zero sizes, and Extent turns negative
    // ones into ordinary rectangles. The divisions below depend on that.
    const int sw = src.Width(), sh = src.Height();
    // The source rectangle copied out, mapped, with validity per pixel.
    std::vector<uint32_t> block(static_cast<size_t>(sw) * sh, 0);
    std::vector<uint8_t> blockValid(static_cast<size_t>(sw) * sh, 0);
    IntRect bounds{0, 0, view.Width(), view.Height()};
    for (int y = 0; y < sh; ++y) {
        int sy = src.top + y;
        for (int x = 0; x < sw; ++x) {
            int sx = src.left + x;
            // The surface bounds keep the row access inside memory, while the visible region keeps
            // out pixels the source DC may not read. Skipped pixels stay 0 in both arrays.
            if (!bounds.Contains(sx, sy) || !view.visible.Contains(sx, sy)) continue;
            // Mapping comes before scaling, so a smooth stretch blends colours that are already
            // mapped.
            block[static_cast<size_t>(y) * sw + x] = mapping.Map(view.Row(sy)[sx]);
            blockValid[static_cast<size_t>(y) * sw + x] = 1;
        }
    }
    // At equal size there is nothing to filter, and the nearest-pixel loop then returns the block
    // exactly, mirrored if asked.
    if (smooth && (sw != width || sh != height)) {
        CairoSurfacePtr from(cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh));
        CairoSurfacePtr to(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        // If either surface could not be created, control falls through to the nearest-pixel loop,
        // so the blit still happens without smoothing.
        if (cairo_surface_status(from.get()) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_status(to.get()) == CAIRO_STATUS_SUCCESS) {
            uint8_t* data = cairo_image_surface_get_data(from.get());
            int stride = cairo_image_surface_get_stride(from.get());
            // Copied row by row because cairo picks its own stride, which need not equal sw * 4.
            for (int y = 0; y < sh; ++y)
                std::memcpy(data + static_cast<size_t>(y) * stride, &block[static_cast<size_t>(y) * sw], sw * 4u);
            // Tells cairo that the pixels were changed behind its back; without it, drawing could
            // use stale contents.
            cairo_surface_mark_dirty(from.get());
            CairoContextPtr cr(cairo_create(to.get()));
            // A mirrored axis starts at the far edge and runs back with a negative scale. With sw
            // = 2, width = 4 and flipX, source x = 0 lands on 4 and x = 2 lands on 4 - 2 * 2 = 0.
            cairo_translate(cr.get(), flipX ? width : 0, flipY ? height : 0);
            cairo_scale(cr.get(), (flipX ? -1.0 : 1.0) * width / sw, (flipY ? -1.0 : 1.0) * height / sh);
            cairo_set_source_surface(cr.get(), from.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
            // Repeats the border pixels outwards, so the filter doesn't blend the image's edges
            // with empty surroundings.
            cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr.get());
            // The context is released and the surface flushed before its memory is read, so that
            // all drawing has reached the pixels.
            cr.reset();
            cairo_surface_flush(to.get());
            const uint8_t* result = cairo_image_surface_get_data(to.get());
            int toStride = cairo_image_surface_get_stride(to.get());
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(result + static_cast<size_t>(y) * toStride);
                for (int x = 0; x < width; ++x) {
                    size_t i = static_cast<size_t>(y) * width + x;
                    // The top byte of an RGB24 pixel is undefined in cairo, so it is cleared
                    // before colours are compared or combined.
                    out.pixels[i] = row[x] & 0xFFFFFF;
                    // Validity is not filtered: each destination pixel takes the flag of one
                    // source pixel. With sw = 2 and width = 4, x = 0 and 1 read column 0, x = 2
                    // and 3 read column 1.
                    int bx = (flipX ? width - 1 - x : x) * sw / width, by = (flipY ? height - 1 - y : y) * sh / height;
                    out.valid[i] = blockValid[static_cast<size_t>(by) * sw + bx];
                }
            }
            return out;
        }
    }
    // Nearest pixel: destination pixel i takes the source pixel under its centre.
    for (int y = 0; y < height; ++y) {
        // Mirroring turns the destination index round and leaves the source block in its normal
        // order.
        int ty = flipY ? height - 1 - y : y;
        // Integer form of (ty + 0.5) * sh / height. Shrinking 4 rows to 2 takes rows 1 * 4 / 4 = 1
        // and 3 * 4 / 4 = 3. As 2 * ty + 1 stays below 2 * height, the result stays below sh. The
        // products are 64-bit to keep large sizes from overflowing.
        int by = static_cast<int>((static_cast<long long>(2 * ty + 1) * sh) / (2LL * height));
        for (int x = 0; x < width; ++x) {
            int tx = flipX ? width - 1 - x : x;
            int bx = static_cast<int>((static_cast<long long>(2 * tx + 1) * sw) / (2LL * width));
            size_t from = static_cast<size_t>(by) * sw + bx;
            size_t to = static_cast<size_t>(y) * width + x;
            out.pixels[to] = block[from];
            out.valid[to] = blockValid[from];
        }
    }
    return out;
}

// The pixels a blit's extent covers. A negative width runs leftwards from x
// and still includes x (so a mirror of an image of width w is drawn at
// x = w - 1 with width -w); likewise a negative height.
IntRect Extent(int x, int y, int width, int height) {
    // For x = 5 and width = -3 the result is left 3, right 6, which covers pixels 3, 4 and 5. The
    // width is then positive, so callers must work out mirroring from the original signs.
    IntRect r{x, y, x + width, y + height};
    if (width < 0) r = {x + width + 1, r.top, x + 1, r.bottom};
    if (height < 0) r = {r.left, y + height + 1, r.right, y + 1};
    return r;
}

// A copy of the same size between two surfaces, with no colour mapping:
// the source's pixels go straight into the destination, row by row over the
// rectangles of the clip. Where the source has no pixel (outside its
// surface or the area its DC may read) the destination keeps its own, as
// the sampling path does. False when this is not such a copy.
bool CopyUnscaled(Painter& p, const IntRect& destSurface, const IntRect& srcSurface) {
    const SurfaceView& from = p.Source();
    // Within one surface the rectangles may overlap, and a direct copy could read rows it has
    // already overwritten. The sampling path copies the whole source block out first, so that case
    // is left to it.
    if (from.surface == nullptr || from.surface == p.Dest().surface) return false;
    const int dx = destSurface.left - srcSurface.left;
    const int dy = destSurface.top - srcSurface.top;
    // The region is built in source coordinates, then shifted, then cut by the destination's clip.
    // The shift has to stay between those steps, since each Intersect expects its own surface's
    // coordinates.
    CairoRegion copied(from.visible);
    copied.Intersect(cairo_rectangle_int_t{0, 0, from.Width(), from.Height()});
    copied.Intersect(cairo_rectangle_int_t{srcSurface.left, srcSurface.top, srcSurface.Width(), srcSurface.Height()});
    copied.Translate(dx, dy);
    copied.Intersect(p.Clip());
    const uint8_t* sourceData = cairo_image_surface_get_data(from.surface);
    const size_t sourceStride = static_cast<size_t>(cairo_image_surface_get_stride(from.surface));
    for (int i = 0, n = copied.Count(); i < n; ++i) {
        const IntRect r = IntRect::FromCairo(copied.Rect(i)).Intersect(destSurface);
        for (int y = r.top; y < r.bottom; ++y) {
            // Subtracting dx and dy leads back to the source. With the source at left 10 and the
            // destination at left 30, dx is 20 and destination column 35 reads source column 15.
            uint32_t* out = p.Row(y) + r.left;
            const auto* in =
                reinterpret_cast<const uint32_t*>(sourceData + static_cast<size_t>(y - dy) * sourceStride) +
                (r.left - dx);
            for (int x = 0, w = r.Width(); x < w; ++x) out[x] = 0xFF000000u | in[x];
        }
    }
    return true;
}

// StretchBlt and its kin. `transparent`: source pixels of that colour are
// left out (TransparentBlt) instead of combined by `rop`.
BOOL Blit(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop,
          std::optional<COLORREF> transparent) {
    uint8_t code = RopCode(rop);
    // An operation that ignores the source goes to PatBlt before any lock is taken, so the source
    // handle is not looked at and may be null.
    if (!transparent && !RopUsesSource(code)) return PatBlt(destination, x, y, width, height, rop);
    // Both locks are held until return, so neither DC's colours, origin or selected bitmap can
    // change through another locked call during the blit.
    LockedDcPair dcs(destination, source);
    if (!dcs) return FALSE;
    // An empty rectangle counts as success with nothing drawn, and it keeps zero out of the
    // divisions in Sample.
    if (width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;
    DcState& ds = dcs.Dest().State();
    DcState& ss = dcs.Source().State();
    // Only differing signs mirror: width -10 with sw -10 runs leftwards on both sides and comes
    // out unmirrored.
    bool flipX = (width < 0) != (sw < 0);
    bool flipY = (height < 0) != (sh < 0);
    IntRect dest = Extent(x, y, width, height).Offset(ds.viewportOrigin.x, ds.viewportOrigin.y);
    IntRect src = Extent(sx, sy, sw, sh).Offset(ss.viewportOrigin.x, ss.viewportOrigin.y);
    // Refuse sizes that would need absurd scratch memory.
    if (static_cast<long long>(dest.Width()) * dest.Height() > (1LL << 26) ||
        static_cast<long long>(src.Width()) * src.Height() > (1LL << 26)) {
        // The limit is 1 << 26 = 67,108,864 pixels for each rectangle, so 8192 x 8192 still passes
        // and 8193 x 8192 fails. The product is 64-bit so that it can't wrap before the
        // comparison.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    Painter p(dcs.Dest(), dest, dcs.Source(), src);
    if (!p.Ok()) return FALSE;
    // Mapping 0 through the painter yields the distance from device to surface coordinates, which
    // then shifts the whole rectangle.
    IntRect destSurface = dest.Offset(p.X(0), p.Y(0));
    if ((destSurface.Intersect(p.Bounds())).Empty()) return TRUE;
    IntRect srcSurface = src.Offset(p.Source().originX, p.Source().originY);

    ColorMapping mapping;
    Bitmap* from = p.SourceBitmap();
    Bitmap* to = p.DestBitmap();
    // Monochrome device bitmaps follow the platform's colour rules; a 1-bit
    // DIB section is a palette format like the others (nearest entry).
    bool sourceMono = from && from->GetType() == Bitmap::Type::Mono;
    bool destMono = to && to->GetType() == Bitmap::Type::Mono;
    // Mono to colour takes its two colours from the destination DC, colour to mono its background
    // from the source DC. A source without a bitmap counts as colour. Between two monochrome
    // bitmaps, nothing is mapped.
    if (sourceMono && !destMono) {
        mapping.kind = ColorMapping::Kind::MonoToColor;
        mapping.black = ToRgb(ds.textColor);
        mapping.white = ToRgb(ds.bkColor);
    } else if (!(from && from->IsMonochrome()) && destMono) {
        mapping.kind = ColorMapping::Kind::ColorToMono;
        mapping.background = ToRgb(ss.bkColor);
    }
    // CopyUnscaled must stay the last condition because it does the drawing itself. When it
    // returns false it has drawn nothing, and sampling takes over.
    if (code == RopCode(SRCCOPY) && !transparent && !flipX && !flipY && dest.Width() == src.Width() &&
        dest.Height() == src.Height() && mapping.kind == ColorMapping::Kind::None &&
        CopyUnscaled(p, destSurface, srcSurface))
        return TRUE;
    // Keyed copies are never smoothed: blending would mix the key colour into its neighbours, and
    // those mixed pixels would no longer equal the key.
    bool smooth = ds.stretchMode == HALFTONE && !transparent;
    Sampled sampled = Sample(p, srcSurface, dest.Width(), dest.Height(), flipX, flipY, smooth, mapping);
    uint32_t pattern = ds.brush->IsNull() ? 0 : ToRgb(ds.brush->Color());
    uint32_t key = transparent ? ToRgb(*transparent) : 0;
    p.ForEach(destSurface, [&](uint32_t& px, int px_x, int px_y) {
        // px_x and px_y are surface coordinates. With destSurface at left 30, top 10 and width
        // 100, pixel (32, 11) reads entry 1 * 100 + 2 = 102.
        size_t i = static_cast<size_t>(px_y - destSurface.top) * sampled.width + (px_x - destSurface.left);
        if (!sampled.valid[i]) return;
        uint32_t s = sampled.pixels[i];
        if (transparent) {
            if (s != key) px = 0xFF000000u | s;
            return;
        }
        px = 0xFF000000u | ApplyRop(code, pattern, s, px & 0xFFFFFF);
    });
    return TRUE;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    LockedDc dc(handle);
    if (!dc) return nullptr;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero size is no error; it yields a 1 x 1 monochrome bitmap, so the caller still gets a
    // usable handle.
    if (width == 0 || height == 0) return Insert(Bitmap::CreateDevice(1, 1, true, 1));
    // A memory DC passes on the kind of its selected bitmap: monochrome stays monochrome, and a
    // DIB gives a DIB of the same format at the new size. In other cases the screen depth applies.
    if (dc->GetType() == DeviceContext::Type::Memory && dc.State().bitmap) {
        const Bitmap& selected = *dc.State().bitmap;
        if (selected.GetType() == Bitmap::Type::Mono) return Insert(Bitmap::CreateDevice(width, height, true, 1));
        if (const DibFormat* format = selected.Format()) {
            DibFormat resized = format->Resized(width, height);
            // Dividing the image size by the height must give the stride back; if it doesn't, the
            // multiplication has wrapped. The height can't be zero here because that case returned
            // above.
            if (resized.ImageSize() / static_cast<size_t>(height) != resized.Stride() ||
                resized.ImageSize() > DibFormat::kMaxImageBytes || width > DibFormat::kMaxDimension ||
                height > DibFormat::kMaxDimension) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
            return Insert(Bitmap::CreateDib(resized));
        }
    }
    return Insert(Bitmap::CreateDevice(width, height, false, ScreenBits()));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 2 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
         bitsPerPixel != 24 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0) return Insert(Bitmap::CreateDevice(1, 1, true, 1));
    // Palette-indexed device bitmaps have no meaning without a palette screen.
    if (bits && bitsPerPixel > 1 && bitsPerPixel < 16) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = Bitmap::CreateDevice(width, height, bitsPerPixel == 1, static_cast<int>(bitsPerPixel));
    if (bitmap && bits) {
        cairo_surface_t* s = bitmap->Surface();
        cairo_surface_flush(s);
        const auto* in = static_cast<const uint8_t*>(bits);
        // Input rows are padded to 16 bits, not to 32 as in a DIB. A row 5 pixels wide at 24 bits
        // has 120 bits, so (120 + 15) / 16 * 2 = 16 bytes.
        size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = in + stride * y;
            auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                    static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
            for (int x = 0; x < width; ++x) {
                uint32_t rgb = 0;
                switch (bitsPerPixel) {
                    // The leftmost pixel is the highest bit: x = 10 reads bit 7 - 2 = 5 of byte 1.
                    case 1: rgb = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0; break;
                    case 16: {
                        uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
                        uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                        // The high bits are repeated in the low ones so that full intensity
                        // reaches 255: r = 31 gives 248 | 7 = 255, and r = 16 gives 128 | 4 = 132.
                        rgb = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
                        break;
                    }
                    case 24: rgb = (uint32_t{row[3 * x + 2]} << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
                    // Bytes lie in the order blue, green, red; the fourth is ignored, so no alpha
                    // is taken over.
                    case 32: rgb = (uint32_t{row[4 * x + 2]} << 16) | (row[4 * x + 1] << 8) | row[4 * x]; break;
                }
                out[x] = 0xFF000000u | rgb;
            }
        }
        cairo_surface_mark_dirty(s);
    }
    return Insert(std::move(bitmap));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
    // Cleared first, so a caller finds null here after any of the early failures.
    if (bits) *bits = nullptr;
    if (section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto format = DibFormat::FromInfo(info, usage);
    if (!format) return pal::FailWith(format.status(), nullptr);
    auto bitmap = Bitmap::CreateDib(*format);
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Must be read before the move below, which leaves the local pointer empty. The memory belongs
    // to the bitmap, not to the caller.
    if (bits) *bits = bitmap->Bits();
    return Insert(std::move(bitmap));
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    // The same width and height serve both sides, so the signs agree and BitBlt never scales or
    // mirrors.
    return Blit(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop, std::nullopt);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return Blit(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop,
                std::nullopt);
}

BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent) {
    // Negative sizes are refused, so a keyed copy can scale but not mirror.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // SRCCOPY only fills the parameter: with a key present, Blit writes each source pixel that
    // differs from it and applies no raster operation.
    return Blit(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY,
                transparent & 0xFFFFFF);
}

BOOL TransparentImage(HDC destination, int x, int y, int width, int height, HANDLE source, int sourceX, int sourceY,
                      int sourceWidth, int sourceHeight, COLORREF transparent) {
    auto object = ObjectTable::Lookup(source);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->Kind() == ObjectKind::Dc)
        return TransparentBlt(destination, x, y, width, height, static_cast<HDC>(source), sourceX, sourceY, sourceWidth,
                              sourceHeight, transparent);
    if (object->Kind() != ObjectKind::Bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A bitmap source is read through a memory DC of its own.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, source);
    // A null previous means the bitmap could not be selected into the temporary DC; the blit is
    // skipped and FALSE returned.
    BOOL ok = previous ? TransparentBlt(destination, x, y, width, height, memory, sourceX, sourceY, sourceWidth,
                                        sourceHeight, transparent)
                       : FALSE;
    // The old bitmap goes back first, so the caller's bitmap is no longer selected when the DC is
    // deleted.
    if (previous) SelectObject(memory, previous);
    DeleteDC(memory);
    return ok;
}
