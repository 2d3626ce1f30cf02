// The image cache: size classes and the sharing of icons between sizes, the
// smallest icon, pictures as image lists, the no-items picture, releasing,
// and painters drawing while the UI thread releases.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "PictureFiles.h"
#include "TempDevice.h"
#include "TestResources.h"
#include "options/OptionText.h"
#include "platform/kernel.h"
#include "ui/ImageCache.h"

namespace {

// Feeds the image cache resources built in memory and tells from colours, sizes and handles which
// image it used. SizeClassIco writes an icon file with one plain colour per size class, and the
// fixture registers it, with two bitmaps, as the program's resources before the cache is given its
// sources. Equal handles then prove sharing, and the colour at an icon's centre names its source
// image. The Put helpers write little-endian numbers in place and need a vector already long
// enough. The last test runs three painter threads against repeated ReleaseAll calls.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x & 0xFF);
    v[at + 1] = static_cast<uint8_t>((x >> 8) & 0xFF);
}
// Low half first, so 40 is stored as the bytes 28 00 00 00 in hex. The four bytes from at must
// already exist.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    Put16(v, at, x & 0xFFFF);
    Put16(v, at + 2, x >> 16);
}

// Each size class's image has a colour of its own, so a test sees which
// image an icon was made from.
const std::map<int, COLORREF> kSizeColours = {{9, RGB(200, 0, 0)},    {12, RGB(0, 200, 0)},   {16, RGB(0, 0, 200)},
                                              {22, RGB(200, 200, 0)}, {32, RGB(0, 200, 200)}, {44, RGB(200, 0, 200)},
                                              {64, RGB(90, 90, 90)}};

// Builds the images first and the directory second, because each directory entry needs its image's
// length and offset. Both loops walk the same sorted map, which keeps images[i] in step with its
// size.
std::vector<uint8_t> SizeClassIco() {
    std::vector<std::vector<uint8_t>> images;
    for (const auto& [size, colour] : kSizeColours) {
        // The mask has one bit per pixel and rows padded to four bytes: 9 pixels take 4 bytes, 44
        // pixels take 8.
        const size_t andStride = ((static_cast<size_t>(size) + 31) / 32) * 4;
        // Header, colour pixels, mask. For 9 pixels that is 40 + 324 + 36 = 400 bytes. The mask
        // stays zero, which marks each pixel as opaque.
        std::vector<uint8_t> image(40 + 4 * static_cast<size_t>(size) * size + andStride * size, 0);
        Put32(image, 0, 40);
        Put32(image, 4, static_cast<uint32_t>(size));
        // An icon's bitmap header gives twice the height, since it counts the colour rows and the
        // mask rows together.
        Put32(image, 8, static_cast<uint32_t>(2 * size));
        Put16(image, 12, 1);
        Put16(image, 14, 32);
        // COLORREF keeps red in its low byte while the pixel wants blue there, so the channels are
        // put in again one by one under a full alpha. RGB(200, 0, 0) becomes 0xFFC80000.
        const uint32_t argb = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        for (int i = 0; i < size * size; ++i) Put32(image, 40 + 4 * static_cast<size_t>(i), argb);
        images.push_back(std::move(image));
    }
    // Room for the 6-byte header and a 16-byte entry per image: 6 + 16 * 7 = 118 bytes.
    std::vector<uint8_t> out(6 + 16 * images.size(), 0);
    Put16(out, 2, 1);
    Put16(out, 4, static_cast<uint32_t>(images.size()));
    size_t i = 0;
    for (const auto& [size, colour] : kSizeColours) {
        const size_t e = 6 + 16 * i;
        // Width and height have one byte each in an entry, enough for the largest size, 64.
        out[e] = out[e + 1] = static_cast<uint8_t>(size);
        Put16(out, e + 4, 1);
        Put16(out, e + 6, 32);
        Put32(out, e + 8, static_cast<uint32_t>(images[i].size()));
        // The offset must be taken before the image is appended, while the end of the data is
        // still where the image will start. The first is at 118, the second at 118 + 400 = 518.
        Put32(out, e + 12, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), images[i].begin(), images[i].end());
        ++i;
    }
    return out;
}

