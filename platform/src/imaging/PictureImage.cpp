/*
 * Serves an IImage from encoded picture bytes, decoding them when a draw needs pixels. Draw
 * chooses a decode size, gets the pixels through Pixels, then locks the device context and paints
 * them, while GetImageInfo answers from the stored header and size without decoding. A thumbnail
 * is a second object over the same shared bytes, with its own size, reference count and kept
 * pixels. Apart from the reference count, the kept pixels are the only state that changes after
 * construction, and lock_ guards them.
 */
#include "imaging/PictureImage.h"

#include "gdi/DcAccess.h"
#include "gdi/Painter.h"
#include "imaging/PictureDecoder.h"

namespace pal::imaging {

PictureImage* PictureImage::Create(Bytes bytes, const PictureHeader& header, int width, int height) {
    return new PictureImage(std::move(bytes), header, width, height);
}

HRESULT PictureImage::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IImage) {
        *object = static_cast<IImage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG PictureImage::AddRef() { return ++references_; }

ULONG PictureImage::Release() {
    // The decrement's own result is kept because `delete this` may follow: reading references_
    // again would touch freed memory. The counter is atomic, so a single caller sees it reach
    // zero.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT PictureImage::GetImageInfo(ImageInfo* info) {
    if (!info) return E_INVALIDARG;
    *info = {};
    switch (header_.format) {
        case PictureFormat::Bmp: info->RawDataFormat = ImageFormatBMP; break;
        case PictureFormat::Jpeg: info->RawDataFormat = ImageFormatJPEG; break;
        case PictureFormat::Gif: info->RawDataFormat = ImageFormatGIF; break;
        case PictureFormat::Png: info->RawDataFormat = ImageFormatPNG; break;
    }
    // Judged by format alone, since nothing is decoded here: a fully opaque PNG is still reported
    // as 32-bit with alpha.
    const bool mayBeTransparent = header_.format == PictureFormat::Gif || header_.format == PictureFormat::Png;
    info->PixelFormat = mayBeTransparent ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    info->Width = static_cast<UINT>(width_);
    info->Height = static_cast<UINT>(height_);
    info->TileWidth = info->Width;
    info->TileHeight = info->Height;
    info->Xdpi = GetDeviceCaps(nullptr, LOGPIXELSX);
    info->Ydpi = GetDeviceCaps(nullptr, LOGPIXELSY);
    info->Flags = ImageFlagsColorSpaceRGB | ImageFlagsHasRealPixelSize | ImageFlagsReadOnly |
                  (mayBeTransparent ? ImageFlagsHasAlpha : 0);
    return S_OK;
}

std::shared_ptr<const gdi::ImagePixels> PictureImage::Pixels(int width, int height) {
    {
        // The lock covers the lookup and the later store but not the decode, so two threads that
        // miss together both decode and the later store stays. Each caller holds its own
        // shared_ptr, so replacing decoded_ does not free pixels still being drawn.
        std::lock_guard<std::mutex> guard(lock_);
        if (decoded_ && decoded_->width == width && decoded_->height == height) return decoded_;
    }
    auto pixels = DecodePicture(bytes_->data(), bytes_->size(), header_, width, height);
    if (!pixels) return nullptr;
    auto shared = std::make_shared<const gdi::ImagePixels>(std::move(*pixels));
    std::lock_guard<std::mutex> guard(lock_);
    decoded_ = shared;
    return shared;
}

HRESULT PictureImage::Draw(HDC handle, const RECT* destination, const RECT* source) {
    if (source) return E_NOTIMPL;
    if (!destination) return E_INVALIDARG;
    // Widened before subtracting: edges at -2000000000 and 2000000000 are 4000000000 apart, more
    // than a 32-bit LONG holds.
    const long long width = static_cast<long long>(destination->right) - destination->left;
    const long long height = static_cast<long long>(destination->bottom) - destination->top;
    if (width <= 0 || height <= 0) return E_INVALIDARG;
    // Decode at the size drawn; a destination beyond the limits gets the
    // picture at this image's own size, stretched while drawing.
    const bool atDrawnSize = WithinPictureLimits(width, height);
    // An 800 x 600 destination is decoded at 800 x 600; one of 20000 x 100 breaks the 16384 side
    // limit and is decoded at width_ x height_.
    auto pixels =
        Pixels(atDrawnSize ? static_cast<int>(width) : width_, atDrawnSize ? static_cast<int>(height) : height_);
    if (!pixels) return E_FAIL;
    gdi::LockedDc dc(handle);
    if (!dc) return E_FAIL;
    const POINT origin = gdi::ToDevice(dc.State(), destination->left, destination->top);
    const gdi::IntRect area{origin.x, origin.y, static_cast<int>(origin.x + width),
                            static_cast<int>(origin.y + height)};
    gdi::Painter painter(*dc, area);
    if (!painter.Ok()) return E_FAIL;
    gdi::DrawImage(painter, area.Offset(painter.X(0), painter.Y(0)), *pixels, gdi::ImageDrawMode::ImageOnly,
                   std::nullopt);
    return S_OK;
}

HRESULT PictureImage::GetThumbnail(UINT width, UINT height, IImage** thumbnail) {
    if (!thumbnail) return E_POINTER;
    *thumbnail = nullptr;
    if (width == 0 || height == 0) return E_INVALIDARG;
    // Create expects a size within the limits, and passing this check also means the casts to int
    // lose nothing.
    if (!WithinPictureLimits(width, height)) return E_OUTOFMEMORY;
    *thumbnail = Create(bytes_, header_, static_cast<int>(width), static_cast<int>(height));
    return S_OK;
}

}  // namespace pal::imaging
