// DialogBoxIndirectParam: a dialog made from its template and run modally on
// the calling thread. Its state lives on the call's stack and in
// OpenDialogs for the whole run.
//
// States:
//   Made      the dialog window (hidden) and its controls exist, the owner's
//             top-level window is disabled, the dialog is listed in
//             OpenDialogs; WM_SETFONT and WM_INITDIALOG are sent.
//   Running   the dialog is shown and active unless EndDialog came already;
//             the loop takes the thread's messages (IsDialogMessage first)
//             until EndDialog, WM_QUIT or the dialog's destruction.
//   Ended     the dialog is unlisted; the owner is enabled again (only when
//             it was enabled before), the dialog destroyed, the owner
//             activated; the call returns EndDialog's result.
#pragma once

#include "platform/user.h"
#include "user/DialogTemplate.h"
#include "user/OpenDialogs.h"

namespace pal {

class DialogBox {
public:
    // -1 when the dialog could not be made.
    static INT_PTR Run(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner, DLGPROC procedure,
                       LPARAM initParam);

    // The dialog procedure of the dialog being made on this thread, for
    // DefDlgProcW to store at WM_CREATE; null otherwise.
    static DLGPROC ProcedureBeingMade();

    // The units of a font (null: the system font).
    static DialogUnits UnitsOf(HFONT font);
};

}  // namespace pal
