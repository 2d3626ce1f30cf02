// CCategoryNameEditDlg: the one-line text editor for a category's name,
// which refuses the characters that separate categories in a list.
#pragma once

#include "dialogs/TextEditDlg.h"

class CCategoryNameEditDlg : public CTextEditDlg {
public:
    // As CTextEditDlg::Run on one line; `extra` is kept for the caller and
    // not read.
    int Run(HWND parent, CeString& name, const WCHAR* title, int extra);

    // Refuses a name holding ";" or "," with a warning.
    BOOL Validate() override;

private:
    int extraValue = 0;
};
