#include "imaging/PictureHeader.h"

#include <cstring>

namespace pal::imaging {

namespace {

uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

std::optional<PictureHeader> Sized(PictureFormat format, long long width, long long height) {
    if (width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
    return PictureHeader{format, static_cast<int>(width), static_cast<int>(height)};
}

constexpr uint32_t kLargestBmpHeader = 124;
constexpr uint32_t kMaxBmpColors = 256;

std::optional<PictureHeader> ReadBmp(const uint8_t* data, size_t size) {
    if (size < 14 + 12) return std::nullopt;
    // The host's decoder buffers everything up to where the pixels start:
    // an offset past the end of the file would have it wait for gigabytes.
    if (Le32(data + 10) > size) return std::nullopt;
    const uint32_t headerSize = Le32(data + 14);
    if (headerSize == 12)  // the old core header: 16-bit sides
        return Sized(PictureFormat::Bmp, Le16(data + 18), Le16(data + 20));
    // The host's decoder sizes its buffers by the header's own size and
    // colour count: a header larger than the largest one defined (124
    // bytes), or a colour table of more than 256 entries, is no picture but
    // a request for gigabytes.
    if (headerSize < 40 || headerSize > kLargestBmpHeader || size < 14 + 40) return std::nullopt;
    if (Le32(data + 46) > kMaxBmpColors) return std::nullopt;
    const auto width = static_cast<int32_t>(Le32(data + 18));
    const auto height = static_cast<int32_t>(Le32(data + 22));  // negative: top-down rows
    return Sized(PictureFormat::Bmp, width, height < 0 ? -static_cast<long long>(height) : height);
}

std::optional<PictureHeader> ReadPng(const uint8_t* data, size_t size) {
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    if (size < 8 + 8 + 8 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return Sized(PictureFormat::Png, Be32(data + 16), Be32(data + 20));
}

std::optional<PictureHeader> ReadGif(const uint8_t* data, size_t size) {
    // The logical screen's size follows the 6-byte signature.
    if (size < 13) return std::nullopt;
    return Sized(PictureFormat::Gif, Le16(data + 6), Le16(data + 8));
}

bool IsStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> ReadJpeg(const uint8_t* data, size_t size) {
    // Walk the marker segments up to the frame header, which holds the size.
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return std::nullopt;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan data before any frame
        const size_t length = Be16(data + at + 2);
        if (length < 2 || at + 2 + length > size) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            if (length < 7) return std::nullopt;
            return Sized(PictureFormat::Jpeg, Be16(data + at + 7), Be16(data + at + 5));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size) {
    if (!data || size < 4) return std::nullopt;
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return ReadPng(data, size);
    if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ReadJpeg(data, size);
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return ReadGif(data, size);
    if (data[0] == 'B' && data[1] == 'M') return ReadBmp(data, size);
    return std::nullopt;
}

bool WithinPictureLimits(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

const char* DecoderName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp: return "bmp";
        case PictureFormat::Jpeg: return "jpeg";
        case PictureFormat::Gif: return "gif";
        case PictureFormat::Png: return "png";
    }
    return "";
}

}  // namespace pal::imaging
