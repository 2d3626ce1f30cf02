/*
 * Turns one image of an .ico file into an HICON. LoadFromFile reads the whole file into memory and
 * passes it to LoadFromData, which walks the directory, has ReadImage check each entry and picks
 * one by height and colour depth. MakeIcon then builds a colour and a mask bitmap from the chosen
 * span. It repeats no bounds checks, so it must be given only spans that ReadImage accepted. The
 * spans point into the caller's data and are used only while that data is alive.
 */
#include "utilities/IconFile.h"

#include <cstring>
#include <vector>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
constexpr size_t kInfoHeader = 40;
constexpr int kMaxSide = 256;

// Built byte by byte, so `p` needs no alignment.
DWORD Le16(const BYTE* p) { return static_cast<DWORD>(p[0] | (p[1] << 8)); }
DWORD Le32(const BYTE* p) { return Le16(p) | (Le16(p + 2) << 16); }

// Bitmap rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, rounded up to 8
// units or 32 bytes.
size_t RowBytes(size_t width, size_t bits) { return ((width * bits + 31) / 32) * 4; }

// One image of the file that passed every check: all of it, up to the end of
// its colour rows, lies inside the data.
struct ImageSpan {
    const BYTE* bytes;  // the image's header
    size_t length;      // bytes the directory gives it (all inside the data)
    size_t headerSize;  // biSize
    int width;
    int height;  // the icon's, half the header's
    int bitCount;
    size_t paletteEntries;  // 0 above 8 bits
    size_t colorBytes;      // the colour rows
};

