#include "gdi/TextContext.h"

#include <pango/pangocairo.h>

#include "gdi/CairoPtr.h"

namespace pal::gdi {

namespace {

struct ThreadContexts {
    PangoContext* contexts[3] = {nullptr, nullptr, nullptr};
    ~ThreadContexts() {
        for (PangoContext* c : contexts)
            if (c) g_object_unref(c);
    }
};

int Slot(cairo_antialias_t antialias) {
    switch (antialias) {
        case CAIRO_ANTIALIAS_NONE:
            return 0;
        case CAIRO_ANTIALIAS_SUBPIXEL:
            return 2;
        default:
            return 1;
    }
}

PangoContext* MakeContext(cairo_antialias_t antialias) {
    PangoFontMap* map = pango_cairo_font_map_get_default();  // the calling thread's
    PangoContext* context = pango_font_map_create_context(map);
    CairoFontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), antialias);
    cairo_font_options_set_subpixel_order(options.get(), CAIRO_SUBPIXEL_ORDER_RGB);
    cairo_font_options_set_hint_style(options.get(),
                                      antialias == CAIRO_ANTIALIAS_NONE ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options.get());
    pango_cairo_context_set_resolution(context, 96.0);
    pango_context_set_language(context, pango_language_from_string("en-us"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    pango_context_set_round_glyph_positions(context, TRUE);
    return context;
}

}  // namespace

PangoContext* TextContext::ForThread(cairo_antialias_t antialias) {
    thread_local ThreadContexts contexts;
    PangoContext*& slot = contexts.contexts[Slot(antialias)];
    if (!slot) slot = MakeContext(antialias);
    return slot;
}

}  // namespace pal::gdi
