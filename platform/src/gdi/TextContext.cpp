/*
 * Builds the Pango font map and contexts on demand and hands them out by antialiasing mode. For
 * picks a slot, creates whatever is still missing and returns a pointer it goes on owning, so
 * callers must not unref it. Neither the map nor the slots guard themselves: the caller takes Lock
 * first and holds it while using the context.
 */
#include "gdi/TextContext.h"

#include <pango/pangocairo.h>

#include "gdi/CairoPtr.h"

namespace pal::gdi {

namespace {

// Modes other than NONE and SUBPIXEL share slot 1, so the index stays within contexts[3].
int Slot(cairo_antialias_t antialias) {
    switch (antialias) {
        case CAIRO_ANTIALIAS_NONE: return 0;
        case CAIRO_ANTIALIAS_SUBPIXEL: return 2;
        default: return 1;
    }
}

PangoContext* MakeContext(PangoFontMap* map, cairo_antialias_t antialias) {
    PangoContext* context = pango_font_map_create_context(map);
    CairoFontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), antialias);
    cairo_font_options_set_subpixel_order(options.get(), CAIRO_SUBPIXEL_ORDER_RGB);
    cairo_font_options_set_hint_style(
        options.get(), antialias == CAIRO_ANTIALIAS_NONE ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options.get());
    pango_cairo_context_set_resolution(context, 96.0);
    pango_context_set_language(context, pango_language_from_string("en-us"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    pango_context_set_round_glyph_positions(context, TRUE);
    return context;
}

struct Shared {
    PangoFontMap* map = nullptr;
    PangoContext* contexts[3] = {nullptr, nullptr, nullptr};
};

}  // namespace

std::mutex& TextContext::Lock() {
    static std::mutex* lock = new std::mutex;  // lives until the process ends
    return *lock;
}

PangoContext* TextContext::For(cairo_antialias_t antialias) {
    // Made on first use and kept for the process's life: painter threads may
    // still be drawing while exit handlers run.
    static Shared* shared = new Shared;
    if (!shared->map) shared->map = pango_cairo_font_map_new();
    // A reference into the array, so a context made below is stored for the next call.
    PangoContext*& slot = shared->contexts[Slot(antialias)];
    if (!slot) slot = MakeContext(shared->map, antialias);
    return slot;
}

}  // namespace pal::gdi
