#include "dialogs/OptionChoiceDlg.h"

#include "options/Option.h"
#include "ui/UiServices.h"
#include "utilities/AppMessages.h"
#include "utilities/ResourceIds.h"

namespace {

// Choice texts longer than this are cut in the rows.
constexpr int kChoiceChars = 256;

}  // namespace

INT_PTR COptionChoiceDlg::Show(HWND parent, COption* chosen) {
    if (chosen == nullptr) return 0;
    option = chosen;
    const WCHAR* label = chosen->GetLabel();
    const INT_PTR result =
        DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, label[0] != 0 ? label : u"<error>", TRUE, 0);
    option = nullptr;
    return result < 0 ? 0 : result;
}

BOOL COptionChoiceDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);
    if (HMENU menu = BuildDialogMenu(DIALOGMENU_DONE_CANCEL))
        CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu), FALSE, SHCMBF_HMENU);
    list.Create(dialog, ProgramModule(), COptionListWindow::kControlId, 0, 0);
    rows.Free();
    // The rows must stay in step with the choices: a row's index is the
    // choice it stands for, empty texts included.
    for (int index = 0; index < option->GetChoiceCount(); ++index) {
        WCHAR text[kChoiceChars] = {};
        option->GetChoiceText(index, text, kChoiceChars);
        rows.AddRow(OptionRowKind::Link, nullptr, 0, text, nullptr, FALSE, 0, FALSE, FALSE, 0);
    }
    list.SetRows(&rows);
    MoveListBelowTitleBar(dialog);
    PostMessageW(dialog, APPMSG_DEFERRED_INIT, static_cast<WPARAM>(option->GetCurrentIndex()), 0);
    return TRUE;
}

void COptionChoiceDlg::Choose(int index) {
    option->SelectIndex(index);
    EndModal(1);
}

void COptionChoiceDlg::OnCommand(HWND /*dialog*/, int id, HWND /*control*/, UINT /*code*/) {
    switch (id) {
        case IDOK:
        case CMD_DONE: {
            // Without a selected row Done waits for one.
            const int selected = list.GetSelectedIndex();
            if (selected >= 0) Choose(selected);
            break;
        }
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        default: break;
    }
}

void COptionChoiceDlg::OnDestroy(HWND /*dialog*/) { rows.Free(); }

LRESULT COptionChoiceDlg::OnMessage(HWND /*dialog*/, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case APPMSG_DEFERRED_INIT: list.SelectAndFocus(static_cast<int>(wParam)); return 1;
        case APPMSG_ROW_ACTIVATE: Choose(static_cast<int>(lParam)); return 1;
        default: return 0;
    }
}