// A packed DIB (a .bmp file without its file header).
std::vector<uint8_t> PackedDib(int width, int height, const pal::testing::PixelFunction& pixel) {
    std::vector<uint8_t> bmp = pal::testing::MakeBmp(width, height, pixel);
    // 14 bytes is the size of the bitmap file header; a bitmap resource begins with the info
    // header that follows it.
    return std::vector<uint8_t>(bmp.begin() + 14, bmp.end());
}

// Draws the icon alone and returns its middle pixel, which is enough because each test image is
// one colour. The zero width and height make DrawIconEx use the icon's own size, so size must
// match it.
COLORREF Centre(HICON icon, int size) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    const COLORREF c = GetPixel(dc, size / 2, size / 2);
    // The canvas has to leave the device context before it is deleted, since GDI does not delete a
    // selected bitmap.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return c;
}

// Gives each test its own cache over a small resource table. Tests of missing resources rely on
// what the table leaves out, so adding 239 or 302 here would break them.
class ImageCache : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        icon_ = SizeClassIco();
        tile_ = PackedDib(8, 4, [](int, int) { return 0xFF336699u; });
        // The splash: a green (key colour) left half, red on the right.
        splash_ = PackedDib(10, 6, pal::testing::TwoHalves(10, 0xFF00FF00u, 0xFFFF0000u));
        std::vector<pal::testing::TestResource> resources;
        // The same icon file stands behind all four ids, so a test can tell sizes apart by colour
        // but not one icon from another.
        for (WORD id : {200, 231, 240, 272}) resources.push_back({14, id, icon_});
        resources.push_back({2, 300, tile_});
        resources.push_back({2, 301, splash_});
        pal::testing::UseProgramResources(resources);
        cache_.SetSources(nullptr, &noItems_);
    }

    std::vector<uint8_t> icon_, tile_, splash_;
    // The cache is given this option's address and reads later changes through it. Declared before
    // cache_, it is destroyed after it.
    COptionText noItems_;
    CImageCache cache_;
};

TEST_F(ImageCache, SizeClassesSnapAsTheTableSays) {
    struct Row {
        int pixels, size, sizeClass;
    } rows[] = {{-5, 9, 0},  {0, 9, 0},   {11, 9, 0},  {12, 12, 1}, {15, 12, 1}, {16, 16, 2}, {21, 16, 2}, {22, 22, 3},
                {31, 22, 3}, {32, 32, 4}, {43, 32, 4}, {44, 44, 5}, {63, 44, 5}, {64, 64, 6}, {500, 64, 6}};
    for (const Row& row : rows) {
        // Starts at -1, which is no class, so a call that fails to write it is noticed.
        int sizeClass = -1;
        EXPECT_EQ(SnapIconSize(row.pixels, &sizeClass), row.size) << row.pixels;
        EXPECT_EQ(sizeClass, row.sizeClass) << row.pixels;
        EXPECT_EQ(SnapIconSize(row.pixels, nullptr), row.size);
    }
}

TEST_F(ImageCache, IconsComeAtTheirSizeClassAndAreShared) {
    int actual = 0;
    HICON at20 = cache_.GetIcon(NAMEDICON_REMINDER, 20, &actual);
    ASSERT_NE(at20, nullptr);
    // 20 lies between the classes 16 and 22 and takes the lower one. The caller learns the real
    // size through the last argument, which may be null.
    EXPECT_EQ(actual, 16);
    EXPECT_EQ(Centre(at20, 16), kSizeColours.at(16));
    // 18 and 21 pixels share the 16-pixel icon; 22 is a class of its own.
    EXPECT_EQ(cache_.GetIcon(NAMEDICON_REMINDER, 18, nullptr), at20);
    EXPECT_EQ(cache_.GetIcon(NAMEDICON_REMINDER, 21, &actual), at20);
    HICON at22 = cache_.GetIcon(NAMEDICON_REMINDER, 22, &actual);
    EXPECT_NE(at22, at20);
    EXPECT_EQ(actual, 22);
    for (const auto& [size, colour] : kSizeColours) {
        SCOPED_TRACE(size);
        // Asked for at the exact class sizes, the icon must come from the image of that size and
        // not from a scaled neighbour.
        HICON icon = cache_.GetIcon(NAMEDICON_CLOCK, size, &actual);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(actual, size);
        EXPECT_EQ(Centre(icon, size), colour);
    }
}

