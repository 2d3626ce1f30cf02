// The date dialog's month and year selector: stepping the month and the year
// with their wrap-arounds, what it tells the dialog and what the dialog then
// selects, moving between its fields and out of them, today, taps, and the
// messages that set and read it.
#include "ui/MonthYearSel.h"

#include <gtest/gtest.h>

#include <vector>

#include "DatePickerTesting.h"
#include "FrozenClock.h"
#include "utilities/DateTime.h"

namespace {

using datepicktest::Day;
using datepicktest::g_selectorCodes;
using datepicktest::PickerFixture;
using datepicktest::Text;

// One key press on one field of the selector. The shown month and year stand apart from the
// selection because the selector works in whole months, while the day and the time of day belong
// to the selection. Up on the month from 31 January 2026 shows 2/2026 and selects 28 February at
// 09:15.
struct StepRow {
    const char* name;
    SYSTEMTIME from;  // the selection before; the selector shows its month
    CMonthYearSel::Field field;
    UINT key;
    int month;  // shown after
    int year;
    SYSTEMTIME to;  // the selection after
};

// The years run from 1900 to 2999, and a step past either end comes back at the other, also when a
// month step carries into the year: Down from January 1900 shows December 2999. A day the new
// month lacks becomes its last day, so 29 February 2024 with the year stepped up gives 28 February
// 2025. The time 09:15 has to survive the step in each row.
const StepRow kStepRows[] = {
    {"MonthUp", Day(2026, 5, 12, 9, 15), CMonthYearSel::FIELD_MONTH, VK_UP, 6, 2026, Day(2026, 6, 12, 9, 15)},
    {"MonthDown", Day(2026, 5, 12, 9, 15), CMonthYearSel::FIELD_MONTH, VK_DOWN, 4, 2026, Day(2026, 4, 12, 9, 15)},
    {"MonthUpPastDecember", Day(2026, 12, 12, 9, 15), CMonthYearSel::FIELD_MONTH, VK_UP, 1, 2027,
     Day(2027, 1, 12, 9, 15)},
    {"MonthDownPastJanuary", Day(2026, 1, 12, 9, 15), CMonthYearSel::FIELD_MONTH, VK_DOWN, 12, 2025,
     Day(2025, 12, 12, 9, 15)},
    {"January31ToFebruary", Day(2026, 1, 31, 9, 15), CMonthYearSel::FIELD_MONTH, VK_UP, 2, 2026,
     Day(2026, 2, 28, 9, 15)},
    {"January31ToLeapFebruary", Day(2024, 1, 31, 9, 15), CMonthYearSel::FIELD_MONTH, VK_UP, 2, 2024,
     Day(2024, 2, 29, 9, 15)},
    {"YearUp", Day(2026, 5, 12, 9, 15), CMonthYearSel::FIELD_YEAR, VK_UP, 5, 2027, Day(2027, 5, 12, 9, 15)},
    {"YearDown", Day(2026, 5, 12, 9, 15), CMonthYearSel::FIELD_YEAR, VK_DOWN, 5, 2025, Day(2025, 5, 12, 9, 15)},
    {"LeapDayToPlainYear", Day(2024, 2, 29, 9, 15), CMonthYearSel::FIELD_YEAR, VK_UP, 2, 2025, Day(2025, 2, 28, 9, 15)},
    {"YearAboveLastWrapsToFirst", Day(2999, 7, 4, 9, 15), CMonthYearSel::FIELD_YEAR, VK_UP, 7, 1900,
     Day(1900, 7, 4, 9, 15)},
    {"YearBelowFirstWrapsToLast", Day(1900, 7, 4, 9, 15), CMonthYearSel::FIELD_YEAR, VK_DOWN, 7, 2999,
     Day(2999, 7, 4, 9, 15)},
    {"MonthBelowFirstYearWrapsToLast", Day(1900, 1, 4, 9, 15), CMonthYearSel::FIELD_MONTH, VK_DOWN, 12, 2999,
     Day(2999, 12, 4, 9, 15)},
    {"MonthAboveLastYearWrapsToFirst", Day(2999, 12, 4, 9, 15), CMonthYearSel::FIELD_MONTH, VK_UP, 1, 1900,
     Day(1900, 1, 4, 9, 15)},
};

class SelectorStepTest : public PickerFixture, public ::testing::WithParamInterface<StepRow> {};

TEST_P(SelectorStepTest, StepsTellsTheDialogAndMovesTheSelection) {
    const StepRow& row = GetParam();
    Open(row.from);
    SetFocus(selector);
    // The focus starts on the month, so a single Right reaches the year; the assertion below ends
    // the row if the wrong field would get the key.
    if (row.field == CMonthYearSel::FIELD_YEAR) Key(selector, VK_RIGHT);
    ASSERT_EQ(CMonthYearSel::GetFocusedField(), row.field);
    // Drops whatever was recorded on the way here, so the exact comparison below demands one
    // MSN_CHANGED from the step and nothing else.
    g_selectorCodes.clear();
    Key(selector, row.key);
    EXPECT_EQ(g_selectorCodes, std::vector<WORD>{MSN_CHANGED});
    EXPECT_EQ(CMonthYearSel::GetMonth(), row.month);
    EXPECT_EQ(CMonthYearSel::GetYear(), row.year);
    EXPECT_EQ(Text(Selected()), Text(row.to));
    EXPECT_EQ(GetFocus(), selector);
}

INSTANTIATE_TEST_SUITE_P(Steps, SelectorStepTest, ::testing::ValuesIn(kStepRows),
                         [](const ::testing::TestParamInfo<StepRow>& info) { return info.param.name; });

TEST_F(PickerFixture, LeftAndRightMoveBetweenTheFieldsAndOnToTheGrid) {
    Open(Day(2026, 5, 12));
    SetFocus(selector);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_MONTH) << "the focus starts on the month";
    Key(selector, VK_RIGHT);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_YEAR);
    Key(selector, VK_LEFT);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_MONTH);
    EXPECT_EQ(GetFocus(), selector);
    Key(selector, VK_LEFT);
    EXPECT_EQ(GetFocus(), grid) << "left of the month is the previous tab stop";
    // The selector was left from its month field, so it now takes two Rights to get out: the first
    // goes to the year, the second to the next tab stop. With just two controls, the previous and
    // the next tab stop are both the grid.
    SetFocus(selector);
    Key(selector, VK_RIGHT);
    Key(selector, VK_RIGHT);
    EXPECT_EQ(GetFocus(), grid) << "right of the year is the next tab stop";
    EXPECT_TRUE(g_selectorCodes.empty());
}

