/*
 * Implements the EDIT and CAPEDIT window classes. Dispatch ties an EditControl object to its
 * window, and Handle answers the messages that follow. The selection runs between anchor_, its
 * fixed end, and caret_, its moving end, both indexes into text_; typing, deleting and pasting all
 * go through ReplaceSelection. Line layout is lazy: a change to text, font, size or margins sets
 * layoutDirty_, and Layout has to run before lines are looked up or measured. The control paints
 * its own caret and selection, so a change to either needs a Redraw.
 */
#include "user/EditControl.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "device/Device.h"
#include "gdi/MeasuringDc.h"
#include "gdi/TextBreaking.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/ControlParent.h"

namespace pal {

namespace {

// EM_LIMITTEXT 0: as much as the control can hold.
constexpr int kLargestLimit = 0x7FFFFFFE;

// Back held this long empties a control with ES_EX_CLEARONBACKPRESSHOLD.
constexpr UINT_PTR kBackHoldTimer = 0xBAC;
constexpr UINT kBackHoldMs = 1000;

// The text WM_CUT and WM_COPY leave for WM_PASTE, shared by every edit
// control of the process.
class TextClipboard {
public:
    // Replaces what an earlier cut or copy left; there is one text, not one per control.
    static void Set(std::u16string_view text) {
        std::lock_guard<std::mutex> guard(Lock());
        Text().assign(text);
    }
    // Returns a copy made under the lock, so the caller can use it while another thread sets a new
    // text.
    static std::u16string Get() {
        std::lock_guard<std::mutex> guard(Lock());
        return Text();
    }

private:
    static std::mutex& Lock() {
        // Never deleted, so it stays usable for a window that is still handling messages while the
        // process's static objects are destroyed. The same holds for the text below.
        static std::mutex* lock = new std::mutex;
        return *lock;
    }
    static std::u16string& Text() {
        static std::u16string* text = new std::u16string;
        return *text;
    }
};

// The object's pointer lives in the window's extra bytes at offset 0. It is null until WM_CREATE
// has stored it and again from WM_NCDESTROY on.
EditControl* Of(HWND window) { return reinterpret_cast<EditControl*>(GetWindowLongPtrW(window, 0)); }

// The second half of a character that takes two UTF-16 units. An index that points at one lies
// inside a character, so the caret must not stop there.
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool EditControl::RegisterEditClass() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Procedure;
    // Room for the pointer that Dispatch stores and Of reads; without it there is no slot at
    // offset 0.
    cls.cbWndExtra = static_cast<int>(sizeof(EditControl*));
    cls.lpszClassName = u"EDIT";
    return RegisterClassW(&cls) != 0;
}

bool EditControl::RegisterCapEditClass() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = CapEditProcedure;
    cls.cbWndExtra = static_cast<int>(sizeof(EditControl*));
    cls.lpszClassName = u"CAPEDIT";
    return RegisterClassW(&cls) != 0;
}

LRESULT CALLBACK EditControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(window, message, wParam, lParam, EditInputMode::Capitals::None);
}

LRESULT CALLBACK EditControl::CapEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(window, message, wParam, lParam, EditInputMode::Capitals::FirstLetter);
}

// Both window procedures end here and differ only in the capitals mode, which counts at WM_CREATE
// alone. The window owns its object: made at WM_CREATE, deleted at WM_NCDESTROY.
LRESULT EditControl::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              EditInputMode::Capitals capitals) {
    if (message == WM_CREATE) {
        auto* edit = new EditControl(window, capitals);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(edit));
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The window's name is the first text. A name that is really an integer resource id must
        // not be read as a string pointer.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) edit->text_.SetText(create->lpszName);
        edit->FontChanged();
        return 0;
    }
    EditControl* edit = Of(window);
    if (message == WM_NCDESTROY) {
        // The slot is emptied before the delete, so a message that still arrives finds null and
        // goes to DefWindowProcW instead of a dead object.
        SetWindowLongPtrW(window, 0, 0);
        delete edit;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Messages sent before WM_CREATE come this way, as there is no object to handle them yet.
    if (!edit) return DefWindowProcW(window, message, wParam, lParam);
    return edit->Handle(message, wParam, lParam);
}

DWORD EditControl::Style() const { return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)); }

