// LoadImage, LoadIcon and LoadBitmap over the program's own resources.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Canvas.h"
#include "TempDevice.h"
#include "modules/ProgramResources.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

using pal::testing::Canvas;

// Builds icon and bitmap resources in memory, registers them as the program's own, and loads them
// back through the public calls. The Put helpers write header fields at byte offsets into buffers
// that must already be large enough. Each icon image has a colour of its own, so the colour of the
// loaded icon's centre tells which image was picked. The fixture prepares all bytes before it
// registers them, because the resource table holds pointers into its vectors.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) { std::memcpy(&v[at], &x, 2); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

// A 32-bit icon image of one opaque colour (0x00RRGGBB), with its AND mask.
std::vector<uint8_t> IconImage(int size, uint32_t rgb) {
    // Mask rows have one bit per pixel and are padded to 32 bits: a size of 16 gives 4 bytes per
    // row and 64 gives 8. The mask stays zero, which marks every pixel as opaque.
    const size_t andStride = ((static_cast<size_t>(size) + 31) / 32) * 4;
    std::vector<uint8_t> out(40 + 4 * static_cast<size_t>(size) * size + andStride * size, 0);
    Put32(out, 0, 40);
    Put32(out, 4, static_cast<uint32_t>(size));
    // An icon's header counts the colour rows and the mask rows together, so the height is twice
    // the real one.
    Put32(out, 8, static_cast<uint32_t>(2 * size));
    Put16(out, 12, 1);
    Put16(out, 14, 32);
    for (int i = 0; i < size * size; ++i) Put32(out, 40 + 4 * static_cast<size_t>(i), 0xFF000000u | rgb);
    return out;
}

// The size is stored in a single byte of the directory, so it must stay below 256. The colour has
// red in the high byte, the reverse of COLORREF: 0xFF0000 here is RGB(255, 0, 0).
struct IconSpec {
    int size;
    uint32_t rgb;
};

