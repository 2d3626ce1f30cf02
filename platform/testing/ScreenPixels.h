// Reading what the emulated screen shows.
#pragma once

#include "platform/gdi.h"

namespace pal::testing {

// The screen's pixel at (x, y), as the host would show it.
COLORREF Pixel(int x, int y);

}  // namespace pal::testing
