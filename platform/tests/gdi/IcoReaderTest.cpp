// Reading .ico data: every image checked before use, the best one chosen,
// damaged ones skipped.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <random>
#include <vector>

#include "Canvas.h"
#include "TempDevice.h"
#include "gdi/IcoReader.h"
#include "platform/gdi.h"

namespace {

using pal::gdi::ChooseIcoEntry;
using pal::gdi::CreateIconFromIco;
using pal::gdi::IcoEntry;
using pal::gdi::ReadIcoDirectory;
using pal::testing::Canvas;

// Builds .ico files in memory and checks how the reader lists their images, picks one and makes an
// icon of it. Image encodes one picture as a PNG or a bitmap, Ico puts a directory in front of
// several, and the tests pass the bytes to the reading, choosing, decoding and icon-making calls.
// The damage tests overwrite fields at fixed offsets, so they depend on the exact layout that
// Image and Ico write.
class IcoReader : public pal::testing::DeviceTest {};

// The tests fill this by position, as in {32, 32, true}, so reordering the fields would change
// what they mean. For a PNG, bits goes only into the directory entry and mask is not used.
struct ImageSpec {
    int size = 16;
    int bits = 32;
    bool png = false;
    bool mask = true;
    uint32_t color = 0xFFFF0000;  // 0xAARRGGBB
};

// Copies in the host's byte order, which is the file's order on a little-endian machine. The
// vector must already reach past the bytes written.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) { std::memcpy(&v[at], &x, 2); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// One image: the colour everywhere, the first column transparent.
std::vector<uint8_t> Image(const ImageSpec& s) {
    std::vector<uint8_t> out;
    if (s.png) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.size, s.size);
        cairo_t* cr = cairo_create(surface);
        double a = (s.color >> 24) / 255.0;
        cairo_set_source_rgba(cr, ((s.color >> 16) & 0xFF) / 255.0, ((s.color >> 8) & 0xFF) / 255.0,
                              (s.color & 0xFF) / 255.0, a);
        // A new image surface starts fully transparent, so beginning at x = 1 leaves column 0 with
        // alpha 0.
        cairo_rectangle(cr, 1, 0, s.size - 1, s.size);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png_stream(surface, Append, &out);
        cairo_surface_destroy(surface);
        return out;
    }
    int paletteSize = s.bits <= 8 ? 1 << s.bits : 0;
    size_t xorStride = ((static_cast<size_t>(s.size) * s.bits + 31) / 32) * 4;
    size_t andStride = ((static_cast<size_t>(s.size) + 31) / 32) * 4;
    // Header, colour table, colour rows, mask rows: 16 pixels at 8 bits take 40 + 1024 + 256 + 64
    // = 1384 bytes. The zero fill matters, since fields and pixels not written below must read as
    // 0.
    out.assign(40 + 4 * paletteSize + xorStride * s.size + (s.mask ? andStride * s.size : 0), 0);
    Put32(out, 0, 40);
    Put32(out, 4, static_cast<uint32_t>(s.size));
    // An icon's bitmap header counts colour rows and mask rows together, so the height is doubled
    // even when the mask is left out.
    Put32(out, 8, static_cast<uint32_t>(2 * s.size));
    Put16(out, 12, 1);
    Put16(out, 14, static_cast<uint16_t>(s.bits));
    uint8_t r = (s.color >> 16) & 0xFF, g = (s.color >> 8) & 0xFF, b = s.color & 0xFF;
    if (paletteSize) {
        out[40 + 4] = b;  // entry 1 is the colour
        out[40 + 5] = g;
        out[40 + 6] = r;
    }
    size_t pixels = 40 + 4 * paletteSize;
    for (int y = 0; y < s.size; ++y) {
        uint8_t* row = &out[pixels + xorStride * y];
        // Black under the transparent first column, as icon editors write it.
        for (int x = 1; x < s.size; ++x) {
            switch (s.bits) {
                case 1: row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); break;
                case 4: row[x / 2] |= static_cast<uint8_t>(x % 2 ? 0x01 : 0x10); break;
                case 8: row[x] = 1; break;
                case 16: {
                    uint16_t v = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                    std::memcpy(row + 2 * x, &v, 2);
                    break;
                }
                case 24: row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r; break;
                case 32: std::memcpy(row + 4 * x, &s.color, 4); break;
            }
        }
        // The top bit is the leftmost pixel, so 0x80 makes column 0 transparent. The rows are
        // identical, so bottom-up storage changes nothing.
        if (s.mask) out[pixels + xorStride * s.size + andStride * y] = 0x80;
    }
    return out;
}

std::vector<uint8_t> Ico(const std::vector<ImageSpec>& specs, uint16_t type = 1) {
    std::vector<std::vector<uint8_t>> images;
    for (const auto& s : specs) images.push_back(Image(s));
    std::vector<uint8_t> out(6 + 16 * specs.size(), 0);
    Put16(out, 2, type);
    Put16(out, 4, static_cast<uint16_t>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) {
        size_t e = 6 + 16 * i;
        out[e] = static_cast<uint8_t>(specs[i].size);
        out[e + 1] = static_cast<uint8_t>(specs[i].size);
        Put16(out, e + 4, 1);
        Put16(out, e + 6, static_cast<uint16_t>(specs[i].bits));
        Put32(out, e + 8, static_cast<uint32_t>(images[i].size()));
        // Before the insert, the end of the buffer is where this image will start. With two images
        // the first offset is 6 + 2 * 16 = 38.
        Put32(out, e + 12, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), images[i].begin(), images[i].end());
    }
    return out;
}

