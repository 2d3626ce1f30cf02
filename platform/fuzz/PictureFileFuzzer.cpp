// Feeds the imaging layer a picture file: its header is read (BMP, JPEG,
// GIF or PNG), and a picture within the limits is handed to the decoder of
// its format, as SHLoadImageFile and the imaging factory do, at its own
// size when small and as a thumbnail otherwise, so that one input stays
// quick. A BMP is also read as a DIB section, as SHLoadDIBitmap does. No
// device is needed.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gdi/IcoReader.h"
#include "imaging/PictureDecoder.h"
#include "imaging/PictureHeader.h"
#include "platform/gdi.h"

namespace {

// Larger pictures are decoded as a thumbnail of at most this many pixels a
// side: decoding them whole would only measure the host's decoder.
constexpr int kThumbnailSide = 48;
constexpr long long kMaxWholePixels = 128 * 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pal::imaging;
    auto header = ReadPictureHeader(data, size);
    if (!header) return 0;
    if (header->width < 1 || header->height < 1) __builtin_trap();
    if (!WithinPictureLimits(header->width, header->height)) return 0;
    int width = header->width, height = header->height;
    if (static_cast<long long>(width) * height > kMaxWholePixels) {
        width = std::min(width, kThumbnailSide);
        height = std::min(height, kThumbnailSide);
    }
    auto pixels = DecodePicture(data, size, *header, width, height);
    if (pixels && (pixels->width != width || pixels->height != height ||
                   pixels->color.size() != static_cast<size_t>(width) * height))
        __builtin_trap();
    if (header->format == PictureFormat::Bmp) {
        if (HBITMAP bitmap = pal::gdi::CreateBitmapFromBmpFile(data, size)) DeleteObject(bitmap);
    }
    return 0;
}
