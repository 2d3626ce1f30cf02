// Helpers of the imaging tests: the factory, images from bytes and files,
// and drawing into a canvas.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Canvas.h"
#include "platform/imaging.h"
#include "platform/kernel.h"

namespace pal::imaging::testing {

// An interface pointer released when it goes.
template <typename T>
class Ref {
public:
    Ref() = default;
    ~Ref() {
        if (p_) p_->Release();
    }
    // Two copies would hold the same pointer and release it twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    // The callee writes straight over the pointer and nothing releases the old one, so pass only a
    // Ref that is still empty.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

inline HRESULT MakeFactory(Ref<IImagingFactory>& factory) {
    return CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                            reinterpret_cast<void**>(factory.Out()));
}

// A stream over a copy of the bytes.
inline IStream* StreamOf(const std::vector<uint8_t>& bytes) {
    // A fixed block's handle is its address, so it can be copied into without locking. At least
    // one byte is asked for, even for empty input.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size() ? bytes.size() : 1);
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release.
    CreateStreamOnHGlobal(block, TRUE, &stream);
    ULARGE_INTEGER size;
    size.QuadPart = bytes.size();
    // Otherwise the stream would take its length from the block, which may be rounded up and is
    // never 0; an empty vector would read as one stray byte.
    stream->SetSize(size);
    return stream;
}

inline HRESULT ImageFromBytes(IImagingFactory* factory, const std::vector<uint8_t>& bytes, Ref<IImage>& image) {
    IStream* stream = StreamOf(bytes);
    const HRESULT hr = factory->CreateImageFromStream(stream, image.Out());
    stream->Release();
    return hr;
}

// Writes a device file.
inline void WriteDeviceFile(const WCHAR* path, const std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
}

// Within `tolerance` in each channel (JPEG is lossy).
inline ::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance) {
    // Shifts 0, 8 and 16 visit red, green and blue. With tolerance 12, a red of 244 against 255
    // passes and 242 fails.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pal::imaging::testing
