// Image lists: masks from a colour key, the drawing styles, partial draws.
#include <gtest/gtest.h>

#include <vector>

#include "Canvas.h"
#include "TempDevice.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"

namespace {

using pal::testing::Canvas;

// Checks image lists by adding small bitmaps or icons, drawing them with different styles and
// comparing the canvas pixel by pixel. Several tests share the bitmap from Strip, which holds two
// images side by side, and each deletes it once the list has taken its copy. In the expected
// pictures # is the first colour given, a dot the second, and ? anything else.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 0xFF);
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);

class ImageLists : public pal::testing::DeviceTest {};

// A strip of two 3x2 images: image 0 red with a green (key) middle column,
// image 1 blue with a green top-left pixel.
HBITMAP Strip() {
    Canvas c(6, 2, kRed);
    for (int y = 0; y < 2; ++y) SetPixel(c.dc(), 1, y, kGreen);
    RECT right{3, 0, 6, 2};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(c.dc(), &right, blue);
    DeleteObject(blue);
    // This has to follow the blue fill, which would otherwise cover the pixel.
    SetPixel(c.dc(), 3, 0, kGreen);
    // The screen's DC is used because a new memory DC starts with a monochrome bitmap, and a
    // bitmap compatible with that would lose the colours.
    HBITMAP copy = CreateCompatibleBitmap(GetDC(nullptr), 6, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    BitBlt(dc, 0, 0, 6, 2, c.dc(), 0, 0, SRCCOPY);
    // A bitmap can be selected into one DC at a time, so it is released here before the caller
    // gets it. The caller must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return copy;
}

TEST_F(ImageLists, AMaskedListDrawsTheKeyColourTransparent) {
    HIMAGELIST list = ImageList_Create(3, 2, ILC_COLOR32 | ILC_MASK, 2, 0);
    HBITMAP strip = Strip();
    // The return value is the index of the first image added. The strip is 6 pixels wide and an
    // image 3, so one call adds two.
    EXPECT_EQ(ImageList_AddMasked(list, strip, kGreen), 0);
    DeleteObject(strip);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int w = 0, h = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    Canvas c(3, 2, kGrey);
    ASSERT_TRUE(ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(c.Picture(kRed, kGrey), "#.#\n#.#\n");
    c.Fill(kGrey);
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(c.Picture(kRed, kGrey), "#.#\n#.#\n") << "the list's background is CLR_NONE";
    // The call returns the previous background, CLR_NONE. From here ILD_NORMAL paints white where
    // the mask is set, while a colour passed to ImageList_DrawEx overrides the list's own for that
    // draw.
    EXPECT_EQ(ImageList_SetBkColor(list, kWhite), CLR_NONE);
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(c.At(1, 0), kWhite) << "ILD_NORMAL shows the background colour under the mask";
    c.Fill(kGrey);
    ImageList_DrawEx(list, 0, c.dc(), 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL);
    EXPECT_EQ(c.At(1, 0), kGrey);
    ImageList_DrawEx(list, 0, c.dc(), 0, 0, 0, 0, kBlue, CLR_DEFAULT, ILD_NORMAL);
    EXPECT_EQ(c.At(1, 0), kBlue);
    c.Fill(kGrey);
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_IMAGE);
    EXPECT_EQ(c.Picture(kRed, kBlack), "#.#\n#.#\n") << "the image alone: black under the mask";
    // No fill is needed first, since this style paints the whole image area: white where
    // transparent, black where opaque.
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_MASK);
    EXPECT_EQ(c.Picture(kWhite, kBlack), ".#.\n.#.\n");
    c.Fill(kGrey);
    // The list's background is still white, so the grey that remains shows that ILD_TRANSPARENT
    // ignores it.
    ImageList_Draw(list, 1, c.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.Picture(kBlue, kGrey), ".##\n###\n");
    EXPECT_FALSE(ImageList_Draw(list, 2, c.dc(), 0, 0, ILD_NORMAL));
    ImageList_Destroy(list);
}

TEST_F(ImageLists, PartialDrawsShowTheTopLeftOfTheImage) {
    HIMAGELIST list = ImageList_Create(3, 2, ILC_COLOR32, 1, 0);
    HBITMAP strip = Strip();
    ImageList_Add(list, strip, nullptr);
    DeleteObject(strip);
    Canvas c(5, 3, kGrey);
    // The 2 by 1 area is a crop, not a scaled copy: it shows the first two pixels of the top row,
    // red and then green, at (1, 1) and (2, 1). The ? in the picture is that green pixel.
    ImageList_DrawEx(list, 0, c.dc(), 1, 1, 2, 1, CLR_DEFAULT, CLR_DEFAULT, ILD_IMAGE);
    EXPECT_EQ(c.Picture(kRed, kGrey), ".....\n.#?..\n.....\n");
    EXPECT_EQ(c.At(2, 1), kGreen) << "no mask in this list";
    ImageList_Destroy(list);
}

