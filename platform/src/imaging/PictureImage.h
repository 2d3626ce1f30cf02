// IImage over one picture's encoded bytes: it knows the picture's format and
// size from its header and decodes the pixels only when drawn, at the size
// they are drawn at. A thumbnail shares the bytes and has a size of its own.
// The last pixels decoded are kept for the next draw of the same size.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gdi/ImagePixels.h"
#include "imaging/PictureHeader.h"
#include "platform/imaging.h"

namespace pal::imaging {

class PictureImage final : public IImage {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // A new image with one reference, of `width` x `height` pixels (both
    // within the limits).
    static PictureImage* Create(Bytes bytes, const PictureHeader& header, int width, int height);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetImageInfo(ImageInfo* info) override;
    HRESULT STDMETHODCALLTYPE Draw(HDC dc, const RECT* destination, const RECT* source) override;
    HRESULT STDMETHODCALLTYPE GetThumbnail(UINT width, UINT height, IImage** thumbnail) override;

private:
    PictureImage(Bytes bytes, const PictureHeader& header, int width, int height)
        : bytes_(std::move(bytes)), header_(header), width_(width), height_(height) {}
    ~PictureImage() = default;

    // The pixels at width x height, decoded or kept from the last time.
    std::shared_ptr<const gdi::ImagePixels> Pixels(int width, int height);

    std::atomic<ULONG> references_{1};
    const Bytes bytes_;
    const PictureHeader header_;
    const int width_;  // this image's size: the picture's, or a thumbnail's
    const int height_;
    std::mutex lock_;  // guards decoded_
    std::shared_ptr<const gdi::ImagePixels> decoded_;
};

}  // namespace pal::imaging
