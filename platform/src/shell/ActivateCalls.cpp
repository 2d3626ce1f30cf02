// The shell's activation and setting-change handling, and the input panel.
#include "platform/kernel.h"
#include "platform/shell.h"
#include "shell/InputPanel.h"

using namespace pal;

namespace {

// A record only zeroed (its size left 0) is taken as new.
bool CheckRecord(SHACTIVATEINFO* info) {
    if (!info || (info->cbSize != 0 && info->cbSize != sizeof(SHACTIVATEINFO))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    info->cbSize = sizeof(SHACTIVATEINFO);
    return true;
}

}  // namespace

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags) {
    (void)lParam;
    (void)flags;
    if (!CheckRecord(info)) return FALSE;
    if (LOWORD(wParam) == WA_INACTIVE) {
        info->fSipUp = InputPanel::IsUp() ? 1 : 0;
        info->hwndLastFocus = GetFocus();
        info->fActive = 0;
    } else {
        // The panel comes back as the window left it (a new window: down).
        InputPanel::SetUp(info->fSipUp != 0);
        info->fActive = 1;
    }
    (void)window;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info) {
    (void)window;
    (void)wParam;
    (void)lParam;
    return CheckRecord(info) ? TRUE : FALSE;
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
    (void)window;
    switch (state) {
        case SIP_UP: InputPanel::SetUp(true); return TRUE;
        case SIP_DOWN:
        case SIP_FORCEDOWN: InputPanel::SetUp(false); return TRUE;
        case SIP_UNCHANGED:
        case SIP_INPUTDIALOG: return TRUE;
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
