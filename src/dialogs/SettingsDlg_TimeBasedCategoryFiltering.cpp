/*
 * Edits the time filter of one category: a main switch, and for weekdays and the weekend a switch
 * with an hour span each. Run stores the caller's record, builds the options and opens the page;
 * InitPage loads the record into the options and adds the rows. While the page is open the changes
 * stay in the options, where OnOptionChanged keeps the read-only states and the spans consistent.
 * After it has closed, Result makes a new record from them. Records count minutes, rows whole
 * hours.
 */
#include "dialogs/SettingsDlg_TimeBasedCategoryFiltering.h"

#include "dialogs/HelpDlg.h"
#include "dialogs/SoftKeyMenu.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/ResourceIds.h"

namespace {

constexpr DWORD kMinutesPerHour = 60;
constexpr int kTitleMax = 259;
constexpr int kHelpMax = 2048;

// Prefers the device information the application shares and makes a temporary one only when there
// is none.
BOOL OnSmartphone() {
    if (const CDeviceInfo* device = UiServices().device) return device->IsSmartphone();
    return CDeviceInfo().IsSmartphone();
}

const COptionChoice kOnOff[] = {{0, IDS_NO, nullptr}, {1, IDS_YES, nullptr}};

}  // namespace

CSettingsDlg_TimeBasedCategoryFiltering::CSettingsDlg_TimeBasedCategoryFiltering() = default;
CSettingsDlg_TimeBasedCategoryFiltering::~CSettingsDlg_TimeBasedCategoryFiltering() = default;

void CSettingsDlg_TimeBasedCategoryFiltering::BuildOptions() {
    // Hour 24, the end of the day, reads as midnight.
    COptionChoice hours[kHourChoices];
    for (int h = 0; h < kHourChoices; ++h) {
        SYSTEMTIME time{};
        // The remainder serves the text alone. The choice keeps the value 24, which Result turns
        // into 1440 minutes, while hour 0 gives 0.
        time.wHour = static_cast<WORD>(h % 24);
        // The call answers 0 when it fails, also when the text does not fit; the row then shows
        // the bare hour number.
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, hourTexts[h], 11) == 0)
            swprintf(hourTexts[h], 12, u"%d", h % 24);
        hours[h] = COptionChoice{static_cast<DWORD>(h), 0, hourTexts[h]};
    }
    // The two blanks indent a span's rows below the switch they belong to.
    startLabel.Format(u"  %s", DialogText(IDS_TIME_FILTER_FROM));
    endLabel.Format(u"  %s", DialogText(IDS_TIME_FILTER_TO));
    enabled.Init(nullptr, FALSE, kRowEnabled, u"", DialogText(IDS_TIME_FILTER), 0, TRUE);
    enabled.UseAlternateTexts();
    weekdayOn.Init(nullptr, FALSE, kRowWeekdayOn, u"", DialogText(IDS_TIME_FILTER_WEEKDAYS), 2, kOnOff, 0, TRUE);
    weekdayStart.Init(nullptr, FALSE, kRowWeekdayStart, u"", startLabel.c_str(), kHourChoices, hours, 0, TRUE);
    weekdayEnd.Init(nullptr, FALSE, kRowWeekdayEnd, u"", endLabel.c_str(), kHourChoices, hours, 24, TRUE);
    weekendOn.Init(nullptr, FALSE, kRowWeekendOn, u"", DialogText(IDS_TIME_FILTER_WEEKEND), 2, kOnOff, 0, TRUE);
    weekendStart.Init(nullptr, FALSE, kRowWeekendStart, u"", startLabel.c_str(), kHourChoices, hours, 0, TRUE);
    weekendEnd.Init(nullptr, FALSE, kRowWeekendEnd, u"", endLabel.c_str(), kHourChoices, hours, 24, TRUE);
}

INT_PTR CSettingsDlg_TimeBasedCategoryFiltering::Run(HWND parent, const WCHAR* name, CCategoryTimeFilter* record) {
    // Checked before any member is set, so a refused call opens no page and changes nothing.
    if (name == nullptr || *name == 0 || record == nullptr) return 0;
    categoryName = name;
    filter = record;
    // Has to come before DoModal, since InitPage runs inside it and sets the current values of
    // these options.
    BuildOptions();
    WCHAR title[kTitleMax + 1] = {};
    swprintf(title, kTitleMax + 1, u"%s (%s)", DialogText(IDS_TIME_FILTER), name);
    const INT_PTR result = DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, title, TRUE, IDI_CLOCK);
    *record = Result();
    // The caller's record is borrowed for the length of this call only, so the pointer is dropped
    // once the result is written.
    filter = nullptr;
    return result;
}

