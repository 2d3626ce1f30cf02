/*
 * Lays UTF-16 text out with Pango and reports lines, widths and edges in the caller's code units.
 * The constructor does most of the work: it converts the text to UTF-8 with offset tables for both
 * directions, sets up a Pango layout under the text lock, then reads each line back into lines_.
 * Later calls draw from the kept layout or look units up through byteOfUnit_. The text lock is a
 * non-recursive mutex, so a thread that already holds it would deadlock here.
 */
#include "gdi/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>

#include "gdi/TextContext.h"

namespace pal::gdi {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// UTF-16 to UTF-8 keeping, for every code unit, where its character starts.
std::string ToUtf8Mapped(std::u16string_view text, std::vector<int>& byteOfUnit, std::vector<int>& unitOfByte) {
    std::string out;
    // Three bytes per unit is the worst case, since a surrogate pair needs four bytes for two
    // units.
    out.reserve(text.size() * 3);
    byteOfUnit.assign(text.size() + 1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        byteOfUnit[i] = static_cast<int>(out.size());
        uint32_t c = text[i];
        // For D83D DE00, 0x3D shifted left by 10 is 0xF400; adding 0x200 and 0x10000 gives
        // 0x1F600. Both units record the same byte offset, which the constructor uses to recognise
        // a pair. A half without its partner falls to the next branch and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            byteOfUnit[i + 1] = static_cast<int>(out.size());
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        } else if (c == 0) {
            c = 0xFFFD;  // pango stops at a NUL; the platform draws it as a box
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    byteOfUnit[text.size()] = static_cast<int>(out.size());
    unitOfByte.assign(out.size() + 1, 0);
    // Runs from the end so that the first unit of a pair is written last and wins: for "a", a pair
    // and "b" the offsets are 0, 1, 1, 5, 6, and byte 1 maps back to unit 1. Bytes inside a
    // character keep 0.
    for (size_t i = text.size() + 1; i-- > 0;) unitOfByte[byteOfUnit[i]] = static_cast<int>(i);
    return out;
}

// Rounds up for values from zero: with a PANGO_SCALE of 1024, 1024 units give 1 pixel and 1025
// give 2.
int CeilPixels(int pangoUnits) { return (pangoUnits + PANGO_SCALE - 1) / PANGO_SCALE; }

}  // namespace

TextLayout::TextLayout(const Font& font, std::u16string_view original, const Options& options) {
    std::u16string text(original);
    for (char16_t& c : text) {
        // Swapping one unit for one unit keeps indexes valid for the caller's text.
        if (c == u'\t' && !options.expandTabs) c = u' ';
        if (options.singleLine && (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029)) c = u' ';
    }
    std::string utf8 = ToUtf8Mapped(text, byteOfUnit_, unitOfByte_);

    // A font measures itself on first use, under the text lock: before it is taken here.
    const PangoFontDescription* description = font.Description();
    const int tabWidth = 8 * font.Metrics().tmAveCharWidth;
    std::lock_guard<std::mutex> textLock(TextContext::Lock());
    PangoContext* context = TextContext::For(font.Antialias());
    layout_.reset(pango_layout_new(context));
    PangoLayout* layout = layout_.get();
    pango_layout_set_font_description(layout, description);
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_single_paragraph_mode(layout, options.singleLine);
    if (options.expandTabs) {
        // One stop, given in pixels; Pango repeats its distance, so an average width of 6 gives
        // stops at 48, 96, 144.
        TabArrayPtr tabs(pango_tab_array_new(1, TRUE));
        pango_tab_array_set_tab(tabs.get(), 0, PANGO_TAB_LEFT, tabWidth);
        pango_layout_set_tabs(layout, tabs.get());
    }
    // Ellipsizing takes precedence, and wrapWidth is then ignored. Either width is raised to at
    // least one pixel, so a wrapWidth of 0 still wraps.
    if (options.ellipsize != PANGO_ELLIPSIZE_NONE) {
        pango_layout_set_ellipsize(layout, options.ellipsize);
        pango_layout_set_width(layout, std::max(1, options.ellipsizeWidth) * PANGO_SCALE);
    } else if (options.wrapWidth >= 0) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_width(layout, std::max(1, options.wrapWidth) * PANGO_SCALE);
    }
    AttrListPtr attributes(pango_attr_list_new());
    // A word broken because it alone is wider than the line is broken as it
    // stands: the platform draws no hyphen there.
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(FALSE));
    if (font.Underline()) pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.StrikeOut()) pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
    if (options.underlineIndex >= 0 && options.underlineIndex < static_cast<int>(text.size())) {
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        int unit = options.underlineIndex;
        int next = unit + 1;
        if (next < static_cast<int>(text.size()) && byteOfUnit_[next] == byteOfUnit_[unit]) ++next;  // a surrogate pair
        a->start_index = static_cast<guint>(byteOfUnit_[unit]);
        a->end_index = static_cast<guint>(byteOfUnit_[next]);
        pango_attr_list_insert(attributes.get(), a);
    }
    pango_layout_set_attributes(layout, attributes.get());
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));

    int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
        PangoLayoutLine* next = i + 1 < count ? pango_layout_get_line_readonly(layout, i + 1) : nullptr;
        Line l;
        int startByte = std::clamp(line->start_index, 0, static_cast<int>(utf8.size()));
        int endByte = std::clamp(line->start_index + line->length, startByte, static_cast<int>(utf8.size()));
        l.start = unitOfByte_[startByte];
        l.length = unitOfByte_[endByte] - l.start;
        l.wrapped = next && next->start_index == line->start_index + line->length;
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        l.width = CeilPixels(logical.width);
        if (l.wrapped) {
            // When "ab cd" wraps after the blank, length stays 3 but the width is taken at byte 2,
            // the blank's left edge. A line of blanks alone gets width 0.
            int trimmed = endByte;
            while (trimmed > startByte && IsBlank(utf8[trimmed - 1])) --trimmed;
            if (trimmed < endByte) {
                int x = 0;
                pango_layout_line_index_to_x(line, trimmed, FALSE, &x);
                l.width = trimmed == startByte ? 0 : CeilPixels(std::max(0, x));
            }
        }
        lines_.push_back(l);
    }
}

