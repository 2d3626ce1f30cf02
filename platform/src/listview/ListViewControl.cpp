/*
 * Runs a list view window that shows its items as rows under columns. Procedure finds the object
 * kept in the window's extra bytes and passes messages to Handle, which routes them to methods
 * that work on the shared items_, focus_, top_ and row measures. Changes that affect the published
 * rows set unpublished_, and one snapshot goes out when the outermost message ends. Notifications
 * run the parent's code before they return, and that code may change the list or destroy the
 * window, so methods test Gone() and look items up again before going on.
 */
#include "listview/ListViewControl.h"

#include <algorithm>
#include <utility>

#include "gdi/MeasuringDc.h"
#include "listview/ListViewRows.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "platform/shell.h"
#include "user/InputState.h"

namespace pal {

namespace {

// Null before WM_CREATE has stored the pointer and again once WM_NCDESTROY has cleared it, so the
// result must be tested.
ListViewControl* Of(HWND window) { return reinterpret_cast<ListViewControl*>(GetWindowLongPtrW(window, 0)); }

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

// Looks the class up first, so that a repeated call changes nothing. The class asks for extra
// window bytes the size of one pointer, which is where Procedure keeps the object, at offset 0.
void ListViewControl::RegisterListViewClass() {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, WC_LISTVIEWW, &existing)) return;
    WNDCLASSW cls{};
    cls.lpfnWndProc = Procedure;
    cls.cbWndExtra = static_cast<int>(sizeof(ListViewControl*));
    cls.lpszClassName = WC_LISTVIEWW;
    RegisterClassW(&cls);
}

// Governs the object's life from WM_CREATE to WM_NCDESTROY. depth_ counts the Handle calls in
// progress, because a notification can make the parent send another message to the control. If a
// delete at depth 1 notifies the parent and the parent asks for the item count at depth 2, the
// inner call returns with depth_ back at 1, and only the outer one publishes.
LRESULT CALLBACK ListViewControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* list = new ListViewControl(window);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(list));
        list->MeasureRows();
        return 0;
    }
    ListViewControl* list = Of(window);
    if (!list) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The slot is cleared before the object can be deleted, so that later messages find null
        // and go to DefWindowProcW.
        SetWindowLongPtrW(window, 0, 0);
        ListViewRows::Forget(window);
        list->destroyed_ = true;
        // While a handler is still on the stack the object must outlive it. The outermost call
        // then finds destroyed_ set and does the deleting.
        if (list->depth_ == 0) delete list;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ++list->depth_;
    const LRESULT result = list->Handle(message, wParam, lParam);
    if (--list->depth_ > 0) return result;
    // A destroyed window is not published again, since ListViewRows has already been told to
    // forget it.
    if (list->destroyed_)
        delete list;
    else if (list->unpublished_)
        list->Publish();
    return result;
}

// Read from the window at each use, so a style the program changes later takes effect without a
// message to this object.
DWORD ListViewControl::Style() const { return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)); }

