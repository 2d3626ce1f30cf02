/*
 * Answers litehtml's callbacks with GDI: it measures text on a memory DC kept for the container's
 * life and paints on the DC given to Draw. Pictures pass through a map keyed by source: load_image
 * adds an empty entry and queues a request, the owner collects the queue with TakeRequests and
 * answers with SetPicture or FailPicture, and draw_background paints whatever has arrived. Fonts
 * travel as pointers cast to integers, owned by litehtml between create_font and delete_font. A
 * source may also be an alias token, which Resolve turns back into the real source before the map
 * is searched.
 */
#include "html/HtmlContainer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "html/BackgroundPictureElement.h"
#include "html/RuleElement.h"
#include "html/SpanLimitedCell.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

namespace pal::html {

namespace {

// In points; at 96 dpi pt_to_px makes 11 pixels of it.
constexpr int kDefaultPoints = 8;
// Longer than any word of running text, shorter than a web address.
constexpr size_t kLongWord = 24;
// The token goes on with a decimal index into aliases_, so "palvero-picture:0" names the first
// source registered.
constexpr std::string_view kAliasPrefix = "palvero-picture:";
// With tiles of 8 by 8 pixels across 800 pixels, a row takes 100 copies, so this many fill about
// 40 rows.
constexpr int kMaxTiles = 4096;

// GDI colours have no alpha, so a half-transparent colour comes out solid. Fill tests for full
// transparency itself.
COLORREF ToColorRef(litehtml::web_color color) { return RGB(color.red, color.green, color.blue); }

// The first family of a CSS font-family list, without quotes.
std::u16string FirstFamily(const char* list) {
    // A null list gives an empty name, which leaves the choice of face to GDI.
    std::string family = list ? list : "";
    family = family.substr(0, family.find(','));
    auto notSpaceOrQuote = [](unsigned char c) { return !std::isspace(c) && c != '"' && c != '\''; };
    family.erase(family.begin(), std::find_if(family.begin(), family.end(), notSpaceOrQuote));
    // base() of the reverse iterator stands just past the last character kept, so this cuts only
    // the tail. The list ' "Segoe UI" , Arial' ends up as Segoe UI.
    family.erase(std::find_if(family.rbegin(), family.rend(), notSpaceOrQuote).base(), family.end());
    if (family == "sans-serif" || family == "serif") return u"Tahoma";
    if (family == "monospace") return u"Courier New";
    // LF_FACESIZE counts the terminator, so 31 units at most may be used. create_font copies them
    // into a zeroed array, whose last unit then ends the name.
    return FromUtf8(family).substr(0, LF_FACESIZE - 1);
}

// A font selected into a DC for one scope.
class SelectedFont {
public:
    // The previous object is kept because GDI cannot delete a font that is still selected; putting
    // it back lets delete_font succeed later.
    SelectedFont(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font)) {}
    ~SelectedFont() { SelectObject(dc_, previous_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

HtmlContainer::HtmlContainer() : measuring_(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    // Without a usable value from the screen, 96 stands in; a zero would make pt_to_px turn every
    // size into nothing.
    dpi_ = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi_ <= 0) dpi_ = 96;
}

HtmlContainer::~HtmlContainer() {
    // Only owned bitmaps are deleted here. Fonts are not tracked: the document gives them back
    // through delete_font as it is destroyed, so it has to go before the container.
    ForgetPictures();
    if (measuring_) DeleteDC(measuring_);
}

// The clip is in DC coordinates, the page in its own; passing -top to litehtml joins the two. With
// top at 300, a run at page height 500 is drawn at 200.
void HtmlContainer::Draw(litehtml::document& page, HDC dc, int top, const RECT& clip) {
    drawn_.clear();
    // draw_text needs this to turn DC positions back into page positions.
    top_ = top;
    const litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    page.draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -top, &area);
}

// The size is in pixels. The result owns a Font and must come back through delete_font; it is 0
// when GDI makes no font, which text_width and draw_text take as nothing to do.
litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    LOGFONTW request{};
    // A negative height asks for the character height without internal leading, as CSS means it.
    // Zero would ask GDI for its default size, hence the minimum of 1.
    request.lfHeight = -std::max(1, size);
    request.lfWeight = weight;
    request.lfItalic = italic == litehtml::fontStyleItalic;
    request.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
    request.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    request.lfCharSet = DEFAULT_CHARSET;
    const std::u16string face = FirstFamily(faceName);
    std::copy(face.begin(), face.end(), request.lfFaceName);
    auto font = std::make_unique<Font>();
    font->handle = CreateFontIndirectW(&request);
    if (!font->handle) return 0;
    TEXTMETRICW tm{};
    {
        SelectedFont selected(measuring_, font->handle);
        GetTextMetricsW(measuring_, &tm);
    }
    font->metrics.height = tm.tmHeight;
    font->metrics.ascent = tm.tmAscent;
    font->metrics.descent = tm.tmDescent;
    // An approximation, half the ascent: an ascent of 13 gives 6.
    font->metrics.x_height = std::max(1, tm.tmAscent / 2);
    // litehtml skips drawing blanks unless told otherwise, which would leave gaps in an underline
    // or strike-through between words.
    font->metrics.draw_spaces = request.lfUnderline || request.lfStrikeOut;
    if (fm) *fm = font->metrics;
    return reinterpret_cast<litehtml::uint_ptr>(font.release());
}

void HtmlContainer::delete_font(litehtml::uint_ptr font) {
    std::unique_ptr<Font> owned(reinterpret_cast<Font*>(font));
    if (owned) DeleteObject(owned->handle);
}

// Uses the memory DC, so layout can measure when no paint is going on. The length passed to GDI is
// in UTF-16 units, not in the bytes of the UTF-8 input.
int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
    const auto* f = reinterpret_cast<const Font*>(font);
    if (!f || !text) return 0;
    const std::u16string wide = FromUtf8(text);
    SIZE extent{};
    SelectedFont selected(measuring_, f->handle);
    GetTextExtentPoint32W(measuring_, wide.c_str(), static_cast<int>(wide.size()), &extent);
    return extent.cx;
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos) {
    const auto* f = reinterpret_cast<const Font*>(font);
    if (!f || !text) return;
    HDC dc = reinterpret_cast<HDC>(hdc);
    const std::u16string wide = FromUtf8(text);
    SelectedFont selected(dc, f->handle);
    const COLORREF ink = ToColorRef(color);
    SetTextColor(dc, ink);
    // Keeps the backgrounds already painted; opaque mode would put a box of the DC's background
    // colour behind each run.
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, pos.x, pos.y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    // pos already has the scroll taken off, so it is added back for the record, which then stays
    // the same wherever the page is scrolled.
    litehtml::position onPage = pos;
    onPage.y += top_;
    drawn_.push_back({text, onPage, ink});
}

