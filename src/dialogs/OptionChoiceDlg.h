// COptionChoiceDlg: picks one of an option's choices from a full-screen
// list, one row per choice in the option's order, starting on the current
// one. A tap or Enter on a row chooses it at once; Done chooses the selected
// row; Cancel leaves the option as it was.
#pragma once

#include "dialogs/OptionListDlg.h"
#include "dialogs/OptionListWindow.h"
#include "dialogs/OptionRowArray.h"
#include "ui/DialogWnd.h"

class COption;

class COptionChoiceDlg : public COptionListDlg {
public:
    COptionChoiceDlg() = default;

    // 1 after a choice was made, 0 on Cancel or without an option.
    INT_PTR Show(HWND parent, COption* option);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnDestroy(HWND dialog) override;
    LRESULT OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Choose(int index);

    COptionRowArray rows;
    COption* option = nullptr;  // the caller's, for the run
};
