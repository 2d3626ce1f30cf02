// CIconFile: the image chosen by height and depth, and outside files whose
// counts, sizes or offsets are wrong refused or skipped without reading past
// their end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "TempDevice.h"
#include "platform/kernel.h"
#include "utilities/IconFile.h"

namespace {

// Stores the low 16 bits with the low byte first, as icon files do. It overwrites bytes in place
// and never grows the vector, so at + 1 must already exist.
void Put16(std::vector<BYTE>& v, size_t at, uint32_t x) {
    v[at] = static_cast<BYTE>(x & 0xFF);
    v[at + 1] = static_cast<BYTE>((x >> 8) & 0xFF);
}
// Low half first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<BYTE>& v, size_t at, uint32_t x) {
    Put16(v, at, x & 0xFFFF);
    Put16(v, at + 2, x >> 16);
}

// One icon image: every colour pixel of the given value (the palette's
// entry 1 for palette images), the left column transparent.
struct ImageSpec {
    // Images are square, so one number gives both width and height.
    int size = 16;
    int bits = 32;
    // Written as 0xRRGGBB, the reverse of a COLORREF.
    uint32_t rgb = 0xFF0000;
};

// Lays out a header of 40 bytes, the palette, the colour rows and the mask rows. For 16 pixels at
// 32 bits that is 40 + (64 + 4) x 16 = 1128 bytes.
std::vector<BYTE> Image(const ImageSpec& s) {
    const size_t palette = s.bits <= 8 ? size_t{1} << s.bits : 0;
    // Rows are padded to whole groups of four bytes: 16 pixels at 4 bits are 64 bits, so 8 bytes,
    // and the 16 mask bits take 4 bytes instead of 2.
    const size_t xorStride = ((static_cast<size_t>(s.size) * s.bits + 31) / 32) * 4;
    const size_t andStride = ((static_cast<size_t>(s.size) + 31) / 32) * 4;
    std::vector<BYTE> out(40 + 4 * palette + (xorStride + andStride) * s.size, 0);
    Put32(out, 0, 40);
    Put32(out, 4, static_cast<uint32_t>(s.size));
    // An icon's header counts the colour rows and the mask rows together, so the height is
    // doubled.
    Put32(out, 8, static_cast<uint32_t>(2 * s.size));
    Put16(out, 12, 1);
    Put16(out, 14, static_cast<uint32_t>(s.bits));
    // Entry 0 stays black for the transparent column. Low byte first puts blue, green and red in
    // the order a palette entry needs.
    if (palette) Put32(out, 40 + 4, s.rgb);
    const size_t pixels = 40 + 4 * palette;
    // Bitmaps store the bottom row first, but all rows here are alike, so the order does not
    // matter.
    for (int y = 0; y < s.size; ++y) {
        BYTE* row = &out[pixels + xorStride * y];
        // The transparent first column is black, as icon editors write it.
        for (int x = 1; x < s.size; ++x) {
            switch (s.bits) {
                // Two pixels share a byte, the even one in the high half: x = 1 sets 0x01 in byte
                // 0, x = 2 sets 0x10 in byte 1.
                case 4: row[x / 2] |= static_cast<BYTE>(x % 2 ? 0x01 : 0x10); break;
                case 8: row[x] = 1; break;
                case 24:
                    row[3 * x] = s.rgb & 0xFF, row[3 * x + 1] = (s.rgb >> 8) & 0xFF,
                            row[3 * x + 2] = (s.rgb >> 16) & 0xFF;
                    break;
                case 32:
                    // Copies the three low bytes, which are blue, green and red on a little-endian
                    // machine; the alpha follows separately as opaque.
                    std::memcpy(row + 4 * x, &s.rgb, 3);
                    row[4 * x + 3] = 0xFF;
                    break;
                default: break;
            }
        }
        // The top bit is the leftmost pixel, so only column 0 is transparent.
        out[pixels + xorStride * s.size + andStride * y] = 0x80;
    }
    return out;
}

