// Font descriptions for tests.
#pragma once

#include "platform/gdi.h"

namespace pal::testing {

// A LOGFONTW of the face (cut to the field's size) with the given height,
// weight, quality and slant; every other field zero.
LOGFONTW LogFontOf(const char16_t* face, LONG height, LONG weight = FW_NORMAL, BYTE quality = NONANTIALIASED_QUALITY,
                   bool italic = false);

}  // namespace pal::testing
