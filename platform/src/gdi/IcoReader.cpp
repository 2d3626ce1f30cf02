/*
 * Decodes icon and bitmap bytes into pixels and turns them into GDI handles. For .ico data the
 * directory is read first, the best entry is chosen, its image is decoded as a PNG or a DIB, and
 * the pixels are scaled and inserted as an icon; a single icon image enters at the decoding step.
 * Both icon decoders produce the same top-down pixels with a separate mask, so the later steps
 * need not know the source format. The bitmap functions share only the DIB parsing and copy their
 * rows unconverted.
 */
#include "gdi/IcoReader.h"

#include <algorithm>
#include <cstring>

#include "gdi/Bitmap.h"
#include "gdi/CairoPtr.h"
#include "gdi/DibFormat.h"
#include "gdi/Icon.h"
#include "gdi/ObjectTable.h"

namespace pal::gdi {

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift, since shifting it as an int could reach
// the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const uint8_t* image, size_t size) { return size >= 8 && std::memcmp(image, kPngSignature, 8) == 0; }

// Width and height from a PNG's IHDR chunk, which must come first.
bool PngSize(const uint8_t* image, size_t size, int* width, int* height) {
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4. The caller has already matched the signature.
    if (size < 33 || Be32(image + 8) != 13 || std::memcmp(image + 12, "IHDR", 4) != 0) return false;
    uint32_t w = Be32(image + 16), h = Be32(image + 20);
    if (w == 0 || h == 0 || w > kMaxIconSize || h > kMaxIconSize) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// The layout of a DIB icon image, checked against its byte count.
struct DibIcon {
    DibFormat format;     // of the colour bitmap (the height halved)
    size_t pixelsOffset;  // of the colour rows
    size_t maskOffset;    // of the AND rows
    bool hasMask;         // the AND rows are there
};

// Checks the header fields, halves the height, and then places the table, colour rows and mask
// rows one after another within the byte count. Nothing past the fixed 40-byte header is used
// before its position is known to fit.
std::optional<DibIcon> ParseDibIcon(const uint8_t* image, size_t size) {
    if (size < 40) return std::nullopt;
    uint32_t headerSize = Le32(image);
    if (headerSize < 40 || headerSize > size) return std::nullopt;
    int32_t width = static_cast<int32_t>(Le32(image + 4));
    int32_t doubled = static_cast<int32_t>(Le32(image + 8));
    uint16_t bitCount = Le16(image + 14);
    uint32_t compression = Le32(image + 16);
    uint32_t colorsUsed = Le32(image + 32);
    if (width <= 0 || width > kMaxIconSize || doubled < 2 || doubled > 2 * kMaxIconSize) return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
        return std::nullopt;
    if (colorsUsed > 256) return std::nullopt;
    // The header with the colour bitmap's own height, read by the DIB parser
    // with the same bounds.
    std::vector<uint8_t> header(image, image + size);
    // The stored height counts both bitmaps: a 32-pixel icon says 64 and is patched to 32. The
    // change goes into a copy, so the caller's bytes stay as they are.
    int32_t height = doubled / 2;
    std::memcpy(header.data() + 8, &height, 4);
    size_t tableEnd = 0;
    auto format = DibFormat::FromBytes(header.data(), header.size(), &tableEnd);
    if (!format) return std::nullopt;
    size_t pixels = format->ImageSize();
    // Mask rows take whole 32-bit words: a width of 48 gives (48 + 31) / 32 = 2 words, or 8 bytes
    // a row.
    size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    size_t mask = maskStride * static_cast<size_t>(height);
    // Compared by subtraction so that no sum can overflow. tableEnd must be tested first, or size
    // - tableEnd would wrap; the mask test below relies on both results.
    if (tableEnd > size || pixels > size - tableEnd) return std::nullopt;
    bool hasMask = mask <= size - tableEnd - pixels;
    // Only a 32-bit image may do without its mask: its alpha says what shows.
    if (!hasMask && bitCount != 32) return std::nullopt;
    return DibIcon{*format, tableEnd, tableEnd + pixels, hasMask};
}

// The cursor holds the next byte and the count left. A request for more than is left fails the
// whole decode and leaves the cursor where it was.
cairo_status_t ReadFromBuffer(void* closure, unsigned char* out, unsigned int length) {
    auto* cursor = static_cast<std::pair<const uint8_t*, size_t>*>(closure);
    if (length > cursor->second) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, cursor->first, length);
    cursor->first += length;
    cursor->second -= length;
    return CAIRO_STATUS_SUCCESS;
}

std::optional<ImagePixels> DecodePng(const uint8_t* image, size_t size) {
    int width = 0, height = 0;
    // The header's size is checked before cairo decodes anything, so an image over the size limit
    // never gets a surface.
    if (!PngSize(image, size, &width, &height)) return std::nullopt;
    std::pair<const uint8_t*, size_t> cursor{image, size};
    CairoSurfacePtr surface(cairo_image_surface_create_from_png_stream(ReadFromBuffer, &cursor));
    // The loops below index the surface by the header's size, so the decoded surface must have
    // exactly that size.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface.get()) != width ||
        cairo_image_surface_get_height(surface.get()) != height)
        return std::nullopt;
    cairo_format_t format = cairo_image_surface_get_format(surface.get());
    // The loop reads 32-bit pixels with 8 bits a channel, which holds for these two formats only.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    cairo_surface_flush(surface.get());
    ImagePixels out;
    out.width = width;
    out.height = height;
    out.hasAlpha = true;
    out.color.resize(static_cast<size_t>(width) * height);
    out.mask.resize(out.color.size());
    const uint8_t* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // The top byte of an RGB24 pixel is undefined in cairo, so such pixels are taken as
            // opaque.
            uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
            uint32_t r = 0, g = 0, b = 0;
            if (a) {  // cairo keeps premultiplied colour
                // Undoes the premultiplication: a stored 64 at alpha 128 gives 64 * 255 / 128 =
                // 127. The clamp covers a channel larger than its alpha, and the test above avoids
                // dividing by zero.
                r = std::min<uint32_t>(255, ((p >> 16) & 0xFF) * 255 / a);
                g = std::min<uint32_t>(255, ((p >> 8) & 0xFF) * 255 / a);
                b = std::min<uint32_t>(255, (p & 0xFF) * 255 / a);
            }
            size_t i = static_cast<size_t>(y) * width + x;
            out.color[i] = (a << 24) | (r << 16) | (g << 8) | b;
            // A PNG image has no AND mask: the platform makes one from alpha.
            out.mask[i] = a < 128 ? 1 : 0;
        }
    }
    return out;
}