HFONT ListViewControl::Font() const {
    // The program may delete the font it set. A handle that no longer names a font gives way to
    // the system font.
    if (font_ && GetObjectType(font_) == OBJ_FONT) return font_;
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int ListViewControl::Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

// Must run again whenever the font or the small image list changes, as rowHeight_ depends on both.
// The text height is at least 1 even without a device context, which keeps rowHeight_ above zero
// for the code that divides by it.
void ListViewControl::MeasureRows() {
    MeasuringDc dc(Font());
    TEXTMETRICW metrics{};
    textHeight_ = (dc.Get() && GetTextMetricsW(dc.Get(), &metrics)) ? std::max<int>(1, metrics.tmHeight) : 1;
    // Set before the row height is worked out, because Scaled reads dpi_. At 96 dpi, text 13 high
    // and an image 16 high then give a row of 16 + 2 = 18.
    if (dc.Get()) dpi_ = std::max(1, GetDeviceCaps(dc.Get(), LOGPIXELSY));
    int imageWidth = 0;
    int imageHeight = 0;
    if (smallImages_) ImageList_GetIconSize(smallImages_, &imageWidth, &imageHeight);
    // A row is as tall as the taller of its text and its image, with a
    // pixel (scaled) above and below.
    rowHeight_ = std::max(textHeight_, imageHeight) + 2 * Scaled(1);
}

// With LVS_NOCOLUMNHEADER the height is 0 and the rows start at the top of the client area.
// Otherwise text 13 high gives 17 at 96 dpi.
int ListViewControl::HeaderHeight() const {
    if (Style() & LVS_NOCOLUMNHEADER) return 0;
    return textHeight_ + 2 * Scaled(2);
}

RECT ListViewControl::ItemArea() const {
    RECT client{};
    GetClientRect(window_, &client);
    // In a window shorter than its header the top stops at the bottom edge, so the area is empty
    // and its height never negative.
    client.top = std::min(client.bottom, client.top + HeaderHeight());
    return client;
}

// Counts whole rows only: an area 100 high with rows of 18 holds 5, and the sixth is cut off. The
// minimum of 1 keeps ScrollTo from putting top_ past the last item.
int ListViewControl::CountPerPage() const {
    const RECT area = ItemArea();
    return std::max(1, static_cast<int>(area.bottom - area.top) / rowHeight_);
}

// Takes an index outside the view as well: with top_ 3 and rows of 18, item 1 starts 36 pixels
// above the item area. The row is as wide as its columns together, or as the client area when
// there are none.
RECT ListViewControl::RowRect(int item) const {
    const RECT area = ItemArea();
    const int top = area.top + (item - top_) * rowHeight_;
    const int width = items_.ColumnCount() > 0 ? items_.TotalWidth() : static_cast<int>(area.right);
    return RECT{0, top, width, top + rowHeight_};
}

RECT ListViewControl::CellRect(int item, int subItem) const {
    RECT cell = RowRect(item);
    // Without such a column the cell is the whole row, which also gives a list with no columns a
    // first cell.
    if (!items_.HasColumn(subItem)) return cell;
    cell.left = items_.ColumnLeft(subItem);
    cell.right = cell.left + items_.Column(subItem).width;
    return cell;
}

// The icon and label parts share the first column's cell. Without a small image list the icon part
// has no width and the label starts at the cell's left edge. For an unknown item or code the
// result is false and *out keeps its value.
bool ListViewControl::ItemRect(int item, int code, RECT* out) const {
    if (!out || !items_.HasItem(item)) return false;
    RECT row = RowRect(item);
    int imageWidth = 0;
    int imageHeight = 0;
    if (smallImages_) ImageList_GetIconSize(smallImages_, &imageWidth, &imageHeight);
    const RECT first = CellRect(item, 0);
    switch (code) {
        case LVIR_BOUNDS: *out = row; return true;
        case LVIR_ICON: *out = RECT{first.left, row.top, first.left + imageWidth, row.bottom}; return true;
        case LVIR_LABEL: *out = RECT{first.left + imageWidth, row.top, first.right, row.bottom}; return true;
        case LVIR_SELECTBOUNDS:
            *out = (extendedStyle_ & LVS_EX_FULLROWSELECT) ? row : RECT{first.left, row.top, first.right, row.bottom};
            return true;
        default: return false;
    }
}

// Sub-item 0 is the item itself. The others have no image part, so LVIR_ICON gives a rectangle of
// zero width at the cell's left edge.
bool ListViewControl::SubItemRect(int item, int subItem, int code, RECT* out) const {
    if (subItem == 0) return ItemRect(item, code, out);
    if (!out || !items_.HasItem(item) || !items_.HasColumn(subItem)) return false;
    const RECT cell = CellRect(item, subItem);
    switch (code) {
        case LVIR_BOUNDS:
        case LVIR_LABEL:
        case LVIR_SELECTBOUNDS: *out = cell; return true;
        case LVIR_ICON: *out = RECT{cell.left, cell.top, cell.left, cell.bottom}; return true;
        default: return false;
    }
}

// A point outside the client area gets direction flags, two of them beyond a corner, and no item.
// Inside, the distance below the header picks the row: 40 pixels down with rows of 18 and top_ 3
// is 3 + 2 = item 5. The header and the space under the last row count as LVHT_NOWHERE.
int ListViewControl::HitTest(LVHITTESTINFO* info, bool subItems) const {
    if (!info) return -1;
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = 0;
    RECT client{};
    GetClientRect(window_, &client);
    const POINT at = info->pt;
    if (at.y < client.top) info->flags |= LVHT_ABOVE;
    if (at.y >= client.bottom) info->flags |= LVHT_BELOW;
    if (at.x < client.left) info->flags |= LVHT_TOLEFT;
    if (at.x >= client.right) info->flags |= LVHT_TORIGHT;
    if (info->flags) return -1;
    const RECT area = ItemArea();
    // A list without columns treats the whole width as column 0, so its items can still be hit.
    const std::optional<int> column = items_.ColumnCount() > 0 ? items_.ColumnAt(at.x) : std::optional<int>(0);
    const int item = at.y < area.top ? -1 : top_ + static_cast<int>(at.y - area.top) / rowHeight_;
    if (!items_.HasItem(item) || !column) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    RECT icon{};
    ItemRect(item, LVIR_ICON, &icon);
    info->flags = (*column == 0 && at.x < icon.right) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    info->iItem = item;
    if (subItems) info->iSubItem = *column;
    return item;
}

// SendMessageW returns only when the parent has handled the message, so callers can pass
// structures from their stack. The parent gets the header's address and reads the larger structure
// around it, so the header has to be its first member. Without a parent the answer is 0, which
// ChangeState takes as consent.
LRESULT ListViewControl::Notify(NMHDR& header, UINT code) {
    header.hwndFrom = window_;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
    header.code = code;
    const HWND parent = GetParent(window_);
    if (!parent) return 0;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT ListViewControl::NotifyItem(UINT code, int item, UINT newState, UINT oldState, UINT changed) {
    NMLISTVIEW change{};
    change.iItem = item;
    change.uNewState = newState;
    change.uOldState = oldState;
    change.uChanged = changed;
    // The item's own value can be reported only while the item exists, so LVN_DELETEITEM has to be
    // sent before the removal.
    if (items_.HasItem(item)) change.lParam = items_.Item(item).param;
    return Notify(change.hdr, code);
}

// Old and new state are the same here, as a click or an activation reports no change. The item is
// -1 for a click that hit no row.
void ListViewControl::NotifyActivate(UINT code, int item, int subItem, POINT at) {
    NMITEMACTIVATE activate{};
    activate.iItem = item;
    activate.iSubItem = subItem;
    activate.ptAction = at;
    if (items_.HasItem(item)) {
        activate.uNewState = items_.Item(item).state;
        activate.uOldState = activate.uNewState;
        activate.lParam = items_.Item(item).param;
    }
    Notify(activate.hdr, code);
}

// Touches only the bits in mask: an item in state 3 (focused and selected), called with state 0
// and mask 1, should end as 2. If nothing would change, it succeeds without a notification.
// Otherwise the parent may refuse by answering LVN_ITEMCHANGING with nonzero, and it hears
// LVN_ITEMCHANGED afterwards. False means a missing item, a refusal, or an item or window that
// went away meanwhile.
bool ListViewControl::ChangeState(int item, UINT state, UINT mask) {
    if (!items_.HasItem(item)) return false;
    const UINT old = items_.Item(item).state;
    const UINT wanted = (old & ~mask) | (state & mask);
    if (wanted == old) return true;
    if (NotifyItem(LVN_ITEMCHANGING, item, wanted, old, LVIF_STATE) != 0) return false;
    // The parent's handler may have deleted items or destroyed the window, so what was checked
    // above is checked again.
    if (Gone() || !items_.HasItem(item)) return false;

    // One focused item, and with LVS_SINGLESEL one selected: the others give
    // theirs up first, whether or not their parent lets them.
    const UINT gained = wanted & ~old;
    const bool takesSelection = (gained & LVIS_SELECTED) && (Style() & LVS_SINGLESEL);
    const bool takesFocus = (gained & LVIS_FOCUSED) != 0;
    // The count and Gone() are tested at each turn, because every nested change notifies the
    // parent.
    for (int other = 0; (takesSelection || takesFocus) && other < items_.ItemCount() && !Gone(); ++other) {
        if (other == item) continue;
        UINT bits = takesSelection ? (items_.Item(other).state & LVIS_SELECTED) : 0;
        if (takesFocus && other == focus_) bits |= LVIS_FOCUSED;
        // The nested call only clears bits, so it gains nothing and does not walk the items in its
        // turn. When it fails with window and item still there, the parent has refused, and the
        // bits are cleared directly with no LVN_ITEMCHANGED.
        if (!bits || ChangeState(other, 0, bits) || Gone() || !items_.HasItem(other)) continue;
        items_.Item(other).state &= ~bits;
        unpublished_ = true;
        if (bits & LVIS_FOCUSED) focus_ = -1;
        InvalidateItem(other);
    }
    if (Gone() || !items_.HasItem(item)) return false;

    // The reference is taken only now, and the state read afresh, because the notifications above
    // could have changed the list and this item.
    ListViewItem& changed = items_.Item(item);
    const UINT before = changed.state;
    changed.state = (before & ~mask) | (state & mask);
    unpublished_ = true;
    // focus_ repeats the LVIS_FOCUSED bit of one item, so the two have to change together.
    if (changed.state & LVIS_FOCUSED)
        focus_ = item;
    else if (focus_ == item)
        focus_ = -1;
    InvalidateItem(item);
    NotifyItem(LVN_ITEMCHANGED, item, changed.state, before, LVIF_STATE);
    return true;
}

// Item -1 stands for every item. ChangeState is on the left of && so that it still runs for the
// remaining items after one has failed.
bool ListViewControl::SetState(int item, UINT state, UINT mask) {
    if (item != -1) return ChangeState(item, state, mask);
    bool all = true;
    for (int i = 0; i < items_.ItemCount() && !Gone(); ++i) all = ChangeState(i, state, mask) && all;
    return all;
}

// Leaves the item selected and focused, and scrolls to it. With LVS_SINGLESEL the others are left
// to ChangeState, which takes the selection from them. The walk continues after the item just
// handled, so an item whose parent refuses the change stays selected without holding up the loop.
void ListViewControl::MoveTo(int item) {
    if (!items_.HasItem(item)) return;
    if (!(Style() & LVS_SINGLESEL)) {
        for (int other = items_.NextWith(-1, LVIS_SELECTED); other >= 0 && !Gone();
             other = items_.NextWith(other, LVIS_SELECTED)) {
            if (other != item) ChangeState(other, 0, LVIS_SELECTED);
        }
    }
    if (Gone()) return;
    ChangeState(item, kSelectedAndFocused, kSelectedAndFocused);
    if (Gone()) return;
    EnsureVisible(item, false);
}

// Keeps top_ from 0 to the count less one page: 20 items with a page of 5 allow at most 15. Other
// methods pass the present top_ after the count, the row height or the window size has changed, to
// bring it back into range.
void ListViewControl::ScrollTo(int top) {
    const int highest = std::max(0, items_.ItemCount() - CountPerPage());
    top = std::clamp(top, 0, highest);
    if (top != top_) {
        top_ = top;
        unpublished_ = true;
        InvalidateRect(window_, nullptr, FALSE);
    }
    // Needed even when top_ stays, because the item count or the page size may be new.
    UpdateScrollBar();
}

// Scrolls no further than needed. With top_ 3 and a page of 5, item 12 moves the top to 12 - 5 + 1
// = 8, so that it becomes the last whole row, while an item above the view becomes the first.
void ListViewControl::EnsureVisible(int item, bool partialOk) {
    if (!items_.HasItem(item)) return;
    const int page = CountPerPage();
    if (item < top_) {
        ScrollTo(item);
    } else if (item >= top_ + page) {
        // Only the row right after the whole ones can be partly in view, and it is when it starts
        // above the bottom of the area.
        if (partialOk && item == top_ + page && RowRect(item).top < ItemArea().bottom) return;
        ScrollTo(item - page + 1);
    }
}

void ListViewControl::UpdateScrollBar() {
    if (Style() & LVS_NOSCROLL) return;
    // The range is inclusive, so it ends at the last index. With 20 items and a page of 5 the
    // thumb then stops at 19 - 5 + 1 = 15, the same limit ScrollTo uses.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, items_.ItemCount() - 1),
                    static_cast<UINT>(CountPerPage()),
                    top_,
                    0};
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

// Copies the present state into a snapshot for ListViewRows. Count and selection cover the whole
// list, but the text stops after kPublishedRows rows. It takes the stored text and does not go
// through DisplayText, so the parent is not asked for anything here.
void ListViewControl::Publish() {
    unpublished_ = false;
    ListViewSnapshot snapshot;
    snapshot.count = items_.ItemCount();
    snapshot.top = top_;
    snapshot.focused = focus_;
    for (int i = items_.NextWith(-1, LVIS_SELECTED); i >= 0; i = items_.NextWith(i, LVIS_SELECTED))
        snapshot.selected.push_back(i);
    const int shown = std::min(snapshot.count, static_cast<int>(ListViewRows::kPublishedRows));
    // At least one column is read, so a list without columns still publishes its items' text.
    const int columns = std::max(1, items_.ColumnCount());
    snapshot.rows.reserve(static_cast<size_t>(shown));
    for (int item = 0; item < shown; ++item) {
        std::u16string row;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) row += u'\t';
            row += items_.Text(item, column);
        }
        snapshot.rows.push_back(std::move(row));
    }
    ListViewRows::Publish(window_, std::move(snapshot));
}