// Lines are broken at the window's width only when a multi-line control has no way to scroll
// sideways. EnsureCaretVisible relies on the same answer to keep scrollX_ at 0.
bool EditControl::Wraps() const {
    const DWORD style = Style();
    return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// The control does not own font_, so its handle may have been deleted since WM_SETFONT. The type
// check catches that and falls back to the system font.
HFONT EditControl::Font() const {
    if (font_ && GetObjectType(font_) == OBJ_FONT) return font_;
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void EditControl::FontChanged() {
    MeasuringDc dc(Font());
    TEXTMETRICW metrics{};
    if (dc.Get() && GetTextMetricsW(dc.Get(), &metrics)) {
        // At least 1, because VisibleLines and IndexAt divide by it.
        lineHeight_ = std::max<int>(1, metrics.tmHeight);
        averageWidth_ = metrics.tmAveCharWidth;
    } else {
        lineHeight_ = 1;
        averageWidth_ = 0;
    }
    layoutDirty_ = true;
}

// The client area less the margins, which narrow only its left and right. With margins wider than
// the window, right is held at left, so the width is 0 and not negative.
RECT EditControl::FormatRect() const {
    RECT client{};
    GetClientRect(window_, &client);
    client.left += leftMargin_;
    client.right = std::max(client.left, client.right - rightMargin_);
    return client;
}

// Counts whole lines: 100 pixels at a line height of 16 give 6, and the strip left over is not
// counted. A window lower than one line still gives 1, so that paging moves.
int EditControl::VisibleLines() const {
    RECT client{};
    GetClientRect(window_, &client);
    return std::max(1, static_cast<int>(client.bottom - client.top) / lineHeight_);
}

void EditControl::Layout() {
    if (!layoutDirty_) return;
    // Cleared before the work, so that a change marked while it runs is not lost.
    layoutDirty_ = false;
    const RECT format = FormatRect();
    std::optional<int> wrap;
    if (Wraps()) wrap = static_cast<int>(format.right - format.left);
    if (MultiLine()) {
        text_.Layout(Font(), wrap);
    } else {
        text_.LayoutOneLine();
    }
    // Fewer lines may be left than before, so the top line is pulled back into range. The clamp
    // needs LineCount to be at least 1, for an empty text too.
    topLine_ = std::clamp(topLine_, 0, text_.LineCount() - 1);
    UpdateScrollBar();
}

// For a hidden window nothing is done and layoutDirty_ stays set; the next method that needs the
// lines lays them out.
void EditControl::Refresh() {
    if (!IsWindowVisible(window_)) return;
    Layout();
    UpdateScrollBar();
    EnsureCaretVisible();
    Redraw();
}

// To be called after every change to text_, and before anything is measured: it marks the layout
// stale and brings both ends of the selection back inside the text. The text goes straight to
// DefWindowProcW, since sending WM_SETTEXT to the window would come back through Handle and reset
// the caret.
void EditControl::TextChanged() {
    layoutDirty_ = true;
    anchor_ = std::clamp(anchor_, 0, text_.Length());
    caret_ = std::clamp(caret_, 0, text_.Length());
    // Kept as the window's text for other threads.
    DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.Text().c_str()));
}

// Puts `with` in place of the selection, or inserts it at the caret when nothing is selected. An
// empty `with` deletes and skips the limit, so a text already over the limit can still be
// shortened. Returns false, with text and selection untouched, only when there is no room at all.
bool EditControl::ReplaceSelection(std::u16string_view with) {
    const int start = SelectionStart();
    const int end = SelectionEnd();
    if (!with.empty()) {
        // The selected characters make room for the new ones: with a limit of 10, a text of 8 and
        // 3 selected, room is 10 - (8 - 3) = 5, so the first 5 of 7 new characters go in. It can
        // be negative, because WM_SETTEXT does not check the limit.
        const long long room = static_cast<long long>(limit_) - (text_.Length() - (end - start));
        if (static_cast<long long>(with.size()) > room) {
            Notify(EN_MAXTEXT);
            if (room <= 0) return false;
            size_t keep = static_cast<size_t>(room);
            if (IsLowSurrogate(with[keep])) --keep;  // never half a character
            with = with.substr(0, keep);
        }
    }
    text_.Replace(start, end, with);
    anchor_ = caret_ = start + static_cast<int>(with.size());
    modified_ = true;
    TextChanged();
    EnsureCaretVisible();
    Redraw();
    // Sent after text, caret and the window's stored text are all up to date, because the parent
    // may read them while it handles this.
    Notify(EN_CHANGE);
    return true;
}

// The nearest place before `index` where the caret may stand. A CR LF pair and a surrogate pair
// each count as one step: in "a\r\nb", index 3 goes to 1, not 2.
int EditControl::PreviousStop(int index) const {
    const std::u16string& t = text_.Text();
    if (index <= 0) return 0;
    --index;
    if (index > 0 && t[static_cast<size_t>(index)] == u'\n' && t[static_cast<size_t>(index) - 1] == u'\r')
        --index;
    else if (index > 0 && IsLowSurrogate(t[static_cast<size_t>(index)]))
        --index;
    return index;
}

