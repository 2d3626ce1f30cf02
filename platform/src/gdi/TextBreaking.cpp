/*
 * Breaks a text into lines, or measures its caret positions, by building a short-lived TextLayout
 * and copying plain numbers out of it, so callers never hold a layout.
 */
#include "gdi/TextBreaking.h"

#include "gdi/Font.h"
#include "gdi/ObjectTable.h"
#include "gdi/TextLayout.h"

namespace pal::gdi {

std::vector<TextLine> BreakTextLines(HFONT handle, std::u16string_view text, int width, bool expandTabs) {
    auto font = ObjectTable::Get<Font>(handle);
    if (!font) return {};
    TextLayout::Options options;
    // A negative wrapWidth would turn wrapping off in TextLayout, so -5 becomes 0, which the
    // layout then raises to one pixel.
    options.wrapWidth = width < 0 ? 0 : width;
    options.expandTabs = expandTabs;
    TextLayout layout(*font, text, options);
    std::vector<TextLine> lines;
    for (const auto& l : layout.Lines()) lines.push_back({l.start, l.length, l.width, l.wrapped});
    return lines;
}

std::vector<int> CaretPositions(HFONT handle, std::u16string_view text) {
    auto font = ObjectTable::Get<Font>(handle);
    if (!font) return {};
    TextLayout::Options options;
    options.singleLine = true;
    return TextLayout(*font, text, options).TrailingEdges();
}

}  // namespace pal::gdi
