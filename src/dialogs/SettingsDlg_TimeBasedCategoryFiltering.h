// CSettingsDlg_TimeBasedCategoryFiltering: the page that edits the time
// filter of one category: whether the filter is on and, for weekdays and
// for the weekend apart, whether the category is limited to a span of whole
// hours, and which. Unlike the other settings pages it edits options it
// owns itself and hands the result back in the caller's filter, which is
// written only once the page has closed.
#pragma once

#include "dialogs/SettingsDlg_Base.h"
#include "options/OptionDword.h"
#include "options/OptionYesNo.h"
#include "pim/CategoryRecord.h"
#include "utilities/CeString.h"

class CSettingsDlg_TimeBasedCategoryFiltering : public CSettingsDlg_Base {
public:
    // The rows' ids.
    static constexpr UINT kRowEnabled = 100;
    static constexpr UINT kRowWeekdayOn = 200;
    static constexpr UINT kRowWeekendOn = 201;
    static constexpr UINT kRowWeekdayStart = 300;
    static constexpr UINT kRowWeekdayEnd = 301;
    static constexpr UINT kRowWeekendStart = 302;
    static constexpr UINT kRowWeekendEnd = 303;
    static constexpr UINT kRowHelp = 400;

    CSettingsDlg_TimeBasedCategoryFiltering();
    ~CSettingsDlg_TimeBasedCategoryFiltering() override;

    // Edits `filter` of the category `name`: the page's result, and the
    // filter rebuilt from the rows whatever the result. 0 without showing
    // anything when the name is missing or empty or there is no filter.
    INT_PTR Run(HWND parent, const WCHAR* name, CCategoryTimeFilter* filter);
    using CSettingsDlg_Base::Run;

    // The help text: its paragraphs with a blank line between them.
    static CeString HelpText();

    void InitPage(HWND dialog) override;
    BOOL OnRowActivate(int index, UINT rowId, WCHAR typed) override;
    void OnOptionChanged(int index, UINT rowId) override;

protected:
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;

private:
    static constexpr int kHourChoices = 25;  // 0 to 24 o'clock

    void BuildOptions();
    // The hour rows are editable only while the filter and their part are
    // on, the parts' rows only while the filter is on.
    void ApplyDependentRows();
    // A start after its end moves the end to it, an end before its start
    // moves the start.
    void KeepSpanOrdered(UINT rowId);
    void ShowHelp(HWND dialog);
    CCategoryTimeFilter Result() const;

    COptionYesNo enabled;
    COptionDword weekdayOn;
    COptionDword weekdayStart;  // hours, 0 to 24
    COptionDword weekdayEnd;
    COptionDword weekendOn;
    COptionDword weekendStart;
    COptionDword weekendEnd;
    CeString categoryName;
    CCategoryTimeFilter* filter = nullptr;  // the caller's, for the run
    CeString startLabel;
    CeString endLabel;
    WCHAR hourTexts[kHourChoices][12] = {};
};
