// A font: the LOGFONTW the program asked for, the host family it maps to, the
// pango description made from it, and its metrics. Immutable after creation,
// so any thread may measure and draw with it.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "gdi/CairoPtr.h"
#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Font : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Font;
    // Measures the font (under the text lock, which the caller must not hold).
    explicit Font(const LOGFONTW& logFont);
    ~Font() override;

    const LOGFONTW& LogFont() const { return logFont_; }
    const std::string& Family() const { return family_; }  // the host family (UTF-8)
    const PangoFontDescription* Description() const { return description_.get(); }
    cairo_antialias_t Antialias() const { return antialias_; }
    bool Underline() const { return logFont_.lfUnderline != 0; }
    bool StrikeOut() const { return logFont_.lfStrikeOut != 0; }
    // tmHeight = tmAscent + tmDescent is the height of one line of text;
    // text is drawn with its baseline tmAscent below the line's top.
    const TEXTMETRICW& Metrics() const { return metrics_; }

private:
    // With the text lock held.
    void Measure(double emPixels);

    LOGFONTW logFont_;
    std::string family_;
    cairo_antialias_t antialias_;
    FontDescriptionPtr description_;
    TEXTMETRICW metrics_{};
};

}  // namespace pal::gdi
