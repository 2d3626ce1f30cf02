// litehtml's drawing and measuring callbacks on the layer's GDI: fonts come
// from the layer's font machinery (so pinned fonts apply), text and fills go
// through a DC. The HDC litehtml passes back to draw_* is the one given to
// Draw.
#pragma once

#include <litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace pal::html {

// A run of text as drawn, in page coordinates: what tests read back.
struct DrawnText {
    std::string text;  // UTF-8
    litehtml::position box;
    COLORREF color;
};

class HtmlContainer final : public litehtml::document_container {
public:
    HtmlContainer();
    ~HtmlContainer();
    HtmlContainer(const HtmlContainer&) = delete;
    HtmlContainer& operator=(const HtmlContainer&) = delete;

    // The view's size, for the viewport and media queries.
    void SetViewport(int width, int height) { viewport_ = {width, height}; }
    // Draws the page onto dc, scrolled up by top pixels; the runs drawn are
    // kept until the next Draw.
    void Draw(litehtml::document& page, HDC dc, int top, const RECT& clip);
    const std::vector<DrawnText>& Drawn() const { return drawn_; }
    void ForgetDrawn() { drawn_.clear(); }
    // Pictures. Sources litehtml asked for since the last call, in order.
    std::vector<std::string> TakeRequests();
    // A picture for a source; owned ones are deleted when forgotten.
    void SetPicture(const std::string& src, HBITMAP bitmap, SIZE size, bool owned);
    // The picture is not coming: an img shows a placeholder.
    void FailPicture(const std::string& src);
    // Drops every picture (the parent's bitmaps must not be used after).
    void ForgetPictures();
    // A url() token for a source set in code: a path such as
    // "file://\\x\\pic (1).bmp" cannot be written as CSS as it stands.
    std::string AliasFor(const std::string& src);

    // Whoever hears of a link activated through litehtml itself.
    std::function<void(const std::string& href)> onAnchor;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    // Pages never fetch style sheets.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Picture {
        HBITMAP bitmap = nullptr;
        SIZE size{};
        bool owned = false;
        bool failed = false;
    };
    std::string Resolve(const std::string& src) const;
    void DrawPicture(HDC dc, const Picture& picture, const litehtml::background_paint& bg) const;

    struct Font {
        HFONT handle;
        litehtml::font_metrics metrics;
    };
    void Fill(HDC dc, const litehtml::position& box, litehtml::web_color color) const;

    HDC measuring_;
    int dpi_;
    SIZE viewport_{};
    int top_ = 0;
    std::vector<DrawnText> drawn_;
    std::map<std::string, Picture> pictures_;
    std::vector<std::string> requests_;
    std::vector<std::string> aliases_;
};

}  // namespace pal::html
