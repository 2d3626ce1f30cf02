// The program's own pictures as the build makes them: every icon the image
// cache, the views and the dialogs name, at every size class, holding real
// artwork of its own; the call-log pictures and the about box's pictures at
// their sizes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "TempDevice.h"
#include "platform/kernel.h"
#include "ui/ImageCache.h"
#include "utilities/IconFile.h"

namespace {

// The icon resources the program names: the image cache's, the views' and
// the dialogs' title icons, and the program's own.
const UINT kIconResources[] = {100, 200, 202, 207, 208, 210, 211, 213, 214, 215, 230, 231, 232, 233, 234, 235, 236, 237,
                               238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 250, 251, 252, 253, 254, 255, 256,
                               270, 271, 272, 273, 274, 275, 276, 277, 278, 280, 281, 282, 283, 284, 285, 286, 287};
const int kSizeClasses[] = {9, 12, 16, 22, 32, 44, 64};

// The icon's colours where it is opaque (its mask's bit clear), and the
// number of pixels.
std::vector<uint32_t> OpaqueColours(HICON icon, int* size, size_t* pixels) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {};
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    *size = bm.bmWidth;
    *pixels = static_cast<size_t>(bm.bmWidth) * bm.bmHeight;
    HDC colour = CreateCompatibleDC(nullptr);
    HDC mask = CreateCompatibleDC(nullptr);
    HGDIOBJ oldColour = SelectObject(colour, info.hbmColor);
    HGDIOBJ oldMask = SelectObject(mask, info.hbmMask);
    std::vector<uint32_t> opaque;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x)
            if (GetPixel(mask, x, y) == RGB(0, 0, 0)) opaque.push_back(GetPixel(colour, x, y));
    SelectObject(colour, oldColour);
    SelectObject(mask, oldMask);
    DeleteDC(colour);
    DeleteDC(mask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return opaque;
}

class Artwork : public pal::testing::DeviceTest {
protected:
    CImageCache cache_;
};

TEST_F(Artwork, EveryIconHoldsAnImageOfEachSizeClass) {
    for (UINT id : kIconResources) {
        HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
        ASSERT_NE(resource, nullptr) << "icon " << id;
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
        const DWORD size = SizeofResource(nullptr, resource);
        for (int height : kSizeClasses) {
            CIconFile file;
            HICON icon = nullptr;
            EXPECT_EQ(file.LoadFromData(bytes, size, height, 32, FALSE, &icon), ICONLOAD_OK)
                << "icon " << id << " at " << height;
            if (icon) DestroyIcon(icon);
        }
    }
}

TEST_F(Artwork, NamedIconsAreDrawnArtworkOfTheirOwn) {
    // At 16 pixels no two named icons of different resources look the same.
    std::map<std::vector<uint32_t>, int> seen;
    for (int index = 0; index < CImageCache::kIconCount; ++index) {
        for (int asked : {6, 9, 12, 16, 22, 32, 44, 64}) {
            int actual = 0;
            HICON icon = cache_.GetIcon(index, asked, &actual);
            ASSERT_NE(icon, nullptr) << "named icon " << index << " at " << asked;
            int size = 0;
            size_t pixels = 0;
            const std::vector<uint32_t> opaque = OpaqueColours(icon, &size, &pixels);
            ASSERT_EQ(size, actual) << "named icon " << index << " at " << asked;
            const std::set<uint32_t> colours(opaque.begin(), opaque.end());
            // Something is drawn, it is not a filled square, and it has more
            // than one colour (an outline or shading at the least).
            EXPECT_GE(opaque.size() * 20, pixels) << "named icon " << index << " at " << asked;
            EXPECT_LT(opaque.size(), pixels) << "named icon " << index << " at " << asked;
            EXPECT_GE(colours.size(), 2u) << "named icon " << index << " at " << asked;
            if (asked == 16) seen.emplace(opaque, index);
        }
    }
    // 41 entries over 39 resources: the check boxes share the tasks' icons.
    EXPECT_EQ(seen.size(), 39u);
}

TEST_F(Artwork, CallLogPicturesComeAtTheirSizes) {
    for (int kind : {STRIPKIND_INCOMING, STRIPKIND_OUTGOING, STRIPKIND_DURATION, STRIPKIND_MISSED}) {
        for (int size : {16, 22, 32}) {
            const UINT id = CImageCache::GetStripBitmapId(kind, size);
            HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
            ASSERT_NE(bitmap, nullptr) << "bitmap " << id;
            BITMAP bm{};
            GetObjectW(bitmap, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, size) << "bitmap " << id;
            EXPECT_EQ(bm.bmHeight, size) << "bitmap " << id;
            // On white, as pages show them: white corners, a coloured middle.
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, bitmap);
            EXPECT_EQ(GetPixel(dc, 0, size - 1), RGB(255, 255, 255)) << "bitmap " << id;
            int coloured = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) coloured += GetPixel(dc, x, y) != RGB(255, 255, 255);
            EXPECT_GE(coloured * 8, size * size) << "bitmap " << id;
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(bitmap);
        }
    }
}

TEST_F(Artwork, TheSplashAndAboutPicturesAreImageLists) {
    for (int index : {IMGCACHE_TILE, IMGCACHE_SPLASH, IMGCACHE_ABOUTPICTURE, IMGCACHE_ABOUTLOGO}) {
        SIZE size{};
        EXPECT_NE(cache_.GetImage(index, &size, nullptr), nullptr) << "picture " << index;
        EXPECT_GT(size.cx, 16) << "picture " << index;
        EXPECT_GT(size.cy, 16) << "picture " << index;
    }
    // The logo's surroundings are transparent: drawn on black, its corner stays black.
    SIZE size{};
    HIMAGELIST logo = cache_.GetImage(IMGCACHE_ABOUTLOGO, &size, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ImageList_Draw(logo, 0, dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(dc, size.cx - 1, 0), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
}

}  // namespace
