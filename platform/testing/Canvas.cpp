/*
 * Gives tests a bitmap they can draw on through GDI and inspect through a plain pointer to the
 * same pixels. The constructor ties the DC and the DIB section together, and the comparing and
 * counting methods read pixels through At, so they ignore the unused top byte.
 */
#include "Canvas.h"

#include <algorithm>

namespace pal::testing {

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    // The negative height puts row 0 first in memory, which the y * width indexing in RawAt relies
    // on.
    DibInfo info = MakeInfo(width, -height, 32);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
}

Canvas::~Canvas() {
    // The bitmap must be out of the DC before it can be deleted; deleting it also frees the memory
    // behind bits_.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

COLORREF Canvas::At(int x, int y) const {
    uint32_t v = RawAt(x, y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void Canvas::Fill(COLORREF c) {
    // A COLORREF holds red in its lowest byte, the DIB holds blue there: RGB(255, 0, 0) is
    // 0x0000FF but is stored as 0xFF0000.
    uint32_t v = (uint32_t{GetRValue(c)} << 16) | (GetGValue(c) << 8) | GetBValue(c);
    std::fill(bits_, bits_ + static_cast<size_t>(width_) * height_, v);
}

RECT Canvas::InkBox(COLORREF background) const {
    // The box starts inside out so that the first differing pixel sets all four sides: (3, 2)
    // alone gives {3, 2, 4, 3}.
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // Any hit makes right at least 1, so 0 means there was none.
    if (box.right == 0) return {0, 0, 0, 0};
    return box;
}

int Canvas::CountOf(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) n += At(x, y) == color;
    return n;
}

bool Canvas::SameAs(const Canvas& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != other.At(x, y)) return false;
    return true;
}

std::string Canvas::Picture(COLORREF ink, COLORREF background) const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            COLORREF c = At(x, y);
            out.push_back(c == ink ? '#' : c == background ? '.' : '?');
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace pal::testing
