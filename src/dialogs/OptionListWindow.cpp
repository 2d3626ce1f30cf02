/*
 * Wraps a list-view control whose items stand for COptionRow objects and whose rows are drawn
 * here. SetRows stores a row pointer in each item's lParam, and drawing, selection and activation
 * find the row again through it, so the caller's row array must outlive the items. MeasureRows
 * decides which options show their value inline, and that result steers both drawing and stepping.
 * Keys and taps arrive through the subclass procedure, while activation, selection changes and
 * custom drawing arrive through OnNotify, which the parent has to forward. What the user does to a
 * row goes back to the parent as a posted message. Create comes before the other calls.
 */
#include "dialogs/OptionListWindow.h"

#include <algorithm>
#include <array>

#include "options/Option.h"
#include "options/OptionColor.h"
#include "options/OptionDate.h"
#include "options/OptionDuration.h"
#include "options/OptionTime.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
// Every item's own text: long enough that the list never measures an item
// narrower than its row, and never shown (rows are drawn over it).
constexpr WCHAR kPlaceholder[] =
    u"                                                                                                       .";
// The count includes the terminating null, so the list sees 104 characters; the assert catches
// spaces lost in an edit.
static_assert(sizeof kPlaceholder / sizeof kPlaceholder[0] == 105);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(0xA0, 0xA0, 0xA0);
// Values longer than this are cut before they are drawn.
constexpr int kValueChars = 128;
// Row moves carry an item's text of at most this many characters.
constexpr int kMovedTextChars = 256;

// WM_CHAR also delivers Backspace, Tab and Enter, which lie below the space; 0x7F is the Delete
// control character.
bool IsPrintable(WCHAR ch) { return ch >= u' ' && ch != 0x7F; }

int TextLength(const WCHAR* text) { return text != nullptr ? static_cast<int>(wcslen(text)) : 0; }

// A failed measurement gives 0, the same as an empty text, so callers treat such a text as taking
// no room.
int TextWidth(HDC dc, const WCHAR* text, int length) {
    SIZE extent{};
    if (length <= 0 || !GetTextExtentPoint32W(dc, text, length, &extent)) return 0;
    return extent.cx;
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

RECT Inset(const RECT& rect, int by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// What a row shows, read once per drawing.
struct RowTexts {
    // Points at the row's or option's own text, whereas value is a copy that may be cut and
    // altered.
    const WCHAR* label = u"";
    std::array<WCHAR, kValueChars> value{};
    bool swatch = false;
    COLORREF swatchColour = 0;
    bool chevron = false;
    bool readOnly = false;
};

// The kind alone selects the cast, so an option's kind must match its class. Colours leave the
// value empty and set a swatch instead; other kinds show their choice inline or, when the row is
// not inline, a chevron for the list that opens.
void ReadValue(const COptionRow& row, const COption& option, RowTexts& texts) {
    WCHAR* value = texts.value.data();
    const int size = static_cast<int>(texts.value.size());
    switch (option.GetKind()) {
        case OPTKIND_DATE: static_cast<const COptionDate&>(option).GetDisplayText(value, size, TRUE, FALSE); break;
        case OPTKIND_TIME: static_cast<const COptionTime&>(option).GetDisplayText(value, size); break;
        case OPTKIND_DURATION: static_cast<const COptionDuration&>(option).GetDisplayText(value, size); break;
        case OPTKIND_COLOR:
            texts.swatch = true;
            texts.swatchColour = static_cast<const COptionColor&>(option).GetCurrent();
            break;
        default:
            if (row.IsInline())
                option.GetChoiceText(-1, value, size);
            else
                texts.chevron = true;
            break;
    }
}

RowTexts ReadTexts(const COptionRow& row) {
    RowTexts texts;
    if (!row.IsOptionRow()) {
        if (row.GetLabel() != nullptr) texts.label = row.GetLabel();
        if (row.GetSecondText() != nullptr) {
            // The array starts zeroed and its last element is never written, so the copy stays
            // terminated: a text of 200 characters arrives as its first 127.
            const int copied = std::min(TextLength(row.GetSecondText()), kValueChars - 1);
            std::copy_n(row.GetSecondText(), copied, texts.value.data());
        }
        texts.chevron = row.HasChevron() != FALSE;
        return texts;
    }
    const COption* option = row.GetOption();
    if (option == nullptr) {
        texts.label = u"<x>";
        return texts;
    }
    texts.label = row.ShowsDescription() ? option->GetDescription() : option->GetLabel();
    texts.readOnly = option->readOnly != FALSE;
    ReadValue(row, *option, texts);
    // A value is drawn on one line: its line breaks become full stops.
    for (WCHAR& ch : texts.value) {
        if (ch == u'\r' || ch == u'\n') ch = u'.';
    }
    return texts;
}

// With a single choice there is nothing to step to, and a row that is not inline would not show
// the new choice.
bool CanStepInPlace(const COptionRow& row) {
    const COption* option = row.GetOption();
    return row.IsOptionRow() && option != nullptr && row.IsInline() && option->GetChoiceCount() > 1;
}

// A row without an option counts as writable, so plain link rows can still be activated.
bool IsReadOnly(const COptionRow& row) { return row.GetOption() != nullptr && row.GetOption()->readOnly; }

}  // namespace

// Zero for either style picks the class default. The exStyle value is a list-view extended style,
// sent by message after creation, not a window style for CreateWindowExW.
HWND COptionListWindow::Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style, DWORD exStyle) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RECT area{};
    GetClientRect(parent, &area);
    list = CreateWindowExW(0, WC_LISTVIEW, u"op.lv", style != 0 ? style : kDefaultStyle, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), instance, nullptr);
    if (list == nullptr) return nullptr;
    // A mask of 0 makes the value apply to the whole set of extended styles instead of to chosen
    // bits.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle != 0 ? exStyle : kDefaultExStyle);
    if (CFontCache* fonts = UiServices().systemFonts) {
        regularFont = fonts->GetFont(9, FONTSTYLE_REGULAR);
        boldFont = fonts->GetFont(9, FONTSTYLE_BOLD);
    }
    // Measuring and drawing use both fonts, so each has a fallback: the stock font for regular,
    // then regular for bold.
    if (regularFont == nullptr) regularFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (boldFont == nullptr) boldFont = regularFont;
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(regularFont), FALSE);
    // The pointer goes in before the procedure is swapped, because SubclassProc finds its object
    // through it from its first message on.
    SetWindowLongW(list, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    Clear();
    return list;
}

