// Picture files: finding them by base name, file names of paths, decoding
// into bitmaps of a wanted size, .bmp files written and read back at each
// screen depth, short writes, and the drawing helpers.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PictureFiles.h"
#include "ScreenPixels.h"
#include "TempDevice.h"
#include "platform/commctrl.h"
#include "platform/imaging.h"
#include "platform/kernel.h"
#include "utilities/BmpFiles.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/ImageLoading.h"
#include "utilities/PictureFiles.h"

namespace {

// Picture pixels are 0xAARRGGBB, while a COLORREF keeps red in its lowest byte. kRed therefore
// reads back as RGB(255, 0, 0), which is 0x000000FF, and the checks below compare with RGB()
// rather than with these constants.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Replaces a file that already exists. ASSERT macros need a function returning void, and a failed
// one leaves just this helper: the failure is recorded, but the calling test runs on.
void WriteDeviceFile(const WCHAR* path, const std::vector<uint8_t>& bytes) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(h);
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers check
// the size before they index into it.
std::vector<uint8_t> ReadDeviceFile(const WCHAR* path) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::vector<uint8_t> bytes(GetFileSize(h, nullptr));
    DWORD read = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(h);
    return bytes;
}

// A memory DC on a 32-bit bitmap filled with one colour, for drawing tests.
class Surface {
public:
    Surface(int width, int height, COLORREF fill) : dc_(CreateCompatibleDC(nullptr)) {
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        // A new memory DC holds a 1 x 1 monochrome bitmap, so the real one must be selected before
        // anything is drawn. The bitmap it displaces is kept for the destructor.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Surface() {
        // The order matters: a bitmap cannot be deleted while it is selected into a DC, so the old
        // one goes back first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// A 32-bit bitmap of its own (selected into no DC): `fill` everywhere, then
// `paint` in each rectangle given.
HBITMAP MakeBitmap(int width, int height, COLORREF fill, const std::vector<std::pair<RECT, COLORREF>>& paint) {
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Rectangles are painted in the order given, so a later one covers an earlier one. FillRect
    // leaves out the right and bottom edges: {0, 0, 3, 4} paints columns 0 to 2 and rows 0 to 3.
    for (const auto& [rect, color] : paint) {
        brush = CreateSolidBrush(color);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    // A bitmap can be selected into one DC at a time, so it is released here before it is handed
    // out. The caller owns it and deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

using pal::testing::BitmapPixel;

SIZE BitmapSize(HBITMAP bitmap) {
    // Zeroed first, so a handle that GetObjectW refuses gives a size of 0 x 0 instead of stray
    // values.
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    return {bm.bmWidth, bm.bmHeight};
}

class PictureFiles : public pal::testing::DeviceTest {};

TEST_F(PictureFiles, FindPictureFileTriesBmpJpgGifInTurn) {
    CreateDirectoryW(u"\\Themes", nullptr);
    // One byte is no picture, yet the search succeeds: it goes by file name and does not decode
    // what it finds.
    WriteDeviceFile(u"\\Themes\\apptbkg.jpg", {1});
    WriteDeviceFile(u"\\Themes\\apptbkg.gif", {1});
    WCHAR path[MAX_PATH];
    // With TRUE the extension is dropped, leaving "apptbkg". There is no .bmp yet, so .jpg is
    // taken before .gif, although both exist.
    ASSERT_TRUE(FindPictureFile(u"\\Themes", u"apptbkg.bmp", path, MAX_PATH, TRUE));
    EXPECT_EQ(std::u16string(path), u"\\Themes\\apptbkg.jpg");
    // A folder that already ends in a backslash gives the same path, with no doubled separator.
    ASSERT_TRUE(FindPictureFile(u"\\Themes\\", u"apptbkg", path, MAX_PATH, FALSE));
    EXPECT_EQ(std::u16string(path), u"\\Themes\\apptbkg.jpg");
    WriteDeviceFile(u"\\Themes\\apptbkg.bmp", {1});
    // The extension passed in does not steer the search: ".png" is stripped, and the new .bmp now
    // wins over the .jpg.
    ASSERT_TRUE(FindPictureFile(u"\\Themes", u"apptbkg.png", path, MAX_PATH, TRUE));
    EXPECT_EQ(std::u16string(path), u"\\Themes\\apptbkg.bmp");
    // Without stripping, "apptbkg.bmp" is the base name: "apptbkg.bmp.bmp" does not exist.
    EXPECT_FALSE(FindPictureFile(u"\\Themes", u"apptbkg.bmp", path, MAX_PATH, FALSE));
    // A null buffer of length 0 just asks whether such a picture exists.
    EXPECT_TRUE(FindPictureFile(u"\\Themes", u"apptbkg", nullptr, 0, FALSE));
    EXPECT_FALSE(FindPictureFile(nullptr, u"apptbkg", path, MAX_PATH, FALSE));
    EXPECT_FALSE(FindPictureFile(u"\\Themes", nullptr, path, MAX_PATH, FALSE));
    EXPECT_FALSE(FindPictureFile(u"\\Themes", u"taskbkg", path, MAX_PATH, FALSE));
    // A path that does not fit is no answer, rather than a cut one.
    EXPECT_FALSE(FindPictureFile(u"\\Themes", u"apptbkg", path, 10, FALSE));
}

TEST_F(PictureFiles, FileNamesOfPaths) {
    // Stripping removes the last extension alone, so "my.picture.jpg" keeps its inner dot. A path
    // that ends in a backslash has an empty file name, which still counts as success.
    struct Row {
        const WCHAR* path;
        BOOL strip;
        const WCHAR* name;
    } rows[] = {{u"\\Images\\Appt\\apptbkg.bmp", FALSE, u"apptbkg.bmp"},
                {u"\\Images\\Appt\\apptbkg.bmp", TRUE, u"apptbkg"},
                {u"\\a\\my.picture.jpg", TRUE, u"my.picture"},
                {u"noitems.gif", TRUE, u"noitems"},
                {u"\\Themes\\Blue\\", FALSE, u""},
                {u"\\Themes\\noextension", TRUE, u"noextension"}};
    for (const Row& row : rows) {
        WCHAR out[MAX_PATH];
        EXPECT_TRUE(GetFileNameFromPath(row.path, out, MAX_PATH, row.strip));
        EXPECT_EQ(std::u16string(out), std::u16string(row.name));
    }
    // The buffer starts with 'x' so that the zero found afterwards must come from the call:
    // "long.bmp" needs nine characters with its terminator, and on failure the output is emptied
    // rather than cut.
    WCHAR small[4] = {u'x', 0};
    EXPECT_FALSE(GetFileNameFromPath(u"\\a\\long.bmp", small, 4, FALSE));
    EXPECT_EQ(small[0], 0);
    EXPECT_FALSE(GetFileNameFromPath(nullptr, small, 4, FALSE));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists(u"\\none"));
    EXPECT_TRUE(FileExists(u"\\"));
}

TEST_F(PictureFiles, FitSizeKeepAspect) {
    // The tighter side sets the scale, and smaller pictures are enlarged. 640 x 480 in 240 x 240
    // is bound by its width: 480 * 240 / 640 = 180. 333 x 1000 in 240 x 320 is bound by its
    // height: 333 * 320 / 1000 = 106.56, which must be rounded to 107, not cut to 106.
    struct Row {
        int maxWidth, maxHeight, width, height, fittedWidth, fittedHeight;
    } rows[] = {{240, 240, 640, 480, 240, 180}, {240, 240, 480, 640, 180, 240}, {200, 200, 100, 50, 200, 100},
                {320, 240, 320, 240, 320, 240}, {100, 300, 10, 10, 100, 100},   {240, 320, 333, 1000, 107, 320}};
    for (const Row& row : rows) {
        int width = row.width, height = row.height;
        // Width and height go in as the picture's size and come back as the fitted one, so each
        // row works on copies.
        FitSizeKeepAspect(row.maxWidth, row.maxHeight, &width, &height);
        EXPECT_EQ(width, row.fittedWidth) << row.width << "x" << row.height;
        EXPECT_EQ(height, row.fittedHeight) << row.width << "x" << row.height;
    }
}

TEST_F(PictureFiles, LoadBitmapFromFileFitsOrLeavesThePictureAlone) {
    WriteDeviceFile(u"\\p.png", pal::testing::MakePng(200, 150, pal::testing::TwoHalves(200, kRed, kBlue)));
    // A non-null start value makes the null check below prove that the call itself cleared the
    // handle.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    int width = 320, height = 320;
    EXPECT_EQ(LoadBitmapFromFile(u"\\p.png", &bitmap, &width, &height), S_OK);
    EXPECT_EQ(bitmap, nullptr);  // it already fits
    // The limits stay as passed in. After S_OK with a null bitmap, width and height are therefore
    // not the picture's size, which is 200 x 150.
    EXPECT_EQ(width, 320);

    // Now the picture must shrink: the width halves to 100 and the height follows, 150 * 100 / 200
    // = 75. Both variables come back holding the real size.
    width = 100, height = 100;
    ASSERT_EQ(LoadBitmapFromFile(u"\\p.png", &bitmap, &width, &height), S_OK);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 75);
    EXPECT_EQ(BitmapSize(bitmap).cx, 100);
    EXPECT_EQ(BitmapSize(bitmap).cy, 75);
    EXPECT_EQ(BitmapPixel(bitmap, 10, 40), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 90, 40), RGB(0, 0, 255));
    DeleteObject(bitmap);

    // Zero limits mean no limit: the picture is decoded at its own size. Unlike the case where it
    // already fits, a bitmap is returned, which has to be deleted.
    width = height = 0;
    ASSERT_EQ(LoadBitmapFromFile(u"\\p.png", &bitmap, &width, &height), S_OK);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    DeleteObject(bitmap);

    // The variable still holds the handle deleted above, so the null check after the two failures
    // shows that a failed load does not leave an old handle behind.
    EXPECT_EQ(LoadBitmapFromFile(u"\\missing.png", &bitmap, &width, &height), E_FAIL);
    WriteDeviceFile(u"\\text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    EXPECT_EQ(LoadBitmapFromFile(u"\\text.png", &bitmap, &width, &height), E_FAIL);
    EXPECT_EQ(bitmap, nullptr);
}

TEST_F(PictureFiles, StreamsEnlargeSmallPicturesAndReportTheirSize) {
    const std::vector<uint8_t> gif = pal::testing::MakeGif(20, 10, pal::testing::TwoHalves(20, kRed, kBlue));
    // A GMEM_FIXED handle is the address of the memory itself, so the bytes are copied in without
    // GlobalLock.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, gif.size());
    std::memcpy(block, gif.data(), gif.size());
    IStream* stream = nullptr;
    // TRUE hands the block to the stream: the final Release frees it, and the test must not free
    // it as well.
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    DWORD size = 0;
    // The same stream is decoded afterwards, so measuring it must leave it readable from the
    // picture's start.
    ASSERT_EQ(GetStreamSize(stream, &size), S_OK);
    EXPECT_EQ(size, gif.size());
    HBITMAP bitmap = nullptr;
    // From a stream a small picture is enlarged to the limits, where the file loader leaves one
    // that fits alone. 20 x 10 grows by 64 / 20 = 3.2 to 64 x 32, so x = 5 lies well inside the
    // red left half.
    int width = 64, height = 64;
    ASSERT_EQ(LoadBitmapFromStream(stream, &bitmap, &width, &height), S_OK);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(BitmapPixel(bitmap, 5, 16), RGB(255, 0, 0));
    DeleteObject(bitmap);
    stream->Release();
}

TEST_F(PictureFiles, RenderedPicturesShowTheBackgroundThroughTransparentParts) {
    IImagingFactory* factory = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // Pixel value 0 has zero alpha: columns 0 to 4 are fully transparent and 5 to 9 opaque red.
    // The green background passed below occurs nowhere in the picture, so finding it at x = 1
    // shows that it came through.
    WriteDeviceFile(u"\\t.png", pal::testing::MakePng(10, 10, pal::testing::TwoHalves(10, 0, kRed)));
    IImage* image = nullptr;
    ASSERT_EQ(factory->CreateImageFromFile(u"\\t.png", &image), S_OK);
    HBITMAP bitmap = RenderImageToBitmap(image, RGB(0, 255, 0));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 16);  // the Pocket PC profile's screen
    // Exact comparison works at 16 bits because each channel used is either 0 or 255, and both
    // ends of the range survive the loss of bits.
    EXPECT_EQ(BitmapPixel(bitmap, 1, 5), RGB(0, 255, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 8, 5), RGB(255, 0, 0));
    DeleteObject(bitmap);
    EXPECT_EQ(RenderImageToBitmap(nullptr, 0), nullptr);
    image->Release();
    factory->Release();
}

// .bmp files as the screen's depth decides, read back.
class BmpFilesAtDepth : public ::testing::TestWithParam<int> {
protected:
    // The depth has to be known when the device is built, so it is passed in the constructor;
    // GetParam() is already valid there.
    BmpFilesAtDepth() : device_("pocketpc", {{"ColorBits", std::to_string(GetParam())}}) {}
    pal::testing::TempDevice device_;
};

TEST_P(BmpFilesAtDepth, SavedBitmapsReadBackInTheScreensFormat) {
    const int depth = GetParam();
    HBITMAP bitmap = MakeBitmap(6, 4, RGB(255, 255, 255), {{{0, 0, 3, 4}, RGB(255, 0, 0)}});
    HDC screen = GetDC(nullptr);
    // The source bitmap has 32 bits, but the file takes its depth from the screen DC passed here.
    ASSERT_TRUE(SaveBitmapAsBmp(screen, bitmap, u"\\out.bmp"));
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);

