// SHCreateMenuBar and SHFindMenuBar.
#include "platform/kernel.h"
#include "platform/shell.h"
#include "shell/MenuBarWindow.h"
#include "shell/MenuBars.h"
#include "shell/Shell.h"
#include "user/MenuTable.h"

using namespace pal;

// Checks the request, starts the shell and then makes the bar, so the hook that takes a bar down
// with its owner is in place before the bar exists. The menu passes to the bar only on success;
// after a failure the caller still has it.
BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info || info->cbSize != sizeof(SHMENUBARINFO) || !IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared early, so each failure below leaves no stale bar handle.
    info->hwndMB = nullptr;
    HMENU menu = nullptr;
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        // The program's bars are all made from menus; the device has no
        // tool-bar resources.
        menu = reinterpret_cast<HMENU>(info->nToolBarId);
        if (!(info->dwFlags & SHCMBF_HMENU) || !MenuTable::Instance().Exists(menu)) {
            SetLastError((info->dwFlags & SHCMBF_HMENU) ? ERROR_INVALID_MENU_HANDLE : ERROR_RESOURCE_NAME_NOT_FOUND);
            return FALSE;
        }
    }
    Shell::Start();
    HWND bar = MenuBarWindow::Create(info->hwndParent, menu, info->dwFlags, info->clrBk);
    if (!bar) return FALSE;
    info->hwndMB = bar;
    return TRUE;
}

// A null window asks for the bar now on screen.
HWND SHFindMenuBar(HWND window) {
    MenuBars& bars = MenuBars::Instance();
    return window ? bars.FindFor(window) : bars.Current();
}
