// InitCommonControlsEx and SHInitExtraControls: the window classes of the
// controls the device has, registered by group.
#include <array>

#include "listview/ListViewControl.h"
#include "platform/commctrl.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "shell/Shell.h"

namespace {

// One entry per control class the device has: the ICC_* group it belongs
// to and the function that registers it (which must do nothing when the
// class is registered already). Groups with no entry are passed over.
struct ControlClass {
    DWORD group;
    void (*registerClass)();
};
// The standard controls ("EDIT", "CAPEDIT", "SysListView32") add their
// entries here as they are built.
constexpr std::array<ControlClass, 1> kControlClasses{{
    {ICC_LISTVIEW_CLASSES, &pal::ListViewControl::RegisterListViewClass},
}};

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (const ControlClass& control : kControlClasses) {
        if (control.group & init->dwICC) control.registerClass();
    }
    return TRUE;
}

BOOL SHInitExtraControls() {
    // The program calls this first, on its UI thread: the shell starts here.
    pal::Shell::Start();
    return TRUE;
}
