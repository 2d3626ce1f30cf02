/*
 * Supplies what settings pages have in common: the menu bar, the option list and the handling of
 * rows and commands. OnInitDialog creates the list and then calls InitPage, where a page adds its
 * rows and calls ShowRows. After that, row messages run through OnMessage to OnRowMessage, and
 * menu commands through OnCommand to HandleCommand. Both act on the options behind the shared row
 * array, which OnDestroy empties.
 */
#include "dialogs/SettingsDlg_Base.h"

#include "dialogs/OptionEditors.h"
#include "options/Option.h"
#include "platform/shell.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"

namespace {

const WCHAR* Text(UINT stringId) { return LoadModuleString(UiServices().languageModule, stringId); }

// The hot key's modifiers carry this bit on the key's release.
constexpr UINT kKeyUp = 0x1000;

}  // namespace

CSettingsDlg_Base::CSettingsDlg_Base() : rows(std::make_unique<COptionRowArray>()) {}

CSettingsDlg_Base::~CSettingsDlg_Base() = default;

INT_PTR CSettingsDlg_Base::Run(HWND /*parent*/) { return 0; }

void CSettingsDlg_Base::InitPage(HWND /*dialog*/) {}

BOOL CSettingsDlg_Base::OnRowActivate(int /*index*/, UINT /*rowId*/, WCHAR /*typed*/) { return TRUE; }

void CSettingsDlg_Base::OnOptionChanged(int /*index*/, UINT /*rowId*/) {}

BOOL CSettingsDlg_Base::CreateMenuBar(HWND dialog, HMENU* menu, HMENU* popup, BOOL withAllOptions, DWORD flags) {
    // Both menus stay with their scoped owners until something else takes them over, so the early
    // return below needs no cleanup of its own.
    ScopedMenu bar(CreateMenu());
    ScopedMenu more(CreatePopupMenu());
    if (!bar || !more) return FALSE;
    AppendMenuW(bar.Get(), MF_STRING, CMD_DONE, Text(IDS_SOFTKEY_DONE));
    if (withAllOptions) {
        AppendMenuW(more.Get(), MF_STRING, CMD_ALL_OPTIONS, Text(IDS_MENU_ALL_OPTIONS));
        AppendMenuW(more.Get(), MF_SEPARATOR, 0, nullptr);
    }
    if (flags & kMenuResetOption) AppendMenuW(more.Get(), MF_STRING, CMD_RESET_OPTION, Text(IDS_MENU_RESET_OPTION));
    if (flags & kMenuResetAll) AppendMenuW(more.Get(), MF_STRING, CMD_RESET_ALL_OPTIONS, Text(IDS_MENU_RESET_ALL));
    HMENU attached = nullptr;
    if (GetMenuItemCount(more.Get()) > 0 || (flags & kMenuKeepEmpty)) {
        attached = more.Get();
        // An attached popup is destroyed together with the bar, so its scoped owner has to let go
        // of it or it would be destroyed twice. If attaching fails, the owner keeps it and the
        // caller is given null.
        if (AppendMenuW(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(attached), Text(IDS_SOFTKEY_MENU)))
            more.Release();
        else
            attached = nullptr;
    }
    if (menu != nullptr) *menu = bar.Get();
    if (popup != nullptr) *popup = attached;
    const HMENU handed = bar.Release();
    // With SHCMBF_HMENU the shell takes this argument as a menu handle instead of a resource id,
    // hence the cast.
    return CDialogWnd::CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(handed), FALSE, SHCMBF_HMENU) !=
           nullptr;
}

void CSettingsDlg_Base::RepaintTitleBar() {
    if (titleBarWindow == nullptr) return;
    InvalidateRect(titleBarWindow, nullptr, TRUE);
    // Paints at once instead of waiting for the next paint message.
    UpdateWindow(titleBarWindow);
}

// The answer tells whether the id is known here, not whether anything changed: a reset with a link
// row selected, or one the user declines, still gives TRUE.
BOOL CSettingsDlg_Base::HandleCommand(HWND dialog, UINT id) {
    switch (id) {
        // Every way out keeps what was changed: Done, OK and Cancel alike.
        case IDOK:
        case IDCANCEL:
        case CMD_DONE: EndModal(1); return TRUE;
        // The command's id becomes the result of the modal loop, which sets this exit apart from
        // the 1 of the others.
        case CMD_ALL_OPTIONS: EndModal(CMD_ALL_OPTIONS); return TRUE;
        case CMD_RESET_OPTION: {
            const COptionRow* row = list.GetSelectedRow();
            if (row == nullptr || !row->IsOptionRow() || row->GetOption() == nullptr) return TRUE;
            row->GetOption()->ResetToDefault();
            list.RedrawRow(-1);
            InvalidateRect(dialog, nullptr, TRUE);
            RepaintTitleBar();
            return TRUE;
        }
        case CMD_RESET_ALL_OPTIONS:
            if (MessageBoxW(dialog, Text(IDS_RESET_ALL_QUESTION), UiServices().productName,
                            MB_YESNO | MB_ICONQUESTION) == IDYES) {
                rows->ResetAll();
                RepaintTitleBar();
                list.RedrawAll();
            }
            return TRUE;
        default: return FALSE;
    }
}