void ListViewControl::InvalidateItem(int item) {
    if (!items_.HasItem(item)) return;
    RECT row = RowRect(item);
    RECT client{};
    GetClientRect(window_, &client);
    // The row may end before the client area does, so the rectangle is widened to repaint the
    // space beside the last column too.
    row.right = std::max(row.right, client.right);
    InvalidateRect(window_, &row, FALSE);
}

// Gives stored text directly and asks the parent with LVN_GETDISPINFOW for a cell marked as
// callback. After that notification it uses nothing but locals, since the window may be gone, and
// the callers have to test Gone() before they use the list again.
std::u16string ListViewControl::DisplayText(int item, int subItem) {
    if (!items_.IsTextCallback(item, subItem)) return std::u16string(items_.Text(item, subItem));
    WCHAR buffer[260] = {};
    NMLVDISPINFOW ask{};
    ask.item.mask = LVIF_TEXT;
    ask.item.iItem = item;
    ask.item.iSubItem = subItem;
    ask.item.pszText = buffer;
    ask.item.cchTextMax = static_cast<int>(std::size(buffer));
    if (items_.HasItem(item)) ask.item.lParam = items_.Item(item).param;
    Notify(ask.hdr, LVN_GETDISPINFOW);
    // The parent may answer with its own buffer instead of filling ours.
    const LPCWSTR text = ask.item.pszText && ask.item.pszText != LPSTR_TEXTCALLBACKW ? ask.item.pszText : buffer;
    // The parent may have filled the buffer to its last character, so the end is forced before it
    // is read as a string.
    if (text == buffer) buffer[std::size(buffer) - 1] = 0;
    return std::u16string(text);
}