    const std::vector<uint8_t> file = ReadDeviceFile(u"\\out.bmp");
    // 54 bytes are the 14-byte file header and the 40-byte info header. The fixed offsets read
    // below depend on this check.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    uint32_t fileSize, offset;
    uint16_t bits;
    // Copied with memcpy because the header's 32-bit fields at offsets 2 and 10 are not aligned.
    // Offset 14 + 14 is the bit count within the info header.
    std::memcpy(&fileSize, &file[2], 4);
    std::memcpy(&offset, &file[10], 4);
    std::memcpy(&bits, &file[14 + 14], 2);
    EXPECT_EQ(fileSize, file.size());
    const int expectedBits = depth == 18 ? 24 : depth;  // no DIB section of 18 bits: 24
    EXPECT_EQ(bits, expectedBits);
    // Up to 8 bits a palette of 2^bits entries of 4 bytes precedes the pixels: 54 + 16 = 70 at 2
    // bits and 54 + 64 = 118 at 4 bits. Deeper files have none, so their pixels start at 54.
    EXPECT_EQ(offset, 14u + 40u + (expectedBits <= 8 ? 4u << expectedBits : 0u));

    SIZE size{};
    ASSERT_TRUE(GetImageFileSize(u"\\out.bmp", &size));
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 4);
    HBITMAP back = SHLoadDIBitmap(u"\\out.bmp");
    ASSERT_NE(back, nullptr);
    // Above 8 bits red and white come back exactly; at 8 bits or fewer each
    // becomes the nearest colour of the palette written (the screen's).
    auto expected = [&](COLORREF color) {
        if (expectedBits > 8) return color;
        COLORREF best = CLR_INVALID;
        long bestDistance = 0;
        for (uint32_t i = 0; i < (1u << expectedBits); ++i) {
            const uint8_t* entry = &file[54 + 4 * i];
            // Palette entries are stored blue, green, red, unused, so the indexes run backwards
            // for RGB().
            const COLORREF candidate = RGB(entry[2], entry[1], entry[0]);
            auto d = [](int a, int b) { return static_cast<long>(a - b) * (a - b); };
            const long distance = d(GetRValue(candidate), GetRValue(color)) +
                                  d(GetGValue(candidate), GetGValue(color)) + d(GetBValue(candidate), GetBValue(color));
            // The first entry is taken whatever its distance. After that only a strictly smaller
            // distance replaces it, so the earliest of equally near colours is kept.
            if (best == CLR_INVALID || distance < bestDistance) best = candidate, bestDistance = distance;
        }
        return best;
    };
    EXPECT_EQ(BitmapPixel(back, 1, 1), expected(RGB(255, 0, 0)));
    EXPECT_EQ(BitmapPixel(back, 5, 3), expected(RGB(255, 255, 255)));
    DeleteObject(back);
}

