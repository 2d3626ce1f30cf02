/*
 * Creates and drives a report list whose visible content is painted by its view. A view creates
 * the list, resets it to one column, inserts a row per item with its own data value, then sets the
 * column width and draws across the width it gets back. During painting, AnswerBeforeRowDrawing
 * steers the list to the stage where the view draws. Nothing is stored here: the row count comes
 * from the caller on each call.
 */
#include "dialogs/OwnerDrawnList.h"

#include <algorithm>

#include "ui/UiServices.h"
#include "utilities/FontCache.h"

namespace OwnerDrawnList {

namespace {

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
// Every item's own text: long enough that the list never measures an item
// narrower than its row, and never shown (rows are drawn over it).
constexpr WCHAR kPlaceholder[] =
    u"                                                                                                                 "
    u"x";
static_assert(sizeof kPlaceholder / sizeof kPlaceholder[0] == 115);
constexpr int kMaxColumns = 10;

}  // namespace

HWND Create(HWND parent, HINSTANCE instance, UINT controlId, const WCHAR* name, DWORD style, DWORD exStyle,
            CFontCache* fonts) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RECT area{};
    GetClientRect(parent, &area);
    const HWND list = CreateWindowExW(0, WC_LISTVIEW, name, style != 0 ? style : kDefaultStyle, area.left, area.top,
                                      area.right - area.left, area.bottom - area.top, parent,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), instance, nullptr);
    if (list == nullptr) return nullptr;
    if (fonts != nullptr)
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(9, FONTSTYLE_REGULAR)), FALSE);
    // A mask of 0 makes the message replace the whole set of extended styles, not just add to it.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle != 0 ? exStyle : kDefaultExStyle);
    return list;
}

void ResetToOneColumn(HWND list) {
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    // The columns behind move up after each deletion, so column 0 is deleted until the list
    // refuses; the limit of 10 bounds the loop.
    for (int column = 0; column < kMaxColumns && SendMessageW(list, LVM_DELETECOLUMN, 0, 0); ++column) {
    }
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    // A provisional width; UpdateColumnWidth sets the real one.
    column.cx = 10;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

void InsertRow(HWND list, int index, LPARAM data) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    // The cast is needed because the structure also serves for reading text back; an insertion
    // only reads the string.
    item.pszText = const_cast<WCHAR*>(kPlaceholder);
    item.lParam = data;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int UpdateColumnWidth(HWND list, int rowCount) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int drawWidth = screenWidth;
    if (rowCount > static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)))
        drawWidth -= GetSystemMetrics(SM_CXVSCROLL);
    // On a 240 by 320 screen the column becomes 420 wide, so it still covers the row after the
    // screen is rotated. The returned width follows the present orientation, so it must be asked
    // for again after a rotation.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, std::max(screenWidth, screenHeight) + 100);
    return drawWidth;
}

bool SelectRow(HWND list, int row, int rowCount) {
    if (row < 0 || row >= rowCount) return false;
    LVITEMW state{};
    state.state = kSelectedAndFocused;
    state.stateMask = kSelectedAndFocused;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    return true;
}

int GetSelected(HWND list) {
    // Starting at -1 makes the search include the first item.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Each answer asks for the next stage: the list's pre-paint requests one notice per item, and the
// item's pre-paint requests its post-paint. Dropping either answer would stop the view's drawing
// from being called.
std::optional<LRESULT> AnswerBeforeRowDrawing(const NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPOSTPAINT: return std::nullopt;
        default: return CDRF_DODEFAULT;
    }
}

HFONT RowFont() {
    CFontCache* fonts = UiServices().appFonts;
    return fonts != nullptr ? fonts->GetFont(9, FONTSTYLE_REGULAR) : nullptr;
}

}  // namespace OwnerDrawnList
