// The text of an edit control and its lines: the text as the program set it
// or the user typed it, broken into lines at its line breaks and, when the
// control wraps, where the line is full, exactly as DrawText breaks it with
// DT_WORDBREAK | DT_NOPREFIX at the same width (gdi/TextBreaking.h). A line
// keeps the blanks where it wrapped; its length never counts the line break
// (CR LF, CR or LF) that ends it.
//
// Character indexes are UTF-16 code units of the text, 0..Length(). Lines
// are computed by Layout and stay as they are until the next Layout; the
// owner lays out again after every change of text, font or width.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi.h"

namespace pal {

class EditText {
public:
    struct Line {
        int start = 0;
        int length = 0;     // without the line break
        bool soft = false;  // ends because the line was full
    };

    const std::u16string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    void SetText(std::u16string_view text) { text_.assign(text); }
    // Replaces [from, to) (kept within the text) with `with`.
    void Replace(int from, int to, std::u16string_view with);

    // Breaks the text at its line breaks and, with a wrap width, where a
    // line is full at that many pixels in `font`. Always at least one line.
    void Layout(HFONT font, std::optional<int> wrapWidth);
    // The whole text as one line (a single-line control shows its breaks).
    void LayoutOneLine();
    const std::vector<Line>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The line a character index belongs to: the last line starting at or
    // before it (an index where a wrapped line ends starts the next one).
    int LineFromChar(int index) const;
    std::u16string_view LineText(int line) const;

    // The text with "\r\r\n" after each line that wrapped (the soft line
    // breaks of EM_FMTLINES).
    std::u16string WithSoftBreaks() const;

private:
    std::u16string text_;
    std::vector<Line> lines_{Line{}};
};

}  // namespace pal