// 2 and 4 go through the palette branch, and 18 is the depth that differs from the bits in the
// file.
INSTANTIATE_TEST_SUITE_P(Depths, BmpFilesAtDepth, ::testing::Values(2, 4, 16, 18, 24, 32));

TEST_F(PictureFiles, WriteBmpFileWritesTheHeaderBeforeTheDib) {
    // 40 bytes of header, 64 of palette and 8 of pixels. A row of two 4-bit pixels needs one byte
    // but is padded to four.
    std::vector<BYTE> dib(40 + 16 * 4 + 4 * 2, 0);  // 4 bits, 16 colours, 2 x 2 pixels
    // A used-colour count of 0 stands for the full palette of 2^4 = 16 entries, which is why the
    // pixels are expected at 14 + 40 + 64 = 118.
    BITMAPINFOHEADER header{40, 2, 2, 1, 4, BI_RGB, 8, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, sizeof header);
    ASSERT_TRUE(WriteBmpFile(u"\\four.bmp", dib.data(), static_cast<DWORD>(dib.size())));
    const std::vector<uint8_t> file = ReadDeviceFile(u"\\four.bmp");
    ASSERT_EQ(file.size(), 14 + dib.size());
    uint32_t offset;
    std::memcpy(&offset, &file[10], 4);
    EXPECT_EQ(offset, 14u + 40u + 64u);
    EXPECT_EQ(std::memcmp(file.data() + 14, dib.data(), dib.size()), 0);
    // 20 bytes cannot hold the 40-byte info header, so the block is refused.
    EXPECT_FALSE(WriteBmpFile(u"\\bad.bmp", dib.data(), 20));
    EXPECT_FALSE(WriteBmpFile(u"\\Missing\\Folder\\x.bmp", dib.data(), static_cast<DWORD>(dib.size())));
}