TEST_F(PickerFixture, WithoutAnotherControlLeftAndRightTurnRound) {
    Open(Day(2026, 5, 12));
    DestroyWindow(grid);
    // The state must not keep the handle of the destroyed grid. With no other control to go to,
    // leaving the selector on one side enters it again on the other: Left from the month lands on
    // the year, Right from the year on the month.
    CDatePicker::State().grid = nullptr;
    SetFocus(selector);
    Key(selector, VK_LEFT);
    EXPECT_EQ(GetFocus(), selector);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_YEAR);
    Key(selector, VK_RIGHT);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_MONTH);
}

TEST_F(PickerFixture, StarKeyShowsTodayAndTheDialogKeepsTheTimeOfDay) {
    Open(Day(2025, 2, 3, 16, 20));
    // The frozen 09:30 differs from the 16:20 given to Open, so the selection checked below shows
    // that the clock supplies the date but not the time of day.
    pal::testing::FrozenClock clock("2026-12-17T09:30");
    SetFocus(selector);
    g_selectorCodes.clear();
    Key(selector, VK_F8);
    EXPECT_EQ(g_selectorCodes, std::vector<WORD>{MSN_TODAY});
    EXPECT_EQ(CMonthYearSel::GetMonth(), 12);
    EXPECT_EQ(CMonthYearSel::GetYear(), 2026);
    EXPECT_EQ(Text(Selected()), "2026-12-17 16:20") << "today, at the time of day the caller gave";
    EXPECT_EQ(GetFocus(), grid);
}