// The window may outlive this object. Its own procedure is put back and the pointer cleared, or
// the next message would reach a destroyed object; a window that is already gone is left alone.
COptionListWindow::~COptionListWindow() {
    if (list == nullptr || !IsWindow(list) || listProcedure == nullptr) return;
    SetWindowLongW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(listProcedure));
    SetWindowLongW(list, GWL_USERDATA, 0);
}

// Sizes are given for 96 dpi: 2 pixels become 4 on a 192 dpi screen.
int COptionListWindow::Scaled(int pixels) const { return ScaleMulDiv(pixels, GetScreenDpiY(), 96); }

int COptionListWindow::RowHeight() const {
    // LVM_GETITEMRECT reads the wanted part of the item from the left field before it overwrites
    // the rectangle. Item 0 stands for all rows, so an empty list gives height 0.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (list == nullptr || !SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds))) return 0;
    return bounds.bottom - bounds.top;
}

void COptionListWindow::Clear() {
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    // Deletes the first column until that fails, which means none is left; the limit of ten keeps
    // the loop finite.
    for (int attempt = 0; attempt < 10 && SendMessageW(list, LVM_DELETECOLUMN, 0, 0); ++attempt) {
    }
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // A provisional width that UpdateColumnWidth replaces at once.
    column.cx = 10;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    UpdateColumnWidth();
}

// The array is borrowed, not copied. Call Move afterwards: Clear updates the widths while the list
// is empty, so a scroll bar needed by the new rows is only allowed for in Move's update.
BOOL COptionListWindow::SetRows(COptionRowArray* newRows) {
    if (list == nullptr || newRows == nullptr) return FALSE;
    Clear();
    rows = newRows;
    rowCount = rows->GetCount();
    for (int index = 0; index < rowCount; ++index) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<WCHAR*>(kPlaceholder);
        item.lParam = reinterpret_cast<LPARAM>(rows->GetAt(index));
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Must follow the insertion, since RowHeight needs an item to measure. The reserve keeps
    // labels clear of the chevron, whose size also comes from the row height: a 30 pixel row at 96
    // dpi reserves 31.
    rightReserve = RowHeight() + Scaled(1);
    MeasureRows();
    return TRUE;
}

