/*
 * Copies the pixels into a cairo image surface and lets cairo encode it as the PNG.
 */
#include "host/ScreenPng.h"

#include <cairo.h>

#include <cstring>

#include "gdi/CairoPtr.h"

namespace pal {

bool WriteScreenPng(int width, int height, const std::vector<std::uint32_t>& pixels,
                    const std::filesystem::path& file) {
    // The copy below relies on this exact count; the product is taken in size_t so that it does
    // not overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    gdi::CairoSurfacePtr owned(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_t* surface = owned.get();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo chooses the stride, which may exceed width * 4, so each row is copied to its own
    // start.
    for (int y = 0; y < height; ++y) {
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, &pixels[static_cast<std::size_t>(y) * width],
                    static_cast<std::size_t>(width) * 4);
    }
    // Cairo must be told of pixels written directly, not through its drawing calls.
    cairo_surface_mark_dirty(surface);
    return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pal
