/*
 * Makes images from encoded bytes held in memory. A file is opened as a stream and takes the same
 * path as a caller's stream: read to the end, header parsed, dimensions checked, bytes handed to
 * the image. Failures come back as HRESULTs, with the caller's image pointer already nulled.
 */
#include "imaging/ImagingFactory.h"

#include <memory>
#include <vector>

#include "imaging/PictureHeader.h"
#include "imaging/PictureImage.h"
#include "ole/ComClassRegistry.h"
#include "runtime/Result.h"

namespace pal::imaging {

namespace {

struct StreamRelease {
    void operator()(IStream* stream) const { stream->Release(); }
};

// The stream's bytes from its position to its end; the stream's own failure,
// or E_OUTOFMEMORY past the size limit.
Result<std::vector<uint8_t>> ReadAll(IStream* stream) {
    constexpr ULONG kChunk = 64 * 1024;
    const Status tooLarge = Status::FromHresult(E_OUTOFMEMORY);
    std::vector<uint8_t> bytes;
    for (;;) {
        const size_t at = bytes.size();
        // Tested before each growth, so the buffer passes the limit by at most one chunk. The + 1
        // lets a stream of exactly the limit do one more read and find its end.
        if (at >= kMaxPictureBytes + 1) return tooLarge;
        bytes.resize(at + kChunk);
        ULONG read = 0;
        const HRESULT hr = stream->Read(bytes.data() + at, kChunk, &read);
        if (FAILED(hr)) return Status::FromHresult(hr);
        // Cuts off what the read did not fill: after 100 bytes the next read starts at + 100. A
        // short read does not end the loop, only an empty one.
        bytes.resize(at + read);
        if (read == 0) break;
    }
    if (bytes.size() > kMaxPictureBytes) return tooLarge;
    return bytes;
}

HRESULT MakeImage(std::vector<uint8_t> data, IImage** image) {
    auto header = ReadPictureHeader(data.data(), data.size());
    if (!header) return E_FAIL;
    if (!WithinPictureLimits(header->width, header->height)) return E_OUTOFMEMORY;
    // The header is read before this move, which takes the bytes out of data.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    *image = PictureImage::Create(std::move(bytes), *header, header->width, header->height);
    return S_OK;
}

}  // namespace

HRESULT ImagingFactory::Create(REFIID iid, void** object) {
    ImagingFactory* factory = new ImagingFactory();
    const HRESULT hr = factory->QueryInterface(iid, object);
    // Drops the reference the factory was born with. On success the caller's one from
    // QueryInterface remains; on failure the count reaches 0 and the factory is deleted.
    factory->Release();
    return hr;
}

HRESULT ImagingFactory::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IImagingFactory) {
        *object = static_cast<IImagingFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ImagingFactory::AddRef() { return ++references_; }

ULONG ImagingFactory::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT ImagingFactory::CreateImageFromStream(IStream* stream, IImage** image) {
    if (!image) return E_POINTER;
    *image = nullptr;
    if (!stream) return E_INVALIDARG;
    auto bytes = ReadAll(stream);
    if (!bytes) return bytes.status().hresult();
    return MakeImage(std::move(bytes).value(), image);
}

HRESULT ImagingFactory::CreateImageFromFile(LPCWSTR path, IImage** image) {
    if (!image) return E_POINTER;
    *image = nullptr;
    if (!path || !*path) return E_INVALIDARG;
    IStream* raw = nullptr;
    const HRESULT opened = SHCreateStreamOnFileW(path, STGM_READ | STGM_SHARE_DENY_NONE, &raw);
    if (FAILED(opened)) return opened;
    // Releases the stream on return, whether or not an image was made.
    std::unique_ptr<IStream, StreamRelease> stream(raw);
    return CreateImageFromStream(stream.get(), image);
}

void RegisterImagingClasses() { RegisterComClass(CLSID_ImagingFactory, ImagingFactory::Create); }

}  // namespace pal::imaging