// The mirror of PreviousStop: in "a\r\nb", index 1 goes to 3. At the end of the text it stays
// there.
int EditControl::NextStop(int index) const {
    const std::u16string& t = text_.Text();
    if (index >= text_.Length()) return text_.Length();
    const char16_t c = t[static_cast<size_t>(index)];
    ++index;
    if (index < text_.Length() && c == u'\r' && t[static_cast<size_t>(index)] == u'\n')
        ++index;
    else if (index < text_.Length() && IsLowSurrogate(t[static_cast<size_t>(index)]))
        ++index;
    return index;
}

// Without `extend` the anchor follows the caret and the selection is gone; with it the anchor
// stays and the selection grows or shrinks.
void EditControl::MoveCaret(int index, bool extend) {
    caret_ = std::clamp(index, 0, text_.Length());
    if (!extend) anchor_ = caret_;
    EnsureCaretVisible();
    Redraw();
}

// Distance in pixels from the line's own start, before alignment and scrolling. The entry k - 1 of
// the edges is taken as the place behind k characters, so offset 3 reads edges[2] and offset 0
// needs no entry. An offset beyond the line's text gives the line's end.
int EditControl::XInLine(int line, int index) const {
    const std::u16string_view text = text_.LineText(line);
    const int offset = index - text_.Lines()[static_cast<size_t>(line)].start;
    if (offset <= 0 || text.empty()) return 0;
    const std::vector<int> edges = gdi::CaretPositions(Font(), text);
    if (edges.empty()) return 0;
    return edges[static_cast<size_t>(std::min<int>(offset, static_cast<int>(edges.size()))) - 1];
}

// Finds the caret place nearest to `x`, measured as in XInLine. With edges 8, 16, 24 and x 13 the
// distances are 13 for the start, then 5, 3 and 11, so the place behind the second character wins.
// On a tie the earlier place stays.
int EditControl::IndexAtX(int line, int x) const {
    const EditText::Line& l = text_.Lines()[static_cast<size_t>(line)];
    const std::u16string_view text = text_.LineText(line);
    // A wrapped line's end is the next line's start: stop before it.
    const int last = l.soft && l.length > 0 ? l.length - 1 : l.length;
    if (text.empty() || x <= 0) return l.start;
    const std::vector<int> edges = gdi::CaretPositions(Font(), text);
    int best = 0;
    int bestDistance = x;
    for (int k = 1; k <= last && k <= static_cast<int>(edges.size()); ++k) {
        // Between the two halves of a surrogate pair: no place for the caret.
        if (k < static_cast<int>(text.size()) && IsLowSurrogate(text[static_cast<size_t>(k)])) continue;
        const int distance = std::abs(edges[static_cast<size_t>(k) - 1] - x);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return l.start + best;
}

// How far alignment moves the line to the right: a line of 60 pixels in a width of 100 starts at
// 20 when centred and at 40 when right-aligned. Methods that turn a place in a line into a client
// position add it, and those that go the other way subtract it.
int EditControl::LineOffset(int line) const {
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (align == ES_LEFT) return 0;
    const RECT format = FormatRect();
    const int width = static_cast<int>(format.right - format.left);
    const EditText::Line& l = text_.Lines()[static_cast<size_t>(line)];
    const int lineWidth = XInLine(line, l.start + l.length);
    return align == ES_CENTER ? (width - lineWidth) / 2 : width - lineWidth;
}

// Client coordinates of the caret place at `index`. They may lie outside the window, with a
// negative y for a line above the top one.
POINT EditControl::PositionOf(int index) {
    Layout();
    const int line = text_.LineFromChar(index);
    const RECT format = FormatRect();
    return {format.left + LineOffset(line) + XInLine(line, index) - scrollX_, (line - topLine_) * lineHeight_};
}

// The inverse of PositionOf. A point outside the text gives the nearest line and place, so a drag
// beyond the window still has an index.
int EditControl::IndexAt(POINT client) {
    Layout();
    const RECT format = FormatRect();
    int line = 0;
    if (MultiLine()) {
        const int y = static_cast<int>(client.y);
        const int below = y >= 0 ? y / lineHeight_ : -((-y + lineHeight_ - 1) / lineHeight_);
        line = std::clamp(topLine_ + below, 0, text_.LineCount() - 1);
    }
    return IndexAtX(line, static_cast<int>(client.x - format.left) + scrollX_ - LineOffset(line));
}

// Takes any number and clamps it, so callers may pass the top line plus or minus a page unchecked.
// The caret stays where it is, even if it goes out of view.
void EditControl::ScrollToLine(int line) {
    Layout();
    const int last = std::max(0, text_.LineCount() - 1);
    const int top = std::clamp(line, 0, last);
    if (top == topLine_) return;
    topLine_ = top;
    UpdateScrollBar();
    Redraw();
}

void EditControl::EnsureCaretVisible() {
    Layout();
    const int line = text_.LineFromChar(caret_);
    if (MultiLine()) {
        const int visible = VisibleLines();
        if (line < topLine_)
            topLine_ = line;
        else if (line >= topLine_ + visible)
            topLine_ = line - visible + 1;
        UpdateScrollBar();
    }
    // Sideways the view jumps a quarter of the width further than needed, so that typing at the
    // edge does not scroll at every character. With width 100 and scrollX_ 0, a caret at x 100
    // sets scrollX_ to 26 and shows at 74.
    if (!Wraps()) {
        const RECT format = FormatRect();
        const int width = static_cast<int>(format.right - format.left);
        const int x = LineOffset(line) + XInLine(line, caret_);
        if (x < scrollX_)
            scrollX_ = std::max(0, x - width / 4);
        else if (x >= scrollX_ + width)
            scrollX_ = x - width + 1 + width / 4;
    } else {
        scrollX_ = 0;
    }
}

void EditControl::UpdateScrollBar() {
    if (!MultiLine() || !(Style() & WS_VSCROLL)) return;
    // The bar stays, disabled when everything fits, so that the text's
    // width never changes with its length.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0,
                    std::max(0, text_.LineCount() - 1),
                    static_cast<UINT>(VisibleLines()),
                    topLine_,
                    0};
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void EditControl::Redraw() { InvalidateRect(window_, nullptr, TRUE); }

void EditControl::Notify(WORD code) {
    // For a window that is not a child, GetParent may return its owner, which is not to get these
    // notifications.
    if (!(Style() & WS_CHILD)) return;
    const HWND parent = GetParent(window_);
    if (!parent) return;
    // SendNotifyMessage: at once for a parent of this thread, without
    // waiting for any other.
    SendNotifyMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window_)), code),
                       reinterpret_cast<LPARAM>(window_));
}

