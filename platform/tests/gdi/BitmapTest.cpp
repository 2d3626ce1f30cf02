// Bitmaps and DIB sections: every DIB format read and written exactly,
// monochrome rules, raster operations, stretching, colour keys.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <vector>

#include "Canvas.h"
#include "TempDevice.h"
#include "gdi/IcoReader.h"
#include "gdi/PixelExport.h"
#include "platform/gdi.h"

namespace {

using pal::testing::Canvas;
using pal::testing::DibInfo;
using pal::testing::MakeInfo;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class Bitmaps : public pal::testing::DeviceTest {};

// A DIB section selected into a memory DC of its own.
struct Dib {
    // A failed creation leaves a null handle without a report, so tests that need the section
    // check it themselves. The info is passed as a BITMAPINFO because its colour array follows the
    // header, as the palette or the masks must.
    explicit Dib(const DibInfo& info) {
        handle =
            CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, handle);
    }
    ~Dib() {
        // The old bitmap goes back first, since a bitmap can't be deleted properly while it is
        // selected into a DC.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(handle);
    }
    uint8_t* Bytes() const { return static_cast<uint8_t*>(bits); }
    HBITMAP handle;
    void* bits = nullptr;
    HDC dc;
    HGDIOBJ old;
};

struct FormatCase {
    const char* name;
    int bitCount;
    DWORD compression;
    // Used only with BI_BITFIELDS, in the order red, green, blue.
    DWORD masks[3];
};

// Widens a 5 or 6 bit channel to 8 bits by repeating its top bits at the bottom, so that 0 stays 0
// and the largest value becomes 255. For 5 bits, 16 gives 128 | 4 = 132, where a plain shift would
// end at 248 for 31. Other widths pass unchanged.
uint32_t Expand(uint32_t v, int bits) { return bits == 5 ? (v << 3) | (v >> 2) : bits == 6 ? (v << 2) | (v >> 4) : v; }

// The test's own encoding of pixel (x, y): the raw value stored and the
// colour it stands for.
struct Encoded {
    uint32_t raw;
    COLORREF color;
};

// Numbers the pixels of a bitmap 7 wide and makes a colour from the number, so neighbours differ
// and a shifted or swapped pixel shows. With a palette the number wraps: pixel (2, 1) is 9, which
// is index 1 of 4. At 5-5-5, pixel (0, 0) starts as 11, 5, 200, is cut to 1, 0, 25, stored as
// 1049, and read back as RGB(8, 0, 206).
Encoded EncodePixel(const FormatCase& f, const std::vector<COLORREF>& palette, int x, int y) {
    int n = x + 7 * y;
    if (f.bitCount <= 8) {
        uint32_t index = static_cast<uint32_t>(n) % palette.size();
        return {index, palette[index]};
    }
    uint32_t r = (n * 37 + 11) & 0xFF, g = (n * 71 + 5) & 0xFF, b = (n * 13 + 200) & 0xFF;
    if (f.bitCount == 16) {
        bool six = f.compression == BI_BITFIELDS;
        uint32_t r5 = r >> 3, g5 = six ? g >> 2 : g >> 3, b5 = b >> 3;
        uint32_t raw = six ? (r5 << 11) | (g5 << 5) | b5 : (r5 << 10) | (g5 << 5) | b5;
        return {raw, RGB(Expand(r5, 5), Expand(g5, six ? 6 : 5), Expand(b5, 5))};
    }
    // The stored value has red in the high byte, while a COLORREF has it in the low one.
    return {(r << 16) | (g << 8) | b, RGB(r, g, b)};
}

