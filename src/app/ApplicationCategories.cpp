// The category chooser the views' category filters open.
#include "app/Application.h"
#include "dialogs/CategoryMgrDlg.h"
#include "pim/CategoryItemsVariable.h"

// A filter is chosen among the categories there are: no new or deleted
// category from here, and Cancel leaves the filter as it was.
BOOL CApplication::ChooseCategories(HWND owner, CCategoryItemsVariable& names, const WCHAR* titleSuffix) {
    CCategoryMgrDlg dialog;
    return dialog.Show(owner, CCategoryMgrDlg::MODE_CHOOSE_ONLY, &categories, &names, titleSuffix) == 1;
}
