// Bitmap headers for tests that make DIB sections or hand pixels to the
// bitmap calls.
#pragma once

#include "platform/gdi.h"

namespace pal::testing {

// A BITMAPINFO with room for a colour table or masks.
struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};
// Negative `height` for a top-down bitmap.
DibInfo MakeInfo(int width, int height, int bitCount, DWORD compression = BI_RGB);

}  // namespace pal::testing