LRESULT ListViewControl::InsertColumn(WPARAM at, const LVCOLUMNW* column) {
    if (!column) return -1;
    ListViewColumn added;
    if (column->mask & LVCF_WIDTH) added.width = std::max(0, column->cx);
    if (column->mask & LVCF_FMT) added.format = column->fmt;
    // LPSTR_TEXTCALLBACKW is a marker and not the address of a string, so it must not be copied
    // from.
    if ((column->mask & LVCF_TEXT) && column->pszText && column->pszText != LPSTR_TEXTCALLBACKW)
        added.text = column->pszText;
    const int index = items_.InsertColumn(static_cast<int>(at), std::move(added));
    // Published rows hold one tab-separated text per column, so a new column changes them.
    unpublished_ = true;
    InvalidateRect(window_, nullptr, FALSE);
    return index;
}

// Replaces only the fields named in the mask. unpublished_ stays as it is, because a snapshot
// holds neither headings nor widths.
LRESULT ListViewControl::SetColumn(WPARAM index, const LVCOLUMNW* column) {
    const int at = static_cast<int>(index);
    if (!column || !items_.HasColumn(at)) return FALSE;
    ListViewColumn& changed = items_.Column(at);
    if (column->mask & LVCF_WIDTH) changed.width = std::max(0, column->cx);
    if (column->mask & LVCF_FMT) changed.format = column->fmt;
    if ((column->mask & LVCF_TEXT) && column->pszText && column->pszText != LPSTR_TEXTCALLBACKW)
        changed.text = column->pszText;
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
}

LRESULT ListViewControl::GetColumn(WPARAM index, LVCOLUMNW* column) const {
    const int at = static_cast<int>(index);
    if (!column || !items_.HasColumn(at)) return FALSE;
    const ListViewColumn& kept = items_.Column(at);
    if (column->mask & LVCF_WIDTH) column->cx = kept.width;
    if (column->mask & LVCF_FMT) column->fmt = kept.format;
    if (column->mask & LVCF_SUBITEM) column->iSubItem = at;
    if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
        // One place is kept for the terminator: "Name" into a buffer of 3 gives "Na", and a buffer
        // of 1 gets an empty string.
        const size_t copied = std::min(kept.text.size(), static_cast<size_t>(column->cchTextMax - 1));
        std::copy_n(kept.text.data(), copied, column->pszText);
        column->pszText[copied] = 0;
    }
    return TRUE;
}

// Takes a width in pixels or one of the two autosize values, which are tested before negative
// widths are raised to 0. Autosizing measures the stored text of every item in the column, so the
// parent is not asked for callback text.
LRESULT ListViewControl::SetColumnWidth(int column, int width) {
    if (!items_.HasColumn(column)) return FALSE;
    // Kept apart because width is overwritten with the result while the kind of request is still
    // needed.
    const int asked = width;
    if (asked == LVSCW_AUTOSIZE || asked == LVSCW_AUTOSIZE_USEHEADER) {
        MeasuringDc dc(Font());
        const auto widthOf = [&dc](std::u16string_view text) {
            SIZE size{};
            if (dc.Get()) GetTextExtentPoint32W(dc.Get(), text.data(), static_cast<int>(text.size()), &size);
            return static_cast<int>(size.cx);
        };
        int widest = 0;
        for (int i = 0; i < items_.ItemCount(); ++i) widest = std::max(widest, widthOf(items_.Text(i, column)));
        if (asked == LVSCW_AUTOSIZE_USEHEADER) widest = std::max(widest, widthOf(items_.Column(column).text));
        int imageWidth = 0;
        int imageHeight = 0;
        if (column == 0 && smallImages_) ImageList_GetIconSize(smallImages_, &imageWidth, &imageHeight);
        // Only the first column makes room for an image. At 96 dpi the padding is 4 pixels, so
        // text 60 wide beside an image 16 wide gives 80.
        width = widest + imageWidth + 2 * Scaled(2);
        // The last column, sized by its header, takes what the others leave.
        if (asked == LVSCW_AUTOSIZE_USEHEADER && column == items_.ColumnCount() - 1) {
            RECT client{};
            GetClientRect(window_, &client);
            // With a client area 240 wide and the column starting at 150, it becomes at least 90
            // wide.
            width = std::max(width, static_cast<int>(client.right) - items_.ColumnLeft(column));
        }
    }
    items_.Column(column).width = std::max(0, width);
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
}

