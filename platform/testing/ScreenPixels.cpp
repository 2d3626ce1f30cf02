#include "ScreenPixels.h"

#include "user/Screen.h"

namespace pal::testing {

COLORREF Pixel(int x, int y) { return Screen::Instance().PixelAt(x, y); }

}  // namespace pal::testing