// Writes one pixel's raw value into a row in the DIB layout, leaving the other pixels of a shared
// byte alone.
void StoreRaw(const FormatCase& f, uint8_t* row, int x, uint32_t raw) {
    switch (f.bitCount) {
        case 1:
        case 2:
        case 4: {
            int perByte = 8 / f.bitCount;
            // The leftmost pixel sits in the highest bits. At 2 bits, x = 1 gives a shift of 8 - 2
            // * 2 = 4 and a mask of 0x30.
            int shift = 8 - f.bitCount * (x % perByte + 1);
            uint8_t mask = static_cast<uint8_t>(((1 << f.bitCount) - 1) << shift);
            row[x / perByte] = static_cast<uint8_t>((row[x / perByte] & ~mask) | (raw << shift));
            break;
        }
        case 8: row[x] = static_cast<uint8_t>(raw); break;
        case 16:
            // The low byte comes first, so at 24 bits the bytes in memory are blue, green, red.
            row[2 * x] = raw & 0xFF;
            row[2 * x + 1] = (raw >> 8) & 0xFF;
            break;
        case 24:
            row[3 * x] = raw & 0xFF;
            row[3 * x + 1] = (raw >> 8) & 0xFF;
            row[3 * x + 2] = (raw >> 16) & 0xFF;
            break;
        case 32: std::memcpy(row + 4 * x, &raw, 4); break;
    }
}

// Each format is tested both ways and in both row orders: bits placed by hand must show the right
// colours, and the same colours drawn into a new section must give the same bits. StoreRaw and
// EncodePixel stand apart from the library, so an error there can't cancel itself out.
TEST_F(Bitmaps, EveryDibFormatReadsAndWritesExactColours) {
    const FormatCase formats[] = {
        {"1-bit", 1, BI_RGB, {}},
        {"2-bit", 2, BI_RGB, {}},
        {"4-bit", 4, BI_RGB, {}},
        {"8-bit", 8, BI_RGB, {}},
        {"16-bit 5-5-5", 16, BI_RGB, {}},
        {"16-bit 5-6-5", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
        {"24-bit", 24, BI_RGB, {}},
        {"32-bit", 32, BI_RGB, {}},
        {"32-bit bit fields", 32, BI_BITFIELDS, {0xFF0000, 0x00FF00, 0x0000FF}},
    };
    const int w = 7, h = 3;
    for (const FormatCase& f : formats) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (topDown ? " top-down" : " bottom-up"));
            // A negative height marks a DIB whose first row in memory is the top one.
            DibInfo info = MakeInfo(w, topDown ? -h : h, f.bitCount, f.compression);
            std::vector<COLORREF> palette;
            if (f.bitCount <= 8) {
                int entries = 1 << f.bitCount;
                for (int i = 0; i < entries; ++i) {
                    COLORREF c = RGB((i * 53) & 0xFF, (i * 101 + 7) & 0xFF, (255 - i * 3) & 0xFF);
                    palette.push_back(c);
                    // Table entries are blue, green, red and a reserved byte, the reverse of the
                    // order RGB takes.
                    info.colors[i] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
                }
            } else if (f.compression == BI_BITFIELDS) {
                // Bit field masks take the place of the colour table, directly after the header.
                std::memcpy(info.colors, f.masks, sizeof(f.masks));
            }
            // Rows are padded to whole 32-bit units. Seven pixels at 1 bit take 4 bytes; at 24
            // bits they are 168 bits, rounded up to 6 units or 24 bytes.
            size_t stride = ((static_cast<size_t>(w) * f.bitCount + 31) / 32) * 4;

            // Bits written by hand, blitted to a 32-bit canvas.
            Dib source(info);
            ASSERT_NE(source.handle, nullptr);
            for (int y = 0; y < h; ++y) {
                // In a bottom-up DIB the top row is the last in memory: with 3 rows, y = 0 starts
                // at 2 * stride.
                uint8_t* row = source.Bytes() + stride * (topDown ? y : h - 1 - y);
                for (int x = 0; x < w; ++x) {
                    uint32_t raw = EncodePixel(f, palette, x, y).raw;
                    if (f.bitCount == 32) raw |= 0x80000000u;  // an alpha byte the colour ignores
                    StoreRaw(f, row, x, raw);
                }
            }
            Canvas canvas(w, h);
            ASSERT_TRUE(BitBlt(canvas.dc(), 0, 0, w, h, source.dc, 0, 0, SRCCOPY));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(canvas.At(x, y), EncodePixel(f, palette, x, y).color) << x << "," << y;
            EXPECT_EQ(GetPixel(source.dc, 2, 1), EncodePixel(f, palette, 2, 1).color);

            // And back: drawn colours land in the DIB's own format.
            Dib target(info);
            ASSERT_TRUE(BitBlt(target.dc, 0, 0, w, h, canvas.dc(), 0, 0, SRCCOPY));
            for (int y = 0; y < h; ++y) {
                std::vector<uint8_t> expected(stride, 0);
                // No alpha bit is added here as it was for the source, so at 32 bits the drawn
                // pixels must have a top byte of 0.
                for (int x = 0; x < w; ++x) StoreRaw(f, expected.data(), x, EncodePixel(f, palette, x, y).raw);
                const uint8_t* row = target.Bytes() + stride * (topDown ? y : h - 1 - y);
                // Compares only the bytes that hold pixels and leaves the padding out: 21 of 24 at
                // 24 bits. Spare bits within the last byte, such as the eighth at 1 bit, are
                // compared and must be 0.
                size_t used = (static_cast<size_t>(w) * f.bitCount + 7) / 8;
                EXPECT_EQ(std::vector<uint8_t>(row, row + used),
                          std::vector<uint8_t>(expected.data(), expected.data() + used))
                    << "row " << y;
            }
        }
    }
}