std::optional<ImagePixels> DecodeDib(const uint8_t* image, size_t size) {
    auto icon = ParseDibIcon(image, size);
    if (!icon) return std::nullopt;
    const DibFormat& f = icon->format;
    ImagePixels out;
    out.width = f.Width();
    out.height = f.Height();
    out.color.resize(static_cast<size_t>(out.width) * out.height);
    out.mask.assign(out.color.size(), 0);
    const uint8_t* pixels = image + icon->pixelsOffset;
    DWORD colorBits = f.Masks()[0] | f.Masks()[1] | f.Masks()[2];
    // The fourth byte counts as alpha only when no colour mask claims any of its bits.
    bool alphaByte = f.BitCount() == 32 && (colorBits & 0xFF000000u) == 0;
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = pixels + f.RowOffset(y);
        for (int x = 0; x < out.width; ++x) {
            uint32_t c = f.ReadPixel(row, x);
            if (alphaByte) {
                uint32_t a = row[4 * x + 3];
                c |= a << 24;
                // One non-zero byte is enough to make the whole image an alpha image. If all are
                // zero, the byte is taken as unused and the mask decides.
                if (a) out.hasAlpha = true;
            }
            out.color[static_cast<size_t>(y) * out.width + x] = c;
        }
    }
    if (icon->hasMask) {
        size_t stride = ((static_cast<size_t>(out.width) + 31) / 32) * 4;
        for (int y = 0; y < out.height; ++y) {
            // Mask rows are stored bottom-up, so y = 0 reads the last one. Within a byte the
            // leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            const uint8_t* row = image + icon->maskOffset + stride * static_cast<size_t>(out.height - 1 - y);
            for (int x = 0; x < out.width; ++x)
                out.mask[static_cast<size_t>(y) * out.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    if (out.hasAlpha) {
        // Where the mask says nothing (a maskless image), alpha decides.
        if (!icon->hasMask)
            for (size_t i = 0; i < out.color.size(); ++i) out.mask[i] = (out.color[i] >> 24) < 128;
    } else {
        for (uint32_t& c : out.color) c &= 0xFFFFFF;
        // A 32-bit image without any alpha and without a mask is opaque.
    }
    return out;
}

// Takes the decoder's result directly, so a failed decode gives a null handle. If either dimension
// is not positive or exceeds 1024 (4 * 256), both are replaced by the image's own size.
HICON MakeIcon(std::optional<ImagePixels> pixels, int width, int height) {
    if (!pixels || !pixels->Valid()) return nullptr;
    if (width <= 0 || height <= 0 || width > 4 * kMaxIconSize || height > 4 * kMaxIconSize) {
        width = pixels->width;
        height = pixels->height;
    }
    return InsertIcon(pixels->Scaled(width, height));
}

}  // namespace

std::vector<IcoEntry> ReadIcoDirectory(const uint8_t* data, size_t size) {
    std::vector<IcoEntry> entries;
    if (!data || size < 6 || Le16(data) != 0 || Le16(data + 2) != 1) return entries;
    size_t count = Le16(data + 4);
    // Dividing the bytes after the header by 16 bounds the count without a multiplication. With 38
    // bytes, (38 - 6) / 16 allows two entries.
    if (count == 0 || count > (size - 6) / 16) return entries;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + 16 * i;
        size_t length = Le32(e + 8);
        size_t offset = Le32(e + 12);
        // A bad entry is skipped and the others are kept. Testing offset first keeps size - offset
        // from wrapping, and 8 bytes are enough for the PNG signature test.
        if (offset > size || length > size - offset || length < 8) continue;
        const uint8_t* image = data + offset;
        IcoEntry entry;
        entry.offset = offset;
        entry.size = length;
        if (IsPng(image, length)) {
            if (!PngSize(image, length, &entry.width, &entry.height)) continue;
            entry.png = true;
            entry.bitCount = 32;
        } else {
            auto icon = ParseDibIcon(image, length);
            if (!icon) continue;
            entry.width = icon->format.Width();
            entry.height = icon->format.Height();
            entry.bitCount = icon->format.BitCount();
        }
        entries.push_back(entry);
    }
    return entries;
}

