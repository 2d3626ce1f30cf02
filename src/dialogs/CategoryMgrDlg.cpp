/*
 * A modal full-screen dialog that shows the category table in a list view and runs the commands on
 * its rows, either to manage the table or to tick categories for a caller. Show stores the table
 * and the caller's list for the length of the modal loop; OnInitDialog fills the list from them.
 * Soft keys, row menu and row taps all end in OnCommand, whose row commands act on the selected
 * row. Changes to the table are made at once, while check marks reach the caller's list only on
 * Done. Commands that open another dialog test table and window again before they write.
 */
#include "dialogs/CategoryMgrDlg.h"

#include "dialogs/CategoryNameEditDlg.h"
#include "dialogs/IconPickerDlg.h"
#include "dialogs/PaletteDialog.h"
#include "dialogs/SettingsDlg_TimeBasedCategoryFiltering.h"
#include "dialogs/SoftKeyMenu.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "platform/shell.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"
#include "views/ViewServices.h"

namespace {

// Asked whether an entry has an icon at all: the size any icon is made for.
constexpr int kIconProbeSize = 16;

// Every mode without a case of its own, the managing mode included, takes the plain categories
// title.
UINT TitleTextId(int mode) {
    switch (mode) {
        case CCategoryMgrDlg::MODE_CHOOSE: return IDS_TITLE_CHOOSE_CATEGORIES;
        case CCategoryMgrDlg::MODE_CHOOSE_ONLY: return IDS_MENU_FILTER;
        default: return IDS_TITLE_CATEGORIES;
    }
}

}  // namespace

// Returns 1 only for Done; cancelling, a null table and a mode outside MODE_MANAGE to
// MODE_CHOOSE_ONLY all give 0. The caller keeps ownership of the table and the list, which must
// live until this returns.
INT_PTR CCategoryMgrDlg::Show(HWND parent, int runMode, CCategoryTable* categoryTable, CCategoryItemsBase* checked,
                              const WCHAR* titleSuffix) {
    if (categoryTable == nullptr || runMode < MODE_MANAGE || runMode > MODE_CHOOSE_ONLY) return 0;
    table = categoryTable;
    mode = runMode;
    // Managing has no check boxes, so a list passed in that mode is dropped and Done leaves it as
    // it was.
    checkedOut = mode == MODE_MANAGE ? nullptr : checked;
    titleText = DialogText(TitleTextId(mode));
    // The suffix goes in brackets: with "Work" the title ends in " (Work)".
    if (titleSuffix != nullptr) {
        titleText.Append(u" (");
        titleText.Append(titleSuffix);
        titleText.Append(u")");
    }
    const INT_PTR result = DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, titleText.c_str(), TRUE, IDI_CATEGORIES);
    // Both pointers are borrowed for one run. The handlers take a null table as a sign that there
    // is nothing left to work on.
    table = nullptr;
    checkedOut = nullptr;
    return result == 1 ? 1 : 0;
}

// Edits the caller's categories through a copy: the check marks start from it, and it is assigned
// back only after Done. On FALSE the categories are unchanged.
BOOL CCategoryMgrDlg::ChooseItemCategories(HWND owner, CCategoryItemsBase& categories) {
    CCategoryItemsVariable chosen;
    chosen.Assign(&categories);
    CCategoryMgrDlg dialog;
    if (dialog.Show(owner, MODE_CHOOSE, ViewServices().categories, &chosen, nullptr) != 1) return FALSE;
    categories.Assign(&chosen);
    return TRUE;
}

BOOL CCategoryMgrDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    CreateSoftKeys(dialog);
    listView.Create(dialog, ProgramModule(), kListId);
    // Only managing lists the two specials. OnInitMenuPopup passes the same condition to
    // GetEntryIcon, because a row's table index counts the specials first; the two must agree or
    // the index would mean another entry.
    if (mode == MODE_MANAGE) {
        listView.Fill(table, TRUE, nullptr);
    } else {
        // Without a caller's list the rows still get their check boxes.
        const CCategoryItemsVariable none;
        listView.Fill(table, FALSE, checkedOut != nullptr ? checkedOut : &none);
    }
    LayoutNow();
    // The commands need a selected row, so the first one is selected from the start.
    listView.Select(0);
    return TRUE;
}