TEST_F(ImageLists, AddTakesAMaskBitmapAndSplitsTheStrip) {
    // Room is asked for one image, but the strip brings two, so the list has to grow.
    HIMAGELIST list = ImageList_Create(3, 2, ILC_COLOR | ILC_MASK, 1, 0);
    HBITMAP strip = Strip();
    const uint8_t maskBits[] = {0x80, 0, 0x80, 0};  // the first column of image 0
    HBITMAP mask = CreateBitmap(6, 2, 1, 1, maskBits);
    EXPECT_EQ(ImageList_Add(list, strip, mask), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    Canvas c(3, 2, kGrey);
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(0, 0), kGrey);
    // Given an explicit mask, green is no key colour: the middle column is drawn as it is, and
    // column 0 is transparent because its mask bit is set.
    EXPECT_EQ(c.At(1, 0), kGreen);
    HBITMAP narrow = CreateCompatibleBitmap(GetDC(nullptr), 2, 2);
    EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1) << "narrower than one image";
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    EXPECT_FALSE(ImageList_Remove(list, 5));
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    for (HGDIOBJ o : {HGDIOBJ(strip), HGDIOBJ(mask), HGDIOBJ(narrow)}) DeleteObject(o);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is no longer valid after the first call, so destroying it again fails and its
    // count reads as 0.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST_F(ImageLists, IconsGoInAndComeOut) {
    const uint8_t andBits[] = {0x80, 0, 0, 0};  // top-left transparent
    uint8_t colorBits[2 * 2 * 4] = {};
    // The pixel under the mask bit is red as well. The list must still leave the background grey
    // there, so colour beneath a set mask bit may not show in the drawing.
    for (int i = 0; i < 4; ++i) colorBits[4 * i + 2] = 0xFF;  // red
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, andBits);
    HBITMAP color = CreateBitmap(2, 2, 1, 32, colorBits);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);

    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 0);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // Replacing an existing image returns its index. The list holds one image, so index 3 does not
    // exist and gives -1.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 3, icon), -1);
    Canvas c(4, 4, kGrey);
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.At(0, 0), kGrey) << "the icon drawn at the list's size";
    EXPECT_EQ(c.At(3, 3), kRed);
    // The returned icon is separate from the list and has to be destroyed by the caller. Drawn on
    // the same grey, it must match the list's own drawing in all 16 pixels.
    HICON back = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ASSERT_NE(back, nullptr);
    Canvas d(4, 4, kGrey);
    DrawIcon(d.dc(), 0, 0, back);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(d.At(x, y), c.At(x, y)) << x << "," << y;
    DestroyIcon(back);
    DestroyIcon(icon);
    ImageList_Destroy(list);
}

TEST_F(ImageLists, OnlyA32BitListKeepsAlpha) {
    auto info = pal::testing::MakeInfo(1, 1, 32);
    void* bits = nullptr;
    HBITMAP pixel = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    *static_cast<uint32_t*>(bits) = 0x00FF0000;  // red, alpha 0 ...
    HIMAGELIST deep = ImageList_Create(1, 1, ILC_COLOR32, 1, 0);
    HIMAGELIST shallow = ImageList_Create(1, 1, ILC_COLOR24, 1, 0);
    ImageList_Add(deep, pixel, nullptr);
    ImageList_Add(shallow, pixel, nullptr);
    *static_cast<uint32_t*>(bits) = 0x80FF0000;  // ... and half-transparent red
    // The same section is added again after its pixel was changed. This works because a list
    // copies the pixels when they are added, so index 0 keeps alpha 0 and index 1 gets alpha 0x80.
    ImageList_Add(deep, pixel, nullptr);
    ImageList_Add(shallow, pixel, nullptr);
    Canvas c(1, 1, kWhite);
    ImageList_Draw(deep, 0, c.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(c.At(0, 0), kRed) << "alpha 0 everywhere means no alpha";
    c.Fill(kWhite);
    ImageList_Draw(deep, 1, c.dc(), 0, 0, ILD_NORMAL);
    // Half red over white: red stays 255, green and blue fall to 255 - 128 = 127. The 24-bit list
    // has dropped the alpha and draws the same pixel as solid red.
    EXPECT_EQ(c.At(0, 0), RGB(255, 127, 127));
    c.Fill(kWhite);
    ImageList_Draw(shallow, 1, c.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(c.At(0, 0), kRed);
    ImageList_Destroy(deep);
    ImageList_Destroy(shallow);
    DeleteObject(pixel);
}

}  // namespace
