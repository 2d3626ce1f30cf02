// The pixels of an icon or of one image-list image: a colour layer and an
// AND mask, kept in memory of their own (copied from the bitmaps they were
// made from), immutable once built, so any number of threads may draw them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/Geometry.h"
#include "gdi/Painter.h"

namespace pal::gdi {

struct ImagePixels {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB. The alpha byte (straight, not premultiplied) counts only
    // when hasAlpha; otherwise it is 0.
    std::vector<uint32_t> color;
    // 1 where the mask's AND bit is set: the destination shows through,
    // inverted by the colour's set bits.
    std::vector<uint8_t> mask;
    bool hasAlpha = false;

    bool Valid() const {
        return width > 0 && height > 0 && color.size() == static_cast<size_t>(width) * height &&
               mask.size() == color.size();
    }
    // A copy resized to width x height with smooth filtering; transparency
    // follows the filtered coverage.
    ImagePixels Scaled(int newWidth, int newHeight) const;
    // The pixels of a sub-rectangle (clipped to the image).
    ImagePixels Crop(const IntRect& area) const;
};

enum class ImageDrawMode {
    Normal,     // mask and colour (or the alpha blend)
    MaskOnly,   // the mask as black (opaque) and white (transparent)
    ImageOnly,  // the colour layer, blended by alpha when it has one
};

// Draws `image`, scaled (nearest pixel) to `dest` (destination surface
// pixels), into the painter's clip. `background`, when given, is shown under
// the transparent parts instead of the destination.
void DrawImage(Painter& painter, const IntRect& dest, const ImagePixels& image, ImageDrawMode mode,
               std::optional<uint32_t> background);

// A bitmap's pixels as an image (with the bitmap's lock held by the
// caller): 32-bit DIB sections bring their alpha byte (used when any is
// non-zero); the mask is all opaque.
ImagePixels ReadBitmapPixels(Bitmap& bitmap);

}  // namespace pal::gdi