// MulDiv rounds to the nearest pixel: 10 points at 96 dpi is 13.33, so 13.
int HtmlContainer::pt_to_px(int pt) const { return MulDiv(pt, dpi_, 72); }

int HtmlContainer::get_default_font_size() const { return pt_to_px(kDefaultPoints); }

const litehtml::tchar_t* HtmlContainer::get_default_font_name() const { return "Tahoma"; }

// Whatever its type, a marker is painted as a filled box over the place litehtml reserved for it.
void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    Fill(reinterpret_cast<HDC>(hdc), marker.pos, marker.color);
}

// Loads nothing itself: litehtml calls this while the page is being built, and the queue is worked
// off once the owner takes it.
void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
    if (!src || !*src) return;
    const std::string source = Resolve(src);
    if (pictures_.count(source)) return;
    // The empty entry marks the source as known, so a picture used ten times on a page is
    // requested once.
    pictures_[source] = Picture{};
    requests_.push_back(source);
}

// A picture unknown, pending or failed measures zero by zero. Once SetPicture has supplied the
// bitmap, the page must be laid out again for the real size to count.
void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) {
    sz.width = 0;
    sz.height = 0;
    if (!src) return;
    const auto found = pictures_.find(Resolve(src));
    if (found == pictures_.end() || !found->second.bitmap) return;
    sz.width = found->second.size.cx;
    sz.height = found->second.size.cy;
}

// The exchange leaves the queue empty, so a request is handed out a single time.
std::vector<std::string> HtmlContainer::TakeRequests() { return std::exchange(requests_, {}); }

