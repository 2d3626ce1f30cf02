// Pango contexts, one set per thread. Pango's font maps and contexts must not
// be shared between threads, so each thread that measures or draws text uses
// its own (pango's default cairo font map is already per thread); fonts and
// their descriptions are shared read-only. Font options are pinned here, not
// taken from the host's configuration, so text looks and measures the same on
// every machine: metrics hinting on (whole-pixel advances, so what is
// measured is what is drawn), slight outline hinting, and the antialiasing of
// the font's quality.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

namespace pal::gdi {

class TextContext {
public:
    // The calling thread's context for that antialiasing mode (NONE, GRAY or
    // SUBPIXEL); it lives as long as the thread.
    static PangoContext* ForThread(cairo_antialias_t antialias);
};

}  // namespace pal::gdi
