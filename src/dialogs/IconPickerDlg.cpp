#include "dialogs/IconPickerDlg.h"

CIconPickerDlg::CIconPickerDlg() = default;
CIconPickerDlg::~CIconPickerDlg() = default;

int CIconPickerDlg::Pick(HWND parent, const WCHAR* title, CeString& path) {
    (void)parent;
    (void)title;
    path = u"";
    return 0;
}