BOOL CSettingsDlg_Base::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD /*flags*/) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, 0);
    list.Create(dialog, ProgramModule(), COptionListWindow::kControlId, 0, 0);
    MoveListBelowTitleBar(dialog);
    // The list has to exist by now, because a page's InitPage ends with ShowRows, which hands it
    // the rows.
    InitPage(dialog);
    list.SelectRow(0);
    SetFocus(list.GetHandle());
    return TRUE;
}

void CSettingsDlg_Base::ShowRows(HWND /*dialog*/) {
    list.SetRows(rows.get());
    list.SelectAndFocus(0);
    OverrideKeys(VK_ESCAPE, 0, 0, 0, 0, 3, 3);
}

void CSettingsDlg_Base::OnHotKey(HWND /*dialog*/, int /*id*/, UINT modifiers, UINT virtualKey) {
    // Only the release of Escape ends the page; the press comes without the bit and is ignored, so
    // one keystroke ends it once.
    if ((modifiers & kKeyUp) && virtualKey == VK_ESCAPE) EndModal(1);
}

void CSettingsDlg_Base::OnCommand(HWND dialog, int id, HWND /*control*/, UINT /*code*/) {
    HandleCommand(dialog, static_cast<UINT>(id));
}

// Empties the array but keeps the object, so GetRows still has something to refer to after the
// window is gone.
void CSettingsDlg_Base::OnDestroy(HWND /*dialog*/) { rows->Free(); }

LRESULT CSettingsDlg_Base::OnGetDlgCode(HWND /*dialog*/, LPARAM /*lParam*/) { return 1; }

LRESULT CSettingsDlg_Base::OnKeyDown(UINT /*virtualKey*/, LPARAM /*lParam*/) { return 1; }

// Sorts a message by what the row holds. A step needs no editor, just the notice to the page; an
// option with its own editor and a link row go to OnRowActivate; any other option opens the picker
// of its kind.
void CSettingsDlg_Base::OnRowMessage(HWND dialog, UINT message, UINT rowId, int index, WCHAR typed) {
    const COptionRow* row = list.GetRowAt(index);
    if (row == nullptr) return;
    COption* option = row->GetOption();
    if (message == APPMSG_ROW_STEPPED) {
        if (option != nullptr) OnOptionChanged(index, rowId);
        return;
    }
    if (option != nullptr && option->ownEditor) {
        OnRowActivate(index, rowId, typed);
    } else if (option != nullptr) {
        // A character typed on a row that uses a picker does nothing; activating the row is what
        // opens it.
        if (message == APPMSG_ROW_CHARTYPED) return;
        const OptionEdit edit = RunOptionEditor(dialog, *option);
        // The picker ran its own loop: the page may have gone meanwhile.
        if (!IsWindow(dialog)) return;
        SetFocus(list.GetHandle());
        if (edit == OptionEdit::Changed) OnOptionChanged(index, rowId);
    } else if (message == APPMSG_ROW_ACTIVATE) {
        if (rowId == ROWID_ALL_OPTIONS)
            PostMessageW(dialog, WM_COMMAND, CMD_ALL_OPTIONS, 0);
        else
            OnRowActivate(index, rowId, 0);
    }
    // OnRowActivate and OnOptionChanged belong to the derived page and may have closed the window,
    // after which the list must not be touched.
    if (!IsWindow(dialog)) return;
    list.RedrawRow(index);
    SetFocus(list.GetHandle());
}

LRESULT CSettingsDlg_Base::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case APPMSG_ROW_STEPPED:
            OnRowMessage(dialog, message, static_cast<UINT>(wParam), static_cast<int>(lParam), 0);
            return 0;
        case APPMSG_ROW_ACTIVATE:
            OnRowMessage(dialog, message, static_cast<UINT>(wParam), static_cast<int>(lParam), 0);
            return 1;
        case APPMSG_ROW_CHARTYPED:
            // Here lParam carries two values, the row in the low word and the character in the
            // high word: 'A' on row 3 arrives as 0x00410003. The other two messages use all of it
            // for the row.
            OnRowMessage(dialog, message, static_cast<UINT>(wParam), LOWORD(lParam),
                         static_cast<WCHAR>(HIWORD(lParam)));
            return 1;
        default: return 0;
    }
}