TEST_F(Bitmaps, DrawingOnA32BitDibKeepsTheAlphaByteOfUntouchedPixels) {
    Dib dib(MakeInfo(4, -1, 32));
    auto* px = static_cast<uint32_t*>(dib.bits);
    for (int i = 0; i < 4; ++i) px[i] = 0x7F102030;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The right edge is outside the rectangle, so pixels 1 and 2 are filled. Their top byte
    // becomes 0, as GDI drawing does not keep alpha, while pixels 0 and 3 must keep their 0x7F.
    RECT r{1, 0, 3, 1};
    FillRect(dib.dc, &r, red);
    EXPECT_EQ(px[0], 0x7F102030u);
    EXPECT_EQ(px[1], 0x00FF0000u);
    EXPECT_EQ(px[2], 0x00FF0000u);
    EXPECT_EQ(px[3], 0x7F102030u);
    DeleteObject(red);
}

TEST_F(Bitmaps, MonochromeBitmapsUseTheTextAndBackgroundColours) {
    HDC memory = CreateCompatibleDC(nullptr);
    // A new memory DC holds a monochrome bitmap of one pixel, so what is compatible with it has 1
    // bit per pixel, not the screen's depth.
    HBITMAP compatible = CreateCompatibleBitmap(memory, 4, 4);
    BITMAP bm;
    GetObjectW(compatible, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1) << "compatible with a memory DC's default monochrome bitmap";
    DeleteObject(compatible);

    // Rows padded to 16 bits: 1 is white.
    const uint8_t bits[] = {0xF0, 0x00};
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    HGDIOBJ old = SelectObject(memory, mono);
    Canvas canvas(8, 1);
    // Going from monochrome to colour, the target DC's colours count: 0 bits take its text colour
    // and 1 bits its background. The byte 0xF0 therefore gives four blue pixels and then four red
    // ones.
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    BitBlt(canvas.dc(), 0, 0, 8, 1, memory, 0, 0, SRCCOPY);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.At(x, 0), x < 4 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x;

    // Colour to monochrome: the source's background colour becomes white.
    canvas.Fill(RGB(0, 255, 0));
    // One step of green away from the background colour, to show that only an exact match becomes
    // white. In this direction the background colour is read from the source DC, which is the
    // canvas.
    SetPixel(canvas.dc(), 2, 0, RGB(0, 254, 0));
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    BitBlt(memory, 0, 0, 8, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(memory, x, 0), x == 2 ? RGB(0, 0, 0) : kWhite) << x;
    // Drawing in colour on it gives the nearer of black and white.
    SetPixel(memory, 0, 0, RGB(40, 40, 40));
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST_F(Bitmaps, RasterOperationsCombinePatternSourceAndDestination) {
    const COLORREF p = RGB(0xF0, 0x0F, 0x33), s = RGB(0xCC, 0xAA, 0x55), d = RGB(0xAA, 0x3C, 0x0F);
    // Works out a raster operation bit by bit from its code, used as a table of eight entries. The
    // index is pattern * 4 + source * 2 + destination. SRCCOPY's 0xCC has bits 2, 3, 6 and 7 set,
    // just those indexes where the source is 1.
    auto op = [](uint8_t code, uint32_t pv, uint32_t sv, uint32_t dv) {
        uint32_t r = 0;
        for (int bit = 0; bit < 24; ++bit) {
            int i = (((pv >> bit) & 1) << 2) | (((sv >> bit) & 1) << 1) | ((dv >> bit) & 1);
            r |= ((code >> i) & 1u) << bit;
        }
        return r;
    };
    const struct {
        const char* name;
        DWORD rop;
    } rops[] = {{"SRCCOPY", SRCCOPY},         {"SRCPAINT", SRCPAINT},   {"SRCAND", SRCAND},
                {"SRCINVERT", SRCINVERT},     {"SRCERASE", SRCERASE},   {"NOTSRCCOPY", NOTSRCCOPY},
                {"NOTSRCERASE", NOTSRCERASE}, {"MERGECOPY", MERGECOPY}, {"MERGEPAINT", MERGEPAINT},
                {"PATCOPY", PATCOPY},         {"PATPAINT", PATPAINT},   {"PATINVERT", PATINVERT},
                {"DSTINVERT", DSTINVERT},     {"BLACKNESS", BLACKNESS}, {"WHITENESS", WHITENESS}};
    Canvas source(1, 1, s);
    for (const auto& r : rops) {
        Canvas dest(1, 1, d);
        // The pattern is whatever brush the target DC holds, so it is selected before the blit
        // even for operations that take no notice of it.
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, r.rop)) << r.name;
        // Colours as the surfaces hold them: 0x00RRGGBB.
        auto rgb = [](COLORREF c) { return (uint32_t{GetRValue(c)} << 16) | (GetGValue(c) << 8) | GetBValue(c); };
        // Bits 16 to 23 of the operation are the table. The colours are turned into the surface's
        // channel order first, so that the result can be compared with the raw pixel; its top byte
        // is masked out.
        uint32_t expected = op(static_cast<uint8_t>(r.rop >> 16), rgb(p), rgb(s), rgb(d));
        EXPECT_EQ(dest.RawAt(0, 0) & 0xFFFFFF, expected) << r.name;
        SelectObject(dest.dc(), old);
        DeleteObject(brush);
    }
}