size_t EntryOffset(const std::vector<uint8_t>& ico, int i) {
    uint32_t v;
    std::memcpy(&v, &ico[6 + 16 * i + 12], 4);
    return v;
}

TEST_F(IcoReader, ReadsEveryKindOfImage) {
    auto ico = Ico({{16, 1}, {16, 4}, {16, 8}, {16, 16}, {16, 24}, {16, 32}, {32, 32, true}});
    auto entries = ReadIcoDirectory(ico.data(), ico.size());
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[2].bitCount, 8);
    EXPECT_TRUE(entries[6].png);
    EXPECT_EQ(entries[6].width, 32);
    for (const IcoEntry& e : entries) {
        auto pixels = pal::gdi::DecodeIconImage(ico.data() + e.offset, e.size);
        ASSERT_TRUE(pixels) << e.bitCount;
        size_t i = static_cast<size_t>(e.height / 2) * e.width + 5;
        // Alpha and the low three bits of each channel are ignored, because the 16-bit image
        // stores five bits per channel.
        EXPECT_EQ(pixels->color[i] & 0xF8F8F8, 0xF80000u) << e.bitCount << " png " << e.png;
        EXPECT_EQ(pixels->mask[i], 0);
        EXPECT_EQ(pixels->mask[static_cast<size_t>(e.height / 2) * e.width], 1) << "the first column is transparent";
    }
}

// A wanted 20 takes 32 rather than 16 or 48, and a wanted 64 falls back to 32. Among equal sizes
// more bits win, whatever the order. A wanted 0 takes the first image's size, 24, and then the
// deeper image of that size at index 2.
TEST_F(IcoReader, ChoosesTheBestImageForTheSize) {
    struct Case {
        const char* name;
        std::vector<ImageSpec> images;
        int want;
        int chosen;
    } cases[] = {
        {"exact", {{16, 8}, {32, 8}}, 32, 1},
        {"smallest larger", {{48, 8}, {16, 8}, {32, 8}}, 20, 2},
        {"largest smaller", {{16, 8}, {32, 8}}, 64, 1},
        {"deepest colour first", {{16, 4}, {16, 32}, {16, 8}}, 16, 1},
        {"deepest colour in any order", {{16, 32}, {16, 8}, {16, 4}}, 16, 0},
        {"a PNG counts as 32 bits", {{16, 8}, {16, 32, true}}, 16, 1},
        {"no size: the first image's", {{24, 8}, {16, 8}, {24, 32}}, 0, 2},
    };
    for (const Case& k : cases) {
        auto ico = Ico(k.images);
        auto entries = ReadIcoDirectory(ico.data(), ico.size());
        ASSERT_EQ(entries.size(), k.images.size()) << k.name;
        EXPECT_EQ(ChooseIcoEntry(entries, k.want, k.want), k.chosen) << k.name;
    }
    EXPECT_EQ(ChooseIcoEntry({}, 16, 16), -1);
}

TEST_F(IcoReader, SkipsImagesThatFailTheChecks) {
    auto good = Ico({{16, 8}, {32, 32}});
    // Each change gets a fresh copy, so damage never adds up. The result counts the surviving
    // entries: 1 means one image was dropped, 0 that nothing was accepted.
    auto corrupt = [&](auto change) {
        auto copy = good;
        change(copy);
        return ReadIcoDirectory(copy.data(), copy.size()).size();
    };
    size_t second = EntryOffset(good, 1);
    EXPECT_EQ(corrupt([](auto&) {}), 2u);
    EXPECT_EQ(corrupt([](auto& v) { Put16(v, 2, 2); }), 0u) << "a cursor file";
    EXPECT_EQ(corrupt([](auto& v) { Put16(v, 0, 1); }), 0u) << "reserved must be 0";
    EXPECT_EQ(corrupt([](auto& v) { Put16(v, 4, 0); }), 0u) << "no images";
    EXPECT_EQ(corrupt([](auto& v) { Put16(v, 4, 5000); }), 0u) << "more entries than data";
    // Added to the image's 1384 bytes in 32 bits, this offset would wrap to 1128, inside the file,
    // so the bounds check must not rest on such a sum.
    EXPECT_EQ(corrupt([](auto& v) { Put32(v, 6 + 12, 0xFFFFFF00u); }), 1u) << "offset past the end";
    EXPECT_EQ(corrupt([](auto& v) { Put32(v, 6 + 8, 0x7FFFFFFFu); }), 1u) << "size past the end";
    // From here the offsets are fields of the 32-pixel image's bitmap header: 0 header size, 4
    // width, 8 height, 14 bits per pixel, 16 compression.
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, second, 12); }), 1u) << "header too small";
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, second + 4, 300); }), 1u) << "too wide";
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, second + 8, 0); }), 1u) << "no height";
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, second + 8, 0xFFFFFFE0u); }), 1u) << "top-down";
    EXPECT_EQ(corrupt([&](auto& v) { Put16(v, second + 14, 3); }), 1u) << "3 bits per pixel";
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, second + 16, 4); }), 1u) << "compressed";
    size_t first = EntryOffset(good, 0);
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, first + 32, 1000); }), 1u) << "a colour table larger than any";
    // At 4 bytes a colour this comes to 2^32 bytes, which is 0 in 32-bit arithmetic and would pass
    // for an empty table.
    EXPECT_EQ(corrupt([&](auto& v) { Put32(v, first + 32, 0x40000000); }), 1u) << "a colour table past the end";
    // An 8-bit image cut short of its mask is refused; a 32-bit one may do without it.
    auto noMask8 = Ico({{16, 8, false, false}});
    EXPECT_EQ(ReadIcoDirectory(noMask8.data(), noMask8.size()).size(), 0u);
    auto noMask32 = Ico({{16, 32, false, false, 0x80FF0000}});
    ASSERT_EQ(ReadIcoDirectory(noMask32.data(), noMask32.size()).size(), 1u);
    auto pixels = pal::gdi::DecodeIconImage(noMask32.data() + EntryOffset(noMask32, 0), noMask32.size() - 22);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(pixels->hasAlpha);
}