// A null rectangle fills the parent's client area. Rows are measured after the window has moved
// because the room for inline values depends on the new client width.
void COptionListWindow::Move(const RECT* rect) {
    if (list == nullptr) return;
    RECT to{};
    if (rect != nullptr)
        to = *rect;
    else
        GetClientRect(GetParent(list), &to);
    MoveWindow(list, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
    MeasureRows();
    UpdateColumnWidth();
}

void COptionListWindow::MeasureRows() {
    if (list == nullptr || rows == nullptr) return;
    ScopedWindowDc dc(list);
    if (!dc) return;
    RECT client{};
    GetClientRect(list, &client);
    // The scaled 8 is the gap DrawRow leaves between label and value, so both must change
    // together. A client width of 240 at 96 dpi with margins of 2 leaves 228.
    const int room = client.right - client.left - leftMargin - rightMargin - Scaled(8);
    for (int index = 0; index < rows->GetCount(); ++index) {
        COptionRow* row = rows->GetAt(index);
        const COption* option = row->GetOption();
        if (!row->IsOptionRow() || option == nullptr) continue;
        // Without either flag the option is never inline, and its row opens an editor or list
        // instead.
        if (!option->inlineAlways && !option->inlineIfFits) {
            row->SetMeasure(FALSE, 0);
            continue;
        }
        int widths[3] = {0, 0, 0};
        option->MeasureChoices(dc.Get(), regularFont, boldFont, widths);
        const int widest = widths[0];
        const int labelWidth = widths[2];
        // The widest choice is used, not the current one, so a row does not change its form while
        // stepping. With room 228 and a widest choice of 100, a label of 127 fits and one of 128
        // does not. An option flagged inlineAlways ignores the room, and DrawRow copes with the
        // overlap.
        row->SetMeasure(option->inlineAlways || widest + labelWidth < room, widest);
    }
}

void COptionListWindow::UpdateColumnWidth() {
    if (list == nullptr) return;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    visibleWidth = screenWidth;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // More items than fit on a page bring up the vertical scroll bar, which takes its width from
    // the rows.
    if (count > static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)))
        visibleWidth -= GetSystemMetrics(SM_CXVSCROLL);
    // The column exceeds the longer screen side, so it covers the list in either orientation: 420
    // on a 240 by 320 screen. Drawing stops at visibleWidth instead.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, std::max(screenWidth, screenHeight) + 100);
    leftMargin = Scaled(2);
    rightMargin = Scaled(2);
}

// The index must be a real row, as LVM_SETITEMSTATE takes -1 to mean all items. The change passes
// through OnItemChanging, so selecting a heading ends up on a neighbouring row.
void COptionListWindow::SelectRow(int index) {
    if (list == nullptr) return;
    LVITEMW state{};
    state.state = kSelectedAndFocused;
    state.stateMask = kSelectedAndFocused;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

void COptionListWindow::SelectAndFocus(int index) {
    SelectRow(index);
    if (list != nullptr) SetFocus(list);
}

// Starting the search at -1 includes item 0; the result is -1 when nothing is selected.
int COptionListWindow::GetSelectedIndex() const {
    if (list == nullptr) return -1;
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Accepts -1 and gives null, so the result of GetSelectedIndex or a hit test can be passed in
// unchecked.
COptionRow* COptionListWindow::GetRowAt(int index) const {
    if (list == nullptr || index < 0) return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<COptionRow*>(item.lParam);
}

COptionRow* COptionListWindow::GetSelectedRow() const { return GetRowAt(GetSelectedIndex()); }

// An index of -1 means the selected row; with no selection nothing happens.
void COptionListWindow::RedrawRow(int index) {
    if (list == nullptr) return;
    if (index == -1) index = GetSelectedIndex();
    if (index < 0) return;
    SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
}

void COptionListWindow::RedrawAll() {
    if (list != nullptr) InvalidateRect(list, nullptr, TRUE);
}

// Moves the list item only; the row array keeps its order, so after a move an item's index may
// differ from its row's index in the array. The target is the final position: moving 1 to 3 in A B
// C D removes B, then inserts it at 3, giving A C D B.
BOOL COptionListWindow::MoveRow(int from, int to) {
    if (list == nullptr) return FALSE;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (from < 0 || from >= count || to < 0 || to >= count) return FALSE;
    WCHAR text[kMovedTextChars + 1] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = from;
    item.pszText = text;
    item.cchTextMax = kMovedTextChars;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return FALSE;
    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(from), 0);
    item.iItem = to;
    // LVM_GETITEMW may point pszText at the list's own copy, which went with the deleted item, so
    // it is set back to the local buffer.
    item.pszText = text;
    if (SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0) return FALSE;
    SelectRow(to);
    return TRUE;
}

// Here and in the other move methods -1 means the selected row. Moving the top row up asks for
// target -1, which MoveRow refuses, as it does a missing selection.
BOOL COptionListWindow::MoveRowUp(int index) {
    if (index == -1) index = GetSelectedIndex();
    return MoveRow(index, index - 1);
}

BOOL COptionListWindow::MoveRowDown(int index) {
    if (index == -1) index = GetSelectedIndex();
    return MoveRow(index, index + 1);
}

BOOL COptionListWindow::MoveRowToBottom(int index) {
    if (index == -1) index = GetSelectedIndex();
    return MoveRow(index, static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) - 1);
}

