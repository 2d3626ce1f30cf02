/*
 * Shows a category table in a one-column list view and paints the rows itself. Fill ties the view
 * to a table it does not copy: a row stores only its table index and checked state, and names,
 * colours and icons are looked up again when needed. Item activation and the Right key share one
 * path, which toggles the check or posts the zone and row to the parent. Painting and hit testing
 * use the same row layout, so they agree on where the boxes are. Adding or removing rows is
 * followed by a new drawing width and new automation text.
 */
#include "dialogs/CategoryManagerListView.h"

#include <algorithm>

#include "pim/CategoryTable.h"
#include "platform/automation.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

constexpr COLORREF kWhite = OwnerDrawnList::kSelectedTextColor;
constexpr COLORREF kBlack = OwnerDrawnList::kTextColor;
// With specials shown, table indexes 0 and 1 are the special entries and ordinary categories start
// at 2.
constexpr int kSpecialCount = 2;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// `inner` of a side `side` centred in `box`.
RECT Centred(const RECT& box, int width, int height) {
    // Spare room is split evenly: a width of 20 in a box from 0 to 30 gives 5 to 25. A size larger
    // than the box sticks out on both sides.
    const int left = box.left + (Width(box) - width) / 2;
    const int top = box.top + (Height(box) - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void DrawIconCentred(HDC dc, HICON icon, int size, const RECT& box) {
    if (icon == nullptr || size <= 0) return;
    const RECT at = Centred(box, size, size);
    DrawIconEx(dc, at.left, at.top, icon, size, size, 0, nullptr, DI_NORMAL);
}

// A box with nothing in it: a dotted frame of the swatch's inner height,
// across the box's width.
void DrawEmptyBox(HDC dc, const RECT& box, int innerHeight) {
    RECT frame = Centred(box, Width(box), innerHeight);
    DrawFocusRect(dc, &frame);
}

RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void FillWith(HDC dc, const RECT& area, COLORREF color) {
    ScopedBrush brush(CreateSolidBrush(color));
    FillRect(dc, &area, brush.Get());
}

}  // namespace

CCategoryManagerListView::~CCategoryManagerListView() {
    // The window may outlive the view only by a moment (its dialog goes
    // first); it must not call into a view that is gone.
    if (list != nullptr && IsWindow(list)) {
        // With the pointer cleared, ListProc passes messages to DefWindowProcW even if one arrives
        // before the old procedure is back.
        SetWindowLongPtrW(list, GWL_USERDATA, 0);
        if (previousProc != nullptr) SetWindowLongPtrW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    }
}

HWND CCategoryManagerListView::Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style, DWORD exStyle) {
    list = OwnerDrawnList::Create(parent, instance, controlId, u"CategoryList", style, exStyle, UiServices().appFonts);
    if (list == nullptr) return nullptr;
    // The pointer must be in place before ListProc is, since ListProc finds the view through it
    // and otherwise bypasses the list's own procedure.
    SetWindowLongPtrW(list, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CCategoryManagerListView::ListProc)));
    OwnerDrawnList::ResetToOneColumn(list);
    selected = -1;
    ComputeSizes();
    return list;
}

LRESULT CALLBACK CCategoryManagerListView::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<CCategoryManagerListView*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (view == nullptr || view->list != window) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC previous = view->previousProc;
    if (message == WM_GETDLGCODE) {
        // Enter activates a row here; the dialog must not take it for Done.
        const LRESULT own = previous != nullptr ? CallWindowProcW(previous, window, message, wParam, lParam) : 0;
        // The list's own codes are kept. The added ones make the dialog manager pass on the arrow
        // keys too, so Left and Right reach the branches below.
        return own | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    }
    if (message == WM_KEYDOWN && wParam == VK_LEFT) {
        view->OnLeftKey();
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_RIGHT) {
        view->OnRightKey();
        return 0;
    }
    return previous != nullptr ? CallWindowProcW(previous, window, message, wParam, lParam)
                               : DefWindowProcW(window, message, wParam, lParam);
}

// Left is taken from the list and has no effect here.
void CCategoryManagerListView::OnLeftKey() {}

void CCategoryManagerListView::OnRightKey() {
    const int row = GetSelected();
    // There is no tap point for a key; the negative x makes ZoneAt report the name zone.
    if (row >= 0) Activate(row, POINT{-1, -1});
}

