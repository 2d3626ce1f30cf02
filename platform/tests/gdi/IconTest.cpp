// Icons: the AND/XOR model, alpha, scaling, taking apart and putting back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Canvas.h"
#include "TempDevice.h"
#include "platform/gdi.h"

namespace {

using pal::testing::Canvas;
using pal::testing::MakeInfo;

// Checks icon drawing pixel by pixel on tiny one-row icons, where the expected colours can be
// worked out by hand. ColorRow and MaskRow build the two bitmaps, MakeIcon joins them, and the
// tests draw the result on a canvas of known colour. The grey background is chosen so that the
// outcomes differ: opaque pixels replace it, transparent ones leave 0x80, and inverted ones give
// 0x7F.
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class Icons : public pal::testing::DeviceTest {};

// A 32-bit device bitmap of the given colours (one row).
HBITMAP ColorRow(const std::vector<COLORREF>& colors) {
    // The fourth byte stays 0 in each pixel. With no alpha anywhere in the bitmap the mask decides
    // what is transparent, which the tests using this helper rely on.
    std::vector<uint8_t> bits(colors.size() * 4, 0);
    for (size_t i = 0; i < colors.size(); ++i) {
        bits[4 * i] = GetBValue(colors[i]);
        bits[4 * i + 1] = GetGValue(colors[i]);
        bits[4 * i + 2] = GetRValue(colors[i]);
    }
    return CreateBitmap(static_cast<int>(colors.size()), 1, 1, 32, bits.data());
}

// A monochrome mask of one row: 1 is transparent.
HBITMAP MaskRow(const std::vector<int>& mask) {
    // Two bytes are one word-aligned row, so a mask may have at most 16 pixels. {0, 1, 1, 0} gives
    // 0x60.
    uint8_t bits[2] = {0, 0};
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) bits[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return CreateBitmap(static_cast<int>(mask.size()), 1, 1, 1, bits);
}

// Takes over both bitmaps: CreateIconIndirect makes its own copies, so the originals are deleted
// even if it fails. A null color makes a monochrome icon.
HICON MakeIcon(HBITMAP mask, HBITMAP color) {
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    if (color) DeleteObject(color);
    return icon;
}

// Opaque red, transparent black, transparent white (inverts), opaque blue.
HICON TestIcon() { return MakeIcon(MaskRow({0, 1, 1, 0}), ColorRow({kRed, kBlack, kWhite, kBlue})); }

// A pixel comes out as (background AND mask) XOR colour. With mask 0 the grey is cleared and the
// colour remains; with mask 1 it is kept, so black leaves 0x80 and white gives 0x80 ^ 0xFF = 0x7F.
TEST_F(Icons, MaskAndColourCombineOverTheBackground) {
    HICON icon = TestIcon();
    ASSERT_NE(icon, nullptr);
    Canvas c(4, 1, kGrey);
    ASSERT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(1, 0), kGrey);
    EXPECT_EQ(c.At(2, 0), RGB(0x7F, 0x7F, 0x7F)) << "a set AND bit under a white pixel inverts";
    EXPECT_EQ(c.At(3, 0), kBlue);

    c.Fill(kGrey);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    EXPECT_EQ(c.At(0, 0), kBlack);
    EXPECT_EQ(c.At(1, 0), kWhite);
    c.Fill(kGrey);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
    EXPECT_EQ(c.At(1, 0), kBlack);
    EXPECT_EQ(c.At(2, 0), kWhite);
    EXPECT_FALSE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, 0));
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(Icons, AColourBitmapServesAsTheMaskWithBlackOpaque) {
    // The third mask pixel is nearly black but still counts as transparent, so the test is for
    // exact black and not for a brightness threshold.
    HICON icon = MakeIcon(ColorRow({kBlack, kWhite, RGB(9, 9, 9), kBlack}), ColorRow({kRed, kBlack, kBlack, kBlue}));
    Canvas c(4, 1, kGrey);
    DrawIcon(c.dc(), 0, 0, icon);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(1, 0), kGrey);
    EXPECT_EQ(c.At(2, 0), kGrey);
    EXPECT_EQ(c.At(3, 0), kBlue);
    DestroyIcon(icon);
}

