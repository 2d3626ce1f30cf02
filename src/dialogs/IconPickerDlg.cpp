/*
 * Shows a folder's icons as a grid inside a report list and returns the file of the chosen cell.
 * The list holds only placeholder text: custom draw paints each cell from its icon file, and the
 * picker keeps the selected column itself, since the list selects whole rows. Loading a set,
 * laying out columns and building rows must run in that order, because the row count needs both
 * the icon and the column count. ListProc takes taps and Left/Right before the list does; Pick
 * turns the selected cell into an icon index once the modal loop has ended.
 */
#include "dialogs/IconPickerDlg.h"

#include "dialogs/PickerFolders.h"
#include "dialogs/SoftKeyMenu.h"
#include "options/AppOptions.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "ui/UiServices.h"
#include "utilities/IconFile.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"

namespace {

constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
constexpr DWORD kListExStyle = 0x30000040 | LVS_EX_GRIDLINES;
// Each cell's text: never drawn, it only gives the list something to hold.
constexpr WCHAR kPlaceholder[] = u"                     .";
// The gesture query a list sends its parent before it recognises a hold.
constexpr UINT kGestureQuery = static_cast<UINT>(-50);

CeString IconSetOption() {
    if (const CAppOptions* options = UiServices().options) return options->app.iconSet.GetText();
    return CeString(u"");
}

// Without application options the choice is just not remembered; the picker still runs.
void SetIconSetOption(const WCHAR* name) {
    if (CAppOptions* options = UiServices().options) options->app.iconSet.SetText(name);
}

// The image list's side, which sets the rows' height.
int RowImageSize(int dpi) {
    // Twice IconSizeForDpi in each case (44 for 22, 64 for 32, 32 for 16), which is also the
    // narrowest cell's width. Change the two functions together.
    if (dpi == 128 || dpi == 131) return 44;
    return dpi > 131 ? 64 : 32;
}

// Shows the wait cursor for its life.
class WaitCursor {
public:
    WaitCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous); }
    // A copy would put the previous cursor back while the wait is still going on.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous;
};

}  // namespace

CIconPickerDlg::CIconPickerDlg() = default;

CIconPickerDlg::~CIconPickerDlg() {
    if (rowHeight != nullptr) ImageList_Destroy(rowHeight);
}

int CIconPickerDlg::IconSizeForDpi(int dpi) {
    if (dpi == 128 || dpi == 131) return 22;
    return dpi > 131 ? 32 : 16;
}

// With 240 pixels and a minimum of 32, 7 columns fit and 16 pixels remain; each column gets 2
// more, so the width is 34 and the last column takes 240 - 6 * 34 = 36. With 230 pixels the
// remainder of 6 is less than one per column, so the width stays 32 and the last column takes 38.
CIconGridColumns CIconPickerDlg::LayOutColumns(int usableWidth, int minimum) {
    // The fallback for too narrow a space is one column of the whole width. The count is therefore
    // at least 1, which the divisions by it elsewhere rely on.
    CIconGridColumns out{1, usableWidth > 0 ? usableWidth : 0, usableWidth > 0 ? usableWidth : 0};
    if (minimum <= 0 || usableWidth < minimum) return out;
    out.count = usableWidth / minimum;
    const int remainder = usableWidth % minimum;
    out.width = minimum + (remainder >= out.count ? remainder / out.count : 0);
    out.lastWidth = usableWidth - out.width * (out.count - 1);
    return out;
}

int CIconPickerDlg::Pick(HWND parent, const WCHAR* title, CeString& path) {
    titleText = title != nullptr ? title : u"";
    const INT_PTR result = DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, titleText.c_str(), TRUE, IDI_ICON_PICKER);
    if (rowHeight != nullptr) {
        ImageList_Destroy(rowHeight);
        rowHeight = nullptr;
    }
    if (result != 1) return 0;
    // The selection outlives the windows, so it can be read after the dialog has closed. With 17
    // icons in 7 columns, row 2 and column 3 give 17, an empty cell behind the last icon, and the
    // pick counts as cancelled.
    const int index = selectedRow * columns.count + selectedColumn;
    if (index < 0 || index >= icons.GetCount()) return 0;
    CeString chosen;
    if (!icons.GetItemPathString(index, chosen) || chosen.IsEmpty()) return 0;
    path = chosen;
    return 1;
}