TEST_F(Bitmaps, StretchBltScalesAndMirrors) {
    Canvas source(2, 2);
    const COLORREF colors[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // Row by row: index 2 is the left pixel of the lower row.
    for (int i = 0; i < 4; ++i) SetPixel(source.dc(), i % 2, i / 2, colors[i]);
    Canvas dest(4, 4);
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
    // Each source pixel becomes a block of 2 by 2. Target (3, 1) has (1 / 2) * 2 + 3 / 2 = 1 and
    // so shows green.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.At(x, y), colors[(y / 2) * 2 + x / 2]) << x << "," << y;
    // A negative width starting at 3 covers the columns from 3 down to 0. Target column 0
    // therefore shows the source's right column, and (3, 3) its lower left pixel.
    ASSERT_TRUE(StretchBlt(dest.dc(), 3, 0, -4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), colors[1]) << "mirrored left to right";
    EXPECT_EQ(dest.At(3, 3), colors[2]);
    // Shrinking with HALFTONE averages; without it a pixel is picked.
    Canvas stripes(4, 1);
    SetPixel(stripes.dc(), 1, 0, RGB(0, 0, 0));
    SetPixel(stripes.dc(), 3, 0, RGB(0, 0, 0));
    Canvas half(2, 1);
    // The stripes are white, black, white, black, so each target pixel covers one of both. An
    // average lies strictly between them, whereas picking a pixel would give pure white or black.
    SetStretchBltMode(half.dc(), HALFTONE);
    StretchBlt(half.dc(), 0, 0, 2, 1, stripes.dc(), 0, 0, 4, 1, SRCCOPY);
    COLORREF mixed = half.At(0, 0);
    EXPECT_TRUE(mixed != kWhite && mixed != RGB(0, 0, 0));
    // The call returns the mode that was set before it.
    EXPECT_EQ(SetStretchBltMode(half.dc(), COLORONCOLOR), HALFTONE);
}

TEST_F(Bitmaps, BlitWithinOneBitmapHandlesOverlap) {
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x) SetPixel(c.dc(), x, 0, RGB(x * 40, 0, 0));
    // Moves pixels 0 to 4 one to the right within the same memory. Copying forwards pixel by pixel
    // would spread pixel 0's colour over the whole row; done properly, pixel 3 gets pixel 2's red
    // of 80.
    BitBlt(c.dc(), 1, 0, 5, 1, c.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
    for (int x = 1; x < 6; ++x) EXPECT_EQ(c.At(x, 0), RGB((x - 1) * 40, 0, 0)) << x;
}

// A device bitmap of the screen's kind in a memory DC of its own.
struct DeviceBitmap {
    DeviceBitmap(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen's DC and not from the new memory DC, whose default bitmap would
        // make this one monochrome.
        handle = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, handle);
    }
    ~DeviceBitmap() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(handle);
    }
    HDC dc;
    HBITMAP handle;
    HGDIOBJ old;
};

