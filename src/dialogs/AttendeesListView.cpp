/*
 * Keeps copies of the attendees in a vector and shows them in a list view whose rows it paints
 * itself. The item parameters are pointers into that vector, so a change to the vector must be
 * followed by a rebuild of the rows before the list paints again; setting, adding and removing all
 * end in that same rebuild. The drawing width is worked out after the rows, since a scroll bar can
 * take part of it. The owning dialog passes the list's notifications in, and these drive both the
 * painting and the rule that focus and selection stay on one row.
 */
#include "dialogs/AttendeesListView.h"

#include <algorithm>
#include <new>

#include "dialogs/OwnerDrawnList.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

int TextWidth(HDC dc, const WCHAR* text, int length) {
    if (length <= 0) return 0;
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text, length, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return measured.right - measured.left;
}

// The longest prefix of `text` that fits `room` pixels, never ending inside
// a surrogate pair.
int FittingPrefix(HDC dc, const WCHAR* text, int length, int room) {
    if (TextWidth(dc, text, length) <= room) return length;
    // Binary search: a prefix of `fits` characters fits and one of `tooLong` does not. With 10
    // characters of which 6 fit, the middles 5, 7 and 6 move the pair from 0/10 to 5/10, 5/7 and
    // 6/7, where it stops.
    int fits = 0;
    int tooLong = length;
    while (tooLong - fits > 1) {
        const int middle = fits + (tooLong - fits) / 2;
        if (TextWidth(dc, text, middle) <= room)
            fits = middle;
        else
            tooLong = middle;
    }
    // A prefix that ends in a high surrogate has lost the other half of its pair, so one more unit
    // is dropped.
    if (fits > 0 && IsHighSurrogate(text[fits - 1])) --fits;
    return fits;
}

}  // namespace

HWND CAttendeesListView::Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style, DWORD exStyle) {
    list = OwnerDrawnList::Create(parent, instance, controlId, u"", style, exStyle, UiServices().systemFonts);
    if (list == nullptr) return nullptr;
    lastSelected = -1;
    Clear();
    return list;
}

void CAttendeesListView::Clear() {
    records.clear();
    if (list == nullptr) return;
    OwnerDrawnList::ResetToOneColumn(list);
    UpdateColumnWidth();
}

void CAttendeesListView::UpdateColumnWidth() {
    if (list == nullptr) return;
    drawWidth = OwnerDrawnList::UpdateColumnWidth(list, GetCount());
}

void CAttendeesListView::FillRows() {
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (int index = 0; index < GetCount(); ++index)
        OwnerDrawnList::InsertRow(list, index, reinterpret_cast<LPARAM>(&records[static_cast<size_t>(index)]));
    UpdateColumnWidth();
}

BOOL CAttendeesListView::SetAttendees(const CAttendee* attendees, int count) {
    std::vector<CAttendee> copied;
    try {
        // A null pointer or a negative count gives an empty list. The copy is made aside, so
        // running out of memory leaves the records and rows alone.
        if (attendees != nullptr) copied.assign(attendees, attendees + std::max(0, count));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // After the swap `copied` holds the old records until the function returns, so the old items
    // still point at live records while FillRows deletes them.
    records.swap(copied);
    FillRows();
    return TRUE;
}

BOOL CAttendeesListView::Append(const CAttendee& attendee) {
    try {
        records.push_back(attendee);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The items point into the records: they are made again after the
    // records grew.
    FillRows();
    return TRUE;
}

BOOL CAttendeesListView::RemoveSelected() {
    const int selected = GetSelectedIndex();
    if (selected < 0 || selected >= GetCount()) return FALSE;
    // The records behind the erased one move down, which leaves their items pointing at the wrong
    // attendee until FillRows has run.
    records.erase(records.begin() + selected);
    FillRows();
    // The row that moved up is selected, or the new last one: removing row 4 of 5 leaves 4 rows
    // and selects min(4, 3) = 3.
    if (GetCount() > 0) SelectAndFocus(std::min(selected, GetCount() - 1));
    InvalidateRect(list, nullptr, TRUE);
    return TRUE;
}

const CAttendee* CAttendeesListView::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records[static_cast<size_t>(index)];
}

int CAttendeesListView::GetSelectedIndex() const {
    if (list == nullptr) return -1;
    return OwnerDrawnList::GetSelected(list);
}

void CAttendeesListView::SelectAndFocus(int index) {
    if (list == nullptr) return;
    if (OwnerDrawnList::SelectRow(list, index, GetCount())) lastSelected = index;
    SetFocus(list);
}

void CAttendeesListView::Move(const RECT& area) {
    if (list == nullptr) return;
    MoveWindow(list, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    UpdateColumnWidth();
}

void CAttendeesListView::OnItemChanged(const NMLISTVIEW& change) {
    // The focused row is always the selected one.
    if ((change.uNewState & LVIS_FOCUSED) && !(change.uNewState & LVIS_SELECTED)) SelectAndFocus(change.iItem);
}

LRESULT CAttendeesListView::OnNotify(NMHDR* header) {
    if (header == nullptr || list == nullptr) return 0;
    switch (header->code) {
        // A held tap never becomes a context menu here.
        case NM_RECOGNIZEGESTURE: return 1;
        case LVN_ITEMCHANGED: OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(header)); return 0;
        case NM_CUSTOMDRAW: return OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        default: return 0;
    }
}

LRESULT CAttendeesListView::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
    // The earlier drawing stages are answered here; the code below runs only when the helper gives
    // no answer.
    if (const std::optional<LRESULT> answer = OwnerDrawnList::AnswerBeforeRowDrawing(draw)) return *answer;
    const auto* attendee = reinterpret_cast<const CAttendee*>(draw.nmcd.lItemlParam);
    const HDC dc = draw.nmcd.hdc;
    if (attendee == nullptr || dc == nullptr) return 0;
    RECT row = draw.nmcd.rc;
    row.right = drawWidth;
    const bool selected = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
    if (selected) {
        ScopedBrush highlight(CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT)));
        FillRect(dc, &row, highlight.Get());
    }
    CSelectGuard fontGuard(dc, OwnerDrawnList::RowFont());
    SetTextColor(dc, selected ? OwnerDrawnList::kSelectedTextColor : OwnerDrawnList::kTextColor);
    SetBkMode(dc, TRANSPARENT);

    // Name and address get half the row each: at a width of 240 from 0, the name ends at 120 and
    // the address starts ScaledX(4) further right.
    const int middle = row.left + (row.right - row.left) / 2;
    RECT nameRect{row.left + ScaledX(1), row.top, middle, row.bottom};
    DrawTextW(dc, attendee->name.c_str(), attendee->name.GetLength(), &nameRect,
              DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);

    RECT addressRect{middle + ScaledX(4), row.top, row.right, row.bottom};
    const int room = addressRect.right - addressRect.left;
    if (room > 0) {
        const WCHAR* address = attendee->address.c_str();
        // The address is cut before drawing because right-aligned text that is too wide would lose
        // its beginning instead of its end.
        const int shown = FittingPrefix(dc, address, attendee->address.GetLength(), room);
        DrawTextW(dc, address, shown, &addressRect, DT_NOPREFIX | DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    return 0;
}
