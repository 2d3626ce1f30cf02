/*
 * A window that gathers a page's text and styles from messages, has litehtml parse and lay them
 * out, and then paints, scrolls and moves among the links. The end-of-source message drives the
 * main path: build the document, ask the parent for pictures, lay out, publish the text for
 * automation. Element boxes and scrollTop_ are in page pixels, so the scroll is subtracted to get
 * client positions and added to mouse positions. Links and picture requests go to the parent by
 * WM_NOTIFY, and the parent may call back into the control or destroy it meanwhile; depth_,
 * destroyed_ and generation_ guard against that.
 */
#include "html/HtmlViewControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "html/HtmlMasterStyle.h"
#include "html/HtmlSource.h"
#include "html/PageDepth.h"
#include "platform/automation.h"
#include "platform/imaging.h"
#include "runtime/Utf.h"

namespace pal::html {

namespace {

// In pixels: the step of one line, and the strip that stays in view when paging.
constexpr int kLineStep = 16;
// The action key of a phone's navigation pad.
constexpr WPARAM kActionKey = 0x86;

// An anchor without href only names a place in the page, so it can be neither focused nor
// activated.
bool IsLink(const litehtml::element::ptr& element) {
    const char* tag = element->get_tagName();
    return tag && std::strcmp(tag, "a") == 0 && element->get_attr("href") != nullptr;
}

// The page's text as a reader takes it in: blocks and table rows on lines of
// their own, cells apart by a blank, runs of blanks as one.
void AppendReadableText(const litehtml::element::ptr& element, std::string& out) {
    const litehtml::style_display display = element->get_display();
    // Leaves out the whole subtree, and with it the contents of style and script elements.
    if (display == litehtml::display_none) return;
    const char* tag = element->get_tagName();
    if (tag && std::strcmp(tag, "br") == 0) {
        out += '\n';
        return;
    }
    const size_t children = element->get_children_count();
    // Text sits in the leaves; an element with children adds only separators of its own.
    if (children == 0) {
        std::string text;
        element->get_text(text);
        out += text;
        return;
    }
    const bool line = display == litehtml::display_block || display == litehtml::display_table_row ||
                      display == litehtml::display_list_item || display == litehtml::display_table;
    // Nested blocks produce several line breaks in a row, which TidyLines folds into one.
    if (line) out += '\n';
    for (size_t i = 0; i < children; ++i) AppendReadableText(element->get_child(static_cast<int>(i)), out);
    if (line) out += '\n';
    if (display == litehtml::display_table_cell) out += ' ';
}

// Folds runs of blanks and of line breaks and trims both ends: "  a \t b \n\n c " becomes "a b", a
// line break, then "c".
std::string TidyLines(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == '\n') {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty() && out.back() != '\n') out += '\n';
            blank = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The blank is only noted here and written once another character follows on the same
            // line, so none appears at a line's start or end.
            blank = !out.empty() && out.back() != '\n';
        } else {
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

void HtmlViewControl::Register() {
    WNDCLASSW existing{};
    // Makes repeated calls harmless: a class already registered is kept.
    if (GetClassInfoW(nullptr, DISPLAYCLASS, &existing)) return;
    WNDCLASSW cls{};
    cls.lpfnWndProc = Procedure;
    // Room in each window for the pointer to its view, which Of reads back from offset 0.
    cls.cbWndExtra = static_cast<int>(sizeof(HtmlViewControl*));
    cls.lpszClassName = DISPLAYCLASS;
    RegisterClassW(&cls);
}

// Null before WM_CREATE has stored the view and after WM_NCDESTROY has cleared it.
HtmlViewControl* HtmlViewControl::Of(HWND window) {
    return reinterpret_cast<HtmlViewControl*>(GetWindowLongPtrW(window, 0));
}

LRESULT CALLBACK HtmlViewControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // The window owns its view, which lives until WM_NCDESTROY or until the last handler
        // running on it returns.
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new HtmlViewControl(window)));
        return 0;
    }
    HtmlViewControl* view = Of(window);
    // Some messages, WM_NCCREATE among them, arrive before WM_CREATE, when there is no view yet.
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, 0, 0);
        view->destroyed_ = true;
        // At a depth above zero a Handle call is still running on this object further up the
        // stack, so the deletion is left to that call's end.
        if (view->depth_ == 0) delete view;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The parent may clear or destroy the control while it hears of a link.
    ++view->depth_;
    const LRESULT result = view->Handle(message, wParam, lParam);
    // Suppose the parent destroys the window while hearing of a link: WM_NCDESTROY comes in at
    // depth 1 and only sets the flag, and the view is deleted here as the outer message returns.
    // The result is held in a local, so nothing of the view is read afterwards.
    if (--view->depth_ == 0 && view->destroyed_) delete view;
    return result;
}