TEST_F(ImageCache, TheSmallestIconIsSevenPixels) {
    int actual = 0;
    // SnapIconSize would turn 6 into 9; GetIcon has a smaller step of its own, 7 pixels, which
    // serves both 6 and 8. From 9 on the size classes apply.
    HICON at6 = cache_.GetIcon(NAMEDICON_REMINDER, 6, &actual);
    ASSERT_NE(at6, nullptr);
    EXPECT_EQ(actual, 7);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(at6, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    // GetIconInfo makes new bitmaps for the caller, who must delete both; the icon itself stays
    // with the cache.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 7);
    EXPECT_EQ(Centre(at6, 7), kSizeColours.at(9));  // shrunk from the 9-pixel image
    EXPECT_EQ(cache_.GetIcon(NAMEDICON_REMINDER, 8, nullptr), at6);
    EXPECT_NE(cache_.GetIcon(NAMEDICON_REMINDER, 9, &actual), at6);
    EXPECT_EQ(actual, 9);
}

TEST_F(ImageCache, IconsOutsideTheTableOrMissingAreNull) {
    int actual = 123;
    EXPECT_EQ(cache_.GetIcon(41, 16, &actual), nullptr);
    EXPECT_EQ(cache_.GetIcon(-1, 16, &actual), nullptr);
    // A refused index must leave the caller's variable as it was.
    EXPECT_EQ(actual, 123);
    EXPECT_EQ(cache_.GetIcon(NAMEDICON_PHONE, 16, &actual), nullptr);  // resource 239 is not in this test's table
    POINT at{5, 5};
    // The null device context does not matter here, as there is no icon to draw. Failure is
    // reported as FALSE and the point stays put, so a caller's next item keeps its place.
    EXPECT_FALSE(cache_.DrawIcon(41, 16, nullptr, &at, 30, TRUE));
    EXPECT_FALSE(cache_.DrawIcon(NAMEDICON_PHONE, 16, nullptr, &at, 30, TRUE));
    EXPECT_EQ(at.x, 5);
}

TEST_F(ImageCache, DrawIconCentresAndMovesPastTheIcon) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(60, 40, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    POINT at{4, 2};
    ASSERT_TRUE(cache_.DrawIcon(NAMEDICON_REMINDER, 16, dc, &at, 30, TRUE));
    // The point moves right by the icon's width, 4 + 16 = 20, while y stays at the top of the row.
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 2);
    // Drawn from y = 2 + (30 - 16) / 2 = 9 to 24.
    EXPECT_EQ(GetPixel(dc, 10, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 10, 9), kSizeColours.at(16));
    EXPECT_EQ(GetPixel(dc, 10, 24), kSizeColours.at(16));
    EXPECT_EQ(GetPixel(dc, 10, 25), RGB(255, 255, 255));
    // A row lower than the icon: not moved up.
    POINT low{30, 2};
    ASSERT_TRUE(cache_.DrawIcon(NAMEDICON_REMINDER, 16, dc, &low, 10, TRUE));
    // Centring in a row of 10 would give (10 - 16) / 2 = -3 and start above the row. The offset is
    // held at 0, so the icon begins at y = 2.
    EXPECT_EQ(GetPixel(dc, 35, 2), kSizeColours.at(16));
    EXPECT_EQ(low.x, 46);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
}

