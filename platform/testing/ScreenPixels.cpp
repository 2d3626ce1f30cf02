/*
 * Reads single pixels, from the emulated screen directly and from a bitmap through a temporary
 * memory DC.
 */
#include "ScreenPixels.h"

#include "user/Screen.h"

namespace pal::testing {

COLORREF Pixel(int x, int y) { return Screen::Instance().PixelAt(x, y); }

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    // Deselected first, leaving the bitmap free for other DCs.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

}  // namespace pal::testing
