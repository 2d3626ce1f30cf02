/*
 * Brings bitmaps, screen areas and PNG files into one form, a row-by-row array of 32-bit pixels
 * with the top byte cleared, so that pictures from different sources can be compared directly.
 * Each reader sizes its result through Blank and then fills it; WritePng goes the other way
 * through a cairo surface. Failures come back as an empty picture, no value or false, depending on
 * the function.
 */
#include "Picture.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "DibInfo.h"
#include "user/Screen.h"

namespace pal::testing {

namespace {

// Lets unique_ptr release a cairo surface on each return path, including a surface that cairo
// hands back in an error state.
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

Picture Blank(int width, int height) {
    Picture picture;
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    // Negative sizes have become 0 by now. Widening before the multiplication keeps a large
    // picture's pixel count from overflowing int.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    return picture;
}

}  // namespace

Picture PictureOfBitmap(HBITMAP bitmap) {
    BITMAP facts{};
    // A handle that is not a bitmap yields a 0x0 picture.
    if (GetObjectW(bitmap, sizeof facts, &facts) == 0) return {};
    Picture picture = Blank(facts.bmWidth, facts.bmHeight);
    // Copied onto a top-down 32-bit DIB section, whose bits are the pixels
    // whatever the source's format.
    DibInfo info = MakeInfo(picture.width, -picture.height, 32);
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one DC at a time, so this fails if the caller still has
    // it selected elsewhere.
    HGDIOBJ oldFrom = SelectObject(from, bitmap);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, picture.width, picture.height, from, 0, 0, SRCCOPY);
    const auto* source = static_cast<const std::uint32_t*>(bits);
    // The fourth byte of a 32-bit DIB pixel carries no colour, and left in place it could make
    // equal pictures compare unequal.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = source[i] & 0xFFFFFFu;
    // The old objects go back in before the DCs and the copy are deleted, as GDI does not delete a
    // bitmap that is still selected.
    SelectObject(to, oldTo);
    SelectObject(from, oldFrom);
    DeleteDC(to);
    DeleteDC(from);
    DeleteObject(copy);
    return picture;
}

Picture PictureOfScreen(const RECT& area) {
    // Working on one copy means that all pixels come from the same moment, even if the screen
    // changes meanwhile.
    const Screen::Snapshot screen = Screen::Instance().Copy();
    const int left = std::clamp(static_cast<int>(area.left), 0, screen.width);
    const int top = std::clamp(static_cast<int>(area.top), 0, screen.height);
    // Using left as the lower bound turns an inverted or off-screen area into zero width. On a
    // screen 320 wide, an area from 300 to 400 gives 300 to 320, so 20 columns.
    const int right = std::clamp(static_cast<int>(area.right), left, screen.width);
    const int bottom = std::clamp(static_cast<int>(area.bottom), top, screen.height);
    Picture picture = Blank(right - left, bottom - top);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = screen.At(left + x, top + y) & 0xFFFFFFu;
    return picture;
}

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
    SurfacePtr surface(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    // These two formats keep a pixel in one 32-bit word with red, green and blue in the same
    // places, which the loop below depends on.
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return std::nullopt;
    cairo_surface_flush(surface.get());
    Picture picture =
        Blank(cairo_image_surface_get_width(surface.get()), cairo_image_surface_get_height(surface.get()));
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found by the stride, in bytes, since cairo may pad them beyond the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        // ARGB32 colours are premultiplied, so pure red at alpha 128 is read as 0x800000.
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = row[x] & 0xFFFFFFu;
    }
    return picture;
}

bool WritePng(const Picture& picture, const std::filesystem::path& file) {
    // An empty picture has no pixels, so taking the address of a row's first one would be out of
    // range.
    if (picture.width <= 0 || picture.height <= 0) return false;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + static_cast<std::size_t>(y) * stride,
                    &picture.pixels[static_cast<std::size_t>(y) * picture.width],
                    static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
    // Cairo must be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pal::testing