TEST_F(PickerFixture, TapsChooseAFieldAndStepAboveAndBelowIt) {
    Open(Day(2026, 5, 12));
    const RECT month = CMonthYearSel::GetMonthRect();
    const RECT year = CMonthYearSel::GetYearRect();
    // The taps that step up need a strip above the fields; with a top of 0 there would be no row
    // to hit.
    ASSERT_GT(month.top, 0);
    Tap(selector, year.left + 2, year.top + 2);
    EXPECT_EQ(GetFocus(), selector);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_YEAR);
    EXPECT_TRUE(g_selectorCodes.empty());
    // The row just above the field steps up. A RECT's bottom lies outside it, so the tap at
    // year.bottom further down hits the first row below the field and steps down: 2026 goes to
    // 2027, then with two taps to 2025.
    Tap(selector, year.left + 2, year.top - 1);
    EXPECT_EQ(CMonthYearSel::GetYear(), 2027);
    RECT client{};
    GetClientRect(selector, &client);
    Tap(selector, year.left + 2, client.bottom - 1);
    Tap(selector, year.left + 2, year.bottom);
    EXPECT_EQ(CMonthYearSel::GetYear(), 2025);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ((std::vector<WORD>{MSN_CHANGED, MSN_CHANGED, MSN_CHANGED}), g_selectorCodes);
    Tap(selector, month.left + 2, month.top + 2);
    EXPECT_EQ(CMonthYearSel::GetFocusedField(), CMonthYearSel::FIELD_MONTH);
    Tap(selector, month.left + 2, 0);
    EXPECT_EQ(CMonthYearSel::GetMonth(), 6);
    EXPECT_EQ(Text(Selected()), "2025-06-12 00:00");
}

TEST_F(PickerFixture, MessagesSetAndReadTheShownMonth) {
    Open(Day(2026, 5, 12));
    // The 17th is passed on purpose: the selector keeps only the month and year, so MSM_GETDATE
    // below answers with the 1st.
    const DWORD march2030 = DayNumber(SystemTimeToDate(Day(2030, 3, 17)));
    SendMessageW(selector, MSM_SETDATE, march2030, 0);
    EXPECT_EQ(CMonthYearSel::GetMonth(), 3);
    EXPECT_EQ(CMonthYearSel::GetYear(), 2030);
    int shown = 0;
    const LRESULT result = SendMessageW(selector, MSM_GETDATE, reinterpret_cast<WPARAM>(&shown), 0);
    const int first = static_cast<int>(DayNumber(SystemTimeToDate(Day(2030, 3, 1))));
    EXPECT_EQ(shown, first);
    EXPECT_EQ(result, first);
    // The day number comes back as the result as well as through the pointer, so a null pointer is
    // allowed.
    EXPECT_EQ(SendMessageW(selector, MSM_GETDATE, 0, 0), first);
    EXPECT_EQ(SendMessageW(selector, WM_GETDLGCODE, 0, 0), 4);

    const LRESULT ideal = SendMessageW(selector, MSM_GETIDEALSIZE, 0, 0);
    const RECT month = CMonthYearSel::GetMonthRect();
    const RECT year = CMonthYearSel::GetYearRect();
    // The ideal size packs the width in the low word and the height in the high word. The height
    // is the field's plus 20, of which 10 lie above it, as month.top shows, and so 10 below.
    EXPECT_EQ(LOWORD(ideal), year.right + 1);
    EXPECT_EQ(HIWORD(ideal), (year.bottom - year.top) + 20);
    EXPECT_EQ(month.left, 0);
    EXPECT_EQ(month.top, 10);
    EXPECT_EQ(year.left, month.right + 4);
    EXPECT_EQ(year.top, month.top);
    EXPECT_EQ(year.bottom, month.bottom);
}

TEST_F(PickerFixture, SelectorSitsCentredAboveTheGrid) {
    Open(Day(2026, 5, 12));
    RECT dialog{};
    GetClientRect(standIn, &dialog);
    RECT sel{};
    GetWindowRect(selector, &sel);
    // Mapping two points converts both corners of the rectangle from screen to dialog coordinates,
    // which the margins below are given in.
    MapWindowPoints(nullptr, standIn, reinterpret_cast<POINT*>(&sel), 2);
    RECT grd{};
    GetWindowRect(grid, &grd);
    MapWindowPoints(nullptr, standIn, reinterpret_cast<POINT*>(&grd), 2);
    EXPECT_EQ(sel.top, 1);
    // The client area starts at 0, so a centred selector has left + right equal to the dialog's
    // width. An odd remainder cannot be halved: 101 pixels in 240 may lie at 69 to 170, a sum of
    // 239, hence the allowance of 1.
    EXPECT_LE(std::abs((sel.left + sel.right) - dialog.right), 1);
    EXPECT_EQ(grd.top, sel.bottom + 2);
    EXPECT_EQ(grd.left, 5);
    EXPECT_EQ(grd.right, dialog.right - 5);
    EXPECT_EQ(grd.bottom, dialog.bottom - 1);
}

}  // namespace