CCategoryTimeFilter CSettingsDlg_TimeBasedCategoryFiltering::Result() const {
    // Built from nothing: a part that is off, or a filter that is off,
    // leaves its fields 0 whatever its rows showed.
    CCategoryTimeFilter out;
    out.enabled = enabled.GetCurrent() != 0 ? 1 : 0;
    // Switches and spans below a filter that is off are not remembered: the next Run with this
    // record starts them at 0.
    if (out.enabled == 0) return out;
    out.weekdayOn = weekdayOn.GetCurrent() != 0 ? 1 : 0;
    if (out.weekdayOn != 0) {
        // Hours become minutes of the day: 8 to 18 is stored as 480 to 1080.
        out.weekdayStart = weekdayStart.GetCurrent() * kMinutesPerHour;
        out.weekdayEnd = weekdayEnd.GetCurrent() * kMinutesPerHour;
    }
    out.weekendOn = weekendOn.GetCurrent() != 0 ? 1 : 0;
    if (out.weekendOn != 0) {
        out.weekendStart = weekendStart.GetCurrent() * kMinutesPerHour;
        out.weekendEnd = weekendEnd.GetCurrent() * kMinutesPerHour;
    }
    return out;
}

void CSettingsDlg_TimeBasedCategoryFiltering::InitPage(HWND dialog) {
    CreateMenuBar(dialog, nullptr, nullptr, FALSE, kMenuResetOption | kMenuResetAll);
    if (filter != nullptr) {
        // Any value other than 0 counts as on and is loaded as 1, so that it matches one of the
        // two choices.
        enabled.SetCurrent(filter->enabled != 0 ? 1 : 0);
        weekdayOn.SetCurrent(filter->weekdayOn != 0 ? 1 : 0);
        // The division drops minutes within the hour: 510, half past eight, loads as 8 and is
        // written back as 480.
        weekdayStart.SetCurrent(filter->weekdayStart / kMinutesPerHour);
        weekdayEnd.SetCurrent(filter->weekdayEnd / kMinutesPerHour);
        weekendOn.SetCurrent(filter->weekendOn != 0 ? 1 : 0);
        weekendStart.SetCurrent(filter->weekendStart / kMinutesPerHour);
        weekendEnd.SetCurrent(filter->weekendEnd / kMinutesPerHour);
    }
    // The order here is the order on the page, each span following its switch. The row ids are
    // what OnOptionChanged later goes by.
    const struct {
        COption* option;
        UINT rowId;
    } optionRows[] = {
        {&enabled, kRowEnabled},       {&weekdayOn, kRowWeekdayOn}, {&weekdayStart, kRowWeekdayStart},
        {&weekdayEnd, kRowWeekdayEnd}, {&weekendOn, kRowWeekendOn}, {&weekendStart, kRowWeekendStart},
        {&weekendEnd, kRowWeekendEnd},
    };
    for (const auto& row : optionRows)
        rows->AddRow(OptionRowKind::Option, row.option, row.rowId, nullptr, nullptr, FALSE, 0, FALSE, FALSE, 0);
    // This row has no option, so activating it leads to OnRowActivate instead of a picker.
    rows->AddRow(OptionRowKind::Link, nullptr, kRowHelp, DialogText(IDS_TIME_FILTER_HELP), nullptr, TRUE, 0, FALSE,
                 FALSE, 0);
    // Reads the options loaded above, so it has to follow them; the rows then appear with the
    // right ones locked.
    ApplyDependentRows();
    ShowRows(dialog);
}

