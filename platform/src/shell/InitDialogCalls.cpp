// SHInitDialog: a dialog sized and dressed for the device's screen.
#include "platform/kernel.h"
#include "platform/shell.h"
#include "shell/InputPanel.h"
#include "shell/TopBar.h"
#include "user/ShellSeams.h"
#include "user/WindowHandle.h"

// Rejects a null request, a missing flags mask or a handle that is not a live local window, then
// applies the flags independently of each other: OK button style, size, input panel down. Flags it
// does not test are passed over, and the call still succeeds.
BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !info->hDlg || !pal::IsLocalHandle(info->hDlg) ||
        !IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const HWND dialog = info->hDlg;
    const DWORD flags = info->dwFlags;
    if (flags & SHIDIF_DONEBUTTON) {
        const auto exStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
        SetWindowLongW(dialog, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle | WS_EX_CAPTIONOKBTN));
        pal::TopBar::Refresh();
    }
    if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
        RECT area = pal::ShellLayout::WorkArea();
        // Only the bottom edge moves: a work area from 26 to 294 on a 320-high screen becomes 26
        // to 320.
        if (flags & SHIDIF_FULLSCREENNOMENUBAR) area.bottom = GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (flags & SHIDIF_SIPDOWN) pal::InputPanel::SetUp(false);
    return TRUE;
}
