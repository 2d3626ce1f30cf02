/*
 * Turns GDI bitmaps into .bmp files in the colour depth of a device context, and measures or
 * converts picture files on top of that. A conversion decodes the source into a bitmap, copies it
 * into a DIB section laid out for the DC, packs header, palette and pixels into one buffer, and
 * writes that buffer behind a file header. An empty buffer signals failure between the packing and
 * saving steps, so nothing is written unless the whole picture was built in memory first. The
 * saved file is then loaded again to report its real size.
 */
#include "utilities/BmpFiles.h"

#include <cstring>
#include <vector>

#include "platform/imaging.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "utilities/ImageLoading.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/SelectGuard.h"

namespace {

constexpr DWORD kInfoHeaderSize = 40;
// 96 dots per inch / 0.0254 metres per inch = 3779.5, rounded up.
constexpr LONG kPixelsPerMetre = 3780;  // 96 dpi

// The built-in palettes of screens without a hardware palette, red first.
constexpr DWORD kPalette2[4] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF};
constexpr DWORD kPalette4[16] = {0x000000, 0x800000, 0xFF0000, 0x008000, 0x808000, 0x00FF00, 0xFFFF00, 0x000080,
                                 0x800080, 0x008080, 0x808080, 0xC0C0C0, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// RGBQUAD stores blue first, so the lowest byte goes in first: 0x800000 becomes blue 0, green 0,
// red 0x80.
RGBQUAD FromRgb(DWORD rgb) {
    return {static_cast<BYTE>(rgb & 0xFF), static_cast<BYTE>((rgb >> 8) & 0xFF), static_cast<BYTE>((rgb >> 16) & 0xFF),
            0};
}

// The palette written at `bits` (8 or fewer) for a screen without a
// hardware one: the built-in 2- and 4-bit palettes, grey steps at 1 bit, and
// at 8 bits a 6 x 6 x 6 colour cube followed by grey steps.
std::vector<RGBQUAD> BuiltInPalette(int bits) {
    const size_t count = size_t{1} << bits;
    std::vector<RGBQUAD> palette(count);
    if (bits == 2) {
        for (size_t i = 0; i < count; ++i) palette[i] = FromRgb(kPalette2[i]);
    } else if (bits == 4) {
        for (size_t i = 0; i < count; ++i) palette[i] = FromRgb(kPalette4[i]);
    } else if (bits == 8) {
        size_t i = 0;
        // Blue varies fastest, so a colour sits at 36r + 6g + b; r = 1 with g = b = 0 is entry 36,
        // red 51.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette[i++] = {static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0};
        // The cube fills 216 entries; the other 40 run from grey 8 to 8 + 39 * 6 = 242.
        for (size_t grey = 0; i < count; ++i, ++grey) {
            const auto v = static_cast<BYTE>(8 + grey * 6);
            palette[i] = {v, v, v, 0};
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            // At 1 bit this gives 0 and 255, black and white.
            const auto v = static_cast<BYTE>(count > 1 ? i * 255 / (count - 1) : 0);
            palette[i] = {v, v, v, 0};
        }
    }
    return palette;
}

// WriteFile can succeed with fewer bytes than asked, so the count is compared as well.
bool WriteAll(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// The bitmap copied into a DIB section of `header` (with `palette` after it)
// and packed as header, palette and pixels; empty when the DIB section
// cannot be made.
std::vector<BYTE> PackBitmap(HDC dc, HBITMAP bitmap, const BITMAPINFOHEADER& header,
                             const std::vector<RGBQUAD>& palette) {
    // GDI expects the colour table directly behind the header, so both share one buffer, which
    // also becomes the start of the packed result.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * palette.size());
    std::memcpy(info.data(), &header, sizeof header);
    if (!palette.empty()) std::memcpy(info.data() + sizeof header, palette.data(), sizeof(RGBQUAD) * palette.size());
    ScopedMemoryDc target(CreateCompatibleDC(dc));
    ScopedMemoryDc source(CreateCompatibleDC(dc));
    if (!target || !source) return {};
    void* bits = nullptr;
    ScopedBitmap dib(CreateDIBSection(target.Get(), reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                      &bits, nullptr, 0));
    if (!dib || !bits) return {};
    BOOL copied = FALSE;
    {
        // Both bitmaps go back out of their DCs before the DIB's bits are read.
        CSelectGuard selectTarget(target.Get(), dib.Get());
        // A bitmap can be selected into only one DC at a time: if the caller still has it selected
        // elsewhere, this fails and the result is empty.
        CSelectGuard selectSource(source.Get(), bitmap);
        copied = selectSource.Selected() &&
                 BitBlt(target.Get(), 0, 0, header.biWidth, header.biHeight, source.Get(), 0, 0, SRCCOPY);
    }
    if (!copied) return {};
    std::vector<BYTE> packed(info.size() + header.biSizeImage);
    std::memcpy(packed.data(), info.data(), info.size());
    // The pixels belong to the DIB section and vanish with it, so they are copied out before `dib`
    // is destroyed.
    std::memcpy(packed.data() + info.size(), bits, header.biSizeImage);
    return packed;
}

BITMAPINFOHEADER Header(int width, int height, int bits, bool withResolution) {
    BITMAPINFOHEADER h{};
    h.biSize = kInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes a row. The 64-bit product keeps wide rows from overflowing before the
    // division.
    h.biSizeImage = static_cast<DWORD>(((static_cast<long long>(width) * bits + 31) / 32) * 4 * height);
    if (withResolution) h.biXPelsPerMeter = h.biYPelsPerMeter = kPixelsPerMetre;
    return h;
}

}  // namespace

BOOL WriteBmpFile(const WCHAR* path, const BYTE* dib, DWORD dibSize) {
    if (!path || !dib || dibSize < kInfoHeaderSize) return FALSE;
    BITMAPINFOHEADER info;
    std::memcpy(&info, dib, sizeof info);
    // Longer headers than the 40-byte one are accepted as long as they lie within the data.
    if (info.biSize < kInfoHeaderSize || info.biSize > dibSize) return FALSE;
    // A full colour table of four bytes an entry is assumed, and biClrUsed is not consulted. At 8
    // bits that is 1024 bytes, so with a 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
    const DWORD palette = info.biBitCount <= 8 ? 4u << info.biBitCount : 0;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfSize = static_cast<DWORD>(sizeof header) + dibSize;
    header.bfOffBits = static_cast<DWORD>(sizeof header) + info.biSize + palette;
    static_assert(sizeof(BITMAPFILEHEADER) == 14);

    ScopedFile file(
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FALSE;
    const bool written = WriteAll(file.Get(), &header, sizeof header) && WriteAll(file.Get(), dib, dibSize);
    // Closed here, not by the holder: a failed close means lost bytes too.
    const bool closed = CloseHandle(file.Release());
    if (written && closed) return TRUE;
    // A short file would later read as a damaged picture: leave none.
    DeleteFileW(path);
    return FALSE;
}

BOOL SaveBitmapAsBmp(HDC dc, HBITMAP bitmap, const WCHAR* path) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
    // The depth comes from the DC, not from the bitmap, whose own format is converted by the
    // BitBlt in PackBitmap.
    const int bits = GetDeviceCaps(dc, BITSPIXEL);
    const bool hardwarePalette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;

    std::vector<BYTE> packed;
    if (bits > 8) {
        packed = PackBitmap(dc, bitmap, Header(bm.bmWidth, bm.bmHeight, bits, true), {});
        if (packed.empty()) packed = PackBitmap(dc, bitmap, Header(bm.bmWidth, bm.bmHeight, 24, true), {});
    } else if (bits >= 1) {
        std::vector<RGBQUAD> palette = BuiltInPalette(bits);
        if (hardwarePalette) {
            std::vector<PALETTEENTRY> entries(palette.size());
            const int size = GetDeviceCaps(dc, SIZEPALETTE);
            const UINT got = GetSystemPaletteEntries(
                dc, 0,
                static_cast<UINT>(size < static_cast<int>(entries.size()) ? size : static_cast<int>(entries.size())),
                entries.data());
            // Hardware colours replace the built-in ones from entry 0; entries the system does not
            // return keep their built-in colour. PALETTEENTRY is red first, hence the reordering.
            for (UINT i = 0; i < got; ++i) palette[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
        }
        packed = PackBitmap(dc, bitmap, Header(bm.bmWidth, bm.bmHeight, bits, false), palette);
    }
    if (packed.empty()) return FALSE;
    return WriteBmpFile(path, packed.data(), static_cast<DWORD>(packed.size()));
}

BOOL GetImageFileSize(const WCHAR* path, SIZE* size) {
    if (!size) return FALSE;
    // The picture is loaded in full just to read its dimensions; *size changes only on success.
    ScopedBitmap bitmap(SHLoadDIBitmap(path));
    if (!bitmap) return FALSE;
    BITMAP bm{};
    const BOOL ok = GetObjectW(bitmap.Get(), sizeof bm, &bm) != 0;
    if (ok) *size = {bm.bmWidth, bm.bmHeight};
    return ok;
}

BOOL ConvertImageToBmp(HWND window, const WCHAR* source, const WCHAR* target, SIZE* size) {
    if (!size) return FALSE;
    // The size goes in as the box to fit; copies are passed so that *size keeps the caller's
    // values if decoding fails.
    int width = size->cx, height = size->cy;
    HBITMAP raw = nullptr;
    // A success code without a bitmap also ends here, before any target file is created.
    if (FAILED(LoadBitmapFromFile(source, &raw, &width, &height)) || !raw) return FALSE;
    ScopedBitmap bitmap(raw);
    BOOL saved = FALSE;
    {
        const ScopedWindowDc dc(window);
        if (!dc) return FALSE;
        saved = SaveBitmapAsBmp(dc.Get(), bitmap.Get(), target);
    }
    if (!saved || !GetImageFileSize(target, size)) return FALSE;
    return size->cx > 0 && size->cy > 0;
}