LRESULT EditControl::GetLine(WPARAM line, LPARAM buffer) {
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!out) return 0;
    Layout();
    // A single-line control has one line and ignores the number passed.
    const int index = MultiLine() ? static_cast<int>(line) : 0;
    if (index < 0 || index >= text_.LineCount()) return 0;
    // The buffer's first character holds its size, in characters; the
    // copy has no terminator.
    const size_t room = static_cast<size_t>(static_cast<WORD>(out[0]));
    const std::u16string_view text = text_.LineText(index);
    const size_t copied = std::min(room, text.size());
    std::copy_n(text.data(), copied, out);
    return static_cast<LRESULT>(copied);
}

// `index` is a character's index, not a line number: the answer is the length of the line that
// holds it.
LRESULT EditControl::LineLength(WPARAM index) {
    Layout();
    const auto& lines = text_.Lines();
    if (static_cast<LONG_PTR>(index) == -1) {
        // The characters left unselected on the lines the selection touches.
        const int start = SelectionStart();
        const int end = SelectionEnd();
        const EditText::Line& first = lines[static_cast<size_t>(text_.LineFromChar(start))];
        const EditText::Line& last = lines[static_cast<size_t>(text_.LineFromChar(end))];
        // With "hello\r\nworld" selected from 3 to 9, this is 3 characters before the selection
        // and 12 - 9 = 3 after it: 6. The max covers a selection that ends behind the last line's
        // text.
        return (start - first.start) + std::max(0, last.start + last.length - end);
    }
    if (static_cast<LONG_PTR>(index) < 0 || static_cast<LONG_PTR>(index) > text_.Length()) return 0;
    return lines[static_cast<size_t>(text_.LineFromChar(static_cast<int>(index)))].length;
}

