#include "dialogs/SettingsDlg_TimeBasedCategoryFiltering.h"

CSettingsDlg_TimeBasedCategoryFiltering::CSettingsDlg_TimeBasedCategoryFiltering() = default;
CSettingsDlg_TimeBasedCategoryFiltering::~CSettingsDlg_TimeBasedCategoryFiltering() = default;

INT_PTR CSettingsDlg_TimeBasedCategoryFiltering::Run(HWND parent, const WCHAR* name, CCategoryTimeFilter* filter) {
    (void)parent;
    (void)name;
    (void)filter;
    return 0;
}