TEST_F(PictureFiles, AShortWriteIsReportedAndThePartialFileRemoved) {
    // A row is 300 bytes, already a multiple of four, so no padding is needed. With the headers
    // the file would take 14 + 40 + 1200 = 1254 bytes, well past the limit set below.
    std::vector<BYTE> dib(40 + 3 * 4 * 100, 0x5A);  // 24 bits, 100 x 4 pixels
    BITMAPINFOHEADER header{40, 100, 4, 1, 24, BI_RGB, 1200, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, sizeof header);
    // The process may write no file past 512 bytes, as if the disk were full.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Just the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. As SIGXFSZ is ignored, a write past the limit fails with an error instead of ending
    // the process.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const BOOL written = WriteBmpFile(u"\\full.bmp", dib.data(), static_cast<DWORD>(dib.size()));
    // The limit applies to the whole process, so it is lifted before the checks and before later
    // tests write their own files.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(GetFileAttributesW(u"\\full.bmp"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PictureFiles, ConvertImageToBmpMakesAFileOnlyWhenThePictureMustShrink) {
    WriteDeviceFile(u"\\theme.jpg", pal::testing::MakeJpeg(200, 150, pal::testing::TwoHalves(200, kRed, kBlue)));
    SIZE size{320, 320};
    // FALSE is no error here: 200 x 150 fits within 320 x 320, so the original can be used as it
    // is and no file is made.
    EXPECT_FALSE(ConvertImageToBmp(nullptr, u"\\theme.jpg", u"\\out.bmp", &size));
    EXPECT_EQ(GetFileAttributesW(u"\\out.bmp"), INVALID_FILE_ATTRIBUTES);
    // The size is both limit and result: 100 x 100 goes in and 100 x 75 comes out. It therefore
    // has to be set again before the next call.
    size = {100, 100};
    ASSERT_TRUE(ConvertImageToBmp(nullptr, u"\\theme.jpg", u"\\out.bmp", &size));
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 75);
    SIZE read{};
    ASSERT_TRUE(GetImageFileSize(u"\\out.bmp", &read));
    EXPECT_EQ(read.cx, 100);
    size = {100, 100};
    EXPECT_FALSE(ConvertImageToBmp(nullptr, u"\\missing.jpg", u"\\out2.bmp", &size));
    EXPECT_FALSE(GetImageFileSize(u"\\theme.jpg", &read));  // a JPEG is no .bmp file
}