// Builds the Done key and the popup of the menu key for one mode; the caller owns the menu
// returned. The choose-only mode gets no commands to create or delete, but an explicit Cancel.
HMENU CCategoryMgrDlg::CreateSoftKeyMenu(int forMode) {
    ScopedMenu popup(CreatePopupMenu());
    if (forMode != MODE_CHOOSE_ONLY) {
        AppendCommand(popup.Get(), CMD_CATEGORY_NEW, IDS_MENU_NEW_CATEGORY);
        AppendCommand(popup.Get(), CMD_CATEGORY_DELETE, IDS_MENU_DELETE_CATEGORY);
        AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
    }
    AppendCommand(popup.Get(), CMD_CATEGORY_ICON, IDS_MENU_CATEGORY_ICON);
    AppendCommand(popup.Get(), CMD_CATEGORY_REMOVE_ICON, IDS_MENU_REMOVE_ICON);
    AppendCommand(popup.Get(), CMD_CATEGORY_COLOR, IDS_MENU_CATEGORY_COLOR);
    AppendCommand(popup.Get(), CMD_CATEGORY_NO_COLOR, IDS_MENU_NO_COLOR);
    AppendCommand(popup.Get(), CMD_CATEGORY_TIME_FILTER, IDS_MENU_TIME_FILTER);
    if (forMode == MODE_CHOOSE_ONLY) AppendCommand(popup.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    ScopedMenu menu(CreateMenu());
    AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
    AppendPopup(menu.Get(), popup, IDS_SOFTKEY_MENU);
    return menu.Release();
}

void CCategoryMgrDlg::CreateSoftKeys(HWND dialog) {
    ScopedMenu menu(CreateSoftKeyMenu(mode));
    // The menu is released only once a bar was made with it. If that fails, the ScopedMenu still
    // owns it and destroys it on return.
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), FALSE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    // Back comes here: it must not count as Done.
    OverrideKeys(VK_TBACK, 0, 0, 0, 0, SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
}

void CCategoryMgrDlg::Layout(HWND, const RECT& area) { listView.Resize(&area); }

void CCategoryMgrDlg::OnSetFocus(HWND) {
    if (listView.GetHandle() != nullptr) SetFocus(listView.GetHandle());
}

// A dialog procedure returns only whether it handled the message, so the list view's answer
// travels in DWL_MSGRESULT. Without it the list would not get the replies that custom drawing
// depends on.
LRESULT CCategoryMgrDlg::OnNotify(HWND dialog, NMHDR* header, HWND, UINT_PTR senderId, UINT) {
    if (senderId != static_cast<UINT_PTR>(kListId)) return 0;
    SetWindowLongW(dialog, DWL_MSGRESULT, static_cast<LONG>(listView.OnNotify(header)));
    return TRUE;
}

// Only the message marked MOD_KEYUP closes the dialog; the one for pressing Back is ignored, so
// one stroke ends it once.
void CCategoryMgrDlg::OnHotKey(HWND, int, UINT modifiers, UINT virtualKey) {
    // The base would end with 1, which a caller takes for Done, and the
    // check marks would be lost without a word.
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) EndModal(0);
}

LRESULT CCategoryMgrDlg::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == APPMSG_ROW_ACTIVATE) OnRowActivate(wParam, static_cast<int>(lParam));
    return 0;
}

// A hit on the icon, colour or time-filter mark runs the same command as the menu entry. Those
// commands read the selected row; `row` only places the menu that any other zone opens.
void CCategoryMgrDlg::OnRowActivate(WPARAM zone, int row) {
    if (table == nullptr) return;
    switch (zone) {
        case CATROW_ZONE_ICON: OnCommand(window, CMD_CATEGORY_ICON, nullptr, 0); break;
        case CATROW_ZONE_COLOR: OnCommand(window, CMD_CATEGORY_COLOR, nullptr, 0); break;
        case CATROW_ZONE_TIME_FILTER: OnCommand(window, CMD_CATEGORY_TIME_FILTER, nullptr, 0); break;
        default: ShowRowMenu(row); break;
    }
}

void CCategoryMgrDlg::ShowRowMenu(int row) {
    const HWND list = listView.GetHandle();
    if (list == nullptr) return;
    // LVM_GETITEMRECT reads the wanted part of the row from the left field before it overwrites
    // the rectangle.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds))) return;
    RECT client{};
    GetClientRect(list, &client);
    // The menu hangs from its top right corner, just below the row. With a client width of 240, a
    // row bottom of 40 and a scaled margin of 3, that corner is at 237, 41 before the change to
    // screen coordinates.
    POINT at{client.right - ScaledX(3), bounds.bottom + 1};
    ClientToScreen(list, &at);
    ScopedMenu menu(CreatePopupMenu());
    AppendCommand(menu.Get(), CMD_CATEGORY_ICON, IDS_MENU_CATEGORY_ICON);
    AppendCommand(menu.Get(), CMD_CATEGORY_COLOR, IDS_MENU_CATEGORY_COLOR);
    AppendCommand(menu.Get(), CMD_CATEGORY_TIME_FILTER, IDS_MENU_TIME_FILTER);
    // The menu is no part of the soft keys: its state is set here.
    HMENU popup = menu.Get();
    OnInitMenuPopup(window, popup, 0, FALSE);
    // Without TPM_RETURNCMD the choice comes back as a WM_COMMAND to this window, and so through
    // OnCommand like a soft-key choice.
    TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window, nullptr);
}

