// Objects and DCs: selection, the deferred deletion of selected objects,
// stock objects, GetObject, regions, palettes, device facts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Canvas.h"
#include "LogFont.h"
#include "TempDevice.h"
#include "device/Profile.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

using pal::testing::Canvas;
using pal::testing::LogFontOf;

// Checks the lifetime rules of GDI handles and the facts that DCs report, through calls to the
// public API alone. A recurring pattern selects an object into a DC, deletes it, and then asks
// GetObjectType whether the handle is still alive, which shows when the deletion really takes
// effect. Order matters throughout: an object must leave its DCs, and their saved states, before
// it can disappear. Further tests cover structure sizes from GetObject, region arithmetic,
// palettes and system colours. The device tests at the end open a TempDevice first and only then
// ask for the screen DC, so the answers come from the chosen profile.
class Objects : public pal::testing::DeviceTest {};

TEST_F(Objects, SelectObjectReturnsThePreviousObjectOfItsKind) {
    Canvas c(2, 2);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    LOGFONTW lf = LogFontOf(u"Tahoma", -11);
    HFONT font = CreateFontIndirectW(&lf);
    // A DC starts out with stock objects, so the first selection of each kind hands back the stock
    // pen, brush or font. Each call replaces one kind and leaves the others alone.
    EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc(), font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BITMAP), c.bitmap());
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    // Putting the stock objects back returns the test's own handles and frees them from the DC, so
    // the deletions at the end take effect at once.
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(SYSTEM_FONT)), font);
    // A number that was never handed out as a handle is refused with null.
    EXPECT_EQ(SelectObject(c.dc(), reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font)}) EXPECT_TRUE(DeleteObject(o));
}

TEST_F(Objects, DeletingASelectedFontWaitsUntilItIsDeselected) {
    Canvas c(2, 2);
    LOGFONTW lf = LogFontOf(u"Tahoma", -20);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(c.dc(), font);
    // Deletion reports success even though the DC still uses the font. The handle is only marked,
    // and the checks below see both sides of that state.
    ASSERT_TRUE(DeleteObject(font));
    // Still there for the DC that holds it.
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(c.dc(), &tm));
    // A negative lfHeight asks for the character height without internal leading, so -20 must give
    // tmHeight - tmInternalLeading = 20. It also shows that the DC still measures with the marked
    // font.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    // But no longer to be selected anew.
    Canvas other(2, 2);
    EXPECT_EQ(SelectObject(other.dc(), font), nullptr);
    // Deselecting returns the old handle as usual, but the same call ends the last use of the
    // font, so the returned value no longer names a live object.
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(SYSTEM_FONT)), font);
    EXPECT_EQ(GetObjectType(font), 0u) << "gone once deselected";
    EXPECT_FALSE(DeleteObject(font));
}

TEST_F(Objects, ASavedStateKeepsItsObjectsAlive) {
    Canvas c(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(c.dc(), brush);
    // The saved state now refers to the brush too. Once the black brush is selected, that saved
    // state is the only thing that keeps the first brush from going away.
    SaveDC(c.dc());
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    DeleteObject(brush);
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    // A level of -1 restores the most recent save, which makes the marked brush current again. The
    // fill that follows proves that it can still paint and not merely be named.
    RestoreDC(c.dc(), -1);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), brush);
    RECT r{0, 0, 2, 2};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetCurrentObject(c.dc(), OBJ_BRUSH)));
    EXPECT_EQ(c.At(0, 0), RGB(9, 9, 9));
    // The saved level was used up by RestoreDC, so this selection removes the last reference and
    // the pending deletion completes.
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST_F(Objects, DeletingTheDcFinishesPendingDeletions) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 1, 1));
    SelectObject(dc, pen);
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    // The pen is never deselected here. Destroying the DC has to release what it holds, and that
    // release completes the deletion requested before.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID) << "calls on a deleted DC fail harmlessly";
}

