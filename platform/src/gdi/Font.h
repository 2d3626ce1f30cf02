// A font: the LOGFONTW the program asked for, the host family it maps to, the
// pango description made from it, and its metrics. The request never changes
// after creation; the family, description and metrics are worked out once, on
// first use, so any thread may measure and draw with it. A DC holds the
// system font from its creation; a process that never lays out text (a
// shape-drawing test, a second start handing its command on) so never starts
// the text engine.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <mutex>
#include <string>

#include "gdi/CairoPtr.h"
#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Font : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Font;
    explicit Font(const LOGFONTW& logFont);
    ~Font() override;

    const LOGFONTW& LogFont() const { return logFont_; }
    cairo_antialias_t Antialias() const { return antialias_; }
    bool Underline() const { return logFont_.lfUnderline != 0; }
    bool StrikeOut() const { return logFont_.lfStrikeOut != 0; }

    // These measure the font at their first call, under the text lock: the
    // caller must not hold it.
    const std::string& Family() const { return Measured().family; }  // the host family (UTF-8)
    const PangoFontDescription* Description() const { return Measured().description.get(); }
    // tmHeight = tmAscent + tmDescent is the height of one line of text;
    // text is drawn with its baseline tmAscent below the line's top.
    const TEXTMETRICW& Metrics() const { return Measured().metrics; }

private:
    struct Measurement {
        std::string family;
        FontDescriptionPtr description;
        TEXTMETRICW metrics{};
    };

    const Measurement& Measured() const;
    // With the text lock held.
    void Measure(double emPixels) const;

    LOGFONTW logFont_;
    cairo_antialias_t antialias_;
    int dpi_;  // the device's when the font was made
    mutable std::once_flag measureOnce_;
    mutable Measurement measurement_;  // valid once measureOnce_ has run
};

}  // namespace pal::gdi