// Needs the sets loaded. It also sets lastSetCommand, the upper bound by which OnCommand and
// OnInitMenuPopup recognise set commands: with 3 subfolders that is 15004.
HMENU CIconPickerDlg::CreateSoftKeyMenu() {
    ScopedMenu popup(CreatePopupMenu());
    AppendMenuW(popup.Get(), MF_STRING | MF_GRAYED, kCmdHeading, DialogText(IDS_MENU_ICON_SETS));
    AppendMenuW(popup.Get(), MF_STRING, kCmdDefaultSet, UiServices().productName);
    lastSetCommand = kCmdDefaultSet;
    // Set commands must stay below kCmdAboutSets, so 15002 to 15049 leave room for 48 subfolders;
    // later ones get no menu entry.
    for (int i = 0; i < sets.GetCount() && kCmdFirstSet + static_cast<UINT>(i) < kCmdAboutSets; ++i) {
        lastSetCommand = kCmdFirstSet + static_cast<UINT>(i);
        AppendMenuW(popup.Get(), MF_STRING, lastSetCommand, sets.GetItem(i));
    }
    AppendCommand(popup.Get(), kCmdAboutSets, IDS_MENU_ABOUT_ICON_SETS);
    AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
    AppendCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    AppendPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
    return menu.Release();
}

BOOL CIconPickerDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    // Each run starts on the first cell, whatever an earlier Pick left selected.
    selectedColumn = 0;
    selectedRow = 0;
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int dpi = GetScreenDpiX();
    iconSize = IconSizeForDpi(dpi);
    minimumCell = 2 * iconSize;
    // Loaded before the menu is made, which lists them.
    sets.Load(GetIconsFolder().c_str(), nullptr);
    ScopedMenu menu(CreateSoftKeyMenu());
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), FALSE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    // With these flags the Back key loses its default action and reaches the dialog as a hot key,
    // for OnHotKey.
    const WORD backFlags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, backFlags, backFlags);

    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RECT client{};
    GetClientRect(dialog, &client);
    list = CreateWindowExW(0, u"SysListView32", u"", kListStyle, 0, 0, client.right, client.bottom, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), ProgramModule(), nullptr);
    // The dialog stays open without a grid, so the other handlers test the list for null. TRUE
    // leaves the focus to the dialog manager, as none was set here.
    if (list == nullptr) return TRUE;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kListExStyle);
    SetFocus(list);
    LoadSet(-1);
    const int rowSide = RowImageSize(dpi);
    rowHeight = ImageList_Create(rowSide, rowSide, ILC_COLOR, 1, 0);
    if (rowHeight != nullptr) SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowHeight));
    // The list gets its final size first, because the columns are computed from its client width.
    LayoutNow();
    LayOutListColumns();
    BuildRows();
    // The old procedure is kept because ListProc passes on to it what it does not handle itself;
    // OnDestroy puts it back.
    listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CIconPickerDlg::ListProc)));
    return FALSE;
}

void CIconPickerDlg::LoadSet(int set) {
    WaitCursor wait;
    const CeString iconsFolder = GetIconsFolder();
    CeString path;
    if (set < 0) {
        const CeString remembered = IconSetOption();
        // The two parts are joined as they are, so the separator between them has to come from one
        // of them.
        path.Format(u"%s%s", iconsFolder.c_str(), remembered.c_str());
    } else if (set == 0) {
        SetIconSetOption(u"");
        path = iconsFolder;
    } else if (set - 1 < sets.GetCount()) {
        SetIconSetOption(sets.GetItem(set - 1));
        path = sets.GetItemPath(set - 1);
    }
    // Still empty when the number lies beyond the last folder.
    if (path.IsEmpty()) {
        path = iconsFolder;
        SetIconSetOption(u"");
    }
    // A set that is gone, or holds no icons, gives way to the default set.
    if (icons.Load(path.c_str(), nullptr) == 0) {
        // Resetting the option too makes the menu's check mark match the set really shown. If the
        // Icons folder has no icons either, the grid simply has no rows.
        SetIconSetOption(u"");
        icons.Load(iconsFolder.c_str(), nullptr);
    }
}