// Adds the item with its image, value and text before the parent hears of it, so the handler of
// LVN_INSERTITEM finds it complete except for its state. Sub-items and negative positions are
// refused with -1.
LRESULT ListViewControl::InsertItem(const LVITEMW* item) {
    if (!item || item->iSubItem != 0 || item->iItem < 0) return -1;
    if (OwnerData()) return -1;  // its items come from LVM_SETITEMCOUNT
    ListViewItem added;
    if (item->mask & LVIF_IMAGE) added.image = item->iImage;
    if (item->mask & LVIF_PARAM) added.param = item->lParam;
    const int index = items_.InsertItem(item->iItem, std::move(added));
    unpublished_ = true;
    if (item->mask & LVIF_TEXT) items_.SetText(index, 0, item->pszText);
    // The focused item moves down by one when the new one goes in at or before it: focus_ 4
    // becomes 5 after an insertion at 2.
    if (focus_ >= index) ++focus_;
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, FALSE);
    NotifyItem(LVN_INSERTITEM, index, 0, 0, 0);
    if (Gone()) return -1;
    // The state is set last and through ChangeState, so that the single-selection and focus rules
    // hold and the parent gets the usual change notifications.
    if ((item->mask & LVIF_STATE) && items_.HasItem(index)) ChangeState(index, item->state, item->stateMask);
    return index;
}

