// Fonts, their enumeration and metrics, and text measuring and drawing.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/DcAccess.h"
#include "gdi/FontEnumeration.h"
#include "gdi/FontResolver.h"
#include "gdi/LineDrawing.h"
#include "gdi/Painter.h"
#include "gdi/TextLayout.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

using namespace pal::gdi;

namespace {

std::u16string_view TextOf(LPCWSTR text, int length) {
    // A null text gives an empty view whatever the length. A negative length means that the text
    // ends at its null character.
    if (!text) return {};
    if (length < 0) return std::u16string_view(text);
    return std::u16string_view(text, static_cast<size_t>(length));
}

// Takes out the "&" prefixes: "&&" shows one "&", "&x" shows x underlined
// (the last such character, when there are several), a final "&" nothing.
std::u16string StripPrefixes(std::u16string_view text, int* underline) {
    // For example, "a&&b&c" becomes "a&bc" with underline 3. The index counts characters of the
    // result, not of the input, because the layout is made from the result.
    std::u16string out;
    out.reserve(text.size());
    *underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 >= text.size()) break;
        ++i;
        // Recorded before the character is appended, so the current size is the position it will
        // take.
        if (text[i] != u'&') *underline = static_cast<int>(out.size());
        out.push_back(text[i]);
    }
    return out;
}

// capacity must be at least 1, or capacity - 1 would wrap around. A longer name is cut, and the
// result is null-terminated either way.
void CopyFace(WCHAR* out, size_t capacity, std::u16string_view name) {
    size_t n = std::min(name.size(), capacity - 1);
    std::copy_n(name.data(), n, out);
    out[n] = 0;
}

// The text drawn at one origin with the DC's colours: the cells filled with
// the background colour first when the background mode is OPAQUE.
void DrawLines(Painter& p, const DcState& s, const TextLayout& layout, const std::vector<POINT>& origins,
               int lineHeight, int ascent) {
    // origins holds the top left corner of each line in device coordinates, and needs an entry for
    // every line of the layout. All backgrounds are filled before any text, so one line's cell
    // cannot cover parts of glyphs reaching over from the line before.
    const auto& lines = layout.Lines();
    if (s.bkMode == OPAQUE) {
        for (size_t i = 0; i < lines.size(); ++i) {
            int x = p.X(origins[i].x), y = p.Y(origins[i].y);
            p.Fill({x, y, x + lines[i].width, y + lineHeight}, ToRgb(s.bkColor));
        }
    }
    cairo_t* cr = p.Cairo();
    SetSource(cr, ToRgb(s.textColor));
    for (size_t i = 0; i < lines.size(); ++i) layout.DrawLine(cr, i, p.X(origins[i].x), p.Y(origins[i].y) + ascent);
}

// result starts at 1 so that an enumeration that never reaches the callback still returns 1.
struct EnumState {
    FONTENUMPROCW proc;
    LPARAM param;
    int result = 1;
};

// One enumeration callback for a family in one style; false to stop.
bool Report(EnumState& state, std::u16string_view family, LONG weight, bool italic, const char16_t* style) {
    // The callback gets pointers into this local report, so they are valid only until it returns.
    const FontReport report = FontEnumeration::Report(family, weight, italic, style);
    state.result = state.proc(&report.logFont.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&report.metrics),
                              TRUETYPE_FONTTYPE, state.param);
    return state.result != 0;
}

int Enumerate(std::u16string_view face, FONTENUMPROCW proc, LPARAM param) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    EnumState state{proc, param};
    const auto& families = FontResolver::Families();
    // Without a face name each family is reported once, in its regular style; with one, that
    // family alone is reported, in up to four styles.
    if (face.empty()) {
        for (const auto& family : families)
            if (!Report(state, family, FW_NORMAL, false, u"Regular")) break;
        return state.result;
    }
    for (const auto& family : families) {
        // The lengths must be equal, since the comparison covers just the length of the requested
        // name: "Arial" would otherwise match "Arial Black" as well. Case is ignored.
        if (family.size() != face.size() || _wcsnicmp(family.c_str(), face.data(), face.size()) != 0) continue;
        // The && chain stops at the first callback that returns 0, and that 0 becomes the result.
        Report(state, family, FW_NORMAL, false, u"Regular") && Report(state, family, FW_BOLD, false, u"Bold") &&
            Report(state, family, FW_NORMAL, true, u"Italic") && Report(state, family, FW_BOLD, true, u"Bold Italic");
        break;
    }
    return state.result;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HFONT>(ObjectTable::Insert(std::make_shared<Font>(*font)));
}

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param, DWORD) {
    if (!ObjectTable::Get<DeviceContext>(dc) || !font) return 0;
    // lfFaceName may fill its array without a terminator, so the name is copied and its last
    // element forced to null before it is read as a string.
    WCHAR face[LF_FACESIZE];
    std::copy_n(font->lfFaceName, LF_FACESIZE, face);
    face[LF_FACESIZE - 1] = 0;
    return Enumerate(std::u16string_view(face), proc, param);
}