TEST_F(Objects, StockObjectsAreNeverDeleted) {
    // For each stock index DeleteObject must report success and yet do nothing: the type stays
    // known and the next GetStockObject returns the same handle.
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        EXPECT_TRUE(DeleteObject(object)) << index;
        EXPECT_NE(GetObjectType(object), 0u) << index;
        EXPECT_EQ(GetStockObject(index), object) << index;
    }
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetStockObject(99), nullptr);
    // System colour brushes are shared like stock objects. Two requests give one handle, and it
    // must still describe itself after DeleteObject, since other callers may hold it.
    HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
    EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), highlight);
    DeleteObject(highlight);
    LOGBRUSH lb;
    ASSERT_EQ(GetObjectW(highlight, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Objects, ABitmapIsSelectedIntoOneDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    // The bitmap is made compatible with the screen, because a new memory DC holds a monochrome
    // bitmap and would pass that format on.
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 4, 4);
    HGDIOBJ original = SelectObject(first, bitmap);
    ASSERT_NE(original, nullptr);
    // The first DC still holds the bitmap, so the second is refused with null. Selecting the
    // original bitmap back into the first DC, further down, lifts the restriction.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again into the same DC is fine";
    SelectObject(first, original);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // The second DC still has the bitmap selected, so both DCs go first and the bitmap is free
    // when it is deleted.
    DeleteDC(first);
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(Objects, AWindowDcKeepsTheScreenButTakesItsDefaultBitmapBack) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetObjectType(screen), OBJ_DC);
    HGDIOBJ defaultBitmap = GetCurrentObject(screen, OBJ_BITMAP);
    ASSERT_NE(defaultBitmap, nullptr);
    // A program that saves and restores selections will hand the default bitmap back to a window
    // DC. That must succeed, whereas any drawing bitmap, as tried next, is refused because the DC
    // draws on the screen.
    EXPECT_EQ(SelectObject(screen, defaultBitmap), defaultBitmap);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
    EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), defaultBitmap) << "the same 1x1 monochrome bitmap";
    DeleteDC(memory);
    DeleteObject(bitmap);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x10)), nullptr) << "no window manager yet";
}

