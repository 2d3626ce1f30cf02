// The imaging library: each format decoded, facts, thumbnails, drawing with
// transparency, and outside pictures refused before they are decoded.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ImagingTestSupport.h"
#include "PictureFiles.h"
#include "ScreenPixels.h"
#include "TempDevice.h"

namespace {

using pal::testing::Canvas;
using namespace pal::imaging::testing;
using pal::testing::PixelFunction;
using pal::testing::TwoHalves;

// Pictures are built in memory, handed to the imaging factory, and judged by the facts, error
// codes and pixels that come back. A fixture obtains the factory before each test that needs it,
// and the kFormats table lets one test body run for several formats with a tolerance for each.
// Drawn results are read back from a Canvas whose grey ground shows which pixels were left alone.
// A second fixture checks the shell loaders, which turn device files straight into bitmaps and
// need no factory.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0x00000000;
// A COLORREF keeps red in its lowest byte, so kRedRef is 0x000000FF while the picture colour kRed
// is 0xFFFF0000. Pictures are made with the first kind and canvases are compared with the second;
// mixing them would swap red and blue. Grey is in none of the pictures, so a grey pixel was not
// painted.
constexpr COLORREF kRedRef = RGB(255, 0, 0), kBlueRef = RGB(0, 0, 255), kGrey = RGB(128, 128, 128);

class Imaging : public pal::testing::DeviceTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests use factory_ without
    // checking it.
    void SetUp() override { ASSERT_EQ(MakeFactory(factory_), S_OK); }
    Ref<IImagingFactory> factory_;
};

struct FormatRow {
    const char* name;
    std::function<std::vector<uint8_t>(int, int, const PixelFunction&)> make;
    GUID format;
    int tolerance;  // per channel, for lossy formats
};

// Tests loop over these rows and name the current one in a trace. A tolerance of 0 demands the
// exact colour, so a new lossy format needs a tolerance of its own.
const FormatRow kFormats[] = {
    {"bmp", pal::testing::MakeBmp, ImageFormatBMP, 0},
    {"png", pal::testing::MakePng, ImageFormatPNG, 0},
    {"gif", pal::testing::MakeGif, ImageFormatGIF, 0},
    {"jpeg", pal::testing::MakeJpeg, ImageFormatJPEG, 12},
};

TEST_F(Imaging, EveryFormatDecodesAtItsOwnSizeAndScaled) {
    for (const FormatRow& row : kFormats) {
        SCOPED_TRACE(row.name);
        Ref<IImage> image;
        ASSERT_EQ(ImageFromBytes(factory_.get(), row.make(40, 20, TwoHalves(40, kRed, kBlue)), image), S_OK);
        ImageInfo info{};
        ASSERT_EQ(image->GetImageInfo(&info), S_OK);
        EXPECT_EQ(info.Width, 40u);
        EXPECT_EQ(info.Height, 20u);
        EXPECT_TRUE(info.RawDataFormat == row.format);

        Canvas own(40, 20, kGrey);
        RECT all{0, 0, 40, 20};
        ASSERT_EQ(image->Draw(own.dc(), &all, nullptr), S_OK);
        // The colours meet at column 20. Columns 5 and 34 lie well away from it, so smoothing or
        // JPEG blur at the seam does not reach the samples.
        EXPECT_TRUE(Near(own.At(5, 10), kRedRef, row.tolerance));
        EXPECT_TRUE(Near(own.At(34, 10), kBlueRef, row.tolerance));

        // Stretched into a rectangle at an offset: nothing outside it.
        Canvas wide(100, 30, kGrey);
        // The box is 80 by 20, twice the picture's width and the same height, so the seam lands at
        // x = 10 + 40 = 50 and the samples at 15 and 85 sit near the outer edges.
        RECT box{10, 5, 90, 25};
        ASSERT_EQ(image->Draw(wide.dc(), &box, nullptr), S_OK);
        EXPECT_TRUE(Near(wide.At(15, 15), kRedRef, row.tolerance));
        EXPECT_TRUE(Near(wide.At(85, 15), kBlueRef, row.tolerance));
        // Right and bottom of a RECT are exclusive: x = 90 and y = 25 are the first pixels past
        // the box, x = 9 and y = 4 the last before it. A box painted one pixel too large on some
        // side fails one of these four checks.
        EXPECT_EQ(wide.At(9, 15), kGrey);
        EXPECT_EQ(wide.At(90, 15), kGrey);
        EXPECT_EQ(wide.At(50, 4), kGrey);
        EXPECT_EQ(wide.At(50, 25), kGrey);
    }
}