// Sets the states from the selected row; with none selected the menu stays as it is. It serves
// both the soft-key popup and the shorter row menu: EnableMenuItem does nothing for a command that
// a menu lacks.
void CCategoryMgrDlg::OnInitMenuPopup(HWND, HMENU menu, UINT, BOOL) {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    if (!SelectedEntry(entry, index, special)) return;
    const UINT specialState = special ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(menu, CMD_CATEGORY_DELETE, MF_BYCOMMAND | specialState);
    EnableMenuItem(menu, CMD_CATEGORY_TIME_FILTER, MF_BYCOMMAND | specialState);
    EnableMenuItem(menu, CMD_CATEGORY_NO_COLOR,
                   MF_BYCOMMAND | (entry.color == CATEGORY_NO_COLOR ? MF_GRAYED : MF_ENABLED));
    int size = 0;
    const BOOL hasIcon = table->GetEntryIcon(mode == MODE_MANAGE, index, kIconProbeSize, &size) != nullptr;
    EnableMenuItem(menu, CMD_CATEGORY_REMOVE_ICON, MF_BYCOMMAND | (hasIcon ? MF_ENABLED : MF_GRAYED));
}

// The common gate of the row commands: the three outputs count only when it returns TRUE. `index`
// is the table index, not the row, and `special` decides whether a command addresses the table by
// that index or by the entry's name.
BOOL CCategoryMgrDlg::SelectedEntry(CCategoryEntry& entry, int& index, BOOL& special) const {
    if (table == nullptr) return FALSE;
    const int row = listView.GetSelected();
    if (row < 0 || !listView.GetEntry(row, &entry, &index)) return FALSE;
    special = listView.IsSpecialRow(row);
    return TRUE;
}

// Ends a row command: redraws the row, whose icon, colour or mark may have changed, and takes the
// focus back from whatever dialog had it. The window test comes first because that dialog's loop
// may have outlived this one.
void CCategoryMgrDlg::AfterRowCommand() {
    if (window == nullptr || !IsWindow(window)) return;
    listView.RedrawRow(listView.GetSelected());
    if (listView.GetHandle() != nullptr) SetFocus(listView.GetHandle());
}

void CCategoryMgrDlg::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case IDOK:
        case CMD_DONE:
            // The check marks are read while the list still exists, before the dialog is told to
            // end.
            if (checkedOut != nullptr) listView.CollectChecked(*checkedOut);
            EndModal(1);
            break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        case CMD_CATEGORY_NEW:
            // The choose-only menu leaves out creating and deleting; the tests here refuse these
            // ids however they arrive.
            if (mode != MODE_CHOOSE_ONLY) NewCategory();
            break;
        case CMD_CATEGORY_DELETE:
            if (mode != MODE_CHOOSE_ONLY) DeleteCategory();
            break;
        case CMD_CATEGORY_ICON: ChooseIcon(); break;
        case CMD_CATEGORY_REMOVE_ICON: RemoveIcon(); break;
        case CMD_CATEGORY_COLOR: ChooseColor(); break;
        case CMD_CATEGORY_NO_COLOR: RemoveColor(); break;
        case CMD_CATEGORY_TIME_FILTER: EditTimeFilter(); break;
        default: break;
    }
}

void CCategoryMgrDlg::NewCategory() {
    CeString name;
    CCategoryNameEditDlg editor;
    const int edited = editor.Run(window, name, DialogText(IDS_MENU_NEW_CATEGORY), 0);
    // The editor ran its own loop: this dialog may have gone meanwhile.
    if (edited != 1 || table == nullptr || !IsWindow(window)) return;
    name.Trim();
    // A name the table refuses (a duplicate, too long, the store's refusal)
    // makes nothing and says nothing.
    if (name.IsEmpty() || table->Add(name.c_str(), TRUE) < 0) {
        AfterRowCommand();
        return;
    }
    // In the choosing modes the new category starts out checked. InsertCategory also selects and
    // focuses the row, so AfterRowCommand isn't needed here.
    listView.InsertCategory(name.c_str(), mode != MODE_MANAGE, TRUE);
}