TEST_F(Objects, GetObjectDescribesEachKind) {
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    LOGPEN lp{};
    // A null buffer turns the call into a size query: the result is the number of bytes a full
    // answer needs.
    EXPECT_EQ(GetObjectW(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
    ASSERT_EQ(GetObjectW(pen, sizeof(lp), &lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectW(pen, 2, &lp), 0) << "too small a buffer";

    HBITMAP ddb = CreateCompatibleBitmap(GetDC(nullptr), 13, 5);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(ddb, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 13);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 16) << "the screen's depth";
    // 13 pixels of 2 bytes make 26 bytes. Rows of a device-dependent bitmap are padded to 16 bits,
    // so nothing is added; a DIB row would grow to 28.
    EXPECT_EQ(bm.bmWidthBytes, 26);
    // A device-dependent bitmap gives the program no pointer to its pixels, unlike the DIB section
    // below.
    EXPECT_EQ(bm.bmBits, nullptr);

    // The height of -3 asks for a top-down DIB. With BI_BITFIELDS the three channel masks must
    // follow the header, so they are copied in before the section is created.
    auto info = pal::testing::MakeInfo(7, -3, 16, BI_BITFIELDS);
    DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.colors, masks, sizeof(masks));
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(dib, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // 7 pixels of 2 bytes make 14 bytes, padded to 16; three such rows give the 48 bytes expected
    // in biSizeImage.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 16) << "DIB rows are padded to 32 bits";
    // BITMAP reports the height without its sign, while the header in the same answer keeps -3,
    // the only trace of the row order.
    EXPECT_EQ(ds.dsBm.bmHeight, 3);
    EXPECT_EQ(ds.dsBmih.biHeight, -3);
    EXPECT_EQ(ds.dsBmih.biSizeImage, 48u);
    EXPECT_EQ(ds.dsBitfields[1], 0x07E0u);
    // The buffer size chooses the answer: the same handle fills a full DIBSECTION above and only
    // its BITMAP part here.
    ASSERT_EQ(GetObjectW(dib, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmBits, bits);

    LOGPALETTE pal{0x300, 1, {{10, 20, 30, 0}}};
    HPALETTE palette = CreatePalette(&pal);
    WORD entries = 0;
    // For a palette GetObject gives just the number of entries, as one 16-bit word, hence the
    // result 2. The colours are read with GetPaletteEntries.
    ASSERT_EQ(GetObjectW(palette, sizeof(entries), &entries), 2);
    EXPECT_EQ(entries, 1);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(ddb), HGDIOBJ(dib), HGDIOBJ(palette)}) DeleteObject(o);
}

TEST_F(Objects, RegionsCombine) {
    // Each row holds a mode, the kind of region it must give, and the bounding box of the result.
    // The box may cover more than the region: RGN_DIFF leaves an L shape, yet its box is still 0,0
    // to 10,10.
    struct Case {
        int mode;
        int type;
        RECT box;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},   {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}}, {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const Case& k : cases) {
        // The two squares overlap from 5,5 to 10,10, so every mode gives a different shape. The
        // destination must already exist as a region; its old contents are replaced.
        HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, k.mode), k.type) << k.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(out, &box), k.type);
        EXPECT_EQ(box.left, k.box.left) << k.mode;
        EXPECT_EQ(box.bottom, k.box.bottom) << k.mode;
        // The destination may be a source.
        EXPECT_EQ(CombineRgn(a, a, b, k.mode), k.type);
        // Writing the result over the first source must give the same region as writing it to a
        // third one. This comes last in the loop because it destroys the original square in a.
        EXPECT_TRUE(EqualRgn(a, out)) << k.mode;
        for (HRGN r : {a, b, out}) DeleteObject(r);
    }
    HRGN r = CreateRectRgn(10, 10, 0, 0);  // corners in either order
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    // The right and bottom edges lie outside, so after the corners are put in order the region
    // covers 0 to 9 in both directions.
    EXPECT_FALSE(PtInRegion(r, 10, 10));
    EXPECT_EQ(OffsetRgn(r, 5, 0), SIMPLEREGION);
    EXPECT_FALSE(PtInRegion(r, 0, 0));
    // After the shift the region spans x 5 to 14 and y 0 to 9. The probe shares just the pixel
    // 14,9 with it, and that is enough for a hit.
    RECT probe{14, 9, 20, 20};
    EXPECT_TRUE(RectInRegion(r, &probe));
    SetRectRgn(r, 0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
    HRGN other = CreateRectRgn(0, 0, 1, 1);
    // Only RGN_COPY can do without a second source, so RGN_AND with a null handle is an error.
    EXPECT_EQ(CombineRgn(other, r, nullptr, RGN_AND), RGN_ERROR);
    DeleteObject(r);
    DeleteObject(other);
}

TEST_F(Objects, SelectClipRgnCopiesTheRegion) {
    Canvas c(6, 2);
    HRGN region = CreateRectRgn(0, 0, 3, 2);
    EXPECT_EQ(SelectClipRgn(c.dc(), region), SIMPLEREGION);
    OffsetRgn(region, 3, 0);  // changes the handle's region, not the DC's copy
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 6, 2};
    FillRect(c.dc(), &all, red);
    // The handle's region now covers columns 3 to 5, but the fill lands in columns 0 to 2, where
    // the region was when it was selected.
    EXPECT_EQ(c.Picture(RGB(255, 0, 0)), "###...\n###...\n");
    // GetClipRgn fills a region that the caller already owns, so an empty one is made first. It
    // returns 1 when a clip region is set and 0 when there is none, as after selecting null below.
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc(), back), 1);
    RECT box;
    GetRgnBox(back, &box);
    EXPECT_EQ(box.right, 3);
    SelectClipRgn(c.dc(), nullptr);
    EXPECT_EQ(GetClipRgn(c.dc(), back), 0);
    for (HGDIOBJ o : {HGDIOBJ(region), HGDIOBJ(red), HGDIOBJ(back)}) DeleteObject(o);
}