// The reset belongs in the body: members are destroyed after it, when the lock is already
// released.
TextLayout::~TextLayout() {
    std::lock_guard<std::mutex> textLock(TextContext::Lock());
    layout_.reset();
}

int TextLayout::MaxWidth() const {
    int width = 0;
    for (const Line& l : lines_) width = std::max(width, l.width);
    return width;
}

// Takes no lock itself; DrawLine and TrailingEdges call it with the text lock held.
PangoLayoutLine* TextLayout::PangoLine(size_t i) const {
    return pango_layout_get_line_readonly(layout_.get(), static_cast<int>(i));
}

void TextLayout::DrawLine(cairo_t* cr, size_t i, double x, double baseline) const {
    if (i >= lines_.size()) return;
    std::lock_guard<std::mutex> textLock(TextContext::Lock());
    cairo_move_to(cr, x, baseline);
    pango_cairo_show_layout_line(cr, PangoLine(i));
}

std::vector<int> TextLayout::TrailingEdges() const {
    // byteOfUnit_ has one entry more than the text has units. Both halves of a pair look up the
    // same byte and so get the same edge.
    std::vector<int> edges(byteOfUnit_.size() - 1, 0);
    if (lines_.empty()) return edges;
    std::lock_guard<std::mutex> textLock(TextContext::Lock());
    PangoLayoutLine* line = PangoLine(0);
    for (size_t i = 0; i < edges.size(); ++i) {
        int x = 0;
        pango_layout_line_index_to_x(line, byteOfUnit_[i], TRUE, &x);
        edges[i] = CeilPixels(std::max(0, x));
    }
    return edges;
}

}  // namespace pal::gdi
