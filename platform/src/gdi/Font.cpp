/*
 * Turns a font request into a Pango description and a filled TEXTMETRICW. The constructor only
 * copies the request and notes the antialiasing and dpi; the first getter that needs more runs
 * Measured, which resolves the family, settles the em size in pixels and has Measure read the
 * metrics at that size. Pango is used only with the text lock held, in the destructor as well.
 */
#include "gdi/Font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "device/Device.h"
#include "gdi/FontResolver.h"
#include "gdi/TextContext.h"

namespace pal::gdi {

namespace {

// Sizes beyond this are clamped: nothing on a handheld's screen is taller.
constexpr double kMaxEmPixels = 2048;

cairo_antialias_t AntialiasFor(BYTE quality) {
    switch (quality) {
        case NONANTIALIASED_QUALITY: return CAIRO_ANTIALIAS_NONE;
        case CLEARTYPE_QUALITY:
        case CLEARTYPE_COMPAT_QUALITY: return CAIRO_ANTIALIAS_SUBPIXEL;
        default: return CAIRO_ANTIALIAS_GRAY;
    }
}

// The ascent plus descent of the family at `emPixels`, in pixels, or 0 when
// no font loads.
double CellHeight(PangoContext* context, PangoFontDescription* description, double emPixels) {
    // This changes the caller's description, so Measured sets the final size after calling here.
    pango_font_description_set_absolute_size(description, emPixels * PANGO_SCALE);
    GObjectPtr<PangoFont> font(pango_context_load_font(context, description));
    if (!font) return 0;
    FontMetricsPtr metrics(pango_font_get_metrics(font.get(), nullptr));
    return static_cast<double>(pango_font_metrics_get_ascent(metrics.get()) +
                               pango_font_metrics_get_descent(metrics.get())) /
           PANGO_SCALE;
}

}  // namespace

Font::Font(const LOGFONTW& logFont)
    : GdiObject(kKind),
      logFont_(logFont),
      antialias_(AntialiasFor(logFont.lfQuality)),
      dpi_(Device::Current().GetProfile().dpi) {
    // Measured finds the end of the name by its terminator, so a name filling the whole array is
    // cut by one character.
    logFont_.lfFaceName[LF_FACESIZE - 1] = 0;
}

Font::~Font() {
    if (!measurement_.description) return;
    // The description is freed here because members are destroyed after this body, when the lock
    // has already been released. A font that was never measured has none and takes no lock.
    std::lock_guard<std::mutex> textLock(TextContext::Lock());
    measurement_.description.reset();
}

const Font::Measurement& Font::Measured() const {
    // Threads arriving during the first measurement wait for it to end, so none sees a half-filled
    // result.
    std::call_once(measureOnce_, [this] {
        measurement_.family = FontResolver::Resolve(std::u16string_view(logFont_.lfFaceName));
        // Pango allocates even descriptions from glib's slices: all of it under the text lock.
        std::lock_guard<std::mutex> textLock(TextContext::Lock());
        PangoFontDescription* description = pango_font_description_new();
        measurement_.description.reset(description);
        pango_font_description_set_family(description, measurement_.family.c_str());
        LONG weight = logFont_.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logFont_.lfWeight, 100, 1000);
        pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
        pango_font_description_set_style(description, logFont_.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

        double em;
        if (logFont_.lfHeight < 0) {
            em = -static_cast<double>(logFont_.lfHeight);
        } else if (logFont_.lfHeight > 0) {
            // A cell height: the em whose ascent plus descent is that height.
            constexpr double kReference = 1000;
            // Measured once at a large size and scaled in proportion: if 1000 pixels give a cell
            // of 1170, a height of 20 needs an em of about 17.09. If no font loads, the height
            // itself serves as the em.
            double cell = CellHeight(TextContext::For(antialias_), description, kReference);
            em = cell > 0 ? logFont_.lfHeight * kReference / cell : logFont_.lfHeight;
        } else {
            // The device's default size: 12 pixels at 96 dpi.
            em = 12.0 * dpi_ / 96.0;
        }
        em = std::clamp(em, 1.0, kMaxEmPixels);
        // Pango takes the size in units of 1/PANGO_SCALE pixel, so fractions of a pixel survive
        // the rounding.
        pango_font_description_set_absolute_size(description, std::round(em * PANGO_SCALE));
        Measure(em);
    });
    return measurement_;
}

void Font::Measure(double emPixels) const {
    PangoContext* context = TextContext::For(antialias_);
    GObjectPtr<PangoFont> font(pango_context_load_font(context, measurement_.description.get()));
    TEXTMETRICW& m = measurement_.metrics;
    // Estimates that stand when no font loads: an em of 20 gives ascent 19, descent 5, average
    // width 10 and maximum width 20.
    int ascent = static_cast<int>(std::lround(emPixels * 0.93));
    int descent = static_cast<int>(std::lround(emPixels * 0.24));
    int lineGap = 0;
    int average = static_cast<int>(std::lround(emPixels / 2));
    int maxWidth = static_cast<int>(std::lround(emPixels));
    if (font) {
        FontMetricsPtr metrics(pango_font_get_metrics(font.get(), nullptr));
        ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics.get()));
        descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics.get()));
        int height = PANGO_PIXELS(pango_font_metrics_get_height(metrics.get()));
        // Pango reports a height of 0 when it has none, which would make the gap negative.
        lineGap = std::max(0, height - ascent - descent);
        average = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics.get()));
        if (PANGO_IS_CAIRO_FONT(font.get())) {
            cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font.get()));
            if (scaled && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
                cairo_font_extents_t extents;
                cairo_scaled_font_extents(scaled, &extents);
                maxWidth = static_cast<int>(std::ceil(extents.max_x_advance));
            }
        }
    }
    // The lower bounds keep the line height and average width at 1 or more, so callers can divide
    // by them.
    m.tmAscent = std::max(ascent, 1);
    m.tmDescent = std::max(descent, 0);
    m.tmHeight = m.tmAscent + m.tmDescent;
    // The part of the line height beyond the em: height 24 at em 20 gives 4.
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - static_cast<LONG>(std::lround(emPixels)));
    m.tmExternalLeading = lineGap;
    m.tmAveCharWidth = std::max(average, 1);
    m.tmMaxCharWidth = std::max(maxWidth, m.tmAveCharWidth);
    m.tmWeight = logFont_.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont_.lfWeight;
    m.tmOverhang = 0;
    m.tmDigitizedAspectX = dpi_;
    m.tmDigitizedAspectY = dpi_;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFFFC;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmItalic = logFont_.lfItalic ? 1 : 0;
    m.tmUnderlined = logFont_.lfUnderline ? 1 : 0;
    m.tmStruckOut = logFont_.lfStrikeOut ? 1 : 0;
    const std::string& family = measurement_.family;
    bool mono = family == FontResolver::MonoFamily() || family.find("Mono") != std::string::npos;
    // TMPF_FIXED_PITCH is set for variable-pitch fonts, despite its name, so a monospaced family
    // leaves it out.
    m.tmPitchAndFamily =
        static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (mono ? 0 : TMPF_FIXED_PITCH) | (mono ? FF_MODERN : FF_SWISS));
    // DEFAULT_CHARSET is a request rather than a real character set, so a concrete one is reported
    // for it.
    m.tmCharSet = logFont_.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont_.lfCharSet;
}

}  // namespace pal::gdi