BOOL COptionListWindow::MoveRowToTop(int index) {
    if (index == -1) index = GetSelectedIndex();
    return MoveRow(index, 0);
}

LRESULT COptionListWindow::OnContextMenu(NMHDR* /*header*/) { return 0; }

// Posted, not sent, so the parent reacts only after the list has finished with the key or
// notification that caused it.
void COptionListWindow::PostRowMessage(UINT message, const COptionRow& row, LPARAM lParam) const {
    PostMessageW(GetParent(list), message, row.GetRowId(), lParam);
}

// The message carries the row's id in wParam and its list index in lParam, so a parent can go by
// either.
void COptionListWindow::Activate(int index) {
    const COptionRow* row = GetRowAt(index);
    if (row == nullptr || row->IsHeading() || IsReadOnly(*row)) return;
    PostRowMessage(APPMSG_ROW_ACTIVATE, *row, index);
}

void COptionListWindow::Step(StepKey key) {
    const int index = GetSelectedIndex();
    COptionRow* row = GetRowAt(index);
    if (row == nullptr || row->IsHeading() || IsReadOnly(*row)) return;
    if (CanStepInPlace(*row)) {
        if (key == StepKey::Right)
            row->GetOption()->SelectNext();
        else
            row->GetOption()->SelectPrevious();
        // The option already holds its new choice here; the posted message lets the parent react
        // to a change that has been made.
        RedrawRow(index);
        PostRowMessage(APPMSG_ROW_STEPPED, *row, index);
        return;
    }
    // Right opens what cannot step, as Enter does; Left only ever steps.
    if (key == StepKey::Right) PostRowMessage(APPMSG_ROW_ACTIVATE, *row, index);
}

LRESULT CALLBACK COptionListWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<COptionListWindow*>(GetWindowLongW(window, GWL_USERDATA));
    // The saved procedure lives in the object, so without one the list-view class is asked for its
    // procedure, and DefWindowProcW is the last resort.
    if (self == nullptr || self->list != window) {
        WNDCLASSW listClass{};
        if (GetClassInfoW(nullptr, WC_LISTVIEW, &listClass) && listClass.lpfnWndProc != nullptr)
            return CallWindowProcW(listClass.lpfnWndProc, window, message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnSubclassedMessage(message, wParam, lParam);
}

LRESULT COptionListWindow::OnSubclassedMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // The dialog manager leaves arrows, Enter and characters to the
            // list.
            return CallWindowProcW(listProcedure, list, message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTALLKEYS |
                   DLGC_WANTCHARS;
        case WM_KEYDOWN:
            // Kept from the list, whose own handling of these keys could scroll the overwide
            // column sideways.
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                Step(wParam == VK_LEFT ? StepKey::Left : StepKey::Right);
                return 0;
            }
            break;
        case WM_CHAR: {
            const auto ch = static_cast<WCHAR>(wParam);
            if (!IsPrintable(ch)) break;
            // Characters never reach the list's own type-ahead: they would
            // move the selection to a row by its placeholder text.
            const int index = GetSelectedIndex();
            const COptionRow* row = GetRowAt(index);
            // Only options with an editor of their own receive typed characters. The low word
            // holds the index and the high word the character: row 3 and 'A' give 0x00410003.
            if (row != nullptr && row->GetOption() != nullptr && row->GetOption()->ownEditor)
                PostRowMessage(APPMSG_ROW_CHARTYPED, *row, MAKELPARAM(index, ch));
            return 0;
        }
        case WM_LBUTTONDOWN: {
            LVHITTESTINFO hit{};
            hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const auto index = static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            const COptionRow* row = GetRowAt(index);
            // Swallowing the tap keeps the current selection. A tap outside the items has no row
            // and goes on to the list.
            if (row != nullptr && row->IsHeading()) return 0;
            break;
        }
        default: break;
    }
    return CallWindowProcW(listProcedure, list, message, wParam, lParam);
}

