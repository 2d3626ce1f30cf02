/*
 * Does the date arithmetic behind the picker on one static state block. The stepping methods copy
 * the current selection, alter the copy and hand it to Select, which cuts it to the supported
 * years, stores it, refills the 42 cells and only then tells the selector and the grid. Window
 * handles may be null, in which case just the state changes. The week numbers are read from the
 * cells, so they hold for the month last filled in.
 */
#include "ui/DatePicker.h"

#include "platform/crt.h"
#include "platform/locale.h"
#include "platform/user.h"
#include "ui/MonthYearSel.h"
#include "utilities/DateTime.h"

namespace {

CDatePickerState g_state;

// The same calendar day, another time of day.
void KeepTimeOfDay(SYSTEMTIME& day, const SYSTEMTIME& time) {
    day.wHour = time.wHour;
    day.wMinute = time.wMinute;
    day.wSecond = time.wSecond;
    day.wMilliseconds = time.wMilliseconds;
}

DWORD DayNumberOf(int year, int month, int day) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    return DayNumber(SystemTimeToDate(t));
}

}  // namespace

CDatePickerState& CDatePicker::State() { return g_state; }

int CDatePicker::ResolveWeekRule(int rule) {
    if (rule != -1) return rule;
    // A failed query leaves the zeroed buffer, which converts to 0 and so takes the default rule.
    WCHAR value[12]{};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTWEEKOFYEAR, value, 12);
    switch (_wtoi(value)) {
        case 1: return WEEKRULE_FIRSTFULLWEEK;
        case 2: return WEEKRULE_ISO;
        default: return WEEKRULE_HOLDSJANUARY1;
    }
}

int CDatePicker::ResolveFirstDay(int firstDay) { return firstDay == 0 || firstDay == 6 ? firstDay : 1; }

void CDatePicker::Select(const SYSTEMTIME& date) {
    SYSTEMTIME chosen = date;
    if (chosen.wYear < kFirstYear) {
        chosen.wYear = kFirstYear;
        chosen.wMonth = 1;
        chosen.wDay = 1;
    } else if (chosen.wYear > kLastYear) {
        chosen.wYear = kLastYear;
        chosen.wMonth = 12;
        chosen.wDay = 31;
    }
    // Normalises the weekday, and refuses a day that is no date.
    SYSTEMTIME checked{};
    // A refused date returns before anything is stored, so the old selection and cells stay.
    if (!DateToSystemTime(SystemTimeToDate(chosen), checked)) return;
    KeepTimeOfDay(checked, chosen);
    g_state.selected = checked;
    FillCells();

    if (g_state.selector != nullptr) {
        int shown = 0;
        SendMessageW(g_state.selector, MSM_GETDATE, reinterpret_cast<WPARAM>(&shown), 0);
        const DWORD monthStart = DayNumberOf(checked.wYear, checked.wMonth, 1);
        // The selector is told only when its month differs: going from 3 May to 20 May leaves it
        // alone.
        if (static_cast<DWORD>(shown) != monthStart) SendMessageW(g_state.selector, MSM_SETDATE, monthStart, 0);
    }
    if (g_state.grid != nullptr) {
        InvalidateRect(g_state.grid, nullptr, FALSE);
        UpdateWindow(g_state.grid);
    }
}

void CDatePicker::StepDays(int days) {
    const SYSTEMTIME& from = g_state.selected;
    // Signed 64-bit arithmetic lets a large backward step go below zero and still be cut to the
    // first day, where a DWORD would wrap round.
    long long day = static_cast<long long>(DayNumberOf(from.wYear, from.wMonth, from.wDay)) + days;
    const long long first = DayNumberOf(kFirstYear, 1, 1);
    const long long last = DayNumberOf(kLastYear, 12, 31);
    if (day < first) day = first;
    if (day > last) day = last;
    SYSTEMTIME to{};
    if (!DateToSystemTime(static_cast<DATE>(day), to)) return;
    KeepTimeOfDay(to, from);
    Select(to);
}

void CDatePicker::SetMonth(int month) {
    if (month < 1 || month > 12) return;
    SYSTEMTIME to = g_state.selected;
    to.wMonth = static_cast<WORD>(month);
    const int last = DaysInMonth(to.wYear, month);
    // 31 January moved to month 2 of 2023 becomes 28 February.
    if (to.wDay > last) to.wDay = static_cast<WORD>(last);
    Select(to);
}

void CDatePicker::SetYear(int year) {
    if (year < kFirstYear || year > kLastYear) return;
    SYSTEMTIME to = g_state.selected;
    to.wYear = static_cast<WORD>(year);
    const int last = DaysInMonth(year, to.wMonth);
    if (to.wDay > last) to.wDay = static_cast<WORD>(last);
    Select(to);
}

void CDatePicker::SelectToday() {
    SYSTEMTIME today{};
    GetLocalTime(&today);
    KeepTimeOfDay(today, g_state.selected);
    Select(today);
}

DATE CDatePicker::FirstCellDate() {
    const SYSTEMTIME& s = g_state.selected;
    return StartOfWeek(static_cast<DATE>(DayNumberOf(s.wYear, s.wMonth, 1)), g_state.firstDay);
}

void CDatePicker::FillCells() {
    // With Monday first and a day of May 2024 selected, the cells run from 29 April to 9 June. Six
    // rows are needed because up to 6 leading days and 31 days of the month make 37, more than
    // five rows hold.
    const DWORD first = DayNumber(FirstCellDate());
    for (int i = 0; i < 42; ++i) g_state.cells[i] = static_cast<DATE>(first + i);
}

int CDatePicker::MondayColumn(int firstDay) {
    switch (firstDay) {
        case 0: return 1;
        case 6: return 2;
        default: return 0;
    }
}

int CDatePicker::RowWeekNumber(int row) {
    // With Saturday first, Monday is column 2, so row 2 reads cell 2 * 7 + 2 = 16.
    const DATE monday = g_state.cells[row * 7 + MondayColumn(g_state.firstDay)];
    return GetWeekNumber(g_state.weekRule, g_state.firstDay, monday, 1, 1);
}