int ChooseIcoEntry(const std::vector<IcoEntry>& entries, int width, int height) {
    if (entries.empty()) return -1;
    if (width <= 0 && height <= 0) {
        width = entries[0].width;
        height = entries[0].height;
    }
    // A single missing dimension copies the other, so 48 x 0 asks for 48 x 48.
    if (width <= 0) width = height;
    if (height <= 0) height = width;
    // Lower ranks are better: exact, then larger (smallest first), then smaller (largest first).
    auto rank = [&](const IcoEntry& e) -> long long {
        // For 32 x 32, a 48-pixel entry ranks 1,002,304, a 64-pixel one 1,004,096 and a 16-pixel
        // one 9,999,744. Areas stay at or below 65,536, so the bands cannot overlap. An entry
        // larger in one direction only falls into the last band.
        long long area = static_cast<long long>(e.width) * e.height;
        if (e.width == width && e.height == height) return 0;
        if (e.width >= width && e.height >= height) return 1'000'000 + area;
        return 10'000'000 - area;
    };
    int best = 0;
    for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
        long long r = rank(entries[i]), b = rank(entries[best]);
        // Equal rank and equal depth keep the earlier entry.
        if (r < b || (r == b && entries[i].bitCount > entries[best].bitCount)) best = i;
    }
    return best;
}

std::optional<ImagePixels> DecodeIconImage(const uint8_t* image, size_t size) {
    if (!image) return std::nullopt;
    if (IsPng(image, size)) return DecodePng(image, size);
    return DecodeDib(image, size);
}

HICON CreateIconFromIco(const uint8_t* data, size_t size, int width, int height) {
    std::vector<IcoEntry> entries = ReadIcoDirectory(data, size);
    // An image that passed the directory checks may still fail to decode (a
    // damaged PNG): then the next best one is tried.
    while (!entries.empty()) {
        int chosen = ChooseIcoEntry(entries, width, height);
        const IcoEntry& e = entries[chosen];
        // Fills in missing dimensions as ChooseIcoEntry does, but 0 x 0 takes the chosen entry's
        // size. After a failure that is the size of the first entry still left.
        int w = width > 0 ? width : (height > 0 ? height : e.width);
        int h = height > 0 ? height : (width > 0 ? width : e.height);
        if (HICON icon = MakeIcon(DecodeIconImage(data + e.offset, e.size), w, h)) return icon;
        // Each failure removes one entry, so the loop ends. The reference e is invalid from here
        // on.
        entries.erase(entries.begin() + chosen);
    }
    return nullptr;
}

HICON CreateIconFromIconImage(const uint8_t* image, size_t size, int width, int height) {
    return MakeIcon(DecodeIconImage(image, size), width, height);
}

HBITMAP CreateBitmapFromPackedDib(const uint8_t* data, size_t size) {
    size_t tableEnd = 0;
    auto format = DibFormat::FromBytes(data, size, &tableEnd);
    // tableEnd is tested before it is subtracted, as the unsigned difference would otherwise wrap.
    if (!format || tableEnd > size || format->ImageSize() > size - tableEnd) return nullptr;
    auto bitmap = Bitmap::CreateDib(*format);
    if (!bitmap) return nullptr;
    std::memcpy(bitmap->Bits(), data + tableEnd, format->ImageSize());
    return static_cast<HBITMAP>(ObjectTable::Insert(std::move(bitmap)));
}

HBITMAP CreateBitmapFromBmpFile(const uint8_t* data, size_t size) {
    // The smallest file accepted has the 14-byte file header and a 40-byte info header.
    if (!data || size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return nullptr;
    size_t pixels = Le32(data + 10);
    size_t tableEnd = 0;
    // tableEnd counts from the info header while the pixel offset counts from the start of the
    // file, so the check below adds 14 to compare them.
    auto format = DibFormat::FromBytes(data + 14, size - 14, &tableEnd);
    if (!format) return nullptr;
    // The pixels start where the file header says, which may be after a gap.
    if (pixels < 14 + tableEnd || pixels > size || format->ImageSize() > size - pixels) return nullptr;
    auto bitmap = Bitmap::CreateDib(*format);
    if (!bitmap) return nullptr;
    std::memcpy(bitmap->Bits(), data + pixels, format->ImageSize());
    return static_cast<HBITMAP>(ObjectTable::Insert(std::move(bitmap)));
}

}  // namespace pal::gdi
