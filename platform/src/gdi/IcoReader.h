// Reading icons from .ico data and from icon resources, for LoadImage,
// LoadIcon, the icon cache and anyone else who holds icon bytes. The data is
// outside input: every count, size and offset is checked before it is used,
// and an image that fails a check is left out rather than read.
//
// .ico layout (little-endian): a 6-byte header (reserved 0, type 1, count),
// then count 16-byte entries (width, height, colour count, reserved, planes,
// bit count, bytes in the image, offset of the image), then the images. An
// image is either a PNG or a BITMAPINFOHEADER (its height counting the
// colour and mask bitmaps together), a colour table for 8 bits or fewer, the
// colour (XOR) rows and the 1-bit AND mask rows, bottom-up, each row padded
// to 32 bits. A 32-bit image may leave its mask out and rely on its alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/ImagePixels.h"
#include "platform/gdi.h"

namespace pal::gdi {

struct IcoEntry {
    int width = 0;  // pixels, from the image itself
    int height = 0;
    int bitCount = 0;  // 32 for a PNG image
    bool png = false;
    size_t offset = 0;  // of the image in the data
    size_t size = 0;    // bytes of the image; offset + size <= the data's size
};

// Largest icon image accepted, in pixels each way.
constexpr int kMaxIconSize = 256;

// The images of .ico data that passed the checks, in file order; empty when
// the data is not an icon file.
std::vector<IcoEntry> ReadIcoDirectory(const uint8_t* data, size_t size);
// The entry that suits a width x height icon best: that size exactly, else
// the smallest larger one, else the largest; among equal sizes the deepest
// colour. 0 x 0 asks for the first entry's own size. -1 when there is none.
int ChooseIcoEntry(const std::vector<IcoEntry>& entries, int width, int height);
// The pixels of one image (a PNG or a DIB with its mask), or nothing when it
// is damaged.
std::optional<ImagePixels> DecodeIconImage(const uint8_t* image, size_t size);

// An icon from .ico data at width x height (0 x 0: the first image's own
// size), made from the best image and scaled to that size when it differs.
// Null when no image can be read.
HICON CreateIconFromIco(const uint8_t* data, size_t size, int width, int height);
// An icon from one icon image (what an icon resource of a module holds),
// scaled to width x height unless those are 0.
HICON CreateIconFromIconImage(const uint8_t* image, size_t size, int width, int height);

// A DIB section from a packed DIB (header, colour table, pixels) or from a
// .bmp file (the 14-byte file header first), checked as above. Null when the
// data is damaged or of a format DIB sections do not take (compressed ones).
HBITMAP CreateBitmapFromPackedDib(const uint8_t* data, size_t size);
HBITMAP CreateBitmapFromBmpFile(const uint8_t* data, size_t size);

}  // namespace pal::gdi