int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM param) {
    if (!ObjectTable::Get<DeviceContext>(dc)) return 0;
    // A null family name lists all families, as an empty one does.
    return Enumerate(family ? std::u16string_view(family) : std::u16string_view(), proc, param);
}

BOOL GetTextMetricsW(HDC handle, LPTEXTMETRICW metrics) {
    LockedDc dc(handle);
    if (!dc || !metrics) return FALSE;
    *metrics = dc.State().font->Metrics();
    return TRUE;
}

int GetTextFaceW(HDC handle, int count, LPWSTR face) {
    LockedDc dc(handle);
    if (!dc) return 0;
    std::u16string name = pal::FromUtf8(dc.State().font->Family());
    // Without a buffer the answer is the size needed, including the terminator, and count is
    // ignored.
    if (!face) return static_cast<int>(name.size()) + 1;
    if (count <= 0) return 0;
    CopyFace(face, static_cast<size_t>(count), name);
    // Counts what CopyFace wrote, terminator included: "Tahoma" with a count of 4 stores "Tah" and
    // returns 4.
    return static_cast<int>(std::min<size_t>(name.size(), static_cast<size_t>(count) - 1)) + 1;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int length, LPSIZE size) {
    LockedDc dc(handle);
    if (!dc || !size || length < 0 || (!text && length > 0)) return FALSE;
    const Font& font = *dc.State().font;
    TextLayout::Options options;
    options.singleLine = true;
    TextLayout layout(font, TextOf(text, length), options);
    // Empty text has no width but still gets the font's full height.
    size->cx = length == 0 ? 0 : layout.MaxWidth();
    size->cy = font.Metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int length, int maxExtent, LPINT fit, LPINT extents, LPSIZE size) {
    LockedDc dc(handle);
    if (!dc || !size || length < 0 || (!text && length > 0)) return FALSE;
    const Font& font = *dc.State().font;
    TextLayout::Options options;
    options.singleLine = true;
    TextLayout layout(font, TextOf(text, length), options);
    std::vector<int> edges = layout.TrailingEdges();
    // Counts the leading characters whose right edge is within maxExtent: edges 5, 11 and 18 with
    // a limit of 12 give 2. The limit affects nothing else; extents and size describe the whole
    // text.
    if (fit) {
        int n = 0;
        while (n < length && edges[n] <= maxExtent) ++n;
        *fit = n;
    }
    if (extents) std::copy(edges.begin(), edges.end(), extents);
    size->cx = length == 0 ? 0 : layout.MaxWidth();
    size->cy = font.Metrics().tmHeight;
    return TRUE;
}