TEST_F(PictureFiles, TileImageCutsTheLastColumnAndRow) {
    // A 16 x 16 image: its first column and first row red, the rest blue.
    HBITMAP image =
        MakeBitmap(16, 16, RGB(0, 0, 255), {{{0, 0, 1, 16}, RGB(255, 0, 0)}, {{0, 0, 16, 1}, RGB(255, 0, 0)}});
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    ASSERT_EQ(ImageList_Add(list, image, nullptr), 0);
    // The image list keeps its own copy of the pixels, so the bitmap can go at once.
    DeleteObject(image);

    Surface target(60, 40, RGB(255, 255, 255));
    // Tiles of 16 start at x = 0, 16, 32 and 48, and at y = 0 and 16. The area ends at 50 x 20, so
    // the last column is 2 pixels wide and the last row 4 high.
    RECT area{0, 0, 50, 20};
    TileImage(target.dc(), &area, list, 0);
    // Row 5 lies below each tile's red top row, so red here can only be a tile's first column. The
    // checks at x = 5 avoid the red column in the same way and find the tile's first row.
    for (int x : {0, 16, 32, 48}) EXPECT_EQ(target.At(x, 5), RGB(255, 0, 0)) << x;
    EXPECT_EQ(target.At(49, 5), RGB(0, 0, 255));
    EXPECT_EQ(target.At(50, 5), RGB(255, 255, 255));
    EXPECT_EQ(target.At(5, 16), RGB(255, 0, 0));  // the second row starts at 16
    EXPECT_EQ(target.At(5, 19), RGB(0, 0, 255));  // and is cut at 20
    EXPECT_EQ(target.At(5, 20), RGB(255, 255, 255));
    ImageList_Destroy(list);
    TileImage(target.dc(), &area, nullptr, 0);  // no list: nothing, and no endless loop
}

