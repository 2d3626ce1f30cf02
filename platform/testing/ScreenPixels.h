// Reading what the emulated screen and bitmaps show.
#pragma once

#include "platform/gdi.h"

namespace pal::testing {

// The screen's pixel at (x, y), as the host would show it.
COLORREF Pixel(int x, int y);

// The pixel at (x, y) of a bitmap not selected into any DC.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y);

}  // namespace pal::testing