std::vector<uint8_t> Ico(const std::vector<IconSpec>& specs) {
    std::vector<uint8_t> out(6 + 16 * specs.size(), 0);
    Put16(out, 2, 1);
    Put16(out, 4, static_cast<uint16_t>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) {
        std::vector<uint8_t> image = IconImage(specs[i].size, specs[i].rgb);
        const size_t e = 6 + 16 * i;
        out[e] = static_cast<uint8_t>(specs[i].size);
        out[e + 1] = static_cast<uint8_t>(specs[i].size);
        Put16(out, e + 4, 1);
        Put16(out, e + 6, 32);
        Put32(out, e + 8, static_cast<uint32_t>(image.size()));
        // The offset is the buffer's length before the image is appended, so this line must come
        // before the insert. With three images the first starts at 6 + 3 * 16 = 54, and the
        // 16-pixel image of 1128 bytes puts the second at 1182.
        Put32(out, e + 12, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

// A packed 24-bit DIB, bottom-up, of one colour.
std::vector<uint8_t> PackedDib(int width, int height, COLORREF color) {
    // Rows are padded to 4 bytes: 5 pixels take 15 bytes and the stride is 16.
    const size_t stride = ((static_cast<size_t>(width) * 3 + 3) / 4) * 4;
    std::vector<uint8_t> out(40 + stride * height, 0);
    Put32(out, 0, 40);
    Put32(out, 4, static_cast<uint32_t>(width));
    Put32(out, 8, static_cast<uint32_t>(height));
    Put16(out, 12, 1);
    Put16(out, 14, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &out[40 + stride * y + 3 * static_cast<size_t>(x)];
            // A 24-bit DIB stores blue first, then green, then red.
            p[0] = GetBValue(color), p[1] = GetGValue(color), p[2] = GetRValue(color);
        }
    return out;
}

class ResourcePictures : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        icon_ = Ico({{16, 0xFF0000}, {32, 0x00FF00}, {64, 0x0000FF}});
        bitmap_ = PackedDib(5, 3, RGB(10, 20, 30));
        damaged_ = icon_;
        // The header still promises three images, but 30 bytes end inside the second directory
        // entry, before any image data.
        damaged_.resize(30);
        resources_ = {
            {2 /*RT_BITMAP*/, 300, bitmap_.data(), static_cast<DWORD>(bitmap_.size())},
            {14 /*RT_GROUP_ICON*/, 200, icon_.data(), static_cast<DWORD>(icon_.size())},
            {14, 201, damaged_.data(), static_cast<DWORD>(damaged_.size())},
        };
        // The table refers to the vectors' storage, so they must not be resized from here on;
        // their bytes could move.
        pal::RegisterProgramResources({resources_.data(), resources_.size(), nullptr, 0});
    }

    // The colour of the icon's centre pixel and its size.
    static COLORREF Centre(HICON icon, int* size) {
        ICONINFO info{};
        // On failure the size is left as it was and the colour is one that no pixel can have.
        if (!GetIconInfo(icon, &info)) return CLR_INVALID;
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        *size = bm.bmWidth;
        // GetIconInfo creates both bitmaps for the caller, who has to delete them. The icon keeps
        // its own.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        Canvas c(bm.bmWidth, bm.bmHeight, RGB(255, 255, 255));
        // Zero width and height without DI_DEFAULTSIZE draw the icon at its real size, which
        // matches the canvas.
        DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return c.At(bm.bmWidth / 2, bm.bmHeight / 2);
    }

    std::vector<uint8_t> icon_, bitmap_, damaged_;
    std::vector<pal::ProgramResource> resources_;
};

TEST_F(ResourcePictures, IconsComeFromTheImageThatSuitsTheSizeBest) {
    // The size is what the icon must measure, and the colour names the image it was made from.
    // Asking for 22 lies between 16 and 32 and must give green, the 32-pixel image shrunk to 22.
    struct Row {
        const char* edge;
        int asked;
        int size;
        COLORREF colour;
    } rows[] = {
        {"exact", 32, 32, RGB(0, 255, 0)},
        {"between two sizes: the larger one shrunk", 22, 22, RGB(0, 255, 0)},
        {"below the smallest", 9, 9, RGB(255, 0, 0)},
        {"above the largest: the largest enlarged", 96, 96, RGB(0, 0, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        HICON icon =
            static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(200), IMAGE_ICON, row.asked, row.asked, 0));
        ASSERT_NE(icon, nullptr);
        int size = 0;
        EXPECT_EQ(Centre(icon, &size), row.colour);
        EXPECT_EQ(size, row.size);
        DestroyIcon(icon);
    }
}

TEST_F(ResourcePictures, SizeZeroIsTheFirstImageUnlessTheDefaultSizeIsAsked) {
    int size = 0;
    HICON own = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(200), IMAGE_ICON, 0, 0, 0));
    EXPECT_EQ(Centre(own, &size), RGB(255, 0, 0));
    EXPECT_EQ(size, 16);
    // The flag turns zero into the system icon size. LoadIconW takes no size and must arrive at
    // the same result.
    HICON system = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(200), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    Centre(system, &size);
    EXPECT_EQ(size, GetSystemMetrics(SM_CXICON));
    HICON loaded = LoadIconW(nullptr, MAKEINTRESOURCEW(200));
    Centre(loaded, &size);
    EXPECT_EQ(size, GetSystemMetrics(SM_CXICON));
    DestroyIcon(own);
    DestroyIcon(system);
    DestroyIcon(loaded);
}

TEST_F(ResourcePictures, BitmapsAreDibSectionsOfTheirOwnSize) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(300));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The pixel 4,2 is the last of the 5 by 3 picture, so a wrong stride or size would show here.
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(10, 20, 30));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    HBITMAP same = static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(300), IMAGE_BITMAP, 0, 0, 0));
    EXPECT_NE(same, nullptr);
    DeleteObject(same);
}

TEST_F(ResourcePictures, MissingOrDamagedResourcesFail) {
    // Clearing the error first ensures that the code read afterwards comes from this call.
    SetLastError(0);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(999), IMAGE_ICON, 16, 16, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // Type and number together identify a resource, so 200 is found as an icon but not as a
    // bitmap.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(200)), nullptr);  // an icon, not a bitmap
    SetLastError(0);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(201), IMAGE_ICON, 16, 16, 0), nullptr);
    // The entry exists but its data is cut short, which is reported differently from a name that
    // is not there.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(200), IMAGE_CURSOR, 16, 16, 0), nullptr);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(200), IMAGE_ICON, -1, 16, 0), nullptr);
}

}  // namespace
