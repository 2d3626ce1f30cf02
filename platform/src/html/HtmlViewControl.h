// The window behind "DISPLAYCLASS": keeps the text the parent adds, makes a
// litehtml document of it on DTM_ENDOFSOURCE, lays it out at the client
// width (again on each resize), paints it scrolled, and turns taps and keys
// on links into NM_HOTSPOT for the parent.
#pragma once

#include <litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "html/HtmlContainer.h"
#include "platform/htmlview.h"

namespace pal::html {

class HtmlViewControl {
public:
    static void Register();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The control of a window of the class, or null.
    static HtmlViewControl* Of(HWND window);

    // What tests read back: the runs of the last paint, the page's height,
    // how far it is scrolled, its links' boxes (page coordinates) and
    // targets, in document order, and which one has the focus (-1: none).
    const std::vector<DrawnText>& Drawn() const { return container_.Drawn(); }
    int PageHeight() const { return pageHeight_; }
    int ScrollTop() const { return scrollTop_; }
    std::vector<RECT> LinkBoxes() const;
    std::vector<std::string> LinkTargets() const;
    int FocusedLink() const { return focusedLink_; }

private:
    explicit HtmlViewControl(HWND window);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Clear();
    void EndOfSource();
    void Layout();
    void UpdateScrollBar();
    void ScrollTo(int top);
    void OnVScroll(WORD code);
    bool OnKey(WPARAM key);
    void Paint();
    SIZE ClientSize() const;
    void PublishText();
    void PublishLinks();

    litehtml::element::ptr LinkAt(int x, int y) const;
    RECT BoxOf(const litehtml::element::ptr& link) const;
    RECT FirstLineOf(const litehtml::element::ptr& link) const;
    bool MoveLinkFocus(int direction);
    void Activate(const litehtml::element::ptr& link);
    // Asks the parent for each picture the page names, loading "file://"
    // ones itself when the parent leaves them; false when the parent
    // cleared or destroyed the view meanwhile.
    bool FetchPictures();
    void OnSetImage(const INLINEIMAGEINFO* info);
    void OnImageFail(DWORD cookie);

    HWND window_;
    litehtml::context context_;
    HtmlContainer container_;
    std::shared_ptr<litehtml::document> page_;
    std::u16string source_;
    std::u16string style_;
    std::vector<litehtml::element::ptr> links_;
    std::map<DWORD, std::string> cookies_;
    DWORD nextCookie_ = 0;
    unsigned generation_ = 0;
    litehtml::element::ptr pressedLink_;
    int focusedLink_ = -1;
    int pageHeight_ = 0;
    int laidOutWidth_ = -1;
    int scrollTop_ = 0;
    int sizing_ = 0;
    bool shrink_ = true;
    bool contextMenu_ = false;
    int depth_ = 0;
    bool destroyed_ = false;
    std::string publishedLinks_;  // the links property as last given
};

}  // namespace pal::html