TEST_F(Imaging, FilesAreReadThroughTheDevicesPaths) {
    WriteDeviceFile(u"\\picture.png", pal::testing::MakePng(8, 6, TwoHalves(8, kRed, kBlue)));
    Ref<IImage> image;
    // The file was written in lower case and is opened in upper case, so the lookup has to ignore
    // case as device paths do.
    ASSERT_EQ(factory_->CreateImageFromFile(u"\\PICTURE.png", image.Out()), S_OK);
    ImageInfo info{};
    image->GetImageInfo(&info);
    // The result of GetImageInfo is not checked, but info starts as zeros, so a call that filled
    // nothing in fails here with 0 instead of 8.
    EXPECT_EQ(info.Width, 8u);

    Ref<IImage> missing;
    EXPECT_EQ(factory_->CreateImageFromFile(u"\\nothing.png", missing.Out()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(missing);
}

TEST_F(Imaging, ThumbnailsHaveExactlyTheSizeAsked) {
    // Red top-left quarter on blue: the corner stays red at any size.
    auto picture = pal::testing::MakePng(64, 48, [](int x, int y) { return x < 32 && y < 24 ? kRed : kBlue; });
    Ref<IImage> image;
    ASSERT_EQ(ImageFromBytes(factory_.get(), picture, image), S_OK);
    Ref<IImage> thumb;
    // 64 by 48 becomes 16 by 30, a factor of 4 across and 1.6 down, so the proportions are not
    // kept. The red quarter then covers x below 8 and y below 15.
    ASSERT_EQ(image->GetThumbnail(16, 30, thumb.Out()), S_OK);
    ImageInfo info{};
    thumb->GetImageInfo(&info);
    EXPECT_EQ(info.Width, 16u);
    EXPECT_EQ(info.Height, 30u);
    EXPECT_TRUE(info.RawDataFormat == ImageFormatPNG);
    Canvas c(16, 30, kGrey);
    RECT all{0, 0, 16, 30};
    ASSERT_EQ(thumb->Draw(c.dc(), &all, nullptr), S_OK);
    // Three corners are sampled because two would not do: a thumbnail mirrored left to right would
    // put blue at (2, 2), and one that stretched the red across the top would fail at (13, 2).
    EXPECT_EQ(c.At(2, 2), kRedRef);
    EXPECT_EQ(c.At(13, 27), kBlueRef);
    EXPECT_EQ(c.At(13, 2), kBlueRef);

    Ref<IImage> none;
    // A zero side is a bad argument, while a side that is too long counts as lack of memory. 20000
    // by 10 is only 200,000 pixels, so it is the length of the side that matters here.
    EXPECT_EQ(image->GetThumbnail(0, 10, none.Out()), E_INVALIDARG);
    EXPECT_EQ(image->GetThumbnail(20000, 10, none.Out()), E_OUTOFMEMORY);
}

TEST_F(Imaging, TransparentPartsShowWhatIsUnderThem) {
    for (const FormatRow& row : kFormats) {
        // Only the PNG and GIF rows go on from here; JPEG has no way to store transparency.
        if (row.format == ImageFormatBMP || row.format == ImageFormatJPEG) continue;
        SCOPED_TRACE(row.name);
        Ref<IImage> image;
        ASSERT_EQ(ImageFromBytes(factory_.get(), row.make(10, 10, TwoHalves(10, kClear, kRed)), image), S_OK);
        Canvas c(10, 10, kGrey);
        RECT all{0, 0, 10, 10};
        ASSERT_EQ(image->Draw(c.dc(), &all, nullptr), S_OK);
        // kClear has black in its colour bytes, so a decoder that dropped the alpha would leave
        // black here and not the grey ground.
        EXPECT_EQ(c.At(1, 5), kGrey);
        EXPECT_EQ(c.At(8, 5), kRedRef);
    }
}

TEST_F(Imaging, HugePicturesAreRefusedBeforeDecoding) {
    // A PNG header claiming a size above the limits, and nothing after it: a
    // decoder would have to allocate the pixels first.
    auto claim = [](uint32_t width, uint32_t height) {
        std::vector<uint8_t> png = pal::testing::MakePng(1, 1, TwoHalves(1, kRed, kRed));
        auto be32 = [&](size_t at, uint32_t v) {
            // PNG numbers are big-endian: 20000 is 0x4E20 and is stored as 00 00 4E 20.
            for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
        };
        // The width stands at byte 16, after the 8-byte signature and the 4-byte length and 4-byte
        // type of the first chunk; the height follows at byte 20.
        be32(16, width);
        be32(20, height);
        return png;
    };
    // Each of the first two rows breaks one limit alone. 20000 by 10 has few pixels but a long
    // side; 6000 by 5000 has short sides but 30 million pixels. In the last row the sides read as
    // -1 when signed, and their product wraps to 1 in 32 bits, so a careless check would let it
    // pass.
    struct Row {
        const char* edge;
        uint32_t width, height;
    } rows[] = {{"a side above 16384", 20000, 10},
                {"more than 24 million pixels", 6000, 5000},
                {"a side that overflows", 0xFFFFFFFF, 0xFFFFFFFF}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        Ref<IImage> image;
        const HRESULT hr = ImageFromBytes(factory_.get(), claim(row.width, row.height), image);
        EXPECT_TRUE(hr == E_OUTOFMEMORY || hr == E_FAIL) << std::hex << hr;
        EXPECT_FALSE(image);
    }
}

// A stream that never ends: the factory must stop reading at its limit.
class EndlessStream final : public IStream {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The stream lives on the test's stack, so counting references would serve nothing, and
    // Release must not delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Each call fills the whole request and reports success, so a reader never sees a short read
    // or an end. The count is written without a check, so callers must pass a valid pointer for
    // it.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* read) override {
        std::memset(buffer, 0xFF, bytes);
        served += bytes;
        *read = bytes;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    // Neither Stat nor Seek reveals a size, so the factory cannot refuse the stream up front and
    // has to count what it reads.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
    unsigned long long served = 0;
};

TEST_F(Imaging, EndlessStreamsStopAtTheLimit) {
    EndlessStream stream;
    Ref<IImage> image;
    EXPECT_EQ(factory_->CreateImageFromStream(&stream, image.Out()), E_OUTOFMEMORY);
    // This is an upper bound of 34,603,008 bytes, not the exact limit; it leaves room for the
    // factory to overshoot by its last block.
    EXPECT_LE(stream.served, 33ull * 1024 * 1024);
}

TEST_F(Imaging, DamagedOrForeignDataFails) {
    Ref<IImage> image;
    EXPECT_EQ(ImageFromBytes(factory_.get(), {'h', 'e', 'l', 'l', 'o', '!'}, image), E_FAIL);
    // An empty stream is still a stream and fails as unreadable data; only a null stream counts as
    // a bad argument.
    EXPECT_EQ(ImageFromBytes(factory_.get(), {}, image), E_FAIL);
    EXPECT_EQ(factory_->CreateImageFromStream(nullptr, image.Out()), E_INVALIDARG);

    // The header is sound but the pixels are cut off: the image is made from
    // the header, and drawing it fails.
    for (const FormatRow& row : kFormats) {
        SCOPED_TRACE(row.name);
        auto bytes = row.make(30, 30, TwoHalves(30, kRed, kBlue));
        // A third of the file is kept, which may or may not include the whole header, depending on
        // the format.
        bytes.resize(bytes.size() / 3);
        Ref<IImage> cut;
        // Refusing the cut file at once is accepted as well, and then there is nothing to draw.
        if (ImageFromBytes(factory_.get(), bytes, cut) != S_OK) continue;
        Canvas c(30, 30, kGrey);
        RECT all{0, 0, 30, 30};
        const HRESULT hr = cut->Draw(c.dc(), &all, nullptr);
        // Some decoders show what they had read; none may crash.
        EXPECT_TRUE(hr == S_OK || hr == E_FAIL) << std::hex << hr;
    }
}

TEST_F(Imaging, DrawingChecksItsArguments) {
    Ref<IImage> image;
    ASSERT_EQ(ImageFromBytes(factory_.get(), pal::testing::MakePng(4, 4, TwoHalves(4, kRed, kRed)), image), S_OK);
    Canvas c(4, 4, kGrey);
    // The second rectangle has equal left and right, so it is empty although it is 2 high.
    RECT all{0, 0, 4, 4}, empty{2, 2, 2, 4};
    EXPECT_EQ(image->Draw(c.dc(), nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(image->Draw(c.dc(), &empty, nullptr), E_INVALIDARG);
    // A source rectangle is not supported at all, not even when the destination is valid.
    EXPECT_EQ(image->Draw(c.dc(), &all, &all), E_NOTIMPL);
    EXPECT_EQ(image->Draw(nullptr, &all, nullptr), E_FAIL);
    ImageInfo info;
    EXPECT_EQ(image->GetImageInfo(nullptr), E_INVALIDARG);
    EXPECT_EQ(image->GetImageInfo(&info), S_OK);
}

}  // namespace

namespace {

class ShellPictures : public pal::testing::DeviceTest {};

TEST_F(ShellPictures, ImageFilesBecomeBitmapsOnWhite) {
    WriteDeviceFile(u"\\a.gif", pal::testing::MakeGif(6, 4, TwoHalves(6, kClear, kBlue)));
    WriteDeviceFile(u"\\a.jpg", pal::testing::MakeJpeg(6, 4, TwoHalves(6, kRed, kBlue)));
    HBITMAP gif = SHLoadImageFile(u"\\a.gif");
    ASSERT_NE(gif, nullptr);
    BITMAP bm{};
    GetObjectW(gif, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 4);
    // 24 bits leave no room for alpha, so transparent parts have to be settled when the file is
    // loaded; the clear left half of the GIF comes out white.
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(pal::testing::BitmapPixel(gif, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(pal::testing::BitmapPixel(gif, 5, 3), kBlueRef);
    HBITMAP jpeg = SHLoadImageFile(u"\\a.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(Near(pal::testing::BitmapPixel(jpeg, 0, 0), kRedRef, 12));
    // The caller owns the bitmaps that are returned and has to delete them.
    DeleteObject(gif);
    DeleteObject(jpeg);
    EXPECT_EQ(SHLoadImageFile(u"\\none.gif"), nullptr);
    EXPECT_EQ(SHLoadImageFile(nullptr), nullptr);
}

TEST_F(ShellPictures, DibBitmapsAreBmpFilesOnly) {
    WriteDeviceFile(u"\\a.bmp", pal::testing::MakeBmp(3, 2, TwoHalves(3, kRed, kBlue)));
    // PNG data under a .bmp name: the content decides, not the extension.
    WriteDeviceFile(u"\\b.bmp", pal::testing::MakePng(3, 2, TwoHalves(3, kRed, kBlue)));
    HBITMAP bmp = SHLoadDIBitmap(u"\\a.bmp");
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(pal::testing::BitmapPixel(bmp, 0, 1), kRedRef);
    EXPECT_EQ(pal::testing::BitmapPixel(bmp, 2, 1), kBlueRef);
    DeleteObject(bmp);
    EXPECT_EQ(SHLoadDIBitmap(u"\\b.bmp"), nullptr);
    // A .bmp cut short is refused rather than read past its end.
    auto cut = pal::testing::MakeBmp(30, 30, TwoHalves(30, kRed, kBlue));
    // Only the last 10 bytes go, so the headers stay whole and the loader has to compare the pixel
    // data they promise with what is there.
    cut.resize(cut.size() - 10);
    WriteDeviceFile(u"\\c.bmp", cut);
    EXPECT_EQ(SHLoadDIBitmap(u"\\c.bmp"), nullptr);
}

}  // namespace
