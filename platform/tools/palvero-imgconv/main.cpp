// palvero-imgconv: writes the platform's picture files from PNG pictures.
//   palvero-imgconv bmp OUT.bmp IN.png [--key RRGGBB] [--matte RRGGBB]
//   palvero-imgconv ico OUT.ico IN.png...
//
// bmp: a 24-bit bottom-up .bmp. Pixels at least half transparent become the
// key colour (the colour an image list takes as transparent); partly
// transparent pixels are blended over the matte colour (default white), so
// that edges look right on the background the picture is drawn on.
// ico: one 32-bit image per PNG (its size is the PNG's, at most 256), each
// with its alpha and an AND mask that is 1 where the pixel is fully
// transparent.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "StringTableText.h"

namespace {

// The components run from 0 to 255 but are ints, so the products of the blending do not overflow.
struct Rgb {
    int r, g, b;
};

// Straight (not premultiplied) RGBA pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes the file with cairo and converts its premultiplied pixels to straight ones. On failure
// the picture is left untouched, since both checks come before the first assignment to it.
bool ReadPng(const std::string& path, Picture& picture) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports a failure through a surface in an error state, not a null pointer, so it
        // is released in this case too.
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo asks for a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Both accepted formats store a pixel in 32 bits, which the four-byte steps below rely on.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        cairo_surface_destroy(surface);
        return false;
    }
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t p = 0;
            // Copied as a whole number because cairo keeps pixels in the machine's byte order, so
            // the shifts below hold on each platform. Rows are found by the stride, which may be
            // larger than four bytes a pixel.
            std::memcpy(&p, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            // In RGB24 the top byte is unused and has no defined value, so the pixel is taken as
            // opaque.
            const int a = format == CAIRO_FORMAT_ARGB32 ? static_cast<int>(p >> 24) : 255;
            // Divides the alpha out again, rounded to the nearest: 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. Alpha 0 carries no colour and would divide by zero; the cap holds
            // values that rounding pushes above 255.
            auto unpremultiply = [a](int c) { return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a); };
            uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            out[0] = static_cast<uint8_t>(unpremultiply((p >> 16) & 0xFF));
            out[1] = static_cast<uint8_t>(unpremultiply((p >> 8) & 0xFF));
            out[2] = static_cast<uint8_t>(unpremultiply(p & 0xFF));
            out[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

bool ParseColour(const char* text, Rgb& colour) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    // Refuses an empty text, anything left after the hex digits and values above 24 bits. The
    // empty text needs its own test, because the parser then stops at the terminator just as it
    // does after a full number.
    if (!*text || *end || value > 0xFFFFFF) return false;
    colour = {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
              static_cast<int>(value & 0xFF)};
    return true;
}

// Writes the low byte first whatever the machine's own order, as the BMP and ICO formats require.
void Put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// BITMAPINFOHEADER for `height` rows (the caller doubles it for icons).
void PutInfoHeader(std::string& s, int width, int height, int bits, uint32_t imageBytes) {
    // The size of this header itself, by which readers recognise its kind.
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    // A positive height means that the rows are stored from the bottom up, which is why the
    // callers loop from the last row.
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(bits));
    Put32(s, 0);  // BI_RGB
    Put32(s, imageBytes);
    Put32(s, 3780);  // 96 dpi
    Put32(s, 3780);
    Put32(s, 0);
    Put32(s, 0);
}

std::string MakeBmp(const Picture& p, const Rgb& key, const Rgb& matte) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int stride = (p.width * 3 + 3) & ~3;
    std::string pixels;
    for (int y = p.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* in = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            Rgb c{in[0], in[1], in[2]};
            const int a = in[3];
            // Comes first, so that a pixel with alpha 127 or less is exactly the key colour and
            // never a blend, which would not match the key.
            if (a < 128) {
                c = key;
            } else if (a < 255) {
                // Weighs the colour by alpha and the matte by the rest; the 127 rounds to the
                // nearest. Black at alpha 200 over white gives (255 * 55 + 127) / 255 = 55.
                c = {(c.r * a + matte.r * (255 - a) + 127) / 255, (c.g * a + matte.g * (255 - a) + 127) / 255,
                     (c.b * a + matte.b * (255 - a) + 127) / 255};
            }
            // The format stores blue first, then green and red.
            row.push_back(static_cast<char>(c.b));
            row.push_back(static_cast<char>(c.g));
            row.push_back(static_cast<char>(c.r));
        }
        // Fills the row up to the stride with zero bytes.
        row.resize(static_cast<size_t>(stride), '\0');
        pixels += row;
    }
    std::string file = "BM";
    // The file header takes 14 bytes and the info header 40, so the pixels start at byte 54.
    Put32(file, static_cast<uint32_t>(14 + 40 + pixels.size()));
    Put32(file, 0);
    Put32(file, 14 + 40);
    PutInfoHeader(file, p.width, p.height, 24, static_cast<uint32_t>(pixels.size()));
    return file + pixels;
}