TEST_F(IcoReader, APngClaimingAHugeSizeIsNotDecoded) {
    auto ico = Ico({{16, 8}, {32, 32, true}});
    size_t png = EntryOffset(ico, 1);
    auto huge = ico;
    // A PNG stores its width big-endian in bytes 16 to 19, so a 1 in byte 17 adds 65536 to the 32
    // already there.
    huge[png + 16] = 0x00;
    huge[png + 17] = 0x01;  // width 65568
    EXPECT_EQ(ReadIcoDirectory(huge.data(), huge.size()).size(), 1u);
    // A PNG that passes the header checks but will not decode: the next
    // best image is used instead.
    auto damaged = ico;
    // The 8-byte signature and the 25-byte header chunk end before byte 40 and stay intact, so the
    // entry is still listed and the damage shows when the image is decoded.
    for (size_t i = png + 40; i < damaged.size(); ++i) damaged[i] ^= 0x5A;
    HICON icon = CreateIconFromIco(damaged.data(), damaged.size(), 32, 32);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 32) << "the 16-pixel image scaled up";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST_F(IcoReader, MakesAnIconOfTheRequestedSize) {
    auto ico = Ico({{16, 24, false, true, 0x000000FF}, {32, 32, true, true, 0xFF00FF00}});
    // Asking for 16 takes the 24-bit image although a PNG counts as 32 bits: size goes before
    // depth. Asking for 22 shrinks the next larger image, 32.
    HICON small = CreateIconFromIco(ico.data(), ico.size(), 16, 16);
    HICON large = CreateIconFromIco(ico.data(), ico.size(), 32, 32);
    HICON scaled = CreateIconFromIco(ico.data(), ico.size(), 22, 22);
    ASSERT_TRUE(small && large && scaled);
    Canvas c(40, 40);
    DrawIcon(c.dc(), 0, 0, small);
    EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255)) << "the transparent column";
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(c.At(16, 5), RGB(255, 255, 255)) << "drawn at 16 pixels";
    c.Fill(RGB(255, 255, 255));
    DrawIcon(c.dc(), 0, 0, scaled);
    RECT ink = c.InkBox();
    EXPECT_EQ(ink.right, 22);
    EXPECT_EQ(ink.bottom, 22);
    EXPECT_EQ(c.At(10, 10), RGB(0, 255, 0)) << "made from the 32-pixel PNG";
    for (HICON i : {small, large, scaled}) DestroyIcon(i);
    EXPECT_EQ(CreateIconFromIco(nullptr, 0, 16, 16), nullptr);
}

TEST_F(IcoReader, NeverReadsOutsideTheData) {
    auto ico = Ico({{16, 4}, {32, 32}, {16, 32, true}});
    // Every prefix of the file.
    for (size_t n = 0; n < ico.size(); ++n) {
        // The cut can fall in the directory, a header or the pixels. Null and an icon made from a
        // surviving image are both accepted.
        HICON icon = CreateIconFromIco(ico.data(), n, 16, 16);
        if (icon) DestroyIcon(icon);
    }
    // Random damage, reproducible from the seed.
    const unsigned seed = 20260131;
    std::mt19937 random(seed);
    for (int round = 0; round < 400; ++round) {
        auto copy = ico;
        int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) copy[random() % copy.size()] = static_cast<uint8_t>(random());
        size_t length = random() % 4 == 0 ? random() % copy.size() : copy.size();
        // Widths of 16, 24 or 32 with a fixed height of 16 also ask for icons that are not square.
        HICON icon = CreateIconFromIco(copy.data(), length, 16 + static_cast<int>(random() % 3) * 8, 16);
        if (icon) DestroyIcon(icon);
    }
    SUCCEED() << "seed " << seed;
}

}  // namespace