// A span can be edited only while both the filter and its own switch are on. Turning the filter
// off makes the six rows below it read-only but keeps their values, so turning it on again brings
// them back.
void CSettingsDlg_TimeBasedCategoryFiltering::ApplyDependentRows() {
    const bool on = enabled.GetCurrent() != 0;
    weekdayOn.readOnly = !on;
    weekendOn.readOnly = !on;
    const bool weekdays = on && weekdayOn.GetCurrent() != 0;
    const bool weekend = on && weekendOn.GetCurrent() != 0;
    weekdayStart.readOnly = !weekdays;
    weekdayEnd.readOnly = !weekdays;
    weekendStart.readOnly = !weekend;
    weekendEnd.readOnly = !weekend;
    if (list.GetHandle() != nullptr) list.RedrawAll();
}

// The end just edited wins and the other follows: with 8 to 18, a start of 20 gives 20 to 20. A
// span past midnight cannot be entered this way, since choosing 6 as the end of one starting at 22
// gives 6 to 6.
void CSettingsDlg_TimeBasedCategoryFiltering::KeepSpanOrdered(UINT rowId) {
    switch (rowId) {
        case kRowWeekdayStart:
            if (weekdayStart.GetCurrent() > weekdayEnd.GetCurrent()) weekdayEnd.SetCurrent(weekdayStart.GetCurrent());
            break;
        case kRowWeekdayEnd:
            if (weekdayEnd.GetCurrent() < weekdayStart.GetCurrent()) weekdayStart.SetCurrent(weekdayEnd.GetCurrent());
            break;
        case kRowWeekendStart:
            if (weekendStart.GetCurrent() > weekendEnd.GetCurrent()) weekendEnd.SetCurrent(weekendStart.GetCurrent());
            break;
        case kRowWeekendEnd:
            if (weekendEnd.GetCurrent() < weekendStart.GetCurrent()) weekendStart.SetCurrent(weekendEnd.GetCurrent());
            break;
        default: break;
    }
}

void CSettingsDlg_TimeBasedCategoryFiltering::OnOptionChanged(int /*index*/, UINT rowId) {
    if (rowId == kRowEnabled || rowId == kRowWeekdayOn || rowId == kRowWeekendOn) ApplyDependentRows();
    KeepSpanOrdered(rowId);
    // The other end of a span may have moved as well, and the base class redraws just the row that
    // was edited.
    list.RedrawAll();
}

BOOL CSettingsDlg_TimeBasedCategoryFiltering::OnRowActivate(int /*index*/, UINT rowId, WCHAR typed) {
    // Character 0 marks an activation; a character typed on the link row opens nothing.
    if (rowId == kRowHelp && typed == 0) ShowHelp(window);
    return TRUE;
}

void CSettingsDlg_TimeBasedCategoryFiltering::OnCommand(HWND dialog, int id, HWND /*control*/, UINT /*code*/) {
    HandleCommand(dialog, static_cast<UINT>(id));
    // Resetting everything changes the switches without a call to OnOptionChanged, so the
    // read-only states are worked out again here. The question box ran its own message loop,
    // during which the page may have gone.
    if (static_cast<UINT>(id) == CMD_RESET_ALL_OPTIONS && IsWindow(dialog)) ApplyDependentRows();
}

CeString CSettingsDlg_TimeBasedCategoryFiltering::HelpText() {
    WCHAR help[kHelpMax] = {};
    // wcsncpy writes no terminator when the text fills the count; stopping one short leaves the
    // last zero of the cleared buffer in place.
    wcsncpy(help, DialogText(IDS_TIME_FILTER_HELP_1), kHelpMax - 1);
    for (UINT part : {IDS_TIME_FILTER_HELP_2, IDS_TIME_FILTER_HELP_3, IDS_TIME_FILTER_HELP_4}) {
        const size_t used = wcslen(help);
        // Each part is written over the terminator of the text so far, with the remaining room as
        // its limit: after 500 characters, 1548 are left, terminator included.
        swprintf(help + used, kHelpMax - used, u"\r\n\r\n%s", DialogText(part));
    }
    return CeString(help);
}

void CSettingsDlg_TimeBasedCategoryFiltering::ShowHelp(HWND dialog) {
    const CeString help = HelpText();
    if (OnSmartphone()) {
        MessageBoxW(dialog, help.c_str(), DialogText(IDS_TIME_FILTER), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CHelpDlg helpDialog;
    helpDialog.Show(dialog, help.c_str(), DialogText(IDS_TIME_FILTER), IDI_HELP);
}
