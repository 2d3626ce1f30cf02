// One text laid out in one font: line breaking, measuring and drawing all go
// through this one path, so text measured is text drawn. Indexes are UTF-16
// code units of the text given. Each operation takes the text lock for
// itself (TextContext), so the caller must not hold it; a layout belongs to
// the thread that made it.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

#include "gdi/CairoPtr.h"
#include "gdi/Font.h"

namespace pal::gdi {

class TextLayout {
public:
    struct Options {
        // Lines wrap at this many pixels: between words, and inside a word
        // only when it alone is wider. Negative: lines end only at line breaks.
        int wrapWidth = -1;
        // One line: CR and LF show as blanks instead of breaking.
        bool singleLine = false;
        // Tab stops every eight average character widths; otherwise a tab
        // shows as a blank.
        bool expandTabs = false;
        // A character drawn underlined (the "&" prefix), or -1.
        int underlineIndex = -1;
        // Lines wider than ellipsizeWidth lose text for an ellipsis there.
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
        int ellipsizeWidth = 0;
    };
    struct Line {
        int start = 0;         // first code unit
        int length = 0;        // code units, without the line break
        int width = 0;         // pixels; blanks where a wrapped line ends do not count
        bool wrapped = false;  // the line ends because it was full, not at a line break
    };

    TextLayout(const Font& font, std::u16string_view text, const Options& options);
    ~TextLayout();
    TextLayout(TextLayout&&) = default;
    TextLayout& operator=(TextLayout&&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    int MaxWidth() const;
    // Draws line i with the left end of its baseline at (x, baseline), in the
    // cairo context's current source. The context's target may be locked.
    void DrawLine(cairo_t* cr, size_t i, double x, double baseline) const;
    // For each code unit, the width of the first line up to and including
    // the character it belongs to.
    std::vector<int> TrailingEdges() const;

private:
    PangoLayoutLine* PangoLine(size_t i) const;

    GObjectPtr<PangoLayout> layout_;
    std::vector<int> byteOfUnit_;  // UTF-8 offset of each code unit, and of the end
    std::vector<int> unitOfByte_;  // code unit at each UTF-8 offset (character starts)
    std::vector<Line> lines_;
};

}  // namespace pal::gdi
