// The text engine's shared state and its lock. Pango, harfbuzz and the
// glyph caches behind them are used by painter threads and the UI thread
// alike; their objects are not safe to share without a lock, so every use of
// them (laying text out, measuring, drawing glyphs, making and freeing
// layouts, loading fonts) happens under TextLock. One font map and one
// context per antialiasing mode serve every thread, so a font is loaded once.
//
// Lock order: TextLock is taken after a DC's lock and after a drawing
// target's lock (the screen lock or a bitmap's), and nothing else is locked
// while it is held. Text is laid out before a call locks its target, and
// drawn with the target locked, taking TextLock again for that.
//
// Font options are pinned here, not taken from the host's configuration, so
// text looks and measures the same on every machine: metrics hinting on
// (whole-pixel advances, so what is measured is what is drawn), slight
// outline hinting, and the antialiasing of the font's quality.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <mutex>

namespace pal::gdi {

class TextContext {
public:
    static std::mutex& Lock();
    // With Lock() held: the context for that antialiasing mode (NONE, GRAY
    // or SUBPIXEL); it lives as long as the process.
    static PangoContext* For(cairo_antialias_t antialias);
};

}  // namespace pal::gdi