LRESULT COptionListWindow::OnNotify(const NMHDR* header) {
    if (header == nullptr || list == nullptr) return 0;
    switch (header->code) {
        case GN_CONTEXTMENU: return OnContextMenu(const_cast<NMHDR*>(header));
        // Answers that no item matches, so a text search by the list finds nothing.
        case LVN_ODFINDITEM: return -1;
        case LVN_ITEMACTIVATE: Activate(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem); return 0;
        case LVN_ITEMCHANGED: OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(header)); return 0;
        case LVN_ITEMCHANGING: return OnItemChanging(*reinterpret_cast<const NMLISTVIEW*>(header));
        // The list asks whether a held tap may become a context menu.
        case NM_RECOGNIZEGESTURE: return !gestureOff;
        case NM_CUSTOMDRAW: return DrawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header)));
        default: return 0;
    }
}

void COptionListWindow::OnItemChanged(const NMLISTVIEW& change) {
    // The focused row is always the selected one.
    if ((change.uNewState & LVIS_FOCUSED) && !(change.uNewState & LVIS_SELECTED)) {
        // SelectRow sets both flags, so the change it raises carries the selected flag and does
        // not come back into this branch.
        SelectRow(change.iItem);
        SetFocus(list);
    }
}

LRESULT COptionListWindow::OnItemChanging(const NMLISTVIEW& change) {
    // Only bits being newly set count. Losing selection or focus gives 0 and is let through, so a
    // row can always be left.
    const UINT gained = change.uNewState & ~change.uOldState & kSelectedAndFocused;
    if (!(change.uChanged & LVIF_STATE) || gained == 0) return 0;
    const COptionRow* row = GetRowAt(change.iItem);
    if (row == nullptr || !row->IsHeading()) {
        // Remembered to tell from which side a later heading is reached.
        if (gained & LVIS_SELECTED) previousSelected = change.iItem;
        return 0;
    }
    // A heading is stepped over, to the side away from where the selection
    // came from; a jump from far below lands below it.
    const int heading = change.iItem;
    // For a heading at 5, coming from 6 leads to 4, while coming from 4 or from 20 leads to 6. A
    // heading at 0 has nothing above it, so the target is 1.
    int target = heading + 1;
    if (heading == 0)
        target = 1;
    else if (previousSelected == heading + 1)
        target = heading - 1;
    previousSelected = target;
    // Posted: the list is in the middle of changing states. The record must
    // outlive this call.
    static LVITEMW redirect{};
    redirect.state = kSelectedAndFocused;
    redirect.stateMask = kSelectedAndFocused;
    PostMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(&redirect));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(target), FALSE);
    // A nonzero answer refuses the change, so the heading itself takes neither selection nor
    // focus.
    return 1;
}

void COptionListWindow::DrawChevron(HDC dc, const RECT& row, bool grey) const {
    const int height = row.bottom - row.top;
    // A 30 pixel row at 96 dpi gives 12, so the chevron spans 24 pixels and leaves 3 above and
    // below. A row too low for that gets none.
    const int half = (height - Scaled(6)) / 2;
    if (half <= 0) return;
    const int tipX = row.right - Scaled(3);
    const int middle = row.top + height / 2;
    ScopedPen greyPen(grey ? CreatePen(PS_SOLID, 1, kGrey) : nullptr);
    CSelectGuard pen(dc, greyPen.Get());
    // The same angle is repeated one pixel further left per stroke to thicken it, with more
    // strokes on dense screens.
    const int strokes = GetScreenDpiY() >= 192 ? 5 : 3;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        const int x = tipX - stroke;
        const POINT points[3] = {{x - half, middle + half}, {x, middle}, {x - half, middle - half}};
        Polyline(dc, points, 3);
    }
}