void CIconPickerDlg::LayOutListColumns() {
    if (list == nullptr) return;
    RECT client{};
    GetClientRect(list, &client);
    // Room for the vertical scroll bar is left out from the start, so its appearance does not make
    // the columns too wide.
    const int usable = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    columns = LayOutColumns(usable, minimumCell);
    // The rows go with the columns, so a caller must run BuildRows afterwards.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    // Deletes the first column until the list reports that none is left.
    while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (int i = 0; i < columns.count; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = i + 1 < columns.count ? columns.width : columns.lastWidth;
        SendMessageW(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
}

void CIconPickerDlg::BuildRows() {
    if (list == nullptr) return;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const int count = icons.GetCount();
    // Rounds up, so a partly filled last row counts: 17 icons in 7 columns give (17 + 6) / 7 = 3
    // rows.
    rowCount = columns.count > 0 ? (count + columns.count - 1) / columns.count : 0;
    WCHAR placeholder[sizeof kPlaceholder / sizeof(WCHAR)];
    wcscpy(placeholder, kPlaceholder);
    for (int row = 0; row < rowCount; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = placeholder;
        SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        // The insertion gave column 0 its text; the other cells have to be set one by one.
        for (int column = 1; column < columns.count; ++column) {
            item.iSubItem = column;
            SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
    }
    // After a new column layout there may be fewer rows; a selected row that no longer exists
    // gives way to the first.
    if (rowCount > 0) SelectCell(selectedRow < rowCount ? selectedRow : 0, selectedColumn);
}

// Moving within a row changes no state of the list, so the caller has to redraw when only the
// column differs.
void CIconPickerDlg::SelectCell(int row, int column) {
    selectedRow = row;
    selectedColumn = column;
    LVITEMW state{};
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

// Takes the rows in either order: a tap that moves the selection from row 5 up to row 2 redraws 2
// to 5.
void CIconPickerDlg::RedrawRows(int first, int last) {
    if (list == nullptr) return;
    SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(first < last ? first : last),
                 static_cast<LPARAM>(first < last ? last : first));
}

RECT CIconPickerDlg::CellRect(int row, int column) const {
    // The left field carries the kind of rectangle wanted into the query and the coordinate out of
    // it.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    // Computed from the row because the list's own rectangle for subitem 0 spans the whole row.
    // With 7 columns of 34 and a last one of 36, column 6 runs from 204 to 240 within the row.
    const int left = bounds.left + column * columns.width;
    const int width = column + 1 < columns.count ? columns.width : columns.lastWidth;
    return RECT{left, bounds.top, left + width, bounds.bottom};
}

void CIconPickerDlg::DrawCell(HDC dc, int row, int column, const RECT& cell) {
    // Drawn before the icon index is tested, so an empty cell can show the selection too. The
    // second frame lies one pixel further in, since DrawFocusRect inverts and a repeat in the same
    // place would erase the first.
    if (row == selectedRow && column == selectedColumn) {
        const int inset = ScaleMulDiv(1, GetScreenDpiX(), 96) + 1;
        RECT focus{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
        DrawFocusRect(dc, &focus);
        focus = RECT{focus.left + 1, focus.top + 1, focus.right - 1, focus.bottom - 1};
        DrawFocusRect(dc, &focus);
    }
    const int index = column + row * columns.count;
    if (index >= icons.GetCount()) return;
    HICON loaded = nullptr;
    CIconFile file;
    // The file is read again at each paint, as no icon is cached; one that cannot be loaded leaves
    // its cell blank.
    if (file.LoadFromFile(icons.GetItemPath(index), iconSize, 0, TRUE, &loaded) == 0 || loaded == nullptr) return;
    const ScopedIcon icon(loaded);
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    // Centres the icon: 16 pixels in a cell of 34 start 9 from its left. A cell too small for the
    // icon has it start at the edge.
    const int x = width > iconSize ? cell.left + (width - iconSize) / 2 : cell.left;
    const int y = height > iconSize ? cell.top + (height - iconSize) / 2 : cell.top;
    DrawIconEx(dc, x, y, icon.Get(), iconSize, iconSize, 0, nullptr, DI_NORMAL);
}

// Each answer asks for the next finer stage, from list to row to cell; without them the list would
// send no cell stage and draw the placeholder.
LRESULT CIconPickerDlg::OnCustomDraw(NMLVCUSTOMDRAW* draw) {
    const DWORD stage = draw->nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        DrawCell(draw->nmcd.hdc, row, draw->iSubItem, CellRect(row, draw->iSubItem));
        return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
}

LRESULT CIconPickerDlg::OnNotify(HWND dialog, NMHDR* header, HWND /*sender*/, UINT_PTR senderId, UINT code) {
    if (senderId != kListId) return FALSE;
    LRESULT result = 0;
    switch (code) {
        case NM_CUSTOMDRAW: result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header)); break;
        case LVN_ITEMCHANGED: {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
            // This is how Up and Down, which the list handles itself, move the grid's selection.
            // Changes that do not set both states, such as a row losing them, are ignored.
            if ((change->uNewState & both) == both && change->iItem >= 0) selectedRow = change->iItem;
            break;
        }
        case LVN_ITEMACTIVATE: {
            const auto* activation = reinterpret_cast<const NMITEMACTIVATE*>(header);
            // A tap names its cell; a key keeps the selection.
            if (activation->ptAction.x != -1 || activation->ptAction.y != -1) {
                if (activation->iItem >= 0) selectedRow = activation->iItem;
                if (activation->iSubItem >= 0 && activation->iSubItem < columns.count)
                    selectedColumn = activation->iSubItem;
            }
            // Posted, so the list finishes its notification before the dialog ends.
            PostMessageW(dialog, WM_COMMAND, CMD_DONE, 0);
            break;
        }
        case kGestureQuery: result = 1; break;
        default: return FALSE;
    }
    // A dialog procedure's return value only says whether the message was handled; the list reads
    // the actual answer from DWL_MSGRESULT.
    SetWindowLongW(dialog, DWL_MSGRESULT, static_cast<LONG>(result));
    return TRUE;
}

void CIconPickerDlg::Layout(HWND /*dialog*/, const RECT& area) {
    if (list == nullptr) return;
    MoveWindow(list, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    // The width is 0 until the columns are first laid out, so that early call only moves the list.
    // Later only a new screen width, as after a rotation, rebuilds the grid; a change of height
    // alone keeps the rows.
    if (columns.width > 0 && GetSystemMetrics(SM_CXSCREEN) != screenWidth) {
        LayOutListColumns();
        BuildRows();
    }
}

void CIconPickerDlg::OnSetFocus(HWND /*losing*/) {
    if (list != nullptr) SetFocus(list);
}

void CIconPickerDlg::OnHotKey(HWND dialog, int /*id*/, UINT modifiers, UINT virtualKey) {
    // Acts on the release only, so one stroke of the key cancels once.
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) PostMessageW(dialog, WM_COMMAND, CMD_CANCEL, 0);
}

void CIconPickerDlg::OnCommand(HWND dialog, int id, HWND /*control*/, UINT /*code*/) {
    const UINT command = static_cast<UINT>(id);
    if (command >= kCmdDefaultSet && command <= lastSetCommand) {
        // The command's offset is the set number LoadSet expects: 15001 gives 0, the default set,
        // and 15003 gives 2, the folder at index 1. Posting lets the menu command return before
        // the load begins.
        PostMessageW(dialog, kMsgLoadSet, command - kCmdDefaultSet, 0);
        return;
    }
    switch (command) {
        case IDOK:
        case CMD_DONE: EndModal(1); return;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); return;
        case kCmdAboutSets:
            MessageBoxW(dialog, DialogText(IDS_ICON_SETS_HELP), UiServices().productName, MB_OK | MB_ICONINFORMATION);
            return;
        default: return;
    }
}

void CIconPickerDlg::OnInitMenuPopup(HWND /*dialog*/, HMENU menu, UINT /*index*/, BOOL /*systemMenu*/) {
    const CeString remembered = IconSetOption();
    bool found = false;
    for (UINT command = kCmdDefaultSet; command <= lastSetCommand; ++command) {
        CheckMenuItem(menu, command, MF_BYCOMMAND | MF_UNCHECKED);
        // The default set's command is skipped before the folder index is formed, which would be
        // -1 for it. The loop goes on after a match so that the remaining marks are cleared.
        if (found || remembered.IsEmpty() || command == kCmdDefaultSet) continue;
        const int folder = static_cast<int>(command - kCmdFirstSet);
        if (wcsicmp(sets.GetItem(folder), remembered.c_str()) == 0) {
            CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
            found = true;
        }
    }
    // The default set is the menu's default item, and checked when no other
    // set is.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = MFS_DEFAULT | (found ? 0u : MFS_CHECKED);
    SetMenuItemInfoW(menu, kCmdDefaultSet, FALSE, &info);
}

void CIconPickerDlg::OnDestroy(HWND /*dialog*/) {
    if (list == nullptr) return;
    // The list gets its own procedure back before it is emptied and destroyed, so those messages
    // no longer pass through ListProc.
    if (listProc != nullptr && IsWindow(list))
        SetWindowLongPtrW(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
    listProc = nullptr;
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    DestroyWindow(list);
    list = nullptr;
}

LRESULT CIconPickerDlg::OnMessage(HWND /*dialog*/, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message != kMsgLoadSet) return 0;
    selectedColumn = 0;
    selectedRow = 0;
    // The rows go before the icons change, so no old row is painted from the new set. The columns
    // stay, as they depend on the width alone.
    if (list != nullptr) SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    LoadSet(static_cast<int>(wParam));
    BuildRows();
    return 1;
}

LRESULT CALLBACK CIconPickerDlg::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog's window data holds a CDialogWnd pointer, so the cast goes through that base
    // before it goes down to the picker.
    auto* self =
        static_cast<CIconPickerDlg*>(reinterpret_cast<CDialogWnd*>(GetWindowLongPtrW(GetParent(window), GWL_USERDATA)));
    if (self == nullptr || self->listProc == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
        // Left and Right wrap within the row.
        const int count = self->columns.count;
        // Adding count - 1 for Left avoids a negative remainder: of 7 columns, 0 goes to 6, and
        // Right takes 6 to 0.
        self->selectedColumn = (self->selectedColumn + (wParam == VK_RIGHT ? 1 : count - 1)) % count;
        self->RedrawRows(self->selectedRow, self->selectedRow);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        LVHITTESTINFO hit{};
        // The casts to short keep the sign of coordinates left of or above the list.
        hit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SendMessageW(window, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // Taken before SelectCell overwrites it, so that the old frame is redrawn as well.
        const int oldRow = self->selectedRow;
        if (hit.iItem >= 0 && hit.iSubItem >= 0 && hit.iSubItem < self->columns.count) {
            self->SelectCell(hit.iItem, hit.iSubItem);
            self->RedrawRows(oldRow, hit.iItem);
            // A tap on an empty cell behind the last icon moves the selection but does not close
            // the picker.
            if (self->selectedRow * self->columns.count + self->selectedColumn < self->icons.GetCount())
                PostMessageW(GetParent(window), WM_COMMAND, CMD_DONE, 0);
        }
        // The list never sees the press, so it starts no selection or drag of its own from it.
        return 0;
    }
    return CallWindowProcW(self->listProc, window, message, wParam, lParam);
}
