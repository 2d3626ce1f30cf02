// What a picture file says about itself before any pixel is decoded: its
// format and size. Pictures are outside input: the size read here is what
// the decoder is held to, and pictures above the limits are refused before
// they are decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pal::imaging {

enum class PictureFormat { Bmp, Jpeg, Gif, Png };

// Limits on what is decoded: the encoded bytes, each side, and the pixels.
constexpr size_t kMaxPictureBytes = 32u * 1024 * 1024;
constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 24LL * 1000 * 1000;

struct PictureHeader {
    PictureFormat format;
    int width;
    int height;
};

// The format and size of BMP, JPEG, GIF or PNG data, or nothing when the
// data is none of them or its header is damaged. The size is not checked
// against the limits here.
std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size);
// Whether a picture (or a scaled copy) of that size may be made.
bool WithinPictureLimits(long long width, long long height);

// The name of the format's decoder.
const char* DecoderName(PictureFormat format);

}  // namespace pal::imaging