int DrawTextW(HDC handle, LPCWSTR text, int length, LPRECT rect, UINT format) {
    LockedDc dc(handle);
    if (!dc || !rect || !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DcState& s = dc.State();
    const Font& font = *s.font;
    const TEXTMETRICW& tm = font.Metrics();
    std::u16string_view original = TextOf(text, length);
    std::u16string shown;
    TextLayout::Options options;
    // With DT_NOPREFIX the ampersands stay in the text and underlineIndex keeps its default.
    if (format & DT_NOPREFIX)
        shown.assign(original);
    else
        shown = StripPrefixes(original, &options.underlineIndex);

    const bool single = (format & DT_SINGLELINE) != 0;
    const int rectWidth = rect->right - rect->left;
    options.singleLine = single;
    options.expandTabs = (format & DT_EXPANDTABS) != 0;
    // DT_SINGLELINE overrides DT_WORDBREAK. A negative wrapWidth stands for no wrapping in the
    // test below, so the width of an inverted rectangle is raised to 0.
    if (!single && (format & DT_WORDBREAK)) options.wrapWidth = std::max(0, rectWidth);
    // Ellipses apply only when the text is not being wrapped. When several are requested,
    // DT_PATH_ELLIPSIS wins and cuts in the middle.
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && options.wrapWidth < 0) {
        options.ellipsize = (format & DT_PATH_ELLIPSIS) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END;
        options.ellipsizeWidth = std::max(0, rectWidth);
    }
    TextLayout layout(font, shown, options);
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    // Text that is empty once its prefixes are gone counts as no lines, whatever the layout holds.
    const int lineCount = shown.empty() ? 0 : static_cast<int>(layout.Lines().size());
    const int height = lineCount * lineHeight;

    // Only measures: left and top stay, right and bottom are moved to fit the text, and nothing is
    // drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + (lineCount ? layout.MaxWidth() : 0);
        rect->bottom = rect->top + height;
        return height;
    }
    // DT_VCENTER and DT_BOTTOM act on a single line only.
    int top = rect->top;
    // A 16-pixel line in a rectangle from 0 to 40 starts at 12. The result is then 28, the
    // distance from the rectangle's top to the bottom of the text, instead of the plain text
    // height.
    if (single && (format & DT_VCENTER))
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect->bottom - lineHeight;
    int result = single && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + height : height;
    if (lineCount == 0) return result;

    std::vector<POINT> origins;
    IntRect inked;
    for (int i = 0; i < lineCount; ++i) {
        const auto& line = layout.Lines()[i];
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rectWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        POINT device = ToDevice(s, x, top + i * lineHeight);
        origins.push_back(device);
        inked = inked.Unite({device.x, device.y, device.x + line.width + 1, device.y + lineHeight});
    }
    // The painter's area is what clips the text. Normally it is the caller's rectangle; with
    // DT_NOCLIP it is the lines' own extent, widened by a line height to leave room for glyphs
    // that overhang their cells.
    IntRect area = (format & DT_NOCLIP) ? inked.Inflate(lineHeight)
                                        : IntRect::FromRect(*rect).Offset(s.viewportOrigin.x, s.viewportOrigin.y);
    Painter p(*dc, area);
    if (!p.Ok()) return 0;
    DrawLines(p, s, layout, origins, lineHeight, tm.tmAscent);
    return result;
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const int* advances) {
    LockedDc dc(handle);
    if (!dc || (!text && length > 0)) return FALSE;
    const DcState& s = dc.State();
    const Font& font = *s.font;
    const TEXTMETRICW& tm = font.Metrics();
    std::u16string_view shown = TextOf(text, static_cast<int>(length));
    TextLayout::Options layoutOptions;
    layoutOptions.singleLine = true;

    // With an advance per character each character is placed on its own.
    std::vector<std::u16string_view> pieces;
    std::vector<int> offsets;
    int width = 0;
    if (advances) {
        for (size_t i = 0; i < shown.size(); ++i) {
            // A surrogate pair must stay in one piece, as its halves have no glyph of their own.
            size_t n = (shown[i] >= 0xD800 && shown[i] <= 0xDBFF && i + 1 < shown.size()) ? 2 : 1;
            pieces.push_back(shown.substr(i, n));
            offsets.push_back(width);
            // Both halves of a pair contribute their advance. With advances 10, 4, 6, 10 and a
            // pair in the middle, the pieces start at 0, 10 and 20 and the width is 30.
            for (size_t k = 0; k < n; ++k) width += advances[i + k];
            i += n - 1;
        }
    } else {
        pieces.push_back(shown);
        offsets.push_back(0);
    }
    std::vector<TextLayout> layouts;
    for (auto piece : pieces) layouts.emplace_back(font, piece, layoutOptions);
    // Without advances there is a single piece, and its measured width sizes the background cell.
    if (!advances) width = shown.empty() ? 0 : layouts[0].MaxWidth();

    POINT origin = ToDevice(s, x, y);
    IntRect cell{origin.x, origin.y, origin.x + width, origin.y + tm.tmHeight};
    std::optional<IntRect> box;
    if (rect) box = IntRect::FromRect(*rect).Offset(s.viewportOrigin.x, s.viewportOrigin.y).Normalized();
    // Widened by the font's height so that overhanging glyphs are not cut off. The opaque box is
    // added before the clip is applied, so that ETO_CLIPPED has the last word.
    IntRect area = cell.Inflate(tm.tmHeight);
    if (box && (options & ETO_OPAQUE)) area = area.Unite(*box);
    if (box && (options & ETO_CLIPPED)) area = area.Intersect(*box);
    Painter p(*dc, area);
    if (!p.Ok()) return FALSE;
    if (box && (options & ETO_OPAQUE)) p.Fill(box->Offset(p.X(0), p.Y(0)), ToRgb(s.bkColor));
    // Comes after the opaque fill, so a call with empty text can be used just to paint the
    // rectangle.
    if (shown.empty()) return TRUE;
    // Fills the text's own cell only when the opaque rectangle has not already supplied a
    // background.
    if (s.bkMode == OPAQUE && !(box && (options & ETO_OPAQUE))) p.Fill(cell.Offset(p.X(0), p.Y(0)), ToRgb(s.bkColor));
    cairo_t* cr = p.Cairo();
    SetSource(cr, ToRgb(s.textColor));
    for (size_t i = 0; i < layouts.size(); ++i)
        layouts[i].DrawLine(cr, 0, p.X(origin.x + offsets[i]), p.Y(origin.y) + tm.tmAscent);
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
    // Refused before the cast, which would turn a negative length into a huge unsigned one.
    if (length < 0) return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}
