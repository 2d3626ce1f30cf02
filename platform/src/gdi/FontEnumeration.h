// What font enumeration reports of a family in one style: its LOGFONT as
// CreateFontIndirect takes it back and its metrics at the height
// enumeration uses.
//
// Measuring a font loads its face, a few milliseconds each, and programs
// enumerate twice (once to count the families, once to keep them) at start;
// the answer changes only with the device's dpi, so each family and style is
// measured once per dpi and process. Thread-safe.
#pragma once

#include <string_view>

#include "platform/gdi.h"

namespace pal::gdi {

struct FontReport {
    ENUMLOGFONTEXW logFont{};
    NEWTEXTMETRICEXW metrics{};
};

class FontEnumeration {
public:
    // The report of `family` in `style` ("Regular", "Bold" ...) at the
    // current device's dpi, measured on its first call.
    static FontReport Report(std::u16string_view family, LONG weight, bool italic, std::u16string_view style);
    // Measures every family's regular style ahead of its first enumeration;
    // the host runs this on a thread of its own while the program starts.
    static void Prepare();
};

}  // namespace pal::gdi
