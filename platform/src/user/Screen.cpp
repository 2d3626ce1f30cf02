/*
 * Keeps the screen's picture in one cairo image surface, with a single rectangle that bounds what
 * was drawn since the damage was last taken. Drawing code reports each rectangle it wrote, which
 * joins the stored one and calls the listener; taking the damage empties it again. Whole copies
 * and single pixel reads go to the surface's memory directly, so they flush cairo first.
 */
#include "user/Screen.h"

#include <algorithm>
#include <cstring>

#include "device/Device.h"

namespace pal {

Screen& Screen::Instance() {
    // Allocated and not deleted, so no destructor at exit takes the mutex from a thread that still
    // draws. Profile sizes below 1 become 1.
    static Screen* screen = [] {
        const Profile& profile = Device::Current().GetProfile();
        return new Screen(std::max(1, profile.screenWidth), std::max(1, profile.screenHeight));
    }();
    return *screen;
}

Screen::Screen(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Screen::AddDamage(const RECT& rect) {
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, width_),
           std::min<LONG>(rect.bottom, height_)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    // An empty stored rectangle must be replaced, not joined: {0, 0, 0, 0} joined with {50, 50,
    // 60, 60} would give {0, 0, 60, 60}.
    if (damage_.right <= damage_.left) {
        damage_ = r;
    } else {
        damage_ = {std::min(damage_.left, r.left), std::min(damage_.top, r.top), std::max(damage_.right, r.right),
                   std::max(damage_.bottom, r.bottom)};
    }
    if (listener_) listener_();
}

RECT Screen::TakeDamage() {
    Lock held = Hold();
    RECT taken = damage_;
    damage_ = {0, 0, 0, 0};
    return taken;
}

void Screen::SetDamageListener(std::function<void()> listener) {
    Lock held = Hold();
    listener_ = std::move(listener);
}

Screen::Snapshot Screen::Copy() {
    Lock held = Hold();
    cairo_surface_flush(surface_);
    Snapshot shot;
    shot.width = width_;
    shot.height = height_;
    shot.pixels.resize(static_cast<std::size_t>(width_) * height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Copied row by row because cairo's stride may be longer than width * 4 bytes.
        std::memcpy(&shot.pixels[static_cast<std::size_t>(y) * width_], data + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(width_) * 4);
    }
    // Cairo leaves the top byte of an RGB24 pixel undefined.
    for (auto& p : shot.pixels) p &= 0x00FFFFFFu;
    return shot;
}

COLORREF Screen::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
    Lock held = Hold();
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t xrgb;
    std::memcpy(&xrgb, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, 4);
    // The byte order turns round: 0x00112233 on the surface becomes 0x00332211.
    return RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
}

}  // namespace pal