TEST_F(PictureFiles, GradientsIncludeTheBottomRowAndSolidRectsRestoreTheDc) {
    Surface target(40, 12, RGB(255, 255, 255));
    // The surface is larger than the area, which leaves pixels at x = 32 and y = 11 to show where
    // the drawing stops. The bottom edge, y = 10, is included, and the right edge is not.
    RECT area{0, 0, 32, 10};
    FillGradient(target.dc(), &area, RGB(0, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 0));
    // Column 31 is one step short of the end colour: 255 * 31 / 32 is about 247, so the check
    // allows for that and for rounding.
    EXPECT_GT(GetRValue(target.At(31, 0)), 240);
    EXPECT_EQ(GetRValue(target.At(16, 10)), GetRValue(target.At(16, 0)));  // the bottom row is drawn
    EXPECT_EQ(target.At(16, 11), RGB(255, 255, 255));
    EXPECT_EQ(target.At(32, 5), RGB(255, 255, 255));  // the right column is not

    // An unusual background colour is set first, so that the last check can tell a restored colour
    // from a default one.
    SetBkColor(target.dc(), RGB(1, 2, 3));
    // This lies to the right of the gradient, on white. The right edge is left out: column 37 is
    // filled and column 38 is not.
    RECT solid{34, 2, 38, 6};
    FillSolidRect(target.dc(), &solid, RGB(0, 128, 0));
    EXPECT_EQ(target.At(34, 2), RGB(0, 128, 0));
    EXPECT_EQ(target.At(37, 5), RGB(0, 128, 0));
    EXPECT_EQ(target.At(38, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(target.dc()), RGB(1, 2, 3));
}

TEST_F(PictureFiles, DeleteFileViaShellRefusesPathsThatWouldTakeTooMuch) {
    // The program's folder, as the device's program module names it.
    CreateDirectoryW(u"\\Program Files", nullptr);
    // Folders are made from the top down, because CreateDirectoryW creates just the last part of a
    // path.
    CreateDirectoryW(u"\\Program Files\\Palvero", nullptr);
    CreateDirectoryW(u"\\Program Files\\Palvero\\Images", nullptr);
    CreateDirectoryW(u"\\Program Files\\Palvero\\Images\\Appt", nullptr);
    WriteDeviceFile(u"\\Program Files\\Palvero\\Images\\Appt\\apptbkg.bmp", {1});
    // This file sits beside Images, so it would be lost if a deletion reached up to the program's
    // folder.
    WriteDeviceFile(u"\\Program Files\\Palvero\\palvero.dat", {1});
    // Refused are the empty path, the root, the program's folder in any letter case or with a
    // closing backslash, and the folder above it. Dot parts and doubled separators are refused for
    // their form: "Images\.." names the program's folder, while ".\Images" would name a folder
    // below it.
    const WCHAR* refused[] = {u"",
                              u"\\",
                              u"\\\\",
                              u"\\Program Files",
                              u"\\program files\\PALVERO\\",
                              u"\\Program Files\\Palvero",
                              u"\\Program Files\\Palvero\\Images\\..",
                              u"\\Program Files\\Palvero\\.\\Images",
                              u"\\Program Files\\\\Palvero\\Images"};
    for (size_t i = 0; i < std::size(refused); ++i) EXPECT_FALSE(DeleteFileViaShell(refused[i])) << "path " << i;
    EXPECT_FALSE(DeleteFileViaShell(nullptr));
    // None of the refused calls may have removed anything before returning FALSE.
    EXPECT_TRUE(FileExists(u"\\Program Files\\Palvero\\Images\\Appt\\apptbkg.bmp"));
    // A folder below the program's own is accepted, closing backslash included, and goes together
    // with the file in it.
    EXPECT_TRUE(DeleteFileViaShell(u"\\Program Files\\Palvero\\Images\\Appt\\"));
    EXPECT_FALSE(FileExists(u"\\Program Files\\Palvero\\Images\\Appt"));
    EXPECT_TRUE(FileExists(u"\\Program Files\\Palvero\\palvero.dat"));
    EXPECT_FALSE(DeleteFileViaShell(u"\\Program Files\\Palvero\\Images\\Appt"));  // gone already
}

}  // namespace
