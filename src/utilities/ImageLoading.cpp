/*
 * Decodes pictures through the imaging library and returns them as bitmaps on white. The file load
 * and the stream load each create a factory, let it open the source and pass the image to a shared
 * helper, which measures it, works out the fitted size, takes a thumbnail of that size and renders
 * it. They differ in whether a picture that already fits is left alone or scaled up. Small holders
 * release the interface pointers, so early returns need no clean-up.
 */
#include "utilities/ImageLoading.h"

#include "platform/kernel.h"
#include "utilities/DrawingHelpers.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/SelectGuard.h"

namespace {

// An interface pointer released when it goes.
template <typename T>
class ComRelease {
public:
    ComRelease() = default;
    ~ComRelease() {
        if (p_) p_->Release();
    }
    ComRelease(const ComRelease&) = delete;
    ComRelease& operator=(const ComRelease&) = delete;
    // For calls that fill in a pointer. It hands out the raw slot without releasing what is there,
    // so use it once per holder.
    T** Out() { return &p_; }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }

private:
    T* p_ = nullptr;
};

enum class SmallPictures { KeepAsTheyAre, Enlarge };

// Steps 2 to 4 of both loads, for an image already made.
HRESULT LoadFromImage(IImage* image, HBITMAP* bitmap, int* width, int* height, SmallPictures small) {
    ImageInfo info{};
    if (FAILED(image->GetImageInfo(&info)) || info.Width == 0 || info.Height == 0) return E_FAIL;
    const int wantedWidth = *width, wantedHeight = *height;
    const int pictureWidth = static_cast<int>(info.Width), pictureHeight = static_cast<int>(info.Height);
    // A wanted 0 x 0 does not count as fitting, because zero-sided pictures were refused above; it
    // goes on to be rendered at the picture's own size.
    if (small == SmallPictures::KeepAsTheyAre && wantedWidth >= pictureWidth && wantedHeight >= pictureHeight)
        return S_OK;  // the picture already fits: no bitmap
    HBITMAP result = nullptr;
    int resultWidth = pictureWidth, resultHeight = pictureHeight;
    if (wantedWidth != 0 && wantedHeight != 0) {
        FitSizeKeepAspect(wantedWidth, wantedHeight, &resultWidth, &resultHeight);
        // A very flat picture can round to nothing: 1000 x 1 into 100 x 100 gives a height of 1 *
        // 100 / 1000, rounded to 0.
        if (resultWidth <= 0 || resultHeight <= 0) return E_FAIL;
        ComRelease<IImage> thumbnail;
        if (FAILED(
                image->GetThumbnail(static_cast<UINT>(resultWidth), static_cast<UINT>(resultHeight), thumbnail.Out())))
            return E_FAIL;
        result = RenderImageToBitmap(thumbnail.Get(), RGB(255, 255, 255));
    } else {
        result = RenderImageToBitmap(image, RGB(255, 255, 255));
    }
    if (!result) return E_FAIL;
    *bitmap = result;
    *width = resultWidth;
    *height = resultHeight;
    return S_OK;
}

HRESULT MakeFactory(ComRelease<IImagingFactory>& factory) {
    return CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                            reinterpret_cast<void**>(factory.Out()));
}

}  // namespace

void FitSizeKeepAspect(int maxWidth, int maxHeight, int* width, int* height) {
    if (!width || !height) return;
    const int byHeight = MulDiv(*width, maxHeight, *height);
    // MulDiv gives -1 on overflow or a zero divisor, which also leads to the width branch. 400 x
    // 300 into 100 x 100: 400 * 100 / 300 is 133, too wide, so the height becomes 300 * 100 / 400
    // = 75.
    if (byHeight >= 0 && byHeight <= maxWidth) {
        *width = byHeight;
        *height = maxHeight;
    } else {
        *height = MulDiv(*height, maxWidth, *width);
        *width = maxWidth;
    }
}

HRESULT LoadBitmapFromFile(const WCHAR* path, HBITMAP* bitmap, int* width, int* height) {
    if (!path || !bitmap || !width || !height) return E_FAIL;
    *bitmap = nullptr;
    ComRelease<IImagingFactory> factory;
    ComRelease<IImage> image;
    if (FAILED(MakeFactory(factory)) || FAILED(factory->CreateImageFromFile(path, image.Out()))) return E_FAIL;
    return LoadFromImage(image.Get(), bitmap, width, height, SmallPictures::KeepAsTheyAre);
}

HRESULT LoadBitmapFromStream(IStream* stream, HBITMAP* bitmap, int* width, int* height) {
    if (!stream || !bitmap || !width || !height) return E_FAIL;
    *bitmap = nullptr;
    ComRelease<IImagingFactory> factory;
    ComRelease<IImage> image;
    if (FAILED(MakeFactory(factory)) || FAILED(factory->CreateImageFromStream(stream, image.Out()))) return E_FAIL;
    return LoadFromImage(image.Get(), bitmap, width, height, SmallPictures::Enlarge);
}

HBITMAP DecodeStreamPicture(IStream* stream, int width, int height) {
    // Zero has to be refused here, because the stream load takes it as a request for the picture's
    // own size.
    if (width <= 0 || height <= 0) return nullptr;
    HBITMAP bitmap = nullptr;
    if (FAILED(LoadBitmapFromStream(stream, &bitmap, &width, &height))) return nullptr;
    return bitmap;
}

HRESULT GetStreamSize(IStream* stream, DWORD* size) {
    if (!stream || !size) return E_INVALIDARG;
    LARGE_INTEGER zero{};
    ULARGE_INTEGER end{};
    HRESULT hr = stream->Seek(zero, STREAM_SEEK_END, &end);
    if (FAILED(hr)) return hr;
    *size = end.u.LowPart;
    // Seeking to the end moved the position, so a reader that followed would find nothing without
    // this. A failure here is returned although *size is already set.
    return stream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

HBITMAP RenderImageToBitmap(IImage* image, COLORREF background) {
    ImageInfo info{};
    if (!image || FAILED(image->GetImageInfo(&info)) || info.Width == 0 || info.Height == 0) return nullptr;
    const int width = static_cast<int>(info.Width), height = static_cast<int>(info.Height);
    int screenBits = 16;
    ScopedMemoryDc dc;
    {
        const ScopedWindowDc screen(nullptr);
        if (screen) screenBits = GetDeviceCaps(screen.Get(), BITSPIXEL);
        dc.Reset(CreateCompatibleDC(screen.Get()));
    }
    if (!dc) return nullptr;

    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = height;  // bottom-up
    header.bmiHeader.biPlanes = 1;
    // Depths below 16 are raised to 16, as they would need a colour table and BITMAPINFO has room
    // for one entry only; an 8-bit screen gives 16, a 32-bit one 32.
    header.bmiHeader.biBitCount = static_cast<WORD>(screenBits > 16 ? screenBits : 16);
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedBitmap bitmap(CreateDIBSection(dc.Get(), &header, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return nullptr;
    HRESULT drawn = E_FAIL;
    {
        // Out of the DC again before the bitmap is handed out.
        const CSelectGuard select(dc.Get(), bitmap.Get());
        const RECT all{0, 0, width, height};
        FillSolidRect(dc.Get(), &all, background);
        drawn = image->Draw(dc.Get(), &all, nullptr);
    }
    // Release passes ownership to the caller, who must delete the bitmap.
    return SUCCEEDED(drawn) ? bitmap.Release() : nullptr;
}
