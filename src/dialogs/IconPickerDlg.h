// CIconPickerDlg: chooses an icon file for a category from a grid of the
// ".ico" files of one icon set. The Menu offers the default set (the files
// directly in the Icons folder) and one set per subfolder of it; the set
// chosen is remembered in "App.IconSet" at once.
#pragma once

#include "platform/types.h"
#include "ui/DialogWnd.h"
#include "utilities/CeString.h"

class CIconPickerDlg : public CDialogWnd {
public:
    CIconPickerDlg();
    ~CIconPickerDlg() override;

    // 1 when an icon was chosen (`path` then holds the icon file's full
    // path), 0 when the picker was cancelled or the chosen cell is empty.
    int Pick(HWND parent, const WCHAR* title, CeString& path);
};