// Writes the masked fields of an item or a sub-item. When a state change is asked for, the result
// is that of ChangeState, so a refusal by the parent returns FALSE although text, image and value
// have been stored.
LRESULT ListViewControl::SetItem(const LVITEMW* item) {
    if (!item || !items_.HasItem(item->iItem) || item->iSubItem < 0) return FALSE;
    if (item->iSubItem > 0 && !items_.HasColumn(item->iSubItem)) return FALSE;
    if (item->mask & LVIF_TEXT) items_.SetText(item->iItem, item->iSubItem, item->pszText);
    unpublished_ = true;
    // Image, value and state belong to the whole item, so they are taken only with sub-item 0.
    if (item->iSubItem == 0) {
        ListViewItem& changed = items_.Item(item->iItem);
        if (item->mask & LVIF_IMAGE) changed.image = item->iImage;
        if (item->mask & LVIF_PARAM) changed.param = item->lParam;
    }
    InvalidateItem(item->iItem);
    if ((item->mask & LVIF_STATE) && item->iSubItem == 0) return ChangeState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

// Reads what is stored and sends no notification. A sub-item reports I_IMAGENONE as its image but
// shares the item's value and state.
LRESULT ListViewControl::GetItem(LVITEMW* item) {
    if (!item || !items_.HasItem(item->iItem) || item->iSubItem < 0) return FALSE;
    const ListViewItem& kept = items_.Item(item->iItem);
    if (item->mask & LVIF_TEXT) {
        // For a callback cell the caller gets the marker back. GetItemText is the call that asks
        // the parent for the text.
        if (items_.IsTextCallback(item->iItem, item->iSubItem)) {
            item->pszText = LPSTR_TEXTCALLBACKW;
        } else if (item->pszText && item->cchTextMax > 0) {
            const std::u16string_view text = items_.Text(item->iItem, item->iSubItem);
            const size_t copied = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
            std::copy_n(text.data(), copied, item->pszText);
            item->pszText[copied] = 0;
        }
    }
    if (item->mask & LVIF_IMAGE) item->iImage = item->iSubItem == 0 ? kept.image : I_IMAGENONE;
    if (item->mask & LVIF_PARAM) item->lParam = kept.param;
    if (item->mask & LVIF_STATE) item->state = kept.state & item->stateMask;
    if (item->mask & LVIF_INDENT) item->iIndent = 0;
    return TRUE;
}

// Returns the number of characters copied, without the terminator. For an unknown item the buffer
// gets an empty string.
LRESULT ListViewControl::GetItemText(WPARAM index, LVITEMW* item) {
    if (!item || !item->pszText || item->cchTextMax <= 0) return 0;
    const int at = static_cast<int>(index);
    if (!items_.HasItem(at)) {
        item->pszText[0] = 0;
        return 0;
    }
    const std::u16string text = DisplayText(at, item->iSubItem);
    // DisplayText may have run the parent's code, so a window destroyed there ends the call with
    // nothing copied.
    if (Gone()) return 0;
    const size_t copied = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::copy_n(text.data(), copied, item->pszText);
    item->pszText[copied] = 0;
    return static_cast<LRESULT>(copied);
}

// Tells the parent first, while the item and its value can still be read. The handler may itself
// remove items, so the removal is checked again afterwards.
LRESULT ListViewControl::DeleteItem(int item) {
    if (!items_.HasItem(item)) return FALSE;
    NotifyItem(LVN_DELETEITEM, item, 0, 0, 0);
    if (Gone() || !items_.DeleteItem(item)) return FALSE;
    unpublished_ = true;
    // focus_ has to follow its item: after item 3 is deleted, focus_ 5 becomes 4, and focus on
    // item 3 itself is dropped.
    if (focus_ == item)
        focus_ = -1;
    else if (focus_ > item)
        --focus_;
    // With one item fewer the last page may start earlier, so top_ is clamped again.
    ScrollTo(top_);
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
}

// Sends its notifications while all items are still there and empties the list only afterwards, so
// the parent can read each item's value.
LRESULT ListViewControl::DeleteAllItems() {
    NMLISTVIEW all{};
    all.iItem = -1;
    // A parent that answers TRUE wants no notification for each item.
    const bool eachItem = Notify(all.hdr, LVN_DELETEALLITEMS) == 0;
    for (int i = 0; eachItem && i < items_.ItemCount() && !Gone(); ++i) NotifyItem(LVN_DELETEITEM, i, 0, 0, 0);
    if (Gone()) return FALSE;
    items_.DeleteAllItems();
    unpublished_ = true;
    focus_ = -1;
    top_ = 0;
    UpdateScrollBar();
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
}

// Returns the list that was set before, which is null the first time, and 0 for an unknown kind.
LRESULT ListViewControl::SetImageList(WPARAM which, HIMAGELIST list) {
    HIMAGELIST previous = nullptr;
    switch (static_cast<int>(which)) {
        case LVSIL_NORMAL: previous = std::exchange(normalImages_, list); break;
        case LVSIL_STATE: previous = std::exchange(stateImages_, list); break;
        case LVSIL_SMALL:
            // Of the three lists only the small one counts for the row height, so only it needs
            // new measures and a check of top_.
            previous = std::exchange(smallImages_, list);
            MeasureRows();
            ScrollTo(top_);
            break;
        default: return 0;
    }
    InvalidateRect(window_, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(previous);
}

// The search excludes the item it starts from. LVNI_ABOVE walks towards index 0, so from 5 it
// looks at 4 first. With neither state flag given, wanted is 0 and every item matches, which makes
// the result the neighbouring index.
LRESULT ListViewControl::GetNextItem(int after, UINT flags) const {
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    if (flags & LVNI_ABOVE) {
        for (int i = std::min(after, items_.ItemCount()) - 1; i >= 0; --i) {
            if ((items_.Item(i).state & wanted) == wanted) return i;
        }
        return -1;
    }
    return items_.NextWith(after, wanted);
}

// The parent hears of the key before the list acts on it, and the count is read after that because
// the handler may have changed the items. The key then picks a target index, which is clamped to
// the list and handed to MoveTo.
LRESULT ListViewControl::OnKeyDown(UINT key) {
    NMLVKEYDOWN pressed{};
    pressed.wVKey = static_cast<WORD>(key);
    Notify(pressed.hdr, LVN_KEYDOWN);
    if (Gone()) return 0;
    const int count = items_.ItemCount();
    if (count == 0) return 0;
    const int current = focus_;
    const int page = CountPerPage();
    // The last whole row in view, or the last item when the list ends sooner.
    const int bottom = std::min(count - 1, top_ + page - 1);
    int target = current;
    switch (key) {
        case VK_UP: target = current < 0 ? 0 : current - 1; break;
        case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count - 1; break;
        // A page key goes to the page's edge first, then a page further.
        case VK_PRIOR: target = current < 0 ? 0 : (current == top_ ? current - (page - 1) : top_); break;
        case VK_NEXT:
            // With top_ 10 and a page of 5, the bottom is 14: from item 12 the key goes to 14, and
            // pressed again to 14 + 4 = 18, which keeps one row of the old page in view.
            target = current < 0 ? 0 : (current == bottom || current > bottom ? current + (page - 1) : bottom);
            break;
        case VK_RETURN:
            // An activation by key has no place on the screen, so the point is given as -1, -1.
            if (current >= 0) NotifyActivate(LVN_ITEMACTIVATE, current, 0, POINT{-1, -1});
            return 0;
        default: return 0;
    }
    target = std::clamp(target, 0, count - 1);
    // A key that leads nowhere new, such as Up on the first item, only scrolls the item into view.
    // A focused item that is not selected still goes on to MoveTo, which selects it.
    if (target == current && (items_.Item(target).state & LVIS_SELECTED)) {
        EnsureVisible(target, false);
        return 0;
    }
    MoveTo(target);
    return 0;
}

LRESULT ListViewControl::SetItemCount(int count) {
    // The other lists make room as items come.
    if (!OwnerData()) return TRUE;
    count = std::max(0, count);
    items_.SetCount(count);
    // Focus and the pressed item are dropped when their index no longer exists in the shorter
    // list.
    if (focus_ >= count) focus_ = -1;
    if (pressed_ >= count) pressed_ = -1;
    unpublished_ = true;
    ScrollTo(top_);
    InvalidateRect(window_, nullptr, FALSE);
    return TRUE;
}

// Starts with the item behind after, so -1 searches from the top. With 5 items and after 2, the
// order is 3, 4 and, with LVFI_WRAP, then 0, 1, 2. LVFI_PARAM compares values and leaves any
// string aside.
int ListViewControl::FindItem(int after, const LVFINDINFOW& find) {
    const int count = items_.ItemCount();
    if (count == 0) return -1;
    const int start = std::clamp(after + 1, 0, count);
    if (OwnerData()) {
        NMLVFINDITEMW ask{};
        ask.iStart = start;
        ask.lvfi = find;
        // The parent holds the data of an owner-data list, so it does the searching. Its answer
        // counts only if it is an index in the list.
        const auto found = static_cast<int>(Notify(ask.hdr, LVN_ODFINDITEMW));
        if (Gone()) return -1;
        return items_.HasItem(found) ? found : -1;
    }
    // When the search starts behind the last item, wrapping brings it to item 0 through the
    // remainder, and without wrapping no steps are left.
    const int steps = (find.flags & LVFI_WRAP) ? count : count - start;
    for (int step = 0; step < steps; ++step) {
        const int item = (start + step) % count;
        if (find.flags & LVFI_PARAM) {
            if (items_.Item(item).param == find.lParam) return item;
            continue;
        }
        if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz) continue;
        const std::u16string text = DisplayText(item, 0);
        if (Gone()) return -1;
        const int length = static_cast<int>(wcslen(find.psz));
        const int compared = (find.flags & LVFI_PARTIAL) ? length : -1;
        // A partial match compares length characters on both sides, so a shorter text has to be
        // passed over first.
        if ((find.flags & LVFI_PARTIAL) && static_cast<int>(text.size()) < length) continue;
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), compared, find.psz, compared) ==
            CSTR_EQUAL)
            return item;
    }
    return -1;
}

// Collects typed characters into a word and moves to the next item that begins with it, ignoring
// case. Control characters such as Enter and Backspace are left out.
LRESULT ListViewControl::OnChar(WCHAR typed) {
    if (typed < u' ' || items_.ItemCount() == 0) return 0;
    // A pause of a second starts a new word, as people type names.
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms, so the word goes on.
    if (typed_.empty() || now - typedAt_ > 1000) typed_.clear();
    typedAt_ = now;
    typed_ += typed;
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    find.psz = typed_.c_str();
    // The current item itself stays when it still begins with the text.
    const int found = FindItem(std::max(-1, focus_ - 1), find);
    if (Gone() || found < 0) return 0;
    MoveTo(found);
    return 0;
}