// src must be the real source as TakeRequests returned it, not an alias. An owned bitmap is
// deleted before its entry is overwritten, and a null bitmap marks the picture as failed.
void HtmlContainer::SetPicture(const std::string& src, HBITMAP bitmap, SIZE size, bool owned) {
    Picture& picture = pictures_[src];
    if (picture.owned && picture.bitmap) DeleteObject(picture.bitmap);
    picture = Picture{bitmap, size, owned, bitmap == nullptr};
}

void HtmlContainer::FailPicture(const std::string& src) { SetPicture(src, nullptr, {}, false); }

// Aliases go too and numbering starts again at 0, so a token from before this call no longer names
// its old source.
void HtmlContainer::ForgetPictures() {
    for (auto& [src, picture] : pictures_)
        if (picture.owned && picture.bitmap) DeleteObject(picture.bitmap);
    pictures_.clear();
    requests_.clear();
    aliases_.clear();
}

// The token holds an index only, so nothing in the source needs CSS escaping. The same source
// registered twice gets two tokens, yet both resolve to one entry in pictures_.
std::string HtmlContainer::AliasFor(const std::string& src) {
    aliases_.push_back(src);
    return std::string(kAliasPrefix) + std::to_string(aliases_.size() - 1);
}

std::string HtmlContainer::Resolve(const std::string& src) const {
    // rfind with position 0 tests the start of the string and searches no further.
    if (src.rfind(kAliasPrefix, 0) != 0) return src;
    const size_t index = std::strtoul(src.c_str() + kAliasPrefix.size(), nullptr, 10);
    // An index past the end falls back to the token itself, which then goes through the map like
    // any other source.
    return index < aliases_.size() ? aliases_[index] : src;
}

void HtmlContainer::DrawPicture(HDC dc, const Picture& picture, const litehtml::background_paint& bg) const {
    // A size of zero or less means that litehtml asks for none, and the picture's own is used.
    const int width = bg.image_size.width > 0 ? bg.image_size.width : picture.size.cx;
    const int height = bg.image_size.height > 0 ? bg.image_size.height : picture.size.cy;
    if (width <= 0 || height <= 0 || picture.size.cx <= 0 || picture.size.cy <= 0) return;
    HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ previous = SelectObject(source, picture.bitmap);
    // Saved before clipping, so that RestoreDC takes the clip off again and later drawing is not
    // cut to this box.
    const int saved = SaveDC(dc);
    const litehtml::position& clip = bg.clip_box;
    IntersectClipRect(dc, clip.x, clip.y, clip.right(), clip.bottom());
    int left = bg.origin_box.x + bg.position_x;
    int top = bg.origin_box.y + bg.position_y;
    const bool repeatX =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // Moves the start back by whole tiles to before the clip's edge, keeping the pattern in step
    // with the origin. With left 50, the clip at 0 and a width of 20, it goes back (2 + 1) * 20 =
    // 60, to -10.
    if (repeatX) left -= ((left - clip.x) / width + 1) * width;
    if (repeatY) top -= ((top - clip.y) / height + 1) * height;
    // A tiny tile over a long page would mean millions of copies.
    int budget = kMaxTiles;
    // Both loops test the budget, so running out in the middle of a row ends the rows as well.
    for (int y = top; y < clip.bottom() && budget > 0; y += height) {
        for (int x = left; x < clip.right() && budget > 0; x += width, --budget) {
            StretchBlt(dc, x, y, width, height, source, 0, 0, picture.size.cx, picture.size.cy, SRCCOPY);
            if (!repeatX) break;
        }
        if (!repeatY) break;
    }
    RestoreDC(dc, saved);
    // A bitmap can be selected into one DC at a time, so it is released here for the next draw.
    SelectObject(source, previous);
    DeleteDC(source);
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (bg.is_root) {
        // The page's colour reaches below short content, to the view's edges.
        Fill(dc,
             litehtml::position(0, 0, std::max(viewport_.cx, bg.clip_box.right()),
                                std::max(viewport_.cy, bg.clip_box.bottom())),
             bg.color);
    } else {
        Fill(dc, bg.clip_box, bg.color);
    }
    if (bg.image.empty()) return;
    const auto found = pictures_.find(Resolve(bg.image));
    if (found == pictures_.end()) return;
    // A pending picture has neither a bitmap nor the failed mark, so only the colour shows until
    // an answer comes. The frame for a failed one is left out when the source is an alias.
    if (found->second.bitmap) {
        DrawPicture(dc, found->second, bg);
    } else if (found->second.failed && bg.image.rfind(kAliasPrefix, 0) != 0) {
        // A picture that will not come shows as an empty frame.
        const litehtml::position& box = bg.origin_box;
        const litehtml::web_color grey(0x80, 0x80, 0x80);
        Fill(dc, {box.x, box.y, box.width, 1}, grey);
        Fill(dc, {box.x, box.bottom() - 1, box.width, 1}, grey);
        Fill(dc, {box.x, box.y, 1, box.height}, grey);
        Fill(dc, {box.right() - 1, box.y, 1, box.height}, grey);
    }
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& box, bool) {
    HDC dc = reinterpret_cast<HDC>(hdc);
    // Each style except none and hidden is painted as a solid bar. Corner radii play no part.
    auto side = [&](const litehtml::border& b, const litehtml::position& area) {
        if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden) return;
        Fill(dc, area, b.color);
    };
    // The bars overlap at the corners, where the sides drawn later win: left and right over top
    // and bottom.
    side(borders.top, {box.x, box.y, box.width, borders.top.width});
    side(borders.bottom, {box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width});
    side(borders.left, {box.x, box.y, borders.left.width, box.height});
    side(borders.right, {box.right() - borders.right.width, box.y, borders.right.width, box.height});
}

