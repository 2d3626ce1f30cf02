// CApptRemindSelectDlg: picks a reminder lead time with the reminder control
// ("Corv.RemindSel.1", whose class start-up registers), in minutes. Done
// keeps the lead time, Cancel drops it, and where no reminder is allowed the
// right soft key is None instead of Cancel.
#pragma once

#include "ui/DialogWnd.h"

class CApptRemindSelectDlg : public CDialogWnd {
public:
    static constexpr int kControlId = 2000;

    // Shows `minutes` under `title`. 1 when confirmed: `minutesOut` (may be
    // null) is then the chosen lead time and `noneOut` (may be null) tells
    // whether None was chosen; 0 when cancelled, with both left alone.
    int Show(HWND parent, LONG minutes, const WCHAR* title, LONG* minutesOut, BOOL allowNone, BOOL* noneOut);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void Layout(HWND dialog, const RECT& area) override;
    void OnSetFocus(HWND losing) override;
    // Back ends the dialog as Done does, with the lead time it shows.
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnDestroy(HWND dialog) override;

private:
    LONG minutes = 0;
    BOOL allowNone = FALSE;
    BOOL noneChosen = FALSE;
    HWND control = nullptr;
};