void CCategoryManagerListView::ComputeSizes() {
    if (list == nullptr) return;
    // The width depends on the number of rows, so this has to run again after rows come or go and
    // after the list is moved. AppendRow leaves that to its callers, which may add many rows in a
    // row.
    drawWidth = OwnerDrawnList::UpdateColumnWidth(list, GetCount());
    leftMargin = ScaledX(2);
    rightMargin = ScaledX(2);
    iconSize = ScaledX(20);
}

int CCategoryManagerListView::GetCount() const {
    if (list == nullptr) return 0;
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// Failure gives 0, which is also the data of an unchecked row for table index 0. The callers
// therefore check the row's range first instead of testing the result.
LPARAM CCategoryManagerListView::ItemData(int row) const {
    if (list == nullptr || row < 0) return 0;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
    return item.lParam;
}

void CCategoryManagerListView::SetItemData(int row, LPARAM data) {
    if (list == nullptr || row < 0) return;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = data;
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Packs the table index and the checked state into the item's parameter. The index is stored
// because a row's number and its table index can differ.
void CCategoryManagerListView::AppendRow(int entryIndex, BOOL checked) {
    OwnerDrawnList::InsertRow(list, GetCount(),
                              (static_cast<LPARAM>(entryIndex) & kIndexMask) | (checked ? kCheckedBit : 0));
}

// The table is kept as a pointer and read at each painting, so it must stay alive while the list
// shows it. `checked` is used only during the call, but whether it is null decides if the rows
// have check boxes: an empty collection still gives them, all unticked.
void CCategoryManagerListView::Fill(CCategoryTable* categoryTable, BOOL specials, const CCategoryItemsBase* checked) {
    table = categoryTable;
    withSpecials = specials;
    checkBoxMode = checked != nullptr;
    entryCount = 0;
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    selected = -1;
    if (table != nullptr) {
        entryCount = table->GetCount() + (withSpecials ? kSpecialCount : 0);
        for (int index = 0; index < entryCount; ++index) {
            CCategoryEntry entry;
            // A category removed from the table keeps its place with no name.
            if (!table->GetEntry(withSpecials, index, &entry) || entry.name.IsEmpty()) continue;
            // Skipped entries leave gaps in the stored indexes: if entry 3 has no name, rows 0 to
            // 2 hold indexes 0 to 2 and row 3 holds index 4.
            AppendRow(index, checked != nullptr && checked->Contains(entry.name.c_str()));
        }
    }
    ComputeSizes();
    UpdateAutomationRows();
}

void CCategoryManagerListView::Select(int row) {
    if (list == nullptr) return;
    if (OwnerDrawnList::SelectRow(list, row, GetCount())) selected = row;
    // The list takes the focus even when the row could not be selected, as in an empty list.
    SetFocus(list);
}

int CCategoryManagerListView::GetSelected() const {
    if (list == nullptr) return -1;
    return OwnerDrawnList::GetSelected(list);
}

// Row -1 stands for the selected row. The index is written before the table is asked, so it can be
// set even when the result is FALSE.
BOOL CCategoryManagerListView::GetEntry(int row, CCategoryEntry* entry, int* indexOut) const {
    if (row == -1) row = GetSelected();
    if (table == nullptr || row < 0 || row >= GetCount()) return FALSE;
    const int index = static_cast<int>(ItemData(row) & kIndexMask);
    if (indexOut != nullptr) *indexOut = index;
    return table->GetEntry(withSpecials, index, entry);
}

BOOL CCategoryManagerListView::IsSpecialRow(int row) const {
    int index = -1;
    // Only the index is wanted here, so no entry is asked for.
    return withSpecials && GetEntry(row, nullptr, &index) && index < kSpecialCount;
}

BOOL CCategoryManagerListView::IsChecked(int row) const {
    if (row < 0 || row >= GetCount()) return FALSE;
    return (ItemData(row) & kCheckedBit) != 0;
}

void CCategoryManagerListView::SetChecked(int row, BOOL checked) {
    if (row < 0 || row >= GetCount()) return;
    const LPARAM data = ItemData(row);
    // Only the checked bit changes; the table index in the same value has to survive.
    SetItemData(row, checked ? (data | kCheckedBit) : (data & ~kCheckedBit));
    RedrawRow(row);
    UpdateAutomationRows();
}

// The category must already be in the table, as the row needs its index; an unknown name adds
// nothing.
void CCategoryManagerListView::InsertCategory(const WCHAR* name, BOOL checked, BOOL select) {
    if (list == nullptr || table == nullptr) return;
    int index = -1;
    if (!table->Find(name, &index)) return;
    // Find counts ordinary categories only, while rows count the specials as well: found at 5, the
    // category is stored as 7.
    if (withSpecials) index += kSpecialCount;
    entryCount = std::max(entryCount, index + 1);
    AppendRow(index, checked);
    // The new row goes to the end whatever its table index, so the last row is the one to select.
    if (select) Select(GetCount() - 1);
    ComputeSizes();
    UpdateAutomationRows();
    InvalidateRect(list, nullptr, TRUE);
}

// Names are read from the table, so this finds a row only while the table still holds the name;
// RemoveEntry needs just the index. Case is ignored, and special rows are passed over even when
// their name matches.
void CCategoryManagerListView::RemoveCategory(const WCHAR* name) {
    if (table == nullptr || name == nullptr) return;
    for (int row = 0; row < GetCount(); ++row) {
        CCategoryEntry entry;
        int index = -1;
        if (GetEntry(row, &entry, &index) && !(withSpecials && index < kSpecialCount) &&
            _wcsicmp(entry.name.c_str(), name) == 0) {
            RemoveEntry(index);
            return;
        }
    }
}

// Takes a table index, not a row number. The other rows keep their stored indexes, which relies on
// the table not renumbering its entries after a removal.
void CCategoryManagerListView::RemoveEntry(int entryIndex) {
    if (list == nullptr) return;
    for (int row = 0; row < GetCount(); ++row) {
        if (static_cast<int>(ItemData(row) & kIndexMask) != entryIndex) continue;
        SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        break;
    }
    ComputeSizes();
    UpdateAutomationRows();
    InvalidateRect(list, nullptr, TRUE);
}

int CCategoryManagerListView::CollectChecked(CCategoryItemsBase& out) const {
    // Without check boxes there is nothing to collect, and `out` keeps what it had; otherwise it
    // is emptied first.
    if (!checkBoxMode) return 0;
    out.Clear();
    for (int row = 0; row < GetCount(); ++row) {
        CCategoryEntry entry;
        if (!IsChecked(row) || !GetEntry(row, &entry, nullptr) || entry.name.IsEmpty()) continue;
        out.Add(entry.name.c_str());
    }
    return out.GetCount();
}

// A null area means the parent's whole client area.
void CCategoryManagerListView::Resize(const RECT* area) {
    if (list == nullptr) return;
    RECT to{};
    if (area != nullptr)
        to = *area;
    else
        GetClientRect(GetParent(list), &to);
    MoveWindow(list, to.left, to.top, Width(to), Height(to), TRUE);
    ComputeSizes();
}

void CCategoryManagerListView::RedrawRow(int row) {
    if (list == nullptr || row < 0) return;
    SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

// Publishes the rows as text, one line per row, such as "[x] " and the name for a ticked row; the
// prefix is left out without check boxes. The text is a snapshot, so it must be set again after a
// change to rows or checks.
void CCategoryManagerListView::UpdateAutomationRows() {
    if (list == nullptr) return;
    CeString rows;
    for (int row = 0; row < GetCount(); ++row) {
        CCategoryEntry entry;
        if (!GetEntry(row, &entry, nullptr)) continue;
        if (checkBoxMode) rows.Append(IsChecked(row) ? u"[x] " : u"[ ] ");
        rows.Append(entry.name.c_str());
        rows.Append(u"\n");
    }
    SetWindowAutomationProperty(list, kRowsProperty, rows.c_str());
}

int CCategoryManagerListView::RowHeight() const {
    if (list == nullptr || GetCount() == 0) return 0;
    // LVM_GETITEMRECT reads the wanted part of the item from the rectangle's left member and then
    // overwrites it with the answer.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
    return Height(bounds);
}

// Places the boxes from the right edge inwards (swatch, icon, time filter) and leaves the name
// what remains. With ScaledX(n) = n, a row 22 high from 0 and drawWidth 240, the right edge is
// 239: the swatch spans 207 to 237, the icon 182 to 203, the time filter 156 to 177, and the name
// ends at 152. It starts at 24 behind a check box from 2 to 22, or else at 2.
CCategoryRowLayout CCategoryManagerListView::LayoutRow(const RECT& rowRect, BOOL timeFilterBox) const {
    CCategoryRowLayout layout;
    RECT row = rowRect;
    row.right = drawWidth - 1;
    const int h = Height(row);
    const int side = std::max(0, h - 2);
    if (checkBoxMode) {
        const int left = row.left + ScaledX(2);
        layout.checkBox = RECT{left, row.top + 1, left + side, row.top + 1 + side};
    }
    const int swatchWidth = side + ScaledX(10);
    const int swatchTop = row.top + (h - side) / 2;
    const int swatchRight = row.right - ScaledX(2);
    layout.swatch = RECT{swatchRight - swatchWidth, swatchTop, swatchRight, swatchTop + side};

    const int iconWidth = std::max(0, h - 1);
    const int iconRight = layout.swatch.left - ScaledX(4);
    layout.icon = RECT{iconRight - iconWidth, row.top + 1, iconRight, row.bottom - 1};

    int leftmost = layout.icon.left;
    if (timeFilterBox) {
        const int moved = iconWidth + ScaledX(5);
        layout.timeFilter =
            RECT{layout.icon.left - moved, layout.icon.top, layout.icon.right - moved, layout.icon.bottom};
        leftmost = layout.timeFilter.left;
    } else {
        // An empty box at the icon's left edge: ZoneAt tests the icon first, so no x can land in
        // the time-filter zone of such a row.
        layout.timeFilter = RECT{layout.icon.left, layout.icon.top, layout.icon.left, layout.icon.bottom};
    }
    const int nameLeft = checkBoxMode ? layout.checkBox.right + ScaledX(2) : row.left + ScaledX(2);
    // In a narrow list the boxes can reach past the name's start; the name then gets width 0
    // instead of a negative one.
    layout.name = RECT{nameLeft, row.top, std::max(nameLeft, leftmost - ScaledX(4)), row.bottom};
    return layout;
}

WPARAM CCategoryManagerListView::ZoneAt(int row, int x) const {
    // A negative x means activation without a tap point.
    if (x < 0 || list == nullptr) return CATROW_ZONE_NAME;
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
        return CATROW_ZONE_NAME;
    // The row's own boxes: a special row has no time-filter box, so the
    // boxes of the row drawn last may not be this row's.
    const CCategoryRowLayout layout = LayoutRow(bounds, !IsSpecialRow(row));
    // Tested from right to left by left edges alone, so a gap belongs to the box on its left. With
    // the swatch at 207 and the icon at 182 to 203, x = 205 is the icon zone.
    if (x >= layout.swatch.left) return CATROW_ZONE_COLOR;
    if (x >= layout.icon.left) return CATROW_ZONE_ICON;
    if (x >= layout.timeFilter.left) return CATROW_ZONE_TIME_FILTER;
    return CATROW_ZONE_NAME;
}

void CCategoryManagerListView::Activate(int row, POINT at) {
    if (row < 0 || row >= GetCount()) return;
    // With check boxes the whole row is one switch: the tapped place does not matter and the
    // parent gets no message.
    if (checkBoxMode) {
        SetChecked(row, !IsChecked(row));
        return;
    }
    // Posted, so the parent acts after the list has finished its own notification. The zone
    // travels in wParam and the row in lParam.
    PostMessageW(GetParent(list), APPMSG_ROW_ACTIVATE, ZoneAt(row, at.x), static_cast<LPARAM>(row));
}

void CCategoryManagerListView::OnItemChanged(const NMLISTVIEW& change) {
    // The focused row is always the selected one.
    if ((change.uNewState & LVIS_FOCUSED) && !(change.uNewState & LVIS_SELECTED)) Select(change.iItem);
    if (change.uNewState & LVIS_SELECTED) selected = change.iItem;
}

LRESULT CCategoryManagerListView::OnNotify(NMHDR* header) {
    if (header == nullptr || list == nullptr) return 0;
    switch (header->code) {
        case GN_CONTEXTMENU: return OnContextMenuGesture(header);
        case NM_CUSTOMDRAW: return OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        case NM_RECOGNIZEGESTURE: return OnRecognizeGesture(header);
        case LVN_ITEMACTIVATE: return OnItemActivate(*reinterpret_cast<const NMITEMACTIVATE*>(header));
        case LVN_KEYDOWN: return OnKeyDown(*reinterpret_cast<const NMLVKEYDOWN*>(header));
        case LVN_ODFINDITEMW: return OnFindItem(header);
        case NM_CLICK: return OnClick(*reinterpret_cast<const NMITEMACTIVATE*>(header));
        case LVN_ITEMCHANGED: OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(header)); return 0;
        default: return 0;
    }
}

LRESULT CCategoryManagerListView::OnContextMenuGesture(NMHDR*) { return 0; }
LRESULT CCategoryManagerListView::OnRecognizeGesture(NMHDR*) { return 1; }
LRESULT CCategoryManagerListView::OnKeyDown(const NMLVKEYDOWN&) { return 0; }
// -1 tells the list that no item matches the search.
LRESULT CCategoryManagerListView::OnFindItem(NMHDR*) { return -1; }
LRESULT CCategoryManagerListView::OnClick(const NMITEMACTIVATE&) { return 0; }

LRESULT CCategoryManagerListView::OnItemActivate(const NMITEMACTIVATE& activate) {
    Activate(activate.iItem, activate.ptAction);
    return 0;
}

LRESULT CCategoryManagerListView::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
    if (const std::optional<LRESULT> answer = OwnerDrawnList::AnswerBeforeRowDrawing(draw)) return *answer;
    const HDC dc = draw.nmcd.hdc;
    if (dc == nullptr || table == nullptr) return CDRF_DODEFAULT;
    // The entry comes from the item's parameter, not the row number, because entries without a
    // name have no row.
    const int index = static_cast<int>(draw.nmcd.lItemlParam & kIndexMask);
    CCategoryEntry entry;
    if (!table->GetEntry(withSpecials, index, &entry)) return CDRF_DODEFAULT;
    const BOOL special = withSpecials && index < kSpecialCount;
    const BOOL checked = (draw.nmcd.lItemlParam & kCheckedBit) != 0;

    RECT rowRect = draw.nmcd.rc;
    // The same right edge as in LayoutRow, so the highlight and the boxes are measured from one
    // line.
    rowRect.right = drawWidth - 1;
    const int h = Height(rowRect);
    const CCategoryRowLayout layout = LayoutRow(draw.nmcd.rc, !special);
    const bool isSelected = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
    if (isSelected) FillWith(dc, rowRect, GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF oldText = SetTextColor(dc, isSelected ? kWhite : kBlack);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    CSelectGuard pen(dc, GetStockObject(isSelected ? WHITE_PEN : BLACK_PEN));

    CImageCache* images = UiServices().images;
    if (checkBoxMode && images != nullptr) {
        int size = 0;
        // The size that comes back, not the one asked for, is used to centre the icon.
        const HICON box = images->GetIcon(checked ? NAMEDICON_CHECKBOXX : NAMEDICON_CHECKBOX, h - 2, &size);
        DrawIconCentred(dc, box, size, layout.checkBox);
    }

    // Equals the height of the swatch shrunk by one pixel, so empty boxes line up with the frame
    // of a swatch without colour: 18 for a swatch 20 high.
    const int innerHeight = std::max(0, Height(layout.swatch) - 2);
    if (entry.color == CATEGORY_NO_COLOR) {
        const RECT frame = Shrunk(layout.swatch, 1);
        DrawFocusRect(dc, &frame);
    } else {
        // Three fills, each on top of the last, leave a white edge, a black edge and the colour
        // inside: a swatch of 30 by 20 keeps 26 by 16 for the colour. The white edge sets the
        // swatch off from a dark highlight.
        FillWith(dc, layout.swatch, kWhite);
        FillWith(dc, Shrunk(layout.swatch, 1), kBlack);
        // The mask clears the top byte, so the value is a plain RGB colour for CreateSolidBrush.
        FillWith(dc, Shrunk(layout.swatch, 2), entry.color & 0x00FFFFFF);
    }

    int iconDrawn = 0;
    const HICON icon = table->GetEntryIcon(withSpecials, index, h - 1, &iconDrawn);
    if (icon != nullptr)
        DrawIconCentred(dc, icon, iconDrawn, layout.icon);
    else
        DrawEmptyBox(dc, layout.icon, innerHeight);

    // Special entries have no time filter, and their layout has no room for the box, so not even
    // an empty frame is drawn.
    if (!special) {
        if (entry.filter.enabled && images != nullptr) {
            int size = 0;
            const HICON clock = images->GetIcon(NAMEDICON_CLOCK, Width(layout.timeFilter), &size);
            DrawIconCentred(dc, clock, size, layout.timeFilter);
        } else {
            DrawEmptyBox(dc, layout.timeFilter, innerHeight);
        }
    }
    iconLeft = layout.icon.left;
    swatchLeft = layout.swatch.left;
    timeFilterLeft = layout.timeFilter.left;

    CSelectGuard fontGuard(dc, OwnerDrawnList::RowFont());
    RECT nameRect = layout.name;
    DrawTextW(dc, entry.name.c_str(), entry.name.GetLength(), &nameRect, DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);

    // The device context is the list's own, so its text colour and mode are put back. The early
    // returns above come before either is changed.
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    return CDRF_DODEFAULT;
}