LRESULT EditControl::OnKeyDown(UINT key) {
    Layout();
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    const bool selection = anchor_ != caret_;
    const int line = text_.LineFromChar(caret_);
    // A copy, which stays valid if the lines are laid out anew.
    const EditText::Line l = text_.Lines()[static_cast<size_t>(line)];
    switch (key) {
        // With a selection and no Shift, Left and Right only drop the selection and put the caret
        // at its start or end.
        case VK_LEFT: MoveCaret(selection && !extend ? SelectionStart() : PreviousStop(caret_), extend); return 0;
        case VK_RIGHT: MoveCaret(selection && !extend ? SelectionEnd() : NextStop(caret_), extend); return 0;
        case VK_HOME: MoveCaret(l.start, extend); return 0;
        // The end of a wrapped line has the same index as the next line's start, so End stops one
        // character before it; otherwise the caret would show on the next line.
        case VK_END: MoveCaret(l.soft && l.length > 0 ? l.start + l.length - 1 : l.start + l.length, extend); return 0;
        case VK_UP:
        case VK_DOWN: {
            if (!MultiLine()) return 0;
            const int target = line + (key == VK_UP ? -1 : 1);
            if (target < 0 || target >= text_.LineCount()) {
                // No line further that way: the caret stays, but without Shift the selection is
                // dropped.
                if (!extend) MoveCaret(caret_, false);
                return 0;
            }
            // Keeps the caret's place on the screen, not its character count. With centred lines
            // offset by 20 and 40, a caret 30 into the first is looked for at 20 + 30 - 40 = 10 in
            // the second.
            MoveCaret(IndexAtX(target, LineOffset(line) + XInLine(line, caret_) - LineOffset(target)), extend);
            return 0;
        }
        case VK_DELETE:
            if (ReadOnly()) return 0;
            if (!selection) {
                if (caret_ >= text_.Length()) return 0;
                // With nothing selected, Delete selects the character after the caret and then
                // removes the selection.
                anchor_ = NextStop(caret_);
            }
            ReplaceSelection(u"");
            return 0;
        default: return 0;
    }
}

// Takes a typed character through the filters in turn: editing keys, control characters,
// ES_NUMBER, then the input mode. Pasted text and EM_REPLACESEL do not pass through here, so these
// filters do not apply to them.
LRESULT EditControl::OnChar(WCHAR character) {
    if (ReadOnly()) return 0;
    if (character == VK_BACK) {
        if (anchor_ == caret_) {
            if (caret_ == 0) return 0;
            anchor_ = PreviousStop(caret_);
        }
        ReplaceSelection(u"");
        return 0;
    }
    if (character == u'\r') {
        // Enter breaks the line in a multi-line control and types nothing in a single-line one.
        if (MultiLine()) ReplaceSelection(u"\r\n");
        return 0;
    }
    if (character < 0x20 || character == 0x7F) return 0;
    if ((Style() & ES_NUMBER) && (character < u'0' || character > u'9')) return 0;
    // The input mode decides what a phone keypad types; a keyboard types
    // what it shows.
    if (Device::Current().GetProfile().IsSmartphone() && !input_.Accepts(character)) return 0;
    const int start = SelectionStart();
    // The character that will stand before the new one, or 0 at the start of the text; Shape gets
    // it together with the typed one. It is taken before the selection's start, since the
    // selection is about to go.
    const WCHAR before = start > 0 ? text_.Text()[static_cast<size_t>(start) - 1] : 0;
    const char16_t typed[1] = {static_cast<char16_t>(input_.Shape(character, before))};
    ReplaceSelection(std::u16string_view(typed, 1));
    return 0;
}

// Moves the view only. ScrollToLine clamps, so no case checks its bounds.
LRESULT EditControl::OnVScroll(WORD code) {
    if (!MultiLine()) return 0;
    Layout();
    const int page = VisibleLines();
    switch (code) {
        case SB_LINEUP: ScrollToLine(topLine_ - 1); break;
        case SB_LINEDOWN: ScrollToLine(topLine_ + 1); break;
        case SB_PAGEUP: ScrollToLine(topLine_ - page); break;
        case SB_PAGEDOWN: ScrollToLine(topLine_ + page); break;
        case SB_TOP: ScrollToLine(0); break;
        case SB_BOTTOM: ScrollToLine(text_.LineCount() - 1); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message carries only 16 bits of the thumb's position; the scroll bar itself has
            // all of it.
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            if (GetScrollInfo(window_, SB_VERT, &info)) ScrollToLine(info.nTrackPos);
            break;
        }
        default: break;
    }
    return 0;
}

// A Back press that came as WM_HOTKEY. It deletes at once, unlike the WM_KEYDOWN path, which
// leaves that to WM_CHAR. Repeats delete again but do not restart the timer, so the hold counts
// from the first press.
void EditControl::BackPressed() {
    if (!ReadOnly()) OnChar(VK_BACK);
    if (backDown_) return;  // a press repeated while the key is held
    backDown_ = true;
    if (extendedStyle_ & ES_EX_CLEARONBACKPRESSHOLD) SetTimer(window_, kBackHoldTimer, kBackHoldMs, nullptr);
}

// Stopping the timer here is what makes a short press delete one character and not the whole text.
void EditControl::BackReleased() {
    backDown_ = false;
    KillTimer(window_, kBackHoldTimer);
}

void EditControl::BackHeld() {
    // A window timer repeats until it is killed, and one hold clears once. backDown_ stays set
    // until the key is released, so repeats do not start the timer again.
    KillTimer(window_, kBackHoldTimer);
    if (!backDown_ || ReadOnly() || text_.Length() == 0) return;
    anchor_ = 0;
    caret_ = text_.Length();
    // Everything is selected first, so the clearing goes the usual way and the parent gets its
    // EN_CHANGE.
    ReplaceSelection(u"");
}