TEST_F(ImageCache, PicturesAreImageListsOfTheirBitmaps) {
    SIZE size{};
    int index = -1;
    HIMAGELIST tile = cache_.GetImage(IMGCACHE_TILE, &size, &index);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(size.cx, 8);
    EXPECT_EQ(size.cy, 4);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ImageList_GetImageCount(tile), 1);
    // Asking again returns the same list, and both out arguments may be null.
    EXPECT_EQ(cache_.GetImage(IMGCACHE_TILE, nullptr, nullptr), tile);

    // The splash's green is left out when drawn transparent.
    HIMAGELIST splash = cache_.GetImage(IMGCACHE_SPLASH, &size, nullptr);
    ASSERT_NE(splash, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(10, 6, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 10, 6};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // The grey is read back from the canvas, so the comparison below does not depend on the
    // brush's exact value.
    const COLORREF grey = GetPixel(dc, 0, 0);
    ImageList_Draw(splash, 0, dc, 0, 0, ILD_TRANSPARENT);
    // The picture changes colour at x = 5. Column 1 is in the green half and must keep the
    // background; column 8 is in the red half and must be painted.
    EXPECT_EQ(GetPixel(dc, 1, 3), grey);
    EXPECT_EQ(GetPixel(dc, 8, 3), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);

    EXPECT_EQ(cache_.GetImage(5, &size, nullptr), nullptr);
    EXPECT_EQ(cache_.GetImage(-1, &size, nullptr), nullptr);
    EXPECT_EQ(cache_.GetImage(IMGCACHE_ABOUTLOGO, &size, nullptr), nullptr);  // 302 is not in this test's table
}

TEST_F(ImageCache, TheNoItemsPictureIsTheOptionsFile) {
    // No file is named yet, so there is no picture. A failed load is not remembered: once the
    // option is set below, the picture loads without a ReleaseImage in between.
    EXPECT_EQ(cache_.GetImage(IMGCACHE_NOITEMS, nullptr, nullptr), nullptr);
    EXPECT_EQ(cache_.GetImage(IMGCACHE_NOITEMS, nullptr, nullptr), nullptr);

    auto write = [](const WCHAR* path, const std::vector<uint8_t>& bytes) {
        HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    };
    // The two files differ in format and size, so the size returned tells which one was loaded: 24
    // by 18 or 5 by 7.
    write(u"\\noitems.jpg", pal::testing::MakeJpeg(24, 18, [](int, int) { return 0xFF808080u; }));
    write(u"\\other.gif", pal::testing::MakeGif(5, 7, [](int, int) { return 0xFFFF0000u; }));
    noItems_.SetText(u"\\noitems.jpg");
    SIZE size{};
    HIMAGELIST first = cache_.GetImage(IMGCACHE_NOITEMS, &size, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 18);
    // Kept until released: a changed option shows after ReleaseImage.
    noItems_.SetText(u"\\other.gif");
    EXPECT_EQ(cache_.GetImage(IMGCACHE_NOITEMS, &size, nullptr), first);
    cache_.ReleaseImage(IMGCACHE_NOITEMS);
    EXPECT_NE(cache_.GetImage(IMGCACHE_NOITEMS, &size, nullptr), nullptr);
    EXPECT_EQ(size.cx, 5);
    EXPECT_EQ(size.cy, 7);
    // A missing or foreign file: no picture (there is no resource to fall back on).
    noItems_.SetText(u"\\missing.jpg");
    cache_.ReleaseImage(IMGCACHE_NOITEMS);
    EXPECT_EQ(cache_.GetImage(IMGCACHE_NOITEMS, nullptr, nullptr), nullptr);
}

