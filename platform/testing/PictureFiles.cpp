/*
 * Makes small PNG, JPEG, GIF and BMP files in memory from a function that gives the colour of each
 * pixel as 0xAARRGGBB. PNG goes through cairo and JPEG through gdk-pixbuf, while GIF and BMP are
 * written out byte by byte with the little-endian helpers. PNG keeps the alpha, GIF reduces it to
 * transparent or opaque, and JPEG and BMP ignore it. The GIF is valid but not compressed: its
 * pixels are stored as literal LZW codes.
 */
#include "PictureFiles.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <map>
#include <stdexcept>

namespace pal::testing {

namespace {

// Cairo delivers the PNG in pieces, and each is added to the vector passed as the closure.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12. Put32 puts the low half
// first in the same way.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x & 0xFF));
    v.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// LSB-first bit packing of GIF's LZW codes.
class CodeWriter {
public:
    void Write(uint32_t code, int bits) {
        // Fewer than 8 bits are pending on entry, so a 9-bit code fits easily. Writing 256 emits
        // 00 and leaves a single 1 bit; writing 5 next gives 0x0B with 10 bits used, emits 0B and
        // leaves 2 bits.
        buffer_ |= code << used_;
        used_ += bits;
        while (used_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            used_ -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        // The last partial byte is filled up with zero bits.
        if (used_ > 0) bytes_.push_back(static_cast<uint8_t>(buffer_ & 0xFF));
        return bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t buffer_ = 0;
    int used_ = 0;
};

}  // namespace

std::vector<uint8_t> MakePng(int width, int height, const PixelFunction& pixel) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y), a = c >> 24;
            // Cairo's ARGB32 wants colours multiplied by alpha; adding 127 rounds to the nearest
            // value. For 200 at alpha 128, (25600 + 127) / 255 gives 100.
            auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
            const uint32_t p = (a << 24) | (pre((c >> 16) & 0xFF) << 16) | (pre((c >> 8) & 0xFF) << 8) | pre(c & 0xFF);
            std::memcpy(data + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(x), &p, 4);
        }
    cairo_surface_mark_dirty(surface);
    std::vector<uint8_t> out;
    cairo_surface_write_to_png_stream(surface, Append, &out);
    cairo_surface_destroy(surface);
    return out;
}

std::vector<uint8_t> MakeJpeg(int width, int height, const PixelFunction& pixel) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            // Three bytes per pixel, as the pixbuf was created without alpha; the row stride may
            // include padding.
            guint8* p = pixels + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
            p[0] = (c >> 16) & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF;
        }
    gchar* buffer = nullptr;
    gsize size = 0;
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, "quality", "95", nullptr);
    g_object_unref(pixbuf);
    if (!saved) throw std::runtime_error("gdk-pixbuf cannot write JPEG");
    // Copied out because the buffer belongs to GLib and must be released with g_free.
    std::vector<uint8_t> out(buffer, buffer + size);
    g_free(buffer);
    return out;
}

std::vector<uint8_t> MakeGif(int width, int height, const PixelFunction& pixel) {
    // Index 0 is transparent; the colours follow in order of appearance.
    std::map<uint32_t, uint8_t> index;
    // Entry 0 is taken from the start, so opaque black gets an index of its own and is not
    // mistaken for transparent.
    std::vector<uint32_t> palette{0};
    std::vector<uint8_t> indexes;
    bool transparent = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            // Alpha 127 and below becomes transparent, 128 and above opaque.
            if ((c >> 24) < 128) {
                transparent = true;
                indexes.push_back(0);
                continue;
            }
            auto [it, added] = index.emplace(c & 0xFFFFFF, static_cast<uint8_t>(palette.size()));
            if (added) {
                // With entry 0 reserved, 255 different opaque colours fit. The next one throws
                // here, before its index, wrapped to 0 by the cast, can be used.
                if (palette.size() == 256) throw std::runtime_error("too many colours for a GIF");
                palette.push_back(c & 0xFFFFFF);
            }
            indexes.push_back(it->second);
        }
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    out.push_back(0xF7);  // a global table of 256 entries
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
        // The header announces 256 entries, so unused ones are still written, as black.
        const uint32_t c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        out.push_back((c >> 16) & 0xFF), out.push_back((c >> 8) & 0xFF), out.push_back(c & 0xFF);
    }
    if (transparent) {  // graphic control extension: index 0 is transparent
        const uint8_t gce[] = {0x21, 0xF9, 4, 1, 0, 0, 0, 0};
        out.insert(out.end(), gce, gce + sizeof gce);
    }
    out.push_back(0x2C);
    Put16(out, 0), Put16(out, 0);
    Put16(out, static_cast<uint32_t>(width)), Put16(out, static_cast<uint32_t>(height));
    out.push_back(0);
    // Every pixel as a literal code of 9 bits, with a clear code often
    // enough that the decoder's table never grows past 9-bit codes.
    constexpr uint32_t kClear = 256, kEnd = 257;
    // The minimum code size: 8 bits make codes start at 9 bits and fix the clear code at 256 and
    // the end code at 257.
    out.push_back(8);
    CodeWriter codes;
    codes.Write(kClear, 9);
    int sinceClear = 0;
    for (uint8_t i : indexes) {
        // A decoder adds an entry for each code after the first that follows a clear. 250 codes
        // add 249 entries, 258 to 506, which stays below the 512 where codes would widen.
        if (sinceClear == 250) {
            codes.Write(kClear, 9);
            sinceClear = 0;
        }
        codes.Write(i, 9);
        ++sinceClear;
    }
    codes.Write(kEnd, 9);
    const std::vector<uint8_t> data = codes.Finish();
    for (size_t at = 0; at < data.size(); at += 255) {
        // GIF data comes in blocks of at most 255 bytes, each led by its length: 300 bytes become
        // blocks of 255 and 45. The zero length after the loop ends the series.
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::vector<uint8_t> MakeBmp(int width, int height, const PixelFunction& pixel) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16.
    const size_t stride = ((static_cast<size_t>(width) * 3 + 3) / 4) * 4;
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, 14 + 40 + imageSize);
    Put32(out, 0);
    // The pixels start right after the 14-byte file header and the 40-byte info header, as 24-bit
    // images need no palette.
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 3780), Put32(out, 3780), Put32(out, 0), Put32(out, 0);
    // A positive height means that the rows are stored from the bottom up, each pixel as blue,
    // green, red.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            row[3 * static_cast<size_t>(x)] = c & 0xFF;
            row[3 * static_cast<size_t>(x) + 1] = (c >> 8) & 0xFF;
            row[3 * static_cast<size_t>(x) + 2] = (c >> 16) & 0xFF;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

PixelFunction TwoHalves(int width, uint32_t left, uint32_t right) {
    // Captures by value, so the function outlives this call. An odd width gives the extra column
    // to the right: of 5 columns, 0 and 1 are left.
    return [=](int x, int) { return x < width / 2 ? left : right; };
}

}  // namespace pal::testing
