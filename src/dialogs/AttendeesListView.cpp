#include "dialogs/AttendeesListView.h"

#include <algorithm>

#include "platform/crt.h"
#include "platform/shell.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
// Every item's own text: long enough that the list never measures an item
// narrower than its row, and never shown (rows are drawn over it).
constexpr WCHAR kPlaceholder[] =
    u"                                                                                                                 "
    u"x";
static_assert(sizeof kPlaceholder / sizeof kPlaceholder[0] == 115);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kMaxColumns = 10;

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
    int fits = 0;
    int tooLong = length;
    while (tooLong - fits > 1) {
        const int middle = fits + (tooLong - fits) / 2;
        if (TextWidth(dc, text, middle) <= room)
            fits = middle;
        else
            tooLong = middle;
    }
    if (fits > 0 && IsHighSurrogate(text[fits - 1])) --fits;
    return fits;
}

}  // namespace

HWND CAttendeesListView::Create(HWND parent, HINSTANCE instance, UINT controlId, DWORD style, DWORD exStyle) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RECT area{};
    GetClientRect(parent, &area);
    list = CreateWindowExW(0, WC_LISTVIEW, u"", style != 0 ? style : kDefaultStyle, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), instance, nullptr);
    if (list == nullptr) return nullptr;
    if (CFontCache* fonts = UiServices().systemFonts)
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(9, FONTSTYLE_REGULAR)), FALSE);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle != 0 ? exStyle : kDefaultExStyle);
    lastSelected = -1;
    Clear();
    return list;
}

void CAttendeesListView::Clear() {
    records.clear();
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (int column = 0; column < kMaxColumns && SendMessageW(list, LVM_DELETECOLUMN, 0, 0); ++column) {
    }
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = 10;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    UpdateColumnWidth();
}

void CAttendeesListView::UpdateColumnWidth() {
    if (list == nullptr) return;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    drawWidth = screenWidth;
    if (GetCount() > static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)))
        drawWidth -= GetSystemMetrics(SM_CXVSCROLL);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, std::max(screenWidth, screenHeight) + 100);
}

void CAttendeesListView::FillRows() {
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (int index = 0; index < GetCount(); ++index) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<WCHAR*>(kPlaceholder);
        item.lParam = reinterpret_cast<LPARAM>(&records[static_cast<size_t>(index)]);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    UpdateColumnWidth();
}

void CAttendeesListView::SetAttendees(const CAttendee* attendees, int count) {
    records.clear();
    if (attendees != nullptr) records.assign(attendees, attendees + std::max(0, count));
    FillRows();
}

void CAttendeesListView::Append(const CAttendee& attendee) {
    // The items point into the records: they are made again after the
    // records grew.
    records.push_back(attendee);
    FillRows();
}

BOOL CAttendeesListView::RemoveSelected() {
    const int selected = GetSelectedIndex();
    if (selected < 0 || selected >= GetCount()) return FALSE;
    records.erase(records.begin() + selected);
    FillRows();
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
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CAttendeesListView::SelectAndFocus(int index) {
    if (list == nullptr) return;
    if (index >= 0 && index < GetCount()) {
        LVITEMW state{};
        state.state = kSelectedAndFocused;
        state.stateMask = kSelectedAndFocused;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
        lastSelected = index;
    }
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
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPOSTPAINT: break;
        default: return CDRF_DODEFAULT;
    }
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
    HFONT font = nullptr;
    if (CFontCache* fonts = UiServices().appFonts) font = fonts->GetFont(9, FONTSTYLE_REGULAR);
    CSelectGuard fontGuard(dc, font);
    SetTextColor(dc, selected ? kWhite : kBlack);
    SetBkMode(dc, TRANSPARENT);

    const int middle = row.left + (row.right - row.left) / 2;
    RECT nameRect{row.left + ScaledX(1), row.top, middle, row.bottom};
    DrawTextW(dc, attendee->name.c_str(), attendee->name.GetLength(), &nameRect,
              DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);

    RECT addressRect{middle + ScaledX(4), row.top, row.right, row.bottom};
    const int room = addressRect.right - addressRect.left;
    if (room > 0) {
        const WCHAR* address = attendee->address.c_str();
        const int shown = FittingPrefix(dc, address, attendee->address.GetLength(), room);
        DrawTextW(dc, address, shown, &addressRect, DT_NOPREFIX | DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    return 0;
}