void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    // Calling an empty std::function throws, so a container with no listener has to be checked
    // for.
    if (onAnchor && url) onAnchor(url);
}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // The text changes byte by byte, through unsigned char because toupper and tolower are
    // undefined for negative values. Other transforms leave it as it is.
    if (tt == litehtml::text_transform_uppercase)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_lowercase)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// litehtml never breaks inside a word, so a long one (a URL) would run past
// the width the view promises. Handing it over a character at a time lets
// the line break anywhere in it while the characters still sit together.
void HtmlContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    auto pieces = [&on_word](const litehtml::tchar_t* word) {
        const std::string_view whole(word);
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // passed over. A word of 24 characters stays whole, one of 25 becomes 25 pieces.
        size_t characters = 0;
        for (char c : whole)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        if (characters <= kLongWord) {
            on_word(word);
            return;
        }
        size_t start = 0;
        // Runs one past the last byte so that the final character is handed over too. Continuation
        // bytes only lengthen the current piece, so a character is never cut in two.
        for (size_t i = 1; i <= whole.size(); ++i) {
            if (i < whole.size() && (static_cast<unsigned char>(whole[i]) & 0xC0) == 0x80) continue;
            const std::string piece(whole.substr(start, i - start));
            on_word(piece.c_str());
            start = i;
        }
    };
    // The base class finds the words and blanks; only the words are rerouted through pieces.
    document_container::split_text(text, pieces, on_space);
}

// Returning null leaves the tag to litehtml's own element classes.
std::shared_ptr<litehtml::element> HtmlContainer::create_element(const litehtml::tchar_t* tag,
                                                                 const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc) {
    if (tag && (std::strcmp(tag, "td") == 0 || std::strcmp(tag, "th") == 0))
        return std::make_shared<SpanLimitedCell>(doc);
    if (tag && std::strcmp(tag, "hr") == 0) return std::make_shared<RuleElement>(doc);
    if (tag && std::strcmp(tag, "body") == 0)
        return std::make_shared<BackgroundPictureElement<litehtml::el_body>>(doc, *this);
    if (tag && std::strcmp(tag, "table") == 0)
        return std::make_shared<BackgroundPictureElement<litehtml::el_table>>(doc, *this);
    return nullptr;
}

// Layout reads the size from here, so SetViewport has to come before the page is rendered.
void HtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewport_.cx, viewport_.cy);
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewport_.cx;
    media.height = viewport_.cy;
    media.device_width = viewport_.cx;
    media.device_height = viewport_.cy;
    // Bits per colour component; together with monochrome at 0 it makes colour media queries
    // match.
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 0;
    media.resolution = dpi_;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

void HtmlContainer::Fill(HDC dc, const litehtml::position& box, litehtml::web_color color) const {
    // FillRect leaves out the right and bottom edges, so a box of width 1 fills exactly one
    // column, as the frame in draw_background relies on.
    if (color.alpha == 0 || box.width <= 0 || box.height <= 0) return;
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    const RECT rect{box.x, box.y, box.right(), box.bottom()};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace pal::html