void EditControl::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (!dc) return;
    // The layout may still be stale, as Refresh leaves it so while the window is hidden.
    Layout();
    RECT client{};
    GetClientRect(window_, &client);

    // The parent chooses the colours when it runs on this thread.
    const DWORD style = Style();
    // A read-only or disabled control asks the parent for its colours as a static does, with
    // WM_CTLCOLORSTATIC.
    const bool grey = (style & ES_READONLY) || (style & WS_DISABLED);
    SetTextColor(dc, GetSysColor((style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
    if (HBRUSH brush = ParentControlBrush(window_, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT)) background = brush;
    FillRect(dc, &client, background);
    // Read back only now, because the parent may have set another colour in the DC. It is used
    // again for the caret and after each highlighted stretch.
    const COLORREF textColour = GetTextColor(dc);

    const RECT format = FormatRect();
    // Set after the background is filled, so that the margins are painted too but text scrolled
    // sideways does not run into them.
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    HGDIOBJ previousFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == window_;
    const bool showSelection = anchor_ != caret_ && (focused || (style & ES_NOHIDESEL));
    const int selStart = SelectionStart();
    const int selEnd = SelectionEnd();

    for (int line = topLine_; line < text_.LineCount(); ++line) {
        const int y = (line - topLine_) * lineHeight_;
        if (y >= client.bottom) break;
        const EditText::Line& l = text_.Lines()[static_cast<size_t>(line)];
        const std::u16string_view text = text_.LineText(line);
        const int x = format.left + LineOffset(line) - scrollX_;
        ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
        // The part of the selection on this line: with a line from 10 to 15 and a selection from
        // 12 to 30, characters 12 to 15 are drawn again, highlighted, over the plain line. A line
        // outside the selection gives from >= to.
        const int from = std::max(selStart, l.start);
        const int to = std::min(selEnd, l.start + l.length);
        if (showSelection && from < to) {
            const int left = x + XInLine(line, from);
            const RECT box{left, y, x + XInLine(line, to), y + lineHeight_};
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutW(dc, left, y, ETO_OPAQUE | ETO_CLIPPED, &box, text.data() + (from - l.start),
                        static_cast<UINT>(to - from), nullptr);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, textColour);
        }
    }
    // The caret is a bar one pixel wide, drawn with the text and only when nothing is selected.
    if (focused && anchor_ == caret_) {
        const POINT at = PositionOf(caret_);
        const RECT bar{at.x, at.y, at.x + 1, at.y + lineHeight_};
        HBRUSH caretBrush = CreateSolidBrush(textColour);
        FillRect(dc, &bar, caretBrush);
        DeleteObject(caretBrush);
    }
    SelectObject(dc, previousFont);
    EndPaint(window_, &paint);
}

LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            // The whole text is replaced without regard to limit_, and a null pointer empties it.
            text_.SetText(lParam ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string_view());
            anchor_ = caret_ = 0;
            topLine_ = 0;
            scrollX_ = 0;
            modified_ = false;
            TextChanged();
            Refresh();
            // A multi-line control tells nothing of a text set this way.
            if (!MultiLine()) Notify(EN_CHANGE);
            return TRUE;
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<WCHAR*>(lParam);
            if (!out || wParam == 0) return 0;
            // The soft breaks come from the layout, so it has to be current.
            Layout();
            const std::u16string text = softBreaks_ && MultiLine() ? text_.WithSoftBreaks() : text_.Text();
            // wParam counts the terminator too: a buffer of 4 gets "hel" of "hello" and a zero,
            // and the answer is 3.
            const size_t copied = std::min<size_t>(text.size(), wParam - 1);
            std::copy_n(text.data(), copied, out);
            out[copied] = 0;
            return static_cast<LRESULT>(copied);
        }
        case WM_GETTEXTLENGTH:
            Layout();
            // Has to choose the text as WM_GETTEXT does, or a caller would make its buffer the
            // wrong size.
            return static_cast<LRESULT>(softBreaks_ && MultiLine() ? text_.WithSoftBreaks().size()
                                                                   : text_.Text().size());
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            FontChanged();
            if (LOWORD(lParam)) Refresh();
            return 0;
        // The handle as it was set, not the system font that Font may use in its place.
        case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
        case WM_SIZE:
            // A new width breaks wrapped lines elsewhere.
            layoutDirty_ = true;
            Refresh();
            return 0;
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND: return 1;  // the paint fills the whole client area
        case WM_SETFOCUS:
            Redraw();
            Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Redraw();
            Notify(EN_KILLFOCUS);
            return 0;
        case WM_ENABLE: Redraw(); return 0;

        case WM_GETDLGCODE: {
            // IsDialogMessageW asks for this. The arrows move the caret here and not the focus,
            // and DLGC_HASSETSEL has the text selected when Tab arrives. A multi-line control
            // takes Tab, Enter and Escape from the dialog as well.
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            if (MultiLine()) code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_KEYDOWN:
            // Backspace deletes by its WM_CHAR; here only its hold starts.
            if (wParam == VK_BACK) {
                // Repeats of a held key must not restart the timer, or it would not run out.
                if (!backDown_) {
                    backDown_ = true;
                    if (extendedStyle_ & ES_EX_CLEARONBACKPRESSHOLD)
                        SetTimer(window_, kBackHoldTimer, kBackHoldMs, nullptr);
                }
                return 0;
            }
            return OnKeyDown(static_cast<UINT>(wParam));
        case WM_KEYUP:
            if (wParam == VK_BACK) BackReleased();
            return 0;
        case WM_CHAR: return OnChar(static_cast<WCHAR>(wParam));
        case WM_HOTKEY:
            // The Back key handed on by the window that got it.
            if (HIWORD(lParam) != VK_TBACK) return 0;
            if (LOWORD(lParam) & MOD_KEYUP) {
                BackReleased();
            } else {
                BackPressed();
            }
            return 0;
        case WM_TIMER:
            if (wParam == kBackHoldTimer) BackHeld();
            return 0;
        case WM_LBUTTONDOWN: {
            if (GetFocus() != window_) SetFocus(window_);
            // Signed coordinates: while the mouse is captured, a drag can go left of or above the
            // window.
            const int index = IndexAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            MoveCaret(index, GetKeyState(VK_SHIFT) < 0);
            selecting_ = true;
            // Keeps the mouse messages coming when the drag leaves the window.
            SetCapture(window_);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (selecting_ && (wParam & MK_LBUTTON))
                MoveCaret(IndexAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
            return 0;
        case WM_LBUTTONUP:
            if (selecting_) {
                // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED back to this window.
                selecting_ = false;
                if (GetCapture() == window_) ReleaseCapture();
            }
            return 0;
        // The mouse went to another window: the drag ends, and what it selected stays.
        case WM_CAPTURECHANGED: selecting_ = false; return 0;
        case WM_VSCROLL: return OnVScroll(LOWORD(wParam));

        case EM_GETSEL: {
            const int start = SelectionStart();
            const int end = SelectionEnd();
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            // The return value has 16 bits for each end; larger ones are given only through the
            // pointers.
            if (start > 0xFFFF || end > 0xFFFF) return -1;
            return static_cast<LRESULT>(MAKELONG(start, end));
        }
        case EM_SETSEL: {
            const auto start = static_cast<LONG_PTR>(wParam);
            const auto end = static_cast<LONG_PTR>(lParam);
            // A start of -1 drops the selection and leaves the caret. Otherwise a negative end
            // means the end of the text, so 0 and -1 select it all, as FocusControl does. The view
            // is not scrolled; that takes EM_SCROLLCARET.
            if (start == -1) {
                anchor_ = caret_;
            } else {
                const int length = text_.Length();
                anchor_ = static_cast<int>(std::clamp<LONG_PTR>(start, 0, length));
                caret_ = end < 0 ? length : static_cast<int>(std::clamp<LONG_PTR>(end, 0, length));
            }
            Redraw();
            return 0;
        }
        case EM_REPLACESEL:
            // Works on a read-only control too: ES_READONLY holds off the user's edits, not the
            // program's.
            ReplaceSelection(lParam ? std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string_view());
            return 0;
        case EM_SCROLLCARET:
            EnsureCaretVisible();
            Redraw();
            return TRUE;
        case EM_GETMODIFY: return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY: modified_ = wParam != 0; return 0;
        case EM_GETLINECOUNT: Layout(); return text_.LineCount();
        case EM_LINEINDEX: {
            Layout();
            const auto line = static_cast<LONG_PTR>(wParam);
            // Line -1 stands for the line with the caret.
            if (line == -1) return text_.Lines()[static_cast<size_t>(text_.LineFromChar(caret_))].start;
            if (line < 0 || line >= text_.LineCount()) return -1;
            return text_.Lines()[static_cast<size_t>(line)].start;
        }
        case EM_LINELENGTH: return LineLength(wParam);
        case EM_GETLINE: return GetLine(wParam, lParam);
        case EM_LINEFROMCHAR: {
            Layout();
            const auto index = static_cast<LONG_PTR>(wParam);
            const int at =
                index == -1 ? SelectionStart() : static_cast<int>(std::clamp<LONG_PTR>(index, 0, text_.Length()));
            return text_.LineFromChar(at);
        }
        case EM_LIMITTEXT: {
            const auto limit = static_cast<LONG_PTR>(wParam);
            // Holds for later edits only; a text already longer is not cut.
            limit_ = limit <= 0 || limit > kLargestLimit ? kLargestLimit : static_cast<int>(limit);
            return 0;
        }
        case EM_GETLIMITTEXT: return limit_;
        case EM_CANUNDO: return FALSE;
        // Changes only what WM_GETTEXT and WM_GETTEXTLENGTH give out; the text itself gets no
        // extra breaks.
        case EM_FMTLINES: softBreaks_ = wParam != 0; return static_cast<LRESULT>(wParam != 0);
        // A single-line control answers with the first visible character instead of a line.
        case EM_GETFIRSTVISIBLELINE: Layout(); return MultiLine() ? topLine_ : IndexAtX(0, scrollX_);
        case EM_LINESCROLL:
            if (!MultiLine()) return FALSE;
            ScrollToLine(topLine_ + static_cast<int>(lParam));
            return TRUE;
        case EM_SETREADONLY: {
            const DWORD style = Style();
            // The state is kept in the window's style, where Paint looks for it.
            SetWindowLongW(window_, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
            Redraw();
            return TRUE;
        }
        case EM_SETMARGINS: {
            int left = static_cast<short>(LOWORD(lParam));
            int right = static_cast<short>(HIWORD(lParam));
            // Compared whole and before the bit tests, because this value has both margin bits
            // set. An average width of 7 gives margins of 3.
            if (wParam == EC_USEFONTINFO) {
                // Half the font's average character width on each side.
                left = right = averageWidth_ / 2;
                wParam = EC_LEFTMARGIN | EC_RIGHTMARGIN;
            }
            if (wParam & EC_LEFTMARGIN) leftMargin_ = std::max(0, left);
            if (wParam & EC_RIGHTMARGIN) rightMargin_ = std::max(0, right);
            layoutDirty_ = true;
            Refresh();
            return 0;
        }
        case EM_GETMARGINS: return static_cast<LRESULT>(MAKELONG(leftMargin_, rightMargin_));
        case EM_POSFROMCHAR: {
            const auto index = static_cast<LONG_PTR>(wParam);
            // The index just behind the last character is allowed and gives the end of the text.
            if (index < 0 || index > text_.Length()) return -1;
            const POINT at = PositionOf(static_cast<int>(index));
            return static_cast<LRESULT>(MAKELONG(at.x, at.y));
        }
        case EM_CHARFROMPOS: {
            const int index = IndexAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // IndexAt has brought the layout up to date, so the line can be looked up directly.
            return static_cast<LRESULT>(MAKELONG(index, text_.LineFromChar(index)));
        }

        case EM_SETEXTENDEDSTYLE: {
            const DWORD previous = extendedStyle_;
            const auto mask = static_cast<DWORD>(wParam);
            // Only the bits in the mask change: with 1 set, a mask of 3 and a value of 2, the
            // result is 2.
            extendedStyle_ = (extendedStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
            return static_cast<LRESULT>(previous);
        }
        case EM_GETEXTENDEDSTYLE: return static_cast<LRESULT>(extendedStyle_);
        case EM_SETINPUTMODE: return input_.Set(static_cast<DWORD>(lParam)) ? TRUE : FALSE;
        case EM_GETINPUTMODE: return static_cast<LRESULT>(input_.Get(lParam != 0));
        case CEM_ENABLEUPCASE:
            // A plain EDIT does not know this message and leaves it to DefWindowProcW.
            if (!capEdit_) break;
            input_.EnableUpcase(wParam != 0);
            return TRUE;
        case CEM_UPCASEALLWORDS:
            if (!capEdit_) break;
            input_.UpcaseAllWords(wParam != 0);
            return TRUE;

        case WM_CUT:
        case WM_COPY:
            // With nothing selected, the text from the last cut or copy is kept.
            if (anchor_ == caret_) return 0;
            TextClipboard::Set(std::u16string_view(text_.Text())
                                   .substr(static_cast<size_t>(SelectionStart()),
                                           static_cast<size_t>(SelectionEnd() - SelectionStart())));
            // Cutting from a read-only control only copies.
            if (message == WM_CUT && !ReadOnly()) ReplaceSelection(u"");
            return 0;
        case WM_PASTE:
            // The copy from Get lives until the call is over, so the view passed on stays valid.
            // The limit is applied as for typed text.
            if (!ReadOnly()) ReplaceSelection(TextClipboard::Get());
            return 0;
        case WM_CLEAR:
            if (!ReadOnly() && anchor_ != caret_) ReplaceSelection(u"");
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace pal
