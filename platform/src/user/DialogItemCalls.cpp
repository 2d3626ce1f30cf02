// The calls that reach a dialog's controls by id, and dialog units.
#include "platform/kernel.h"
#include "user/DialogBox.h"
#include "user/OpenDialogs.h"

using namespace pal;

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves an empty string, so that the caller does not read old buffer contents as the
        // control's text.
        if (buffer && bufferMax > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, buffer, bufferMax));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which looks the same as a control that answers 0.
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect || !IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A window that is not a listed dialog is measured with the system font.
    const DialogUnits units = OpenDialogs::Units(dialog).value_or(DialogBox::UnitsOf(nullptr));
    // With a base of 8 by 16, a right edge of 50 units becomes 100 pixels and a bottom edge of 20
    // becomes 40.
    rect->left = MulDiv(rect->left, units.baseX, 4);
    rect->right = MulDiv(rect->right, units.baseX, 4);
    rect->top = MulDiv(rect->top, units.baseY, 8);
    rect->bottom = MulDiv(rect->bottom, units.baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    const DialogUnits units = DialogBox::UnitsOf(nullptr);
    // The horizontal unit is in the low word, the vertical one in the high word.
    return MAKELONG(units.baseX, units.baseY);
}