TEST_F(Bitmaps, APlainCopyKeepsTheClipAndWhereTheSourceHasNoPixels) {
    DeviceBitmap source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(source.dc, x, y, RGB(10 + x * 60, 20 + y * 60, 99));
    Canvas c(6, 6);
    // Everything but one pixel, (2, 2), may be drawn.
    HRGN clip = CreateRectRgn(0, 0, 6, 6);
    HRGN hole = CreateRectRgn(2, 2, 3, 3);
    // The whole canvas less one pixel, which makes a clip that is no plain rectangle, so a copy
    // row by row has to heed it in the middle of a row.
    CombineRgn(clip, clip, hole, RGN_DIFF);
    // The DC takes a copy of the region, so both regions can be deleted before the blit.
    SelectClipRgn(c.dc(), clip);
    DeleteObject(hole);
    DeleteObject(clip);
    // From (1, 1) of the source: its last column and row are past its edge.
    ASSERT_TRUE(BitBlt(c.dc(), 1, 1, 4, 4, source.dc, 1, 1, SRCCOPY));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Blitted at (1, 1) from (1, 1): a pixel shows its own place of the source.
            const int sx = x, sy = y;
            const bool inBlit = x >= 1 && x < 5 && y >= 1 && y < 5;
            const bool sourceHasIt = sx < 4 && sy < 4;
            const bool clipped = x == 2 && y == 2;
            // Worked through: (3, 3) is the source's last pixel and shows RGB(190, 200, 99). (4,
            // 1) is inside the blit but past the source's edge, so it stays white, and so does (2,
            // 2), which is clipped.
            const COLORREF expected = inBlit && sourceHasIt && !clipped ? RGB(10 + sx * 60, 20 + sy * 60, 99) : kWhite;
            EXPECT_EQ(c.At(x, y), expected) << x << "," << y;
        }
    }
}