bool ReadImage(const BYTE* data, size_t size, const BYTE* entry, ImageSpan* out) {
    const size_t length = Le32(entry + 8);
    const size_t offset = Le32(entry + 12);
    // The offset is tested first so that `size - offset` cannot wrap around. The minimum length
    // covers the fixed header reads below.
    if (offset > size || length > size - offset || length < kInfoHeader) return false;
    const BYTE* image = data + offset;
    // A PNG-compressed image starts with the PNG signature, not a header.
    if (image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G') return false;
    const size_t headerSize = Le32(image);
    const auto width = static_cast<LONG>(Le32(image + 4));
    const auto doubledHeight = static_cast<LONG>(Le32(image + 8));
    const int bitCount = static_cast<int>(Le16(image + 14));
    const DWORD compression = Le32(image + 16);
    const DWORD colorsUsed = Le32(image + 32);
    if (headerSize < kInfoHeader || headerSize > length || compression != BI_RGB) return false;
    // The header's height counts colour and mask rows together, so a 32-pixel icon states 64.
    // Values below 2 are refused, which also rules out negative, top-down heights.
    if (width < 1 || width > kMaxSide || doubledHeight < 2 || doubledHeight % 2 != 0 || doubledHeight / 2 > kMaxSide)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    size_t palette = 0;
    if (bitCount <= 8) {
        const size_t most = size_t{1} << bitCount;
        if (colorsUsed > most) return false;
        // A stored 0 means the full palette, for example 16 entries at 4 bits.
        palette = colorsUsed ? colorsUsed : most;
    }
    const int height = static_cast<int>(doubledHeight / 2);
    const size_t colorBytes = RowBytes(static_cast<size_t>(width), static_cast<size_t>(bitCount)) * height;
    // The mask rows are left out of this check on purpose, because MakeIcon copes with missing
    // ones.
    if (headerSize + 4 * palette + colorBytes > length) return false;
    *out = {image, length, headerSize, static_cast<int>(width), height, bitCount, palette, colorBytes};
    return true;
}

// A BITMAPINFOHEADER followed by room for 256 palette entries or 3 masks.
struct DibHeader {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

HICON MakeIcon(const ImageSpan& image) {
    ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return nullptr;

    DibHeader color{};
    std::memcpy(&color.header, image.bytes, kInfoHeader);
    color.header.biSize = kInfoHeader;
    // The section holds the colour rows alone, hence the halved height. It is positive, so the
    // rows run bottom-up as in the file and can be copied in one block.
    color.header.biHeight = image.height;
    color.header.biSizeImage = static_cast<DWORD>(image.colorBytes);
    const BYTE* palette = image.bytes + image.headerSize;
    if (image.paletteEntries) {
        color.header.biClrUsed = static_cast<DWORD>(image.paletteEntries);
        // ReadImage limits the palette to 256 entries, which is what `colors` has room for.
        std::memcpy(color.colors, palette, 4 * image.paletteEntries);
    } else if (image.bitCount == 16 || image.bitCount == 32) {
        const DWORD masks16[3] = {0xF800, 0x07E0, 0x001F};
        const DWORD masks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        color.header.biCompression = BI_BITFIELDS;
        color.header.biClrUsed = 0;
        // With BI_BITFIELDS the three masks stand where a palette would begin.
        std::memcpy(color.colors, image.bitCount == 16 ? masks16 : masks32, sizeof masks16);
    }
    void* colorBits = nullptr;
    ScopedBitmap colorBitmap(CreateDIBSection(dc.Get(), reinterpret_cast<const BITMAPINFO*>(&color), DIB_RGB_COLORS,
                                              &colorBits, nullptr, 0));

    DibHeader mask{};
    mask.header.biSize = kInfoHeader;
    mask.header.biWidth = image.width;
    mask.header.biHeight = image.height;
    mask.header.biPlanes = 1;
    mask.header.biBitCount = 1;
    mask.header.biClrUsed = 2;
    mask.header.biClrImportant = 2;
    // Entry 0 stays black from the initialisation, so a clear mask bit is opaque and a set one
    // transparent.
    mask.colors[1] = {0xFF, 0xFF, 0xFF, 0};
    void* maskBits = nullptr;
    ScopedBitmap maskBitmap(
        CreateDIBSection(dc.Get(), reinterpret_cast<const BITMAPINFO*>(&mask), DIB_RGB_COLORS, &maskBits, nullptr, 0));
    if (!colorBitmap || !maskBitmap || !colorBits || !maskBits) return nullptr;

    const BYTE* colorRows = palette + 4 * image.paletteEntries;
    std::memcpy(colorBits, colorRows, image.colorBytes);
    // The mask rows follow the colour rows; a file that ends early leaves the
    // rest of the mask clear (opaque).
    const size_t maskBytes = RowBytes(static_cast<size_t>(image.width), 1) * image.height;
    const size_t maskStart = image.headerSize + 4 * image.paletteEntries + image.colorBytes;
    // Cannot wrap around: ReadImage made sure that everything before the mask lies within
    // `length`.
    const size_t present = image.length - maskStart;
    std::memset(maskBits, 0, maskBytes);
    // Copies no more than the section holds: a 32 x 32 mask has 4 bytes a row, 128 in all, even if
    // the entry is longer.
    std::memcpy(maskBits, colorRows + image.colorBytes, present < maskBytes ? present : maskBytes);

    ICONINFO info{TRUE, 0, 0, maskBitmap.Get(), colorBitmap.Get()};
    // CreateIconIndirect copies both bitmaps, so they may be deleted on return.
    return CreateIconIndirect(&info);
}

}  // namespace

CIconFile::CIconFile() { Clear(); }

void CIconFile::Clear() {
    // The handle is dropped, not destroyed, so an icon handed out by an earlier load stays valid
    // and is the receiver's to destroy.
    icon = nullptr;
    imageCount = 0;
    std::memset(images, 0, sizeof images);
}

// `out` is written only on success; on every failure the caller's value is left as it was.
int CIconFile::LoadFromData(const BYTE* data, size_t size, int height, int bitCount, BOOL nearest, HICON* out) {
    Clear();
    if (!data || size == 0 || !out || height <= 0 || bitCount < 0) return ICONLOAD_BAD_ARGS;
    if (size < kDirectoryHeader || Le16(data) != 0 || Le16(data + 2) != 1) return ICONLOAD_NOT_ICON;
    const size_t count = Le16(data + 4);
    if (count == 0) return ICONLOAD_EMPTY;

    // Record the usable images among the first kMaxImages entries; entries
    // that lie outside the data or fail the checks are left out.
    ImageSpan spans[kMaxImages];
    bool damaged = false;
    for (size_t i = 0; i < count && i < static_cast<size_t>(kMaxImages); ++i) {
        const size_t at = kDirectoryHeader + kDirectoryEntry * i;
        // The directory entry must lie inside the data before ReadImage may read it. `imageCount`
        // grows only on success, so the next entry reuses the slot of a refused one.
        if (at + kDirectoryEntry > size || !ReadImage(data, size, data + at, &spans[imageCount])) {
            damaged = true;
            continue;
        }
        images[imageCount] = {spans[imageCount].height, spans[imageCount].bitCount};
        ++imageCount;
    }

    // The first exact match wins; a `bitCount` of 0 accepts the first image of the right height.
    int chosen = -1;
    for (int i = 0; i < imageCount && chosen < 0; ++i)
        if (images[i].height == height && (bitCount == 0 || images[i].bitCount == bitCount)) chosen = i;
    // The height is still binding here, only the depth is relaxed: asking for 16 pixels at 8 bits,
    // with images of 4 and 32 bits at that height, gives the 32-bit one.
    if (chosen < 0 && nearest) {
        for (int i = 0; i < imageCount; ++i)
            if (images[i].height == height && (chosen < 0 || images[i].bitCount > images[chosen].bitCount)) chosen = i;
    }
    if (chosen < 0) return imageCount == 0 && damaged ? ICONLOAD_NO_MEMORY : ICONLOAD_NO_MATCH;

    icon = MakeIcon(spans[chosen]);
    if (!icon) return ICONLOAD_GDI_ERROR;
    *out = icon;
    return ICONLOAD_OK;
}

int CIconFile::LoadFromFile(const WCHAR* path, int height, int bitCount, BOOL nearest, HICON* out) {
    Clear();
    if (!path || wcslen(path) < 5 || !out) return ICONLOAD_BAD_ARGS;
    ScopedFile file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ICONLOAD_FILE_ERROR;
    DWORD high = 0;
    const DWORD size = GetFileSize(file.Get(), &high);
    // A nonzero high part means 4 GB or more. The size is limited before the buffer is allocated.
    if (size == INVALID_FILE_SIZE || high != 0 || size == 0 || size > kMaxFileBytes) return ICONLOAD_FILE_ERROR;
    std::vector<BYTE> bytes(size);
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), size, &read, nullptr) || read != size) return ICONLOAD_FILE_ERROR;
    // `bytes` lives until this call returns, which is long enough because the icon holds its own
    // copy of the pixels.
    return LoadFromData(bytes.data(), bytes.size(), height, bitCount, nearest, out);
}