// Selects at the press, not at the release. A press beside the rows clears the selection but
// leaves the focus where it was. pressed_ is kept for OnButtonUp to compare with.
LRESULT ListViewControl::OnButtonDown(POINT at) {
    if (GetFocus() != window_) SetFocus(window_);
    // Taking the focus notifies the parent, so the window is checked before anything else is
    // touched.
    if (Gone()) return 0;
    LVHITTESTINFO hit{at, 0, -1, 0};
    pressed_ = HitTest(&hit, true);
    tracking_ = true;
    // With the capture the release reaches this window even when it happens outside.
    SetCapture(window_);
    if (pressed_ >= 0)
        MoveTo(pressed_);
    else
        SetState(-1, 0, LVIS_SELECTED);
    if (Gone()) return 0;
    if (RecognizeHold(at, pressed_) && !Gone()) {
        // A press that was held is not a click as well: with tracking_ off, OnButtonUp ignores the
        // release.
        tracking_ = false;
        if (GetCapture() == window_) ReleaseCapture();
    }
    return 0;
}

// Asks for the context menu when the press is held. A nonzero answer to NM_RECOGNIZEGESTURE rules
// the gesture out. Once it is recognized the parent gets GN_CONTEXTMENU, and WM_CONTEXTMENU only
// if it answered that with 0. The result is true either way, even if the window went away, so the
// caller tests Gone() too.
bool ListViewControl::RecognizeHold(POINT at, int item) {
    // A press a program sent, with no stylus behind it, is never held.
    MSG release;
    // After a quick tap the button may already be up with its message still queued, so a waiting
    // WM_LBUTTONUP counts as well. PM_NOREMOVE leaves it there for OnButtonUp.
    const bool stylus = InputState::Instance().IsPhysicallyDown(VK_LBUTTON) ||
                        PeekMessageW(&release, window_, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE);
    if (!stylus) return false;
    NMRGINFO query{};
    query.ptAction = at;
    query.dwItemSpec = static_cast<DWORD>(item);
    if (Notify(query.hdr, NM_RECOGNIZEGESTURE) || Gone()) return false;
    SHRGINFO info{sizeof(SHRGINFO), window_, at, SHRG_RETURNCMD};
    if (SHRecognizeGesture(&info) != GN_CONTEXTMENU || Gone()) return false;
    NMRGINFO held{};
    held.ptAction = at;
    // This notification carries screen coordinates, while the query above used client coordinates.
    ClientToScreen(window_, &held.ptAction);
    held.dwItemSpec = static_cast<DWORD>(item);
    // Copied before sending, since the parent gets held by address and could change it.
    const POINT screen = held.ptAction;
    if (!Notify(held.hdr, GN_CONTEXTMENU) && !Gone()) {
        if (HWND parent = GetParent(window_))
            SendMessageW(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_), MAKELPARAM(screen.x, screen.y));
    }
    return true;
}

// Reports a click only for a press that is still tracked. NM_CLICK is sent even when no item was
// hit, with -1 as the item.
LRESULT ListViewControl::OnButtonUp(POINT at) {
    if (!tracking_) return 0;
    tracking_ = false;
    if (GetCapture() == window_) ReleaseCapture();
    LVHITTESTINFO hit{at, 0, -1, 0};
    const int item = HitTest(&hit, true);
    NotifyActivate(NM_CLICK, item, hit.iSubItem, at);
    if (Gone()) return 0;
    // One click activates only if press and release were on the same item, so sliding off to
    // another row does not.
    if (item >= 0 && item == pressed_ && (extendedStyle_ & LVS_EX_ONECLICKACTIVATE))
        NotifyActivate(LVN_ITEMACTIVATE, item, hit.iSubItem, at);
    return 0;
}

LRESULT ListViewControl::OnVScroll(WORD code) {
    const int page = CountPerPage();
    switch (code) {
        case SB_LINEUP: ScrollTo(top_ - 1); break;
        case SB_LINEDOWN: ScrollTo(top_ + 1); break;
        case SB_PAGEUP: ScrollTo(top_ - page); break;
        case SB_PAGEDOWN: ScrollTo(top_ + page); break;
        case SB_TOP: ScrollTo(0); break;
        // The count is past the highest allowed top, and ScrollTo clamps it to the last page.
        case SB_BOTTOM: ScrollTo(items_.ItemCount()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            // The position is read from the scroll bar because the message has only 16 bits for
            // it, which fails for lists beyond 65535 rows.
            if (GetScrollInfo(window_, SB_VERT, &info)) ScrollTo(info.nTrackPos);
            break;
        }
        default: break;
    }
    return 0;
}