// Each round paints its bitmap red before freeing it. If the next one gets the same memory, red
// would show unless creating a bitmap clears it.
TEST_F(Bitmaps, ANewBitmapIsBlackThoughItTakesTheMemoryOfOneThatWent) {
    for (int round = 0; round < 3; ++round) {
        DeviceBitmap bitmap(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(bitmap.dc, x, y), RGB(0, 0, 0)) << round;
        RECT all = {0, 0, 16, 8};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(bitmap.dc, &all, red);
        DeleteObject(red);
    }
}

TEST_F(Bitmaps, TransparentImageLeavesOutTheKeyColour) {
    // Three pixels of 4 bytes each, all zero, which the SetPixel calls then replace.
    const uint8_t none[12] = {};
    HBITMAP bitmap = CreateBitmap(3, 1, 1, 32, none);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetPixel(memory, 0, 0, RGB(255, 0, 0));
    SetPixel(memory, 1, 0, RGB(0, 255, 0));
    SetPixel(memory, 2, 0, RGB(0, 0, 255));
    Canvas dest(6, 1, RGB(9, 9, 9));
    ASSERT_TRUE(TransparentImage(dest.dc(), 0, 0, 3, 1, memory, 0, 0, 3, 1, RGB(0, 255, 0)));
    EXPECT_EQ(dest.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dest.At(1, 0), RGB(9, 9, 9));
    EXPECT_EQ(dest.At(2, 0), RGB(0, 0, 255));
    // Taken out of the DC first, as a bitmap can be selected into only one DC at a time and the
    // next call is given the bare handle.
    SelectObject(memory, old);
    // A bitmap handle works as the source too, stretched here.
    ASSERT_TRUE(TransparentImage(dest.dc(), 0, 0, 6, 1, bitmap, 0, 0, 3, 1, RGB(255, 0, 0)));
    // The key is now red and each source pixel covers two target pixels. The red here is what the
    // first copy left; green falls on columns 2 and 3, blue on 4 and 5.
    EXPECT_EQ(dest.At(0, 0), RGB(255, 0, 0)) << "left as it was";
    EXPECT_EQ(dest.At(2, 0), RGB(0, 255, 0));
    EXPECT_EQ(dest.At(5, 0), RGB(0, 0, 255));
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(Bitmaps, DibSectionsRefuseHeadersTheyCannotDraw) {
    struct Case {
        const char* name;
        LONG width, height;
        WORD bits;
        DWORD compression;
    } cases[] = {{"3 bits", 4, 4, 3, BI_RGB},    {"bit fields at 24", 4, 4, 24, BI_BITFIELDS},
                 {"no width", 0, 4, 32, BI_RGB}, {"no height", 4, 0, 32, BI_RGB},
                 {"compressed", 4, 4, 8, 1},     {"absurdly large", 30000, 30000, 32, BI_RGB}};
    // Among the cases, bit fields are defined only for 16 and 32 bits, and 30000 by 30000 pixels
    // at 4 bytes come to 3,600,000,000 bytes, more than a signed 32-bit size can hold.
    for (const Case& k : cases) {
        DibInfo info = MakeInfo(k.width, k.height, k.bits, k.compression);
        // Starts as something other than null, so the check below shows that a failed call clears
        // the caller's pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0),
                  nullptr)
            << k.name;
        EXPECT_EQ(bits, nullptr) << k.name;
    }
    DibInfo masks = MakeInfo(4, 4, 16, BI_BITFIELDS);
    // The green mask is one bit too wide and shares 0x0800 with red, so a pixel's channels could
    // not be told apart.
    DWORD overlapping[3] = {0xF800, 0x0FE0, 0x001F};
    std::memcpy(masks.colors, overlapping, sizeof(overlapping));
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&masks), DIB_RGB_COLORS, nullptr, nullptr, 0),
              nullptr);
    // This header is one that could be drawn, so the section handle is the only ground for
    // refusing it.
    DibInfo fine = MakeInfo(4, 4, 32);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&fine), DIB_RGB_COLORS, nullptr,
                               reinterpret_cast<HANDLE>(4), 0),
              nullptr)
        << "file-mapping sections are not supported";
}

