/*
 * Holds the text of an edit control as one string and a table of lines that point into it by start
 * and length. Edits change only the string, so the table is stale until one of the two layout
 * functions rebuilds it. Line lookups and the soft-break copy read that table and are right only
 * after a layout.
 */
#include "user/EditText.h"

#include <algorithm>

#include "gdi/TextBreaking.h"

namespace pal {

namespace {

// The line breaks the text engine knows: CR LF, CR, LF and the paragraph
// and line separators. The length of the break at `i`, or 0.
int BreakAt(std::u16string_view text, size_t i) {
    const char16_t c = text[i];
    // CR LF counts as one break of 2, so the pair never makes an extra empty line.
    if (c == u'\r') return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    return c == u'\n' || c == 0x2028 || c == 0x2029 ? 1 : 0;
}

}  // namespace

void EditText::Replace(int from, int to, std::u16string_view with) {
    from = std::clamp(from, 0, Length());
    // Clamping against the adjusted start turns a reversed range into an insertion: with length 5,
    // 4 to 2 becomes 4 to 4.
    to = std::clamp(to, from, Length());
    text_.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), with);
}

void EditText::Layout(HFONT font, std::optional<int> wrapWidth) {
    lines_.clear();
    if (wrapWidth) {
        for (const gdi::TextLine& l : gdi::BreakTextLines(font, text_, std::max(0, *wrapWidth)))
            lines_.push_back({l.start, l.length, l.wrapped});
    } else {
        int start = 0;
        for (size_t i = 0; i < text_.size();) {
            const int width = BreakAt(text_, i);
            if (width == 0) {
                ++i;
                continue;
            }
            lines_.push_back({start, static_cast<int>(i) - start, false});
            i += static_cast<size_t>(width);
            start = static_cast<int>(i);
        }
        // The rest after the last break is a line even when empty: "ab\r\n" gives {0,2} and {4,0}.
        lines_.push_back({start, Length() - start, false});
    }
    if (lines_.empty()) lines_.push_back({0, 0, false});
}

void EditText::LayoutOneLine() { lines_.assign(1, Line{0, Length(), false}); }

int EditText::LineFromChar(int index) const {
    auto after =
        std::upper_bound(lines_.begin(), lines_.end(), index, [](int i, const Line& line) { return i < line.start; });
    return after == lines_.begin() ? 0 : static_cast<int>(after - lines_.begin()) - 1;
}

std::u16string_view EditText::LineText(int line) const {
    if (line < 0 || line >= LineCount()) return {};
    const Line& l = lines_[static_cast<size_t>(line)];
    return std::u16string_view(text_).substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
}

std::u16string EditText::WithSoftBreaks() const {
    std::u16string out;
    out.reserve(text_.size() + lines_.size() * 3);
    int copied = 0;
    for (const Line& l : lines_) {
        if (!l.soft) continue;
        const int end = l.start + l.length;
        // Copies from the previous soft break, so hard breaks in between are kept.
        out.append(text_, static_cast<size_t>(copied), static_cast<size_t>(end - copied));
        out.append(u"\r\r\n");
        copied = end;
    }
    out.append(text_, static_cast<size_t>(copied), std::u16string::npos);
    return out;
}

}  // namespace pal
