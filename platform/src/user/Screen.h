// The device's screen: one pixel surface of the profile's size that every
// window draws on, and the one screen lock.
//
// The screen lock (recursive) serialises everything that reads or changes
// what is on the screen or where: each drawing primitive on a window DC
// (which finds the window's visible region and writes its pixels under the
// lock), every change to the window tree (creation, destruction, z-order,
// visibility, position, size, style, invalid regions) and copying the
// screen out. It is held only for such short steps: never while a window
// procedure runs, never while waiting for another thread. Under it one may
// take a message queue's lock, never the other way round, and never the
// kernel's wait lock.
//
// Damage: whoever writes pixels reports the rectangle with AddDamage; the
// host's listener is then told (on the drawing thread, under the lock: it
// must only wake the host, e.g. post an event) and takes the damage with
// TakeDamage when it presents the screen.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/types.h"

namespace pal {

class Screen {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    // The screen of this process's device, made on first use (white).
    static Screen& Instance();

    Lock Hold() { return Lock(mutex_); }
    std::recursive_mutex& Mutex() { return mutex_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    RECT Bounds() const { return {0, 0, width_, height_}; }
    // The pixels: CAIRO_FORMAT_RGB24 (0x00RRGGBB per pixel). Read or draw on
    // it only with the lock held.
    cairo_surface_t* Surface() const { return surface_; }

    // With the lock held.
    void AddDamage(const RECT& rect);
    RECT TakeDamage();
    void SetDamageListener(std::function<void()> listener);

    // A copy of the pixels, rows top to bottom, 0x00RRGGBB each.
    struct Snapshot {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    };
    Snapshot Copy();
    // One pixel as a COLORREF (0x00BBGGRR); CLR_INVALID (0xFFFFFFFF) outside.
    COLORREF PixelAt(int x, int y);

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

private:
    Screen(int width, int height);

    std::recursive_mutex mutex_;
    int width_;
    int height_;
    cairo_surface_t* surface_;  // never freed: drawing may go on while the process exits
    RECT damage_{0, 0, 0, 0};
    std::function<void()> listener_;
};

}  // namespace pal