// Builds the file header of 6 bytes and 16 bytes of directory for each image, then appends the
// images in the order given. The tests rely on that order when they damage entry 0 or 1.
std::vector<BYTE> Ico(const std::vector<ImageSpec>& specs) {
    std::vector<BYTE> out(6 + 16 * specs.size(), 0);
    Put16(out, 2, 1);
    Put16(out, 4, static_cast<uint32_t>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) {
        std::vector<BYTE> image = Image(specs[i]);
        const size_t e = 6 + 16 * i;
        out[e] = out[e + 1] = static_cast<BYTE>(specs[i].size);
        Put16(out, e + 4, 1);
        Put16(out, e + 6, static_cast<uint32_t>(specs[i].bits));
        Put32(out, e + 8, static_cast<uint32_t>(image.size()));
        // The present end of the file is where this image will start, so the offset has to be
        // taken before the insert. With two images the first one starts at 6 + 2 x 16 = 38.
        Put32(out, e + 12, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

// Reads the offset from the directory, so damage to an image's header lands in the right place
// whatever came before it. The entry must exist; nothing is checked.
size_t ImageOffset(const std::vector<BYTE>& ico, int entry) {
    uint32_t v;
    std::memcpy(&v, &ico[6 + 16 * static_cast<size_t>(entry) + 12], 4);
    return v;
}

// The colour of the icon's pixel at x, y drawn over grey.
COLORREF DrawnAt(HICON icon, int size, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, with row 0 at the top.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size, size};
    // No expected icon colour is this grey, so reading it back means the pixel was transparent.
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // The pixel has to be read while the bitmap is still selected.
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return c;
}

class IconFile : public pal::testing::DeviceTest {};

TEST_F(IconFile, PicksTheImageByHeightAndDepth) {
    // A depth of 0 accepts any depth. With nearest set, another depth may stand in for the one
    // asked for, but never another height.
    struct Row {
        const char* edge;
        std::vector<ImageSpec> images;
        int height, bits;
        BOOL nearest;
        int result;
        uint32_t chosenRgb;
    } rows[] = {
        {"exact height and depth",
         {{16, 4, 0x0000FF}, {16, 32, 0x00FF00}, {16, 8, 0xFF0000}},
         16,
         8,
         FALSE,
         ICONLOAD_OK,
         0xFF0000},
        {"any depth takes the first",
         {{32, 8, 0x0000FF}, {16, 4, 0x00FF00}, {16, 32, 0xFF0000}},
         16,
         0,
         FALSE,
         ICONLOAD_OK,
         0x00FF00},
        {"nearest: the deepest of that height",
         {{16, 4, 0x0000FF}, {16, 32, 0x00FF00}, {16, 8, 0xFF0000}},
         16,
         24,
         TRUE,
         ICONLOAD_OK,
         0x00FF00},
        {"nearest, other order",
         {{16, 32, 0x00FF00}, {16, 8, 0xFF0000}, {16, 4, 0x0000FF}},
         16,
         24,
         TRUE,
         ICONLOAD_OK,
         0x00FF00},
        {"no such depth without nearest",
         {{16, 4, 0x0000FF}, {16, 32, 0x00FF00}, {16, 8, 0xFF0000}},
         16,
         24,
         FALSE,
         ICONLOAD_NO_MATCH,
         0},
        {"no such height even with nearest",
         {{16, 32, 0x00FF00}, {32, 32, 0xFF0000}},
         22,
         0,
         TRUE,
         ICONLOAD_NO_MATCH,
         0},
        {"24 bits", {{16, 24, 0x123456}}, 16, 24, FALSE, ICONLOAD_OK, 0x123456},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        const std::vector<BYTE> ico = Ico(row.images);
        CIconFile file;
        HICON icon = nullptr;
        EXPECT_EQ(file.LoadFromData(ico.data(), ico.size(), row.height, row.bits, row.nearest, &icon), row.result);
        // The count covers every usable image in the file, not just the chosen one, and holds even
        // when none matched.
        EXPECT_EQ(file.GetImageCount(), static_cast<int>(row.images.size()));
        if (row.result != ICONLOAD_OK) {
            EXPECT_EQ(icon, nullptr);
            continue;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(file.GetIcon(), icon);
        const uint32_t c = row.chosenRgb;
        // Sampled at x = 8 for a 16-pixel icon, well clear of the transparent column. The channels
        // are taken apart because COLORREF keeps red in the low byte.
        EXPECT_EQ(DrawnAt(icon, row.height, row.height / 2, 3), RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        // The first column is masked out.
        EXPECT_EQ(DrawnAt(icon, row.height, 0, 3), RGB(128, 128, 128));
        // The icon belongs to the caller, although the file object also reports its handle.
        DestroyIcon(icon);
    }
}

TEST_F(IconFile, DamagedFilesAreRefusedOrTheirBadImagesSkipped) {
    // Both images are 16 pixels high, so when one is damaged and skipped the other still satisfies
    // the request.
    const std::vector<BYTE> good = Ico({{16, 32, 0x00FF00}, {16, 8, 0xFF0000}});
    // Each damage function edits a fresh copy of the good file, and images is the number that
    // should survive. Several values aim at arithmetic: a length of 0xFFFFFFF0 added to offset 38
    // would wrap to 22 in 32 bits and seem to fit, and 0xFFFFFFE0 is -32 when read as a signed
    // height.
    struct Row {
        const char* edge;
        std::function<void(std::vector<BYTE>&)> damage;
        int result;
        int images;
    } rows[] = {
        {"a cursor file", [](auto& v) { Put16(v, 2, 2); }, ICONLOAD_NOT_ICON, 0},
        {"reserved field set", [](auto& v) { Put16(v, 0, 1); }, ICONLOAD_NOT_ICON, 0},
        {"no images", [](auto& v) { Put16(v, 4, 0); }, ICONLOAD_EMPTY, 0},
        {"shorter than its header", [](auto& v) { v.resize(4); }, ICONLOAD_NOT_ICON, 0},
        {"the directory runs past the end",
         [](auto& v) {
             // The count promises 3000 entries, but the data ends 10 bytes into the third.
             Put16(v, 4, 3000);
             v.resize(6 + 16 * 2 + 10);
         },
         ICONLOAD_NO_MEMORY, 0},
        {"every offset beyond the end",
         [](auto& v) {
             // Byte 12 of an entry holds its offset; the first entry begins at 6 and the second at
             // 22.
             Put32(v, 6 + 12, 100000);
             Put32(v, 22 + 12, 100000);
         },
         ICONLOAD_NO_MEMORY, 0},
        {"a length beyond the end: skipped", [](auto& v) { Put32(v, 6 + 8, 0xFFFFFFF0u); }, ICONLOAD_OK, 1},
        {"a negative height: skipped", [](auto& v) { Put32(v, ImageOffset(v, 0) + 8, 0xFFFFFFE0u); }, ICONLOAD_OK, 1},
        {"an odd doubled height: skipped", [](auto& v) { Put32(v, ImageOffset(v, 0) + 8, 33); }, ICONLOAD_OK, 1},
        {"a huge width: skipped", [](auto& v) { Put32(v, ImageOffset(v, 0) + 4, 0x7FFFFFFF); }, ICONLOAD_OK, 1},
        {"a bit count of 7: skipped", [](auto& v) { Put16(v, ImageOffset(v, 0) + 14, 7); }, ICONLOAD_OK, 1},
        {"a header size beyond the image: skipped", [](auto& v) { Put32(v, ImageOffset(v, 0), 100000); }, ICONLOAD_OK,
         1},
        {"too many palette colours: skipped", [](auto& v) { Put32(v, ImageOffset(v, 1) + 32, 100000); }, ICONLOAD_OK,
         1},
        {"a PNG image: skipped", [](auto& v) { std::memcpy(&v[ImageOffset(v, 0)], "\x89PNG", 4); }, ICONLOAD_OK, 1},
        {"compressed: skipped", [](auto& v) { Put32(v, ImageOffset(v, 0) + 16, 1); }, ICONLOAD_OK, 1},
        {"colour rows cut off at the end: skipped", [](auto& v) { v.resize(ImageOffset(v, 1) + 200); }, ICONLOAD_OK, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        // A heap copy of exactly the damaged size, so a read past it shows.
        std::vector<BYTE> bytes = good;
        row.damage(bytes);
        std::vector<BYTE> exact(bytes.begin(), bytes.end());
        CIconFile file;
        HICON icon = nullptr;
        // Any depth will do, so the result depends on the damage alone.
        EXPECT_EQ(file.LoadFromData(exact.data(), exact.size(), 16, 0, TRUE, &icon), row.result);
        EXPECT_EQ(file.GetImageCount(), row.images);
        if (icon) DestroyIcon(icon);
    }
}

TEST_F(IconFile, AMaskCutShortLeavesTheRestOpaque) {
    // This file has 22 bytes of header and directory and an image of 1128 bytes, 1150 in all.
    std::vector<BYTE> ico = Ico({{16, 32, 0x00FF00}});
    // The last 8 mask rows (the icon's top rows) are missing, and the
    // directory says so.
    ico.resize(ico.size() - 4 * 8);
    // Without this the entry would reach past the end, and the image would be skipped as in the
    // test above. After the cut the length is 1118 - 22 = 1096.
    Put32(ico, 6 + 8, static_cast<uint32_t>(ico.size() - ImageOffset(ico, 0)));
    CIconFile file;
    HICON icon = nullptr;
    ASSERT_EQ(file.LoadFromData(ico.data(), ico.size(), 16, 0, FALSE, &icon), ICONLOAD_OK);
    // The mask is stored from the bottom up, so the rows left are 8 to 15, and row 12 is still
    // transparent in column 0.
    EXPECT_EQ(DrawnAt(icon, 16, 0, 12), RGB(128, 128, 128));  // a row that has its mask
    DestroyIcon(icon);
}

TEST_F(IconFile, RandomDamageNeverReadsOutside) {
    // A different seed each run widens the cover over time; the trace prints it on a failure so
    // that the run can be repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const std::vector<BYTE> good = Ico({{16, 32, 0x00FF00}, {16, 4, 0xFF0000}, {32, 8, 0x0000FF}});
    for (int round = 0; round < 300; ++round) {
        std::vector<BYTE> bytes = good;
        // One to eight bytes are overwritten near the start, where the directory of 54 bytes and
        // the first image's header lie, because damage to pixels would test little.
        for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
            bytes[random() % std::min<size_t>(bytes.size(), 140)] = static_cast<BYTE>(random());
        // About a third of the rounds also lose their end, sometimes down to no bytes at all. This
        // follows the overwriting, which needs a length above zero for its remainder.
        if (random() % 3 == 0) bytes.resize(random() % bytes.size());
        // Shrinking a vector keeps its old capacity, so reading past the end of the first one
        // could go unnoticed by a memory checker.
        std::vector<BYTE> exact(bytes.begin(), bytes.end());
        CIconFile file;
        HICON icon = nullptr;
        const int result = file.LoadFromData(exact.data(), exact.size(), 16, 0, TRUE, &icon);
        // Which code comes back depends on the damage, so only the range is checked.
        EXPECT_TRUE(result >= ICONLOAD_OK && result <= ICONLOAD_GDI_ERROR);
        if (icon) DestroyIcon(icon);
    }
}

TEST_F(IconFile, FilesAreReadWholeWithinALimit) {
    CIconFile file;
    HICON icon = nullptr;
    EXPECT_EQ(file.LoadFromFile(nullptr, 16, 0, TRUE, &icon), ICONLOAD_BAD_ARGS);
    EXPECT_EQ(file.LoadFromFile(u"\\a.i", 16, 0, TRUE, &icon), ICONLOAD_BAD_ARGS);
    // This file does not exist, yet the missing output is what gets reported.
    EXPECT_EQ(file.LoadFromFile(u"\\icon.ico", 16, 0, TRUE, nullptr), ICONLOAD_BAD_ARGS);
    EXPECT_EQ(file.LoadFromFile(u"\\missing.ico", 16, 0, TRUE, &icon), ICONLOAD_FILE_ERROR);

    auto write = [](const WCHAR* path, const std::vector<BYTE>& bytes) {
        HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    };
    write(u"\\empty.ico", {});
    // An empty file counts as a file error, not as data that is no icon.
    EXPECT_EQ(file.LoadFromFile(u"\\empty.ico", 16, 0, TRUE, &icon), ICONLOAD_FILE_ERROR);
    std::vector<BYTE> big = Ico({{16, 32, 0x00FF00}});
    // The icon at the front stays valid, so one byte over the limit is the only reason to refuse
    // it.
    big.resize(CIconFile::kMaxFileBytes + 1);
    write(u"\\big.ico", big);
    EXPECT_EQ(file.LoadFromFile(u"\\big.ico", 16, 0, TRUE, &icon), ICONLOAD_FILE_ERROR);
    write(u"\\Icon.ico", Ico({{16, 32, 0x00FF00}}));
    // The name differs in case from the one written, and the object has been through several
    // failures; neither may stop the load.
    ASSERT_EQ(file.LoadFromFile(u"\\ICON.ICO", 16, 0, TRUE, &icon), ICONLOAD_OK);
    DestroyIcon(icon);
}

}  // namespace
