// Decoding a picture whose header was read and checked (PictureHeader.h)
// with gdk-pixbuf, at a given size, into pixels the GDI can draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gdi/ImagePixels.h"
#include "imaging/PictureHeader.h"

namespace pal::imaging {

// The picture decoded and scaled to width x height (both within the
// limits), with its transparency; nothing when the data turns out damaged.
// Only the decoder of the header's format is used, never one chosen by
// sniffing, so the checked size is the one decoded. JPEG pictures are
// decoded at the smaller size directly.
std::optional<gdi::ImagePixels> DecodePicture(const uint8_t* data, size_t size, const PictureHeader& header, int width,
                                              int height);

}  // namespace pal::imaging
