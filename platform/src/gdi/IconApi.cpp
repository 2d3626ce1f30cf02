// Icons: made from bitmaps, taken apart, drawn, destroyed.
#include <mutex>

#include "gdi/DcAccess.h"
#include "gdi/Icon.h"
#include "gdi/Painter.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace pal::gdi;

namespace pal::gdi {

// Leaves the last error alone; CreateIconIndirect sets one itself when this returns null.
HICON InsertIcon(ImagePixels pixels, bool monochrome) {
    if (!pixels.Valid()) return nullptr;
    return static_cast<HICON>(ObjectTable::Insert(std::make_shared<Icon>(std::move(pixels), monochrome)));
}

}  // namespace pal::gdi

namespace {

// Holds the bitmap's pixel lock only while copying, so callers work on the copy without a lock.
ImagePixels Read(const std::shared_ptr<Bitmap>& bitmap) {
    std::lock_guard<std::mutex> guard(bitmap->PixelLock());
    return ReadBitmapPixels(*bitmap);
}

}  // namespace

// Builds the icon from copies of the pixels, so the caller's bitmaps are neither kept nor changed.
// Without a colour bitmap the mask bitmap supplies both halves of a monochrome icon; with one it
// supplies only the AND mask.
HICON CreateIconIndirect(PICONINFO info) {
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto maskBitmap = ObjectTable::Get<Bitmap>(info->hbmMask);
    std::shared_ptr<Bitmap> colorBitmap;
    // A colour handle that does not resolve is an error; it must not fall through to the
    // monochrome case.
    if (info->hbmColor && !(colorBitmap = ObjectTable::Get<Bitmap>(info->hbmColor))) return nullptr;
    if (!maskBitmap) return nullptr;
    ImagePixels mask = Read(maskBitmap);
    ImagePixels icon;
    bool monochrome = !colorBitmap;
    if (colorBitmap) {
        icon = Read(colorBitmap);
        // A mask larger than the colour bitmap is accepted, and only its top left part is read. A
        // smaller one would be read past its end.
        if (mask.width < icon.width || mask.height < icon.height) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    } else {
        // A monochrome icon: the AND mask above the XOR bitmap, each half the height.
        if (mask.height < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        icon.width = mask.width;
        // An odd height loses its last row: 65 gives 32.
        icon.height = mask.height / 2;
        icon.color.resize(static_cast<size_t>(icon.width) * icon.height);
        icon.mask.resize(icon.color.size());
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                // The XOR half starts at row icon.height: in a 32 x 64 bitmap, icon row 0 reads
                // bitmap row 32. Anything but black becomes white.
                uint32_t xorPixel = mask.color[static_cast<size_t>(y + icon.height) * mask.width + x] & 0xFFFFFF;
                icon.color[static_cast<size_t>(y) * icon.width + x] = xorPixel ? 0xFFFFFF : 0;
            }
    }
    // The mask's set bits are its non-black pixels, whether it is a
    // monochrome bitmap or a colour one (where black is opaque).
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            icon.mask[static_cast<size_t>(y) * icon.width + x] =
                (mask.color[static_cast<size_t>(y) * mask.width + x] & 0xFFFFFF) != 0 ? 1 : 0;
    HICON handle = InsertIcon(std::move(icon), monochrome);
    if (!handle) SetLastError(ERROR_INVALID_PARAMETER);
    return handle;
}

// Makes new bitmaps from the icon's pixels and hands both to the caller. info is written only once
// they exist, so a failure leaves it untouched.
BOOL GetIconInfo(HICON handle, PICONINFO info) {
    auto icon = ObjectTable::Get<Icon>(handle);
    if (!icon || !info) return FALSE;
    const ImagePixels& px = icon->Pixels();
    // A monochrome icon returns no colour bitmap, so its XOR half goes below the mask, in the
    // layout CreateIconIndirect takes apart.
    int maskHeight = icon->Monochrome() ? px.height * 2 : px.height;
    // The mask as a monochrome bitmap, rows padded to 16 bits, 1 = transparent.
    size_t stride = ((static_cast<size_t>(px.width) + 15) / 16) * 2;
    // Starts at zero because the loop only sets bits. A width of 17 takes (17 + 15) / 16 = 2
    // words, or 4 bytes a row.
    std::vector<uint8_t> maskBits(stride * maskHeight, 0);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            if (px.mask[static_cast<size_t>(y) * px.width + x])
                maskBits[stride * y + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            if (icon->Monochrome() && (px.color[static_cast<size_t>(y) * px.width + x] & 0xFFFFFF))
                maskBits[stride * (y + px.height) + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    HBITMAP mask = CreateBitmap(px.width, maskHeight, 1, 1, maskBits.data());
    if (!mask) return FALSE;
    HBITMAP color = nullptr;
    if (!icon->Monochrome()) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = px.width;
        bmi.bmiHeader.biHeight = px.height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // At 32 bits a pixel the rows have no padding, so the copy below can index them by width
        // alone.
        color = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!color) {
            // The caller receives nothing on failure, so the mask made above must be released
            // here.
            DeleteObject(mask);
            return FALSE;
        }
        // Bottom-up rows; the alpha byte carries the icon's alpha.
        auto* out = static_cast<uint32_t*>(bits);
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x)
                out[static_cast<size_t>(px.height - 1 - y) * px.width + x] =
                    px.color[static_cast<size_t>(y) * px.width + x];
    }
    info->fIcon = TRUE;
    // The icon keeps no hotspot, so its centre is reported: 16 for a width of 32.
    info->xHotspot = static_cast<DWORD>(px.width / 2);
    info->yHotspot = static_cast<DWORD>(px.height / 2);
    info->hbmMask = mask;
    info->hbmColor = color;
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    // The platform's error names the icon, not a handle in general.
    if (!ObjectTable::Remove(icon, ObjectKind::Icon)) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT, HBRUSH flickerFreeBrush,
                UINT flags) {
    auto icon = ObjectTable::Get<Icon>(iconHandle);
    if (!icon) return FALSE;
    // DI_NORMAL is DI_MASK and DI_IMAGE together, so this rejects flags that have neither bit.
    if (!(flags & DI_NORMAL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ImagePixels& px = icon->Pixels();
    // Zero means the icon's own size, whatever the flags say; each dimension is replaced
    // separately.
    if (width == 0) width = px.width;
    if (height == 0) height = px.height;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Filled through the handle, in the caller's coordinates, before this function takes the DC.
    // If a later step fails, the background has already been painted.
    if (flickerFreeBrush) {
        RECT r{x, y, x + width, y + height};
        if (!FillRect(handle, &r, flickerFreeBrush)) return FALSE;
    }
    LockedDc dc(handle);
    if (!dc) return FALSE;
    // Only the origin is converted to device coordinates; width and height are used as device
    // pixels.
    POINT d = ToDevice(dc.State(), x, y);
    IntRect area{d.x, d.y, d.x + width, d.y + height};
    Painter p(*dc, area);
    if (!p.Ok()) return FALSE;
    // Both bits must be set for the normal mode, so this compares for equality; a plain test would
    // also accept one bit alone.
    ImageDrawMode mode = (flags & DI_NORMAL) == DI_NORMAL ? ImageDrawMode::Normal
                         : (flags & DI_MASK)              ? ImageDrawMode::MaskOnly
                                                          : ImageDrawMode::ImageOnly;
    DrawImage(p, area.Offset(p.X(0), p.Y(0)), px, mode, std::nullopt);
    return TRUE;
}

// The two zero sizes draw the icon at its own size, with no background fill.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
