// InitCommonControlsEx and SHInitExtraControls: the window classes of the
// controls the device has, registered by group.
#include <array>

#include "listview/ListViewControl.h"
#include "platform/commctrl.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "shell/Shell.h"
#include "user/EditControl.h"

namespace {

// One entry per control class the device has: the ICC_* group it belongs
// to and the function that registers it (which must do nothing when the
// class is registered already). Groups with no entry are passed over.
struct ControlClass {
    DWORD group;
    void (*registerClass)();
};
void RegisterCapEdit() { pal::EditControl::RegisterCapEditClass(); }

constexpr std::array<ControlClass, 2> kControlClasses{{
    {ICC_LISTVIEW_CLASSES, &pal::ListViewControl::RegisterListViewClass},
    {ICC_CAPEDIT_CLASS, &RegisterCapEdit},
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
    // The shell's own controls come with it.
    RegisterCapEdit();
    return TRUE;
}