TEST_F(Icons, ThirtyTwoBitColourWithAlphaIsBlended) {
    auto info = MakeInfo(3, -1, 32);
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    px[0] = 0xFFFF0000;  // opaque red
    px[1] = 0x80FF0000;  // half red
    px[2] = 0x00FF0000;  // fully transparent
    // The pixels must be written before this call, which deletes the section and its memory. The
    // mask is opaque throughout, so by the mask alone the third pixel would be red. Half red over
    // white leaves 255 - 128 = 127 in green and blue.
    HICON icon = MakeIcon(MaskRow({0, 0, 0}), color);
    Canvas c(3, 1, kWhite);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(1, 0), RGB(255, 127, 127));
    EXPECT_EQ(c.At(2, 0), kWhite) << "alpha decides, not the mask";
    DestroyIcon(icon);
}

TEST_F(Icons, DrawnAtAnotherSizeAndPlace) {
    HICON icon = TestIcon();
    Canvas c(10, 3, kGrey);
    // Four pixels by one stretched to 8 by 2 make blocks of 2 by 2: red in columns 1 and 2,
    // transparent in 3 and 4, inverted in 5 and 6, blue in 7 and 8.
    DrawIconEx(c.dc(), 1, 1, icon, 8, 2, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(0, 1), kGrey);
    EXPECT_EQ(c.At(1, 1), kRed);
    EXPECT_EQ(c.At(2, 2), kRed);
    EXPECT_EQ(c.At(3, 1), kGrey);
    EXPECT_EQ(c.At(8, 2), kBlue);
    EXPECT_EQ(c.At(9, 1), kGrey);
    EXPECT_EQ(c.At(5, 0), kGrey);
    // The flicker-free brush fills the whole area first.
    c.Fill(kGrey);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, yellow, DI_NORMAL);
    EXPECT_EQ(c.At(1, 0), RGB(255, 255, 0));
    DeleteObject(yellow);
    DestroyIcon(icon);
}

TEST_F(Icons, GetIconInfoGivesBitmapsThatMakeTheSameIcon) {
    HICON icon = TestIcon();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP mask{}, color{};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    GetObjectW(info.hbmColor, sizeof(color), &color);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_EQ(color.bmBitsPixel, 32);
    EXPECT_EQ(color.bmWidth, 4);
    HICON copy = CreateIconIndirect(&info);
    // These bitmaps are the caller's copies, so deleting them must leave both icons drawable.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    Canvas a(4, 1, kGrey), b(4, 1, kGrey);
    DrawIcon(a.dc(), 0, 0, icon);
    DrawIcon(b.dc(), 0, 0, copy);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(a.At(x, 0), b.At(x, 0)) << x;
    DestroyIcon(icon);
    DestroyIcon(copy);
}

TEST_F(Icons, AMonochromeIconHasItsImageBelowItsMask) {
    // Two pixels: AND row {0, 1} above XOR row {1, 1}.
    const uint8_t bits[] = {0x40, 0, 0xC0, 0};
    // Without a colour bitmap the height covers both halves, so two rows make an icon one pixel
    // high. Pixel 0 has AND 0 and XOR 1 and turns white; pixel 1 has AND 1 and XOR 1 and inverts
    // the grey.
    HICON icon = MakeIcon(CreateBitmap(2, 2, 1, 1, bits), nullptr);
    ASSERT_NE(icon, nullptr);
    Canvas c(2, 1, kGrey);
    DrawIcon(c.dc(), 0, 0, icon);
    EXPECT_EQ(c.At(0, 0), kWhite);
    EXPECT_EQ(c.At(1, 0), RGB(0x7F, 0x7F, 0x7F));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAP bm{};
    GetObjectW(info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmHeight, 2);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST_F(Icons, ADestroyedIconIsRefused) {
    HICON icon = TestIcon();
    ASSERT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    Canvas c(4, 1, kGrey);
    EXPECT_FALSE(DrawIcon(c.dc(), 0, 0, icon));
    EXPECT_EQ(c.CountOf(kGrey), 4);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(TestIcon()))) << "icons are not GDI objects";
    ICONINFO bad{TRUE, 0, 0, nullptr, nullptr};
    EXPECT_EQ(CreateIconIndirect(&bad), nullptr);
}

}  // namespace