LRESULT COptionListWindow::DrawRow(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        // Each stage has to ask for the next: without these two answers the list would not send
        // the item stages, and the drawing below would not run.
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPOSTPAINT: break;
        default: return CDRF_DODEFAULT;
    }
    const auto* row = reinterpret_cast<const COptionRow*>(draw.nmcd.lItemlParam);
    const HDC dc = draw.nmcd.hdc;
    if (row == nullptr || dc == nullptr) return 0;
    RECT rect = draw.nmcd.rc;
    // The item's rectangle spans the overwide column, so its right edge is brought back to what
    // the screen shows.
    rect.right = visibleWidth - 1;
    const int height = rect.bottom - rect.top;

    const bool selected = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
    if (selected) FillColour(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF ink = selected ? kWhite : kBlack;
    ScopedPen inkPen(CreatePen(PS_SOLID, 1, ink));
    CSelectGuard pen(dc, inkPen.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);

    RowTexts texts = ReadTexts(*row);
    RECT swatch{};
    if (texts.swatch) {
        // A 30 pixel row at 96 dpi gives a swatch 28 high and 38 wide, one pixel from the row's
        // top and bottom.
        const int side = height - Scaled(2);
        swatch.right = rect.right - rightMargin;
        swatch.left = swatch.right - side - Scaled(10);
        swatch.top = rect.top + (height - side) / 2;
        swatch.bottom = swatch.top + side;
    }

    const int labelLeft = rect.left + leftMargin;
    int labelRight = rect.right - rightReserve;
    // The measured widest choice fixes where the label ends, so it stays put while values step.
    // With the right edge at 239, a width of 100, margin 2 and gap 8, the label ends at 129 and
    // the value runs from 137 to 237, exactly 100 pixels.
    const bool inlineWidth = row->IsOptionRow() && row->IsInline() && row->GetValueWidth() > 0;
    if (texts.swatch)
        labelRight = swatch.left - Scaled(2);
    else if (inlineWidth)
        labelRight = rect.right - row->GetValueWidth() - rightMargin - Scaled(8);
    const int labelLength = TextLength(texts.label);
    int labelWidth = 0;
    {
        CSelectGuard font(dc, regularFont);
        labelWidth = TextWidth(dc, texts.label, labelLength);
        // A choice wider than the row (a recurrence's longest wording) would
        // leave its label no room at all: the label keeps its width, and the
        // value is cut as any long value is.
        if (inlineWidth) labelRight = std::max(labelRight, std::min(labelLeft + labelWidth, rect.right - rightMargin));
        RECT labelRect{labelLeft, rect.top, labelRight, rect.bottom};
        DrawTextW(dc, texts.label, labelLength, &labelRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    int valueLength = TextLength(texts.value.data());
    if (valueLength > 0) {
        CSelectGuard font(dc, boldFont);
        // A value that was not measured starts right after its label's actual width and gets all
        // the room that remains.
        const int valueLeft = inlineWidth ? labelRight + Scaled(8) : labelLeft + labelWidth + 1 + Scaled(8);
        RECT valueRect{valueLeft, rect.top, rect.right - rightMargin, rect.bottom};
        const int room = valueRect.right - valueRect.left;
        // Cut from the end until it fits; no ellipsis, the end of a value
        // is the least telling part.
        while (valueLength > 0 && TextWidth(dc, texts.value.data(), valueLength) > room) --valueLength;
        // Only the value turns grey, even on a selected row; the ink colour is restored after it.
        if (texts.readOnly) SetTextColor(dc, kGrey);
        DrawTextW(dc, texts.value.data(), valueLength, &valueRect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, ink);
    }

    if (texts.swatch) {
        // Three nested fills make a white and a black ring around the colour, so it stands out on
        // both a plain and a highlighted row.
        FillColour(dc, swatch, kWhite);
        FillColour(dc, Inset(swatch, Scaled(1)), kBlack);
        // Twice the scaled pixel, not Scaled(2), keeps the black ring as thick as the white one
        // however scaling rounds.
        FillColour(dc, Inset(swatch, 2 * Scaled(1)), texts.swatchColour);
    }
    if (texts.chevron) DrawChevron(dc, rect, texts.readOnly);
    return 0;
}
