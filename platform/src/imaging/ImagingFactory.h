// The imaging factory (CLSID_ImagingFactory): pictures from streams and
// device files, read whole (up to the size limit) and checked before an
// image is made of them.
#pragma once

#include <atomic>

#include "platform/imaging.h"

namespace pal::imaging {

class ImagingFactory final : public IImagingFactory {
public:
    // A new factory asked for `iid`, as CoCreateInstance hands it out.
    static HRESULT Create(REFIID iid, void** object);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateImageFromStream(IStream* stream, IImage** image) override;
    HRESULT STDMETHODCALLTYPE CreateImageFromFile(LPCWSTR path, IImage** image) override;

private:
    ImagingFactory() = default;
    ~ImagingFactory() = default;

    std::atomic<ULONG> references_{1};
};

// Registers CLSID_ImagingFactory with the device's COM classes.
void RegisterImagingClasses();

}  // namespace pal::imaging