TEST_F(ImageCache, ReleasingEverythingReloadsOnNextUse) {
    HIMAGELIST splash = cache_.GetImage(IMGCACHE_SPLASH, nullptr, nullptr);
    HICON icon = cache_.GetIcon(NAMEDICON_REMINDER, 16, nullptr);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(icon, nullptr);
    cache_.ReleaseAll();  // what WM_HIBERNATE does
    int width = 0, height = 0;
    // The old handles are tried before anything is loaded again, so a new object cannot take over
    // an old value and make them look alive.
    EXPECT_FALSE(ImageList_GetIconSize(splash, &width, &height));  // the old handle is gone, not reused
    EXPECT_FALSE(DestroyIcon(icon));
    HIMAGELIST again = cache_.GetImage(IMGCACHE_SPLASH, nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, splash);
    EXPECT_EQ(ImageList_GetImageCount(again), 1);
    EXPECT_NE(cache_.GetIcon(NAMEDICON_REMINDER, 16, nullptr), nullptr);
}

TEST_F(ImageCache, CallLogBitmapsByKindAndSize) {
    struct Row {
        int kind, size;
        UINT id;
    } rows[] = {{STRIPKIND_INCOMING, 16, 108},
                {STRIPKIND_INCOMING, 17, 107},
                {STRIPKIND_INCOMING, 22, 107},
                {STRIPKIND_INCOMING, 23, 109},
                {STRIPKIND_OUTGOING, 9, 110},
                {STRIPKIND_OUTGOING, 22, 111},
                {STRIPKIND_OUTGOING, 64, 112},
                {STRIPKIND_DURATION, 16, 113},
                {STRIPKIND_DURATION, 22, 114},
                {STRIPKIND_DURATION, 32, 115},
                {STRIPKIND_MISSED, 16, 116},
                {STRIPKIND_MISSED, 20, 117},
                {STRIPKIND_MISSED, 44, 118},
                {3, 16, 0},
                {5, 16, 0},
                {-1, 16, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(CImageCache::GetStripBitmapId(row.kind, row.size), row.id) << row.kind << " at " << row.size;
}

// Painters draw icons and pictures while the UI thread releases the cache
// again and again (WM_HIBERNATE); nothing may crash or draw freed memory.
TEST_F(ImageCache, PaintersDrawWhileTheUiThreadReleases) {
    // Counts the painters still at work and ends the release loop below when it reaches 0.
    std::atomic<int> running{3};
    std::atomic<int> drawn{0};
    std::vector<std::thread> painters;
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because it changes while the threads start. The rest is captured
        // by reference and outlives the threads, which are joined before the test returns.
        painters.emplace_back([&, t] {
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP canvas = CreateBitmap(80, 40, 1, 32, nullptr);
            HGDIOBJ old = SelectObject(dc, canvas);
            const int sizes[] = {6, 12, 16, 22, 32};
            for (int round = 0; round < 300; ++round) {
                POINT at{0, 0};
                // Adding t makes the threads start at different sizes, so several icons are loaded
                // and released at the same time. A release may come between any two steps, so
                // success is counted and not required each time.
                if (cache_.DrawIcon(NAMEDICON_REMINDER, sizes[(round + t) % 5], dc, &at, 40, TRUE)) ++drawn;
                // The list may be released between GetImage and the draw, so the draw's result is
                // not checked. The same holds for the icon below.
                if (HIMAGELIST list = cache_.GetImage(IMGCACHE_SPLASH, nullptr, nullptr))
                    ImageList_Draw(list, 0, dc, 20, 0, ILD_TRANSPARENT);
                if (HICON icon = cache_.GetIcon(NAMEDICON_CLOCK, 32, nullptr))
                    DrawIconEx(dc, 40, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
            }
            SelectObject(dc, old);
            DeleteObject(canvas);
            DeleteDC(dc);
            // Counted down last, so releases go on until this thread's drawing is over.
            --running;
        });
    }
    while (running > 0) {
        // This thread plays the UI thread. Yielding after each release gives the painters a chance
        // to load again.
        cache_.ReleaseAll();
        std::this_thread::yield();
    }
    for (auto& p : painters) p.join();
    // At least one draw must have worked, or the test would pass without the painters having used
    // the cache.
    EXPECT_GT(drawn.load(), 0);
}

}  // namespace