TEST_F(Objects, PalettesKeepTheirState) {
    Canvas c(2, 2);
    LOGPALETTE pal{0x300, 1, {{10, 20, 30, 0}}};
    HPALETTE palette = CreatePalette(&pal);
    EXPECT_EQ(SelectPalette(c.dc(), palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    // RealizePalette returns how many entries it mapped. The device has no palette, so the count
    // is 0 although the selection itself is kept.
    EXPECT_EQ(RealizePalette(c.dc()), 0u);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PAL), palette);
    PALETTEENTRY entry{};
    EXPECT_EQ(GetPaletteEntries(palette, 0, 1, &entry), 1u);
    EXPECT_EQ(entry.peGreen, 20);
    // SelectObject takes a palette back as well, as a saved selection is restored.
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(DEFAULT_PALETTE)), palette);
    EXPECT_EQ(GetSystemPaletteEntries(c.dc(), 0, 1, &entry), 0u) << "a 16-bit screen has no palette";
    DeleteObject(palette);
}

TEST_F(Objects, SystemColoursComeFromTheDevicesTable) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT | SYS_COLOR_INDEX_FLAG), GetSysColor(COLOR_HIGHLIGHT));
    // An index outside the table gives 0, which is also the value of black. The brush call tells
    // the two apart because it returns null.
    EXPECT_EQ(GetSysColor(200), 0u);
    EXPECT_EQ(GetSysColorBrush(200), nullptr);
}

struct ScreenCase {
    const char* profile;
    int dpi, width, height;
};

// One device per case: a process opens one device.
class DeviceCaps : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DeviceCaps, ReportTheDeviceProfile) {
    const ScreenCase& k = GetParam();
    // The device must exist before the first GetDC, and it lives until the end of the test body,
    // after the DC has been released.
    pal::testing::TempDevice device(k.profile);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), k.dpi);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), k.dpi);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), k.width);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), k.height);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    // With more than 8 bits per pixel there is no fixed colour count to report, so NUMCOLORS is
    // -1.
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHBLT, 0);
    RECT box;
    EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, k.width);
    // No DC is the screen, as programs ask before they take one.
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), k.dpi);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), k.dpi);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), k.width);
    EXPECT_EQ(GetDeviceCaps(nullptr, VERTRES), k.height);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 16);
    // A DC that is gone answers nothing.
    HDC gone = CreateCompatibleDC(screen);
    DeleteDC(gone);
    EXPECT_EQ(GetDeviceCaps(gone, LOGPIXELSX), 0);
    ReleaseDC(nullptr, screen);
}

INSTANTIATE_TEST_SUITE_P(Profiles, DeviceCaps,
                         ::testing::Values(ScreenCase{"pocketpc", 96, 240, 320},
                                           ScreenCase{"pocketpc-vga", 192, 480, 640},
                                           ScreenCase{"smartphone-landscape", 96, 320, 240}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "pocketpc-vga" becomes "pocketpc_vga".
                             std::string name = info.param.profile;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST(PaletteScreen, ReportsItsPalette) {
    // The callback changes the profile to 8 bits per pixel. That turns the screen into a palette
    // device with 2 to the 8th, or 256, entries.
    pal::testing::TempDevice device("pocketpc", [](pal::Profile& p) { p.colorBits = 8; });
    HDC screen = GetDC(nullptr);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    PALETTEENTRY entries[256];
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256u);
    EXPECT_EQ(entries[255].peRed, 255);
    ReleaseDC(nullptr, screen);
}

TEST(StockFonts, FollowTheDpiOfTheDeviceTheyAreMadeFor) {
    pal::testing::TempDevice device("pocketpc-vga");
    LOGFONTW lf{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    // This profile has 192 dpi, and a height of -24 there equals 9 points: 9 * 192 / 72 = 24. At
    // 96 dpi the same size would be -12.
    EXPECT_EQ(lf.lfHeight, -24);
}

}  // namespace