TEST_F(Bitmaps, PixelsCanBeReadAndSavedForInspection) {
    Canvas c(3, 2);
    SetPixel(c.dc(), 2, 1, RGB(1, 2, 3));
    int w = 0, h = 0;
    std::vector<COLORREF> pixels = pal::gdi::ReadPixels(c.bitmap(), &w, &h);
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(w, 3);
    // Pixels come row by row from the top: (2, 1) at a width of 3 is 1 * 3 + 2 = 5.
    EXPECT_EQ(pixels[5], RGB(1, 2, 3));
    std::filesystem::path file = device_.HostPath("canvas.png");
    ASSERT_TRUE(pal::gdi::WritePng(c.dc(), file));
    cairo_surface_t* back = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(back), 3);
    EXPECT_EQ(cairo_image_surface_get_height(back), 2);
    cairo_surface_destroy(back);
}

// Builds a whole BMP file in memory: a file header of 14 bytes, an info header of 40, then the
// rows from the bottom up. For 3 by 2 pixels a row is 9 bytes padded to 12, and the file has 54 +
// 24 = 78. Fields not written stay 0, which stands for no compression.
std::vector<uint8_t> BmpFile24(int w, int h) {
    size_t stride = ((static_cast<size_t>(w) * 24 + 31) / 32) * 4;
    std::vector<uint8_t> file(14 + 40 + stride * h, 0);
    // Copied byte by byte because offsets such as 2 and 10 are not aligned for a 32-bit store.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    // Where the pixels start: 14 + 40, directly behind the two headers.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    // Planes and bit count are 16-bit fields; their high bytes are already 0.
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &file[54 + stride * (h - 1 - y) + 3 * x];
            p[0] = static_cast<uint8_t>(x * 10);  // blue
            p[1] = static_cast<uint8_t>(y * 20);  // green
            p[2] = 200;                           // red
        }
    return file;
}

TEST_F(Bitmaps, BmpDataIsCheckedBeforeUse) {
    std::vector<uint8_t> file = BmpFile24(3, 2);
    HBITMAP bitmap = pal::gdi::CreateBitmapFromBmpFile(file.data(), file.size());
    ASSERT_NE(bitmap, nullptr);
    std::vector<COLORREF> pixels = pal::gdi::ReadPixels(bitmap);
    // Index 4 at a width of 3 is (1, 1): blue 1 * 10, green 1 * 20, red 200.
    EXPECT_EQ(pixels[4], RGB(200, 20, 10));
    DeleteObject(bitmap);
    // A packed DIB is the same data without the 14 bytes of the file header.
    HBITMAP packed = pal::gdi::CreateBitmapFromPackedDib(file.data() + 14, file.size() - 14);
    ASSERT_NE(packed, nullptr);
    DeleteObject(packed);
    // Every shorter file is refused, never read past its end.
    for (size_t n = 0; n < file.size(); ++n) EXPECT_EQ(pal::gdi::CreateBitmapFromBmpFile(file.data(), n), nullptr) << n;
    std::vector<uint8_t> lying = file;
    // Far past the end of the file, and so near the top of the signed range that adding the 24
    // bytes of pixels in 32 bits would overflow and could slip through a simple comparison.
    uint32_t offset = 0x7FFFFFF0;
    std::memcpy(&lying[10], &offset, 4);
    EXPECT_EQ(pal::gdi::CreateBitmapFromBmpFile(lying.data(), lying.size()), nullptr);
    lying = file;
    // At 12 bytes a row this claims 1,200,000 bytes of pixels where the file has 24.
    uint32_t height = 100000;
    std::memcpy(&lying[22], &height, 4);
    EXPECT_EQ(pal::gdi::CreateBitmapFromBmpFile(lying.data(), lying.size()), nullptr);
}

}  // namespace
