// Line breaking for text controls: the lines DrawText makes of a text with
// DT_WORDBREAK | DT_NOPREFIX at a width, so an edit control breaks (and
// counts) its lines exactly as the text drawn elsewhere.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi.h"

namespace pal::gdi {

struct TextLine {
    int start = 0;         // first UTF-16 code unit
    int length = 0;        // code units, without the line break
    int width = 0;         // pixels
    bool wrapped = false;  // ended because the line was full
};

// Empty for a handle that is not a font. An empty text is one empty line.
std::vector<TextLine> BreakTextLines(HFONT font, std::u16string_view text, int width, bool expandTabs = false);
// For each code unit of a one-line text, its right edge in pixels (the
// caret position after it).
std::vector<int> CaretPositions(HFONT font, std::u16string_view text);

}  // namespace pal::gdi
