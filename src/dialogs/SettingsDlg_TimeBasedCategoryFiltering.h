// CSettingsDlg_TimeBasedCategoryFiltering: the page that edits the time
// filter of one category: whether the filter is on and, for weekdays and
// for the weekend apart, whether the category is limited to a span of whole
// hours, and which. Unlike the other settings pages it edits options it
// owns itself and hands the result back in the caller's filter.
#pragma once

#include "dialogs/SettingsDlg_Base.h"
#include "pim/CategoryRecord.h"

class CSettingsDlg_TimeBasedCategoryFiltering : public CSettingsDlg_Base {
public:
    CSettingsDlg_TimeBasedCategoryFiltering();
    ~CSettingsDlg_TimeBasedCategoryFiltering() override;

    // Edits `filter` of the category `name`: the page's result, and the
    // filter rebuilt from the rows whatever the result. 0 without showing
    // anything when the name is missing or empty or there is no filter.
    INT_PTR Run(HWND parent, const WCHAR* name, CCategoryTimeFilter* filter);
};
