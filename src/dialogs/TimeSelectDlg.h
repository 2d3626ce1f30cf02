// CTimeSelectDlg: the time picker of the settings and the editors, a
// full-screen dialog with a title bar around the time control
// ("Corv.TimeSel.2", whose class start-up registers). Done keeps the time,
// Cancel drops it, and where no time is allowed the right soft key is None
// instead of Cancel.
#pragma once

#include "platform/kernel.h"
#include "ui/DialogWnd.h"

class CTimeSelectDlg : public CDialogWnd {
public:
    static constexpr int kControlId = 2000;

    // Shows `minutes` since midnight (the current local time with
    // `useNow`). 1 when confirmed: `minutesOut` is then the chosen time, and
    // `noneOut` (may be null) tells whether None was chosen; 0 when
    // cancelled, with both left alone.
    int Run(HWND parent, int minutes, const WCHAR* title, int* minutesOut, BOOL useNow, BOOL allowNone, BOOL* noneOut);

protected:
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) override;
    void OnSetFocus(HWND losing) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnDestroy(HWND dialog) override;

private:
    SYSTEMTIME time{};
    HWND control = nullptr;
    BOOL allowNone = FALSE;
    BOOL noneChosen = FALSE;
};
