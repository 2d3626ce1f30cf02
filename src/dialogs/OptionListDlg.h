// COptionListDlg: a full-screen dialog whose client area below the title bar
// is one COptionListWindow. The list follows the dialog's size, takes the
// focus the dialog is given and answers the notifications it sends.
#pragma once

#include "dialogs/OptionListWindow.h"
#include "ui/DialogWnd.h"

class COptionListDlg : public CDialogWnd {
public:
    COptionListWindow& GetList() { return list; }

protected:
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    LRESULT OnNotify(HWND dialog, NMHDR* header, HWND sender, UINT_PTR senderId, UINT code) override;

    // The list starts over the whole client area; the dialog was sized
    // before it existed, so it goes below the title bar here.
    void MoveListBelowTitleBar(HWND dialog);

    COptionListWindow list;
};