std::string MakeIconImage(const Picture& p) {
    // The mask has one bit a pixel, with rows padded to 32 bits: a width of 48 takes 8 bytes.
    const int maskStride = ((p.width + 31) / 32) * 4;
    std::string colour, mask;
    for (int y = p.height - 1; y >= 0; --y) {
        std::string maskRow(static_cast<size_t>(maskStride), '\0');
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* in = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            // Four bytes a pixel make each row a multiple of four, so the colour rows need no
            // padding.
            colour.push_back(static_cast<char>(in[2]));
            colour.push_back(static_cast<char>(in[1]));
            colour.push_back(static_cast<char>(in[0]));
            colour.push_back(static_cast<char>(in[3]));
            // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
            if (in[3] == 0) maskRow[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
        mask += maskRow;
    }
    std::string image;
    // The height in the header counts the colour rows and the mask rows together, so a picture of
    // 32 rows is given as 64.
    PutInfoHeader(image, p.width, p.height * 2, 32, static_cast<uint32_t>(colour.size() + mask.size()));
    return image + colour + mask;
}

std::string MakeIco(const std::vector<Picture>& pictures) {
    std::string file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, static_cast<unsigned>(pictures.size()));
    std::vector<std::string> images;
    // Built before the directory, whose entries need the size of each image.
    for (const Picture& p : pictures) images.push_back(MakeIconImage(p));
    // The images follow a header of 6 bytes and 16 bytes for each entry, so with two pictures the
    // first image starts at byte 38.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        // One byte cannot hold 256; the format writes that size as 0.
        file.push_back(static_cast<char>(p.width >= 256 ? 0 : p.width));
        file.push_back(static_cast<char>(p.height >= 256 ? 0 : p.height));
        file.push_back(0);  // no colour table
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    // Must follow the order of the entries, because their offsets were added up in it.
    for (const std::string& image : images) file += image;
    return file;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: palvero-imgconv bmp OUT.bmp IN.png [--key RRGGBB] [--matte RRGGBB]\n"
                 "       palvero-imgconv ico OUT.ico IN.png...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string kind = argv[1], output = argv[2];
    std::vector<std::string> inputs;
    // Without options the key colour is pure green and the matte white.
    Rgb key{0, 255, 0}, matte{255, 255, 255};
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last, without its colour, falls to the next branch and gives the
        // usage text.
        if ((arg == "--key" || arg == "--matte") && i + 1 < argc) {
            if (!ParseColour(argv[++i], arg == "--key" ? key : matte)) return Usage();
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            inputs.push_back(arg);
        }
    }
    std::vector<Picture> pictures;
    for (const std::string& input : inputs) {
        Picture picture;
        // Stops at the first picture that cannot be read or, for an icon, is wider or higher than
        // 256 pixels.
        if (!ReadPng(input, picture) || picture.width < 1 || picture.height < 1 ||
            (kind == "ico" && (picture.width > 256 || picture.height > 256))) {
            std::fprintf(stderr, "palvero-imgconv: %s is not a PNG picture it can use\n", input.c_str());
            return 1;
        }
        pictures.push_back(std::move(picture));
    }
    std::string bytes;
    // A bitmap takes exactly one picture and an icon at least one; other counts and unknown kinds
    // end in the usage text.
    if (kind == "bmp" && pictures.size() == 1) {
        bytes = MakeBmp(pictures[0], key, matte);
    } else if (kind == "ico" && !pictures.empty()) {
        bytes = MakeIco(pictures);
    } else {
        return Usage();
    }
    // The bytes are complete in memory before the output is opened, so an unusable input leaves an
    // existing file alone.
    if (!pal::tools::WriteWholeFile(output, bytes)) {
        std::fprintf(stderr, "palvero-imgconv: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