void CCategoryMgrDlg::DeleteCategory() {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    if (!SelectedEntry(entry, index, special) || special) return;
    // The row is noted before the removal, to place the selection afterwards.
    const int row = listView.GetSelected();
    int uses = 0;
    // The first call passes FALSE and only asks: a true result means the category is in use, which
    // ends the command with a message. The second call passes TRUE and reports through `deleted`
    // whether the category went.
    if (table->DeleteIfUnused(entry.name.c_str(), &uses, FALSE, nullptr)) {
        MessageBoxW(window, DialogText(IDS_CATEGORY_IN_USE), DialogText(IDS_FIELD_CATEGORY), MB_OK | MB_ICONSTOP);
        AfterRowCommand();
        return;
    }
    BOOL deleted = FALSE;
    table->DeleteIfUnused(entry.name.c_str(), &uses, TRUE, &deleted);
    if (deleted) {
        listView.RemoveEntry(index);
        const int count = listView.GetCount();
        // The selection stays at the same position, now the following entry, or moves to the new
        // last row. Of five rows, deleting row 2 selects row 2 again; deleting row 4 leaves a
        // count of 4 and selects row 3.
        if (count > 0) listView.Select(row < count ? row : count - 1);
    }
    AfterRowCommand();
}

void CCategoryMgrDlg::ChooseIcon() {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    if (!SelectedEntry(entry, index, special)) return;
    CeString path;
    CIconPickerDlg picker;
    const int picked = picker.Pick(window, entry.name.c_str(), path);
    // The picker ran its own loop: this dialog may have gone meanwhile. An
    // empty path is no icon chosen; handed on, it would delete the icon.
    if (picked != 1 || path.IsEmpty() || table == nullptr || !IsWindow(window)) {
        AfterRowCommand();
        return;
    }
    if (special)
        table->SetSpecialIcon(index, path.c_str());
    else
        table->SetCategoryIcon(entry.name.c_str(), path.c_str());
    AfterRowCommand();
}

void CCategoryMgrDlg::RemoveIcon() {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    if (!SelectedEntry(entry, index, special)) return;
    if (special)
        table->RemoveSpecialIcon(index);
    else
        table->RemoveCategoryIcon(entry.name.c_str());
    AfterRowCommand();
}

void CCategoryMgrDlg::ChooseColor() {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    if (!SelectedEntry(entry, index, special)) return;
    CPaletteRequest request;
    request.owner = window;
    request.module = ProgramModule();
    request.initialColor = entry.color;
    // The title points into `entry`, which therefore has to stay alive until the palette dialog
    // returns.
    request.title = entry.name.c_str();
    request.titleIconId = IDI_COLORS;
    // Any result other than 1 leaves the colour alone; the row is still redrawn and focused below.
    if (RunPaletteDialog(&request) == 1 && table != nullptr && IsWindow(window)) {
        if (special)
            table->SetSpecialColor(index, request.resultColor);
        else
            table->SetColor(entry.name.c_str(), request.resultColor);
    }
    AfterRowCommand();
}

// No colour is stored as the value CATEGORY_NO_COLOR through the ordinary setters, the same value
// that greys this command in OnInitMenuPopup.
void CCategoryMgrDlg::RemoveColor() {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    if (!SelectedEntry(entry, index, special)) return;
    if (special)
        table->SetSpecialColor(index, CATEGORY_NO_COLOR);
    else
        table->SetColor(entry.name.c_str(), CATEGORY_NO_COLOR);
    AfterRowCommand();
}

void CCategoryMgrDlg::EditTimeFilter() {
    CCategoryEntry entry;
    int index = -1;
    BOOL special = FALSE;
    // The pseudo-categories are never filtered by time.
    if (!SelectedEntry(entry, index, special) || special) return;
    // The page edits a copy, which starts from the entry's present filter; the table changes only
    // when SetTimeFilter hands it back.
    CCategoryTimeFilter filter = entry.filter;
    CSettingsDlg_TimeBasedCategoryFiltering page;
    // The page has no cancel: whatever way it ends, the rows hold the filter.
    page.Run(window, entry.name.c_str(), &filter);
    if (table != nullptr && IsWindow(window)) table->SetTimeFilter(entry.name.c_str(), &filter);
    AfterRowCommand();
}