// Unpacks the message parameters into typed arguments for the methods above. It runs inside the
// depth_ count of Procedure, so a branch that changes the rows only sets unpublished_ and the
// snapshot follows when the message is done.
LRESULT ListViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            // A new font changes the row height, and with it the page size and the highest top_.
            MeasureRows();
            ScrollTo(top_);
            if (LOWORD(lParam)) InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
        case WM_SIZE:
            // The page size follows the window's height, so a taller window can force a smaller
            // top_ and needs a new scroll bar page.
            ScrollTo(top_);
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND: return 1;  // the paint fills the whole client area
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            InvalidateRect(window_, nullptr, FALSE);
            NMHDR header{};
            Notify(header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        }
        // Keeps a dialog from using the arrow keys and characters itself, as OnKeyDown and OnChar
        // need them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN: return OnKeyDown(static_cast<UINT>(wParam));
        case WM_LBUTTONDOWN:
        // The second press of a double click is handled like any other press, so its release is
        // reported as a click too.
        case WM_LBUTTONDBLCLK: return OnButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_LBUTTONUP: return OnButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // If another window takes the capture, the press is given up and a later release sends no
        // click.
        case WM_CAPTURECHANGED: tracking_ = false; return 0;
        case WM_VSCROLL: return OnVScroll(LOWORD(wParam));

        case LVM_GETITEMCOUNT: return items_.ItemCount();
        case LVM_SETITEMCOUNT: return SetItemCount(static_cast<int>(wParam));
        case LVM_FINDITEMW: {
            const auto* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
            // The index is converted through a signed type of the same width, so that -1, a search
            // from the start, keeps its meaning.
            return find ? FindItem(static_cast<int>(static_cast<LONG_PTR>(wParam)), *find) : -1;
        }
        case WM_CHAR: return OnChar(static_cast<WCHAR>(wParam));
        case LVM_INSERTCOLUMNW: return InsertColumn(wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
        case LVM_SETCOLUMNW: return SetColumn(wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
        case LVM_GETCOLUMNW: return GetColumn(wParam, reinterpret_cast<LVCOLUMNW*>(lParam));
        case LVM_DELETECOLUMN:
            if (!items_.DeleteColumn(static_cast<int>(wParam))) return FALSE;
            unpublished_ = true;
            InvalidateRect(window_, nullptr, FALSE);
            return TRUE;
        case LVM_GETCOLUMNWIDTH: {
            const int column = static_cast<int>(wParam);
            return items_.HasColumn(column) ? items_.Column(column).width : 0;
        }
        case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wParam), static_cast<int>(lParam));
        case LVM_INSERTITEMW: return InsertItem(reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_SETITEMW: return SetItem(reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_GETITEMW: return GetItem(reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMTEXTW: {
            auto* item = reinterpret_cast<LVITEMW*>(lParam);
            if (!item) return FALSE;
            // Works on a copy, so the caller's structure stays as it was. The index comes from
            // wParam and the mask is forced to text, while the sub-item and the string are the
            // caller's.
            LVITEMW text = *item;
            text.mask = LVIF_TEXT;
            text.iItem = static_cast<int>(wParam);
            return SetItem(&text);
        }
        case LVM_GETITEMTEXTW: return GetItemText(wParam, reinterpret_cast<LVITEMW*>(lParam));
        case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
        case LVM_DELETEALLITEMS: return DeleteAllItems();
        case LVM_SETITEMSTATE: {
            const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
            if (!item) return FALSE;
            return SetState(static_cast<int>(static_cast<LONG_PTR>(wParam)), item->state, item->stateMask);
        }
        case LVM_GETITEMSTATE: {
            const int item = static_cast<int>(wParam);
            return items_.HasItem(item) ? static_cast<LRESULT>(items_.Item(item).state & static_cast<UINT>(lParam)) : 0;
        }
        case LVM_GETNEXTITEM:
            return GetNextItem(static_cast<int>(static_cast<LONG_PTR>(wParam)), static_cast<UINT>(lParam));
        case LVM_GETSELECTEDCOUNT: {
            int selected = 0;
            for (int i = items_.NextWith(-1, LVIS_SELECTED); i >= 0; i = items_.NextWith(i, LVIS_SELECTED)) ++selected;
            return selected;
        }
        case LVM_SETIMAGELIST: return SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam));
        case LVM_GETIMAGELIST:
            switch (static_cast<int>(wParam)) {
                case LVSIL_NORMAL: return reinterpret_cast<LRESULT>(normalImages_);
                case LVSIL_SMALL: return reinterpret_cast<LRESULT>(smallImages_);
                case LVSIL_STATE: return reinterpret_cast<LRESULT>(stateImages_);
                default: return 0;
            }
        case LVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            // The caller passes the code in rect->left. It is copied as an argument before
            // ItemRect writes to the same rectangle.
            return rect && ItemRect(static_cast<int>(wParam), rect->left, rect) ? TRUE : FALSE;
        }
        case LVM_GETSUBITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            // On the way in, top carries the sub-item and left the code, and both are overwritten
            // by the result.
            return rect && SubItemRect(static_cast<int>(wParam), rect->top, rect->left, rect) ? TRUE : FALSE;
        }
        case LVM_HITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), false);
        case LVM_SUBITEMHITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), true);
        case LVM_ENSUREVISIBLE:
            if (!items_.HasItem(static_cast<int>(wParam))) return FALSE;
            EnsureVisible(static_cast<int>(wParam), lParam != 0);
            return TRUE;
        // The distance comes in pixels and is cut to whole rows: 50 with rows of 18 scrolls by 2.
        case LVM_SCROLL: ScrollTo(top_ + static_cast<int>(lParam) / rowHeight_); return TRUE;
        case LVM_REDRAWITEMS:
            // Ends at the first index that does not exist, so an end far beyond the list costs
            // nothing.
            for (int i = std::max(0, static_cast<int>(wParam)); i <= static_cast<int>(lParam) && items_.HasItem(i); ++i)
                InvalidateItem(i);
            return TRUE;
        case LVM_GETTOPINDEX: return top_;
        case LVM_GETCOUNTPERPAGE: return CountPerPage();
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD previous = extendedStyle_;
            const auto mask = static_cast<DWORD>(wParam);
            const auto styles = static_cast<DWORD>(lParam);
            // With a mask only its bits change: LVS_EX_FULLROWSELECT as mask and 0 as styles
            // removes just that style. A mask of 0 replaces them all.
            extendedStyle_ = mask ? ((extendedStyle_ & ~mask) | (styles & mask)) : styles;
            InvalidateRect(window_, nullptr, FALSE);
            return static_cast<LRESULT>(previous);
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(extendedStyle_);
        case LVM_GETBKCOLOR: return static_cast<LRESULT>(background_);
        case LVM_SETBKCOLOR:
            background_ = static_cast<COLORREF>(lParam);
            InvalidateRect(window_, nullptr, FALSE);
            return TRUE;
        case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(textColour_);
        case LVM_SETTEXTCOLOR:
            textColour_ = static_cast<COLORREF>(lParam);
            InvalidateRect(window_, nullptr, FALSE);
            return TRUE;
        case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(textBackground_);
        case LVM_SETTEXTBKCOLOR:
            textBackground_ = static_cast<COLORREF>(lParam);
            InvalidateRect(window_, nullptr, FALSE);
            return TRUE;
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace pal
