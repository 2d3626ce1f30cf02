/*
 * Runs the inherited one-line editor with a check that turns down a name containing a list
 * separator and explains the refusal in a message box.
 */
#include "dialogs/CategoryNameEditDlg.h"

#include "dialogs/SoftKeyMenu.h"
#include "platform/crt.h"
#include "utilities/ResourceIds.h"

int CCategoryNameEditDlg::Run(HWND parent, CeString& name, const WCHAR* title, int extra) {
    extraValue = extra;
    return CTextEditDlg::Run(parent, name, title, FALSE);
}

BOOL CCategoryNameEditDlg::Validate() {
    // A category list is one text with these between the names.
    if (wcschr(text.c_str(), u';') == nullptr && wcschr(text.c_str(), u',') == nullptr) return TRUE;
    // A name such as "Work;Home" would read back as two.
    MessageBoxW(GetHandle(), DialogText(IDS_CATEGORY_NAME_SEPARATORS), DialogText(IDS_FIELD_CATEGORY),
                MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
