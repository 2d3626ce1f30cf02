/*
 * Passes the dialog's size, focus and notifications on to its list, which may not exist yet when
 * the first size or focus arrives.
 */
#include "dialogs/OptionListDlg.h"

void COptionListDlg::Layout(HWND /*dialog*/, const RECT& area) {
    if (list.GetHandle() != nullptr) list.Move(&area);
}

void COptionListDlg::OnSetFocus(HWND /*losing*/) {
    if (list.GetHandle() != nullptr) SetFocus(list.GetHandle());
}

LRESULT COptionListDlg::OnNotify(HWND dialog, NMHDR* header, HWND /*sender*/, UINT_PTR senderId, UINT /*code*/) {
    if (senderId != COptionListWindow::kControlId) return 0;
    // A dialog procedure hands a notification's answer back through DWL_MSGRESULT; TRUE only marks
    // the notification as handled.
    SetWindowLongW(dialog, DWL_MSGRESULT, list.OnNotify(header));
    return TRUE;
}

void COptionListDlg::MoveListBelowTitleBar(HWND dialog) {
    RECT area{};
    GetClientRect(dialog, &area);
    if (titleBarWindow != nullptr) {
        RECT bar{};
        GetWindowRect(titleBarWindow, &bar);
        area.top += bar.bottom - bar.top;
    }
    list.Move(&area);
}