HtmlViewControl::HtmlViewControl(HWND window) : window_(window) {
    // Loaded once for each view and used by every page it shows.
    context_.load_master_stylesheet(MasterStyle().c_str());
}

LRESULT HtmlViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case DTM_ADDTEXTW:
            // Appends, so the parent may send a page in any number of pieces before the
            // end-of-source message.
            if (lParam) source_ += reinterpret_cast<LPCWSTR>(lParam);
            return TRUE;
        case DTM_ADDSTYLE:
            if (lParam) style_ += reinterpret_cast<LPCWSTR>(lParam);
            return TRUE;
        case DTM_ENDOFSOURCE: EndOfSource(); return TRUE;
        case DTM_CLEAR: Clear(); return TRUE;
        case DTM_ENABLESHRINK: shrink_ = lParam != 0; return TRUE;
        case DTM_ENABLECONTEXTMENU: contextMenu_ = lParam != 0; return TRUE;
        case DTM_SETIMAGE: OnSetImage(reinterpret_cast<const INLINEIMAGEINFO*>(lParam)); return TRUE;
        case DTM_IMAGEFAIL: OnImageFail(static_cast<DWORD>(lParam)); return TRUE;
        case WM_SIZE: Layout(); return 0;
        case WM_PAINT: Paint(); return 0;
        // Claims the background as erased. Paint fills the whole client area itself, and erasing
        // first would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
        // Inside a dialog the arrow keys would otherwise move between controls and never reach
        // OnKey.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (OnKey(wParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
            SetFocus(window_);
            // Only remembered here: the link is activated if the button also comes up over it, so
            // dragging away cancels the press.
            pressedLink_ = LinkAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP: {
            // Taken into a local first, because the parent may clear the control during Activate.
            // The shared pointer keeps the element alive until then.
            litehtml::element::ptr link = std::move(pressedLink_);
            pressedLink_.reset();
            if (link && link == LinkAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) Activate(link);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void HtmlViewControl::Clear() {
    // Tells a FetchPictures call still on the stack that the page it was working for is gone.
    ++generation_;
    // With the cookies forgotten, a late answer for an old picture finds no entry and is ignored.
    cookies_.clear();
    page_.reset();
    container_.ForgetPictures();
    source_.clear();
    style_.clear();
    links_.clear();
    pressedLink_.reset();
    focusedLink_ = -1;
    page_.reset();
    pageHeight_ = 0;
    // No client width equals -1, so the next Layout with a page is bound to render it.
    laidOutWidth_ = -1;
    scrollTop_ = 0;
    UpdateScrollBar();
    PublishText();
    InvalidateRect(window_, nullptr, TRUE);
}

void HtmlViewControl::EndOfSource() {
    // Moved out so that the members are empty for the next page, while both texts stay at hand in
    // case the page has to be built again as plain text.
    const std::u16string source = std::move(source_);
    const std::u16string style = std::move(style_);
    source_.clear();
    style_.clear();
    links_.clear();
    pressedLink_.reset();
    focusedLink_ = -1;
    scrollTop_ = 0;
    ++generation_;
    cookies_.clear();
    page_.reset();
    container_.ForgetPictures();
    // Parsing makes the container queue its picture requests, which FetchPictures works off below.
    page_ = litehtml::document::createFromUTF8(PreparePage(source, style).c_str(), &container_, &context_);
    // PreparePage only estimated the depth from the tags; this tests the tree that was really
    // built, before the recursive layout runs on it.
    if (page_ && NestsTooDeep(page_->root(), kMaxNesting)) {
        page_.reset();
        // Also drops the requests queued by the rejected tree, so the parent is not asked for
        // pictures the plain text will not show.
        container_.ForgetPictures();
        page_ = litehtml::document::createFromUTF8(PlainTextPage(source, style).c_str(), &container_, &context_);
    }
    // False means that the window was destroyed or another page begun during a notification. The
    // members then belong to that later state and must not be touched.
    if (!FetchPictures()) return;
    if (page_) {
        // Collected in document order, on which MoveLinkFocus depends.
        for (const auto& anchor : page_->root()->select_all(litehtml::tstring("a")))
            if (IsLink(anchor)) links_.push_back(anchor);
    }
    // Pictures supplied during FetchPictures are in place by now, so this first layout already
    // uses their sizes.
    laidOutWidth_ = -1;
    Layout();
    PublishText();
    InvalidateRect(window_, nullptr, TRUE);
}

// What automation reads of the page: its text, and where each link is
// (its first line, in client pixels as the page is scrolled now) with its
// target, one link a line, so that a tool can tap it as a person would.
void HtmlViewControl::PublishText() {
    std::string text;
    if (page_) AppendReadableText(page_->root(), text);
    SetWindowAutomationProperty(window_, u"text", FromUtf8(TidyLines(text)).c_str());
}

// A link spread over two lines has a box that covers other text too; a tap
// at its first line's middle always lands on the link.
RECT HtmlViewControl::FirstLineOf(const litehtml::element::ptr& link) const {
    // An explicit stack replaces recursion, so the depth of the tree costs no call stack.
    std::vector<RECT> leaves;
    std::vector<litehtml::element::ptr> pending{link};
    while (!pending.empty()) {
        const litehtml::element::ptr element = std::move(pending.back());
        pending.pop_back();
        const size_t children = element->get_children_count();
        if (children == 0) {
            const litehtml::position at = element->get_placement();
            if (at.width > 0 && at.height > 0) leaves.push_back({at.x, at.y, at.right(), at.bottom()});
        }
        // Last child first, so that the leaves come in document order.
        for (size_t i = children; i > 0; --i) pending.push_back(element->get_child(static_cast<int>(i - 1)));
    }
    // A link with no visible leaf, such as an empty anchor, still gets a box.
    if (leaves.empty()) return BoxOf(link);
    RECT line = leaves.front();
    for (const RECT& leaf : leaves) {
        // Leaves belong to the first line if their top equals that of the first leaf. From
        // (40,10,90,24), (94,10,120,24) and (0,26,50,40) comes (40,10,120,24).
        if (leaf.top != line.top) continue;
        line.left = std::min(line.left, leaf.left);
        line.right = std::max(line.right, leaf.right);
        line.bottom = std::max(line.bottom, leaf.bottom);
    }
    return line;
}

void HtmlViewControl::PublishLinks() {
    std::string lines;
    for (const auto& link : links_) {
        // In page coordinates; the scroll is taken off below. A box from 310 to 324 with the page
        // scrolled by 300 is published as 10 to 24.
        const RECT box = FirstLineOf(link);
        lines += std::to_string(box.left) + "," + std::to_string(box.top - scrollTop_) + "," +
                 std::to_string(box.right) + "," + std::to_string(box.bottom - scrollTop_) + " " +
                 link->get_attr("href", "") + "\n";
    }
    // This runs after each paint, so the property is set only when a link has moved or changed.
    if (lines != publishedLinks_) {
        publishedLinks_ = lines;
        SetWindowAutomationProperty(window_, u"links", FromUtf8(lines).c_str());
    }
}

SIZE HtmlViewControl::ClientSize() const {
    RECT client{};
    GetClientRect(window_, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void HtmlViewControl::Layout() {
    const SIZE size = ClientSize();
    container_.SetViewport(size.cx, size.cy);
    // Only a new width changes how lines break. A new height affects just the scroll bar, which is
    // updated either way.
    if (page_ && size.cx != laidOutWidth_) {
        // Stored before the scroll bar is updated, because showing the bar can send WM_SIZE and
        // bring control back here.
        laidOutWidth_ = size.cx;
        page_->render(std::max<int>(1, size.cx));
        pageHeight_ = page_->height();
    }
    UpdateScrollBar();
}

void HtmlViewControl::UpdateScrollBar() {
    const SIZE size = ClientSize();
    // Keeps the position valid after the page got shorter or the window taller: a page of 1000 in
    // a view of 300 allows 0 to 700.
    scrollTop_ = std::clamp(scrollTop_, 0, std::max(0, pageHeight_ - static_cast<int>(size.cy)));
    // The bar's coming or going resizes the client, which lays the page out
    // again and comes back here; one level of that is enough.
    if (sizing_ > 1) return;
    ++sizing_;
    // The range includes its upper end, hence the page height less one. For 1000 pixels in a view
    // of 300 it is 0 to 999 with a page of 300, so the last position is 700, the same limit as in
    // the clamp.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, pageHeight_ - 1),
                    static_cast<UINT>(std::max<LONG>(0, size.cy)),
                    scrollTop_,
                    0};
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    --sizing_;
}

void HtmlViewControl::ScrollTo(int top) {
    const int limit = std::max(0, pageHeight_ - static_cast<int>(ClientSize().cy));
    // Callers may pass any position, even beyond the page; it is brought into range here, and a
    // scroll that changes nothing causes no repaint.
    top = std::clamp(top, 0, limit);
    if (top == scrollTop_) return;
    scrollTop_ = top;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, scrollTop_, 0};
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

void HtmlViewControl::OnVScroll(WORD code) {
    // A view of 300 pixels pages by 284, so 16 pixels of the old view stay visible. In a very low
    // view the step is still one line.
    const int page = std::max<int>(kLineStep, ClientSize().cy - kLineStep);
    switch (code) {
        case SB_LINEUP: ScrollTo(scrollTop_ - kLineStep); break;
        case SB_LINEDOWN: ScrollTo(scrollTop_ + kLineStep); break;
        case SB_PAGEUP: ScrollTo(scrollTop_ - page); break;
        case SB_PAGEDOWN: ScrollTo(scrollTop_ + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message carries just 16 bits of the position, too few for a page taller than
            // 65535 pixels, so the full value is read from the bar.
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            if (GetScrollInfo(window_, SB_VERT, &info)) ScrollTo(info.nTrackPos);
            break;
        }
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(pageHeight_); break;
        default: break;
    }
}

bool HtmlViewControl::OnKey(WPARAM key) {
    switch (key) {
        case VK_DOWN:
            // Focus goes first to a link in view; only when there is none to move to does the page
            // scroll by a line.
            if (!MoveLinkFocus(+1)) ScrollTo(scrollTop_ + kLineStep);
            return true;
        case VK_UP:
            if (!MoveLinkFocus(-1)) ScrollTo(scrollTop_ - kLineStep);
            return true;
        case VK_NEXT: OnVScroll(SB_PAGEDOWN); return true;
        case VK_PRIOR: OnVScroll(SB_PAGEUP); return true;
        case VK_HOME: OnVScroll(SB_TOP); return true;
        case VK_END: OnVScroll(SB_BOTTOM); return true;
        case VK_RETURN:
        case kActionKey:
            // With no link focused the key is reported as unhandled and passes on to the default
            // procedure.
            if (focusedLink_ >= 0 && focusedLink_ < static_cast<int>(links_.size())) {
                Activate(links_[static_cast<size_t>(focusedLink_)]);
                return true;
            }
            return false;
        default: return false;
    }
}

// An inline link's own placement says little once its text is spread over
// line boxes; what it covers is the union of its leaves.
RECT HtmlViewControl::BoxOf(const litehtml::element::ptr& link) const {
    RECT box{0, 0, 0, 0};
    bool any = false;
    std::vector<litehtml::element::ptr> pending{link};
    while (!pending.empty()) {
        const litehtml::element::ptr element = std::move(pending.back());
        pending.pop_back();
        const size_t children = element->get_children_count();
        if (children == 0) {
            const litehtml::position at = element->get_placement();
            // Leaves with no extent at all are passed over; they would drag the union towards
            // their position.
            if (at.width <= 0 && at.height <= 0) continue;
            const RECT leaf{at.x, at.y, at.right(), at.bottom()};
            if (!any) {
                box = leaf;
                any = true;
            } else {
                box = {std::min(box.left, leaf.left), std::min(box.top, leaf.top), std::max(box.right, leaf.right),
                       std::max(box.bottom, leaf.bottom)};
            }
        }
        // The order does not matter here, since a union comes out the same either way.
        for (size_t i = 0; i < children; ++i) pending.push_back(element->get_child(static_cast<int>(i)));
    }
    if (any) return box;
    const litehtml::position at = link->get_placement();
    return {at.x, at.y, at.right(), at.bottom()};
}

// In page coordinates and in the order of links_, so an index means the same link here and in
// LinkTargets.
std::vector<RECT> HtmlViewControl::LinkBoxes() const {
    std::vector<RECT> boxes;
    for (const auto& link : links_) boxes.push_back(BoxOf(link));
    return boxes;
}

std::vector<std::string> HtmlViewControl::LinkTargets() const {
    std::vector<std::string> targets;
    for (const auto& link : links_) targets.push_back(link->get_attr("href", ""));
    return targets;
}

// The focus moves only to a link that is (at least partly) in view; past
// the last one in view the page scrolls instead, so a long stretch without
// links can still be read.
bool HtmlViewControl::MoveLinkFocus(int direction) {
    const int viewTop = scrollTop_;
    const int viewBottom = scrollTop_ + static_cast<int>(ClientSize().cy);
    auto visible = [&](size_t index) {
        const RECT box = BoxOf(links_[index]);
        return box.bottom > viewTop && box.top < viewBottom;
    };
    const int count = static_cast<int>(links_.size());
    // direction must be +1 or -1; it is also the step of the loop below.
    int candidate = focusedLink_ + direction;
    // With no focus yet, or the focused link scrolled out of view, the search starts afresh: from
    // the first visible link going down, from the last going up.
    if (focusedLink_ < 0 || !visible(static_cast<size_t>(focusedLink_))) {
        candidate = -1;
        for (int i = direction > 0 ? 0 : count - 1; i >= 0 && i < count; i += direction) {
            if (visible(static_cast<size_t>(i))) {
                candidate = i;
                break;
            }
        }
    }
    // False tells OnKey to scroll instead. The focus stays where it was, so a later key press can
    // try again.
    if (candidate < 0 || candidate >= count || !visible(static_cast<size_t>(candidate))) return false;
    focusedLink_ = candidate;
    const RECT box = BoxOf(links_[static_cast<size_t>(candidate)]);
    // Scrolls just far enough: with a view from 300 to 600 and a box ending at 606, the page moves
    // 6 pixels.
    if (box.bottom > viewBottom)
        ScrollTo(scrollTop_ + (box.bottom - viewBottom));
    else if (box.top < viewTop)
        ScrollTo(box.top);
    InvalidateRect(window_, nullptr, TRUE);
    return true;
}

litehtml::element::ptr HtmlViewControl::LinkAt(int x, int y) const {
    if (!page_) return nullptr;
    // The first pair is the point in the page, with the scroll added; the second is the same point
    // in the client area.
    litehtml::element::ptr element = page_->root()->get_element_by_point(x, y + scrollTop_, x, y);
    // The hit is usually something inside the link, such as its text or a picture, so the search
    // climbs to the nearest link around it.
    for (; element; element = element->parent())
        if (IsLink(element)) return element;
    return nullptr;
}

// The control never follows a link itself: the parent decides, whatever it
// answers.
void HtmlViewControl::Activate(const litehtml::element::ptr& link) {
    // Held in a local because the notification carries only a pointer to it, which must stay valid
    // until SendMessageW returns.
    const std::u16string target = FromUtf8(link->get_attr("href", ""));
    NM_HTMLVIEW note{};
    note.hdr.hwndFrom = window_;
    note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
    note.hdr.code = NM_HOTSPOT;
    note.szTarget = target.c_str();
    note.szData = u"";
    HWND parent = GetParent(window_);
    // The parent may clear or destroy the control during this call. link can refer into links_, so
    // nothing is read after it.
    if (parent) SendMessageW(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
}

bool HtmlViewControl::FetchPictures() {
    // Compared after each notification to find out whether Clear or a new page has come in
    // between.
    const unsigned generation = generation_;
    for (const std::string& src : container_.TakeRequests()) {
        const DWORD cookie = ++nextCookie_;
        // Entered before the parent is told, so that it can answer with the picture while still
        // handling the notification.
        cookies_[cookie] = src;
        const std::u16string target = FromUtf8(src);
        NM_HTMLVIEW note{};
        note.hdr.hwndFrom = window_;
        note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
        note.hdr.code = NM_INLINE_IMAGE;
        note.szTarget = target.c_str();
        note.szData = u"";
        note.dwCookie = cookie;
        HWND parent = GetParent(window_);
        const LRESULT handled =
            parent ? SendMessageW(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note)) : 0;
        if (destroyed_ || generation != generation_) return false;
        // A nonzero answer means that the parent takes care of this picture, now or later, by its
        // cookie. Otherwise the control tries the source itself, but only as a file.
        if (handled) continue;
        constexpr std::string_view kFile = "file://";
        if (src.size() > kFile.size() && std::equal(kFile.begin(), kFile.end(), src.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            const std::u16string path = FromUtf8(src.substr(kFile.size()));
            // Loaded by the control itself, so the container is told to own the bitmap and deletes
            // it when the pictures are forgotten.
            HBITMAP bitmap = SHLoadImageFile(path.c_str());
            BITMAP facts{};
            if (bitmap && GetObjectW(bitmap, sizeof(facts), &facts))
                container_.SetPicture(src, bitmap, {facts.bmWidth, facts.bmHeight}, true);
            else {
                if (bitmap) DeleteObject(bitmap);
                container_.FailPicture(src);
            }
        }
    }
    return true;
}

void HtmlViewControl::OnSetImage(const INLINEIMAGEINFO* info) {
    if (!info) return;
    const auto found = cookies_.find(info->dwCookie);
    if (found == cookies_.end()) return;
    SIZE size{info->iOrigWidth, info->iOrigHeight};
    BITMAP facts{};
    // A size from the parent wins; if either side is missing, both come from the bitmap.
    if ((size.cx <= 0 || size.cy <= 0) && info->hbm && GetObjectW(info->hbm, sizeof(facts), &facts))
        size = {facts.bmWidth, facts.bmHeight};
    // The bitmap remains the parent's: the container uses it but does not delete it. A null bitmap
    // is recorded as a failed picture.
    container_.SetPicture(found->second, info->hbm, size, false);
    laidOutWidth_ = -1;
    // A depth of 1 means that no other message is being handled. An answer given inside
    // FetchPictures arrives at depth 2 and is left to the layout at the end of EndOfSource.
    if (page_ && depth_ == 1) Layout();
    InvalidateRect(window_, nullptr, TRUE);
}

void HtmlViewControl::OnImageFail(DWORD cookie) {
    const auto found = cookies_.find(cookie);
    if (found == cookies_.end()) return;
    container_.FailPicture(found->second);
    // No new layout: a failed picture measures zero just as a pending one does, so a repaint is
    // enough to show the frame.
    InvalidateRect(window_, nullptr, TRUE);
}

void HtmlViewControl::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    if (!dc) return;
    const SIZE size = ClientSize();
    const RECT client{0, 0, size.cx, size.cy};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Draw clears the list as well, but without a page it is not called, and the runs of the old
    // page would remain.
    container_.ForgetDrawn();
    if (page_) {
        container_.SetViewport(size.cx, size.cy);
        container_.Draw(*page_, dc, scrollTop_, client);
        if (focusedLink_ >= 0 && focusedLink_ < static_cast<int>(links_.size())) {
            // Page coordinates; the scroll is taken off before the rectangle goes to the DC.
            RECT box = BoxOf(links_[static_cast<size_t>(focusedLink_)]);
            box.top -= scrollTop_;
            box.bottom -= scrollTop_;
            DrawFocusRect(dc, &box);
        }
    }
    EndPaint(window_, &ps);
    // Published from here because ScrollTo and a new page both invalidate the window, so the link
    // positions are brought up to date by the paint that follows.
    PublishLinks();
}

}  // namespace pal::html

// The instance is not used, and success is reported whether or not the class was there before.
BOOL InitHTMLControl(HINSTANCE) {
    pal::html::HtmlViewControl::Register();
    return TRUE;
}
