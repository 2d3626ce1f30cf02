// The pixel layout of a device-independent bitmap: size, row order, bit
// count, colour table or bit-field masks, and the conversions between its
// pixels and 0x00RRGGBB colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "runtime/Result.h"

namespace pal::gdi {

class DibFormat {
public:
    // Largest bitmap accepted, in bytes of pixels: bigger ones are refused
    // before anything is allocated.
    static constexpr size_t kMaxImageBytes = size_t{256} << 20;
    static constexpr int kMaxDimension = 32767;

    // The format a BITMAPINFO describes (DIB_RGB_COLORS only).
    // ERROR_INVALID_PARAMETER when the header is not one this device draws,
    // ERROR_NOT_ENOUGH_MEMORY when its pixels would exceed kMaxImageBytes.
    static Result<DibFormat> FromInfo(const BITMAPINFO* info, UINT usage);
    // The same from untrusted bytes (a packed DIB from a file or resource):
    // the header and its colour table must lie within `size`;
    // *tableEnd receives the offset of the first byte after them.
    static std::optional<DibFormat> FromBytes(const uint8_t* data, size_t size, size_t* tableEnd);
    // The same format at another size (CreateCompatibleBitmap of a DC that
    // holds a DIB section).
    DibFormat Resized(int width, int height) const;

    int Width() const { return width_; }
    int Height() const { return height_; }  // always positive
    bool TopDown() const { return topDown_; }
    int BitCount() const { return bitCount_; }
    DWORD Compression() const { return compression_; }
    size_t Stride() const { return stride_; }
    size_t ImageSize() const { return stride_ * static_cast<size_t>(height_); }
    const std::vector<uint32_t>& Palette() const { return palette_; }  // 0x00RRGGBB
    const std::array<DWORD, 3>& Masks() const { return masks_; }       // red, green, blue
    // The header as GetObject reports it (size 40, biSizeImage filled in).
    BITMAPINFOHEADER Header() const;

    // Byte offset of picture row y (0 = the top row) in the pixel block.
    size_t RowOffset(int y) const { return static_cast<size_t>(topDown_ ? y : height_ - 1 - y) * stride_; }
    uint32_t ReadPixel(const uint8_t* row, int x) const;
    void ReadRow(const uint8_t* row, int x, int count, uint32_t* out) const;
    // Stores a colour: the nearest colour-table entry for palette formats,
    // truncated channels for bit fields.
    void WritePixel(uint8_t* row, int x, uint32_t rgb) const;
    // The colour this format would store for `rgb`.
    uint32_t Quantize(uint32_t rgb) const;

private:
    DibFormat() = default;
    // Checks the fields read so far and works out the masks and the stride.
    Status Finish();
    int NearestIndex(uint32_t rgb) const;

    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    int bitCount_ = 0;
    DWORD compression_ = BI_RGB;
    size_t stride_ = 0;
    std::vector<uint32_t> palette_;
    std::array<DWORD, 3> masks_{};
    // Per channel: the mask's lowest bit and its width.
    std::array<int, 3> shift_{};
    std::array<int, 3> bits_{};
    LONG xPelsPerMeter_ = 0;
    LONG yPelsPerMeter_ = 0;
};

}  // namespace pal::gdi
