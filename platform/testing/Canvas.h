// A memory DC drawing on a small top-down 32-bit DIB section whose pixels
// the test reads directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DibInfo.h"
#include "platform/gdi.h"

namespace pal::testing {

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel as a COLORREF, straight from the DIB's memory.
    COLORREF At(int x, int y) const;
    uint32_t RawAt(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x]; }
    void SetRaw(int x, int y, uint32_t value) { bits_[static_cast<size_t>(y) * width_ + x] = value; }
    void Fill(COLORREF color);
    // Pixels that differ from `background`, as a bounding box (empty when none).
    RECT InkBox(COLORREF background = RGB(255, 255, 255)) const;
    int CountOf(COLORREF color) const;
    // The same size and the same pixels.
    bool SameAs(const Canvas& other) const;
    // Rows of characters: '#' for `ink`, '.' for `background`, '?' otherwise.
    std::string Picture(COLORREF ink, COLORREF background = RGB(255, 255, 255)) const;

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    uint32_t* bits_;
};

}  // namespace pal::testing
