// The date dialog's day grid: moving the selection by keys across months,
// years and the ends of the supported years; Enter, Escape and F8; taps on
// the days of the month and of the months around it; the cells the grid
// shows for each first day of the week; its layout and colours at 96 and 192
// dpi; and a Smartphone, which has keys only.
#include "ui/MonthDayPick.h"

#include <gtest/gtest.h>

#include <vector>

#include "DatePickerTesting.h"
#include "FrozenClock.h"
#include "utilities/DateTime.h"
#include "utilities/ScreenScale.h"

namespace {

using datepicktest::Day;
using datepicktest::PickerFixture;
using datepicktest::Text;

// One key on the grid: the day selected before, the key, the day selected
// after (the time of day always 13:45) and whether the focus went up to the
// selector instead.
struct KeyRow {
    const char* name;
    SYSTEMTIME from;
    UINT key;
    SYSTEMTIME to;
    bool focusToSelector;
};

const KeyRow kKeyRows[] = {
    {"RightIntoNextMonth", Day(2026, 1, 31, 13, 45), VK_RIGHT, Day(2026, 2, 1, 13, 45), false},
    {"LeftIntoPreviousMonth", Day(2026, 3, 1, 13, 45), VK_LEFT, Day(2026, 2, 28, 13, 45), false},
    {"RightOntoLeapDay", Day(2024, 2, 28, 13, 45), VK_RIGHT, Day(2024, 2, 29, 13, 45), false},
    {"DownIntoNextYear", Day(2026, 12, 28, 13, 45), VK_DOWN, Day(2027, 1, 4, 13, 45), false},
    {"DownWithinMonth", Day(2026, 5, 12, 13, 45), VK_DOWN, Day(2026, 5, 19, 13, 45), false},
    {"UpOnThe12th", Day(2026, 5, 12, 13, 45), VK_UP, Day(2026, 5, 5, 13, 45), false},
    {"UpOnThe8th", Day(2026, 5, 8, 13, 45), VK_UP, Day(2026, 5, 1, 13, 45), false},
    {"UpOnThe7thGoesToSelector", Day(2026, 5, 7, 13, 45), VK_UP, Day(2026, 5, 7, 13, 45), true},
    {"UpOnThe5thGoesToSelector", Day(2026, 5, 5, 13, 45), VK_UP, Day(2026, 5, 5, 13, 45), true},
    {"PageUpIsSwallowed", Day(2026, 5, 12, 13, 45), VK_PRIOR, Day(2026, 5, 12, 13, 45), false},
    {"PageDownIsSwallowed", Day(2026, 5, 12, 13, 45), VK_NEXT, Day(2026, 5, 12, 13, 45), false},
    {"HomeIsSwallowed", Day(2026, 5, 12, 13, 45), VK_HOME, Day(2026, 5, 12, 13, 45), false},
    {"LeftOnFirstSupportedDayStays", Day(1900, 1, 1, 13, 45), VK_LEFT, Day(1900, 1, 1, 13, 45), false},
    {"RightOnFirstSupportedDay", Day(1900, 1, 1, 13, 45), VK_RIGHT, Day(1900, 1, 2, 13, 45), false},
    {"UpOn8January1900", Day(1900, 1, 8, 13, 45), VK_UP, Day(1900, 1, 1, 13, 45), false},
    {"RightOnLastSupportedDayStays", Day(2999, 12, 31, 13, 45), VK_RIGHT, Day(2999, 12, 31, 13, 45), false},
    {"DownInLastWeekStopsAtLastDay", Day(2999, 12, 28, 13, 45), VK_DOWN, Day(2999, 12, 31, 13, 45), false},
    {"DownOnLastSupportedDayStays", Day(2999, 12, 31, 13, 45), VK_DOWN, Day(2999, 12, 31, 13, 45), false},
    {"LeftOnLastSupportedDay", Day(2999, 12, 31, 13, 45), VK_LEFT, Day(2999, 12, 30, 13, 45), false},
};

class GridKeyTest : public PickerFixture, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(GridKeyTest, MovesTheSelectionAndShowsItsMonth) {
    const KeyRow& row = GetParam();
    Open(row.from);
    SetFocus(grid);
    Key(grid, row.key);
    EXPECT_EQ(Text(Selected()), Text(row.to));
    EXPECT_EQ(Selected().wDayOfWeek, GetWeekday(SystemTimeToDate(row.to)));
    EXPECT_EQ(CMonthYearSel::GetMonth(), row.to.wMonth) << "the selector shows the selected month";
    EXPECT_EQ(CMonthYearSel::GetYear(), row.to.wYear);
    EXPECT_EQ(GetFocus(), row.focusToSelector ? selector : grid);
    EXPECT_TRUE(Posted().empty());
    // The grid shows the selected month: its first cell is the Monday on or
    // before day 1.
    const SYSTEMTIME first = Day(row.to.wYear, row.to.wMonth, 1);
    EXPECT_EQ(DayNumber(CDatePicker::State().cells[0]), DayNumber(StartOfWeek(SystemTimeToDate(first), 1)));
}

INSTANTIATE_TEST_SUITE_P(Keys, GridKeyTest, ::testing::ValuesIn(kKeyRows),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return info.param.name; });

TEST_F(PickerFixture, LeftHeldAtTheFirstSupportedDayNeverLeavesTheYears) {
    Open(Day(1900, 1, 3, 8, 0));
    SetFocus(grid);
    for (int i = 0; i < 10; ++i) Key(grid, VK_LEFT);
    EXPECT_EQ(Text(Selected()), "1900-01-01 08:00");
    EXPECT_TRUE(IsValidYear(Selected()));
}

TEST_F(PickerFixture, DownHeldInTheLastSupportedMonthNeverLeavesTheYears) {
    Open(Day(2999, 12, 3, 8, 0));
    SetFocus(grid);
    for (int i = 0; i < 10; ++i) Key(grid, VK_DOWN);
    EXPECT_EQ(Text(Selected()), "2999-12-31 08:00");
    EXPECT_TRUE(IsValidYear(Selected()));
}

TEST_F(PickerFixture, EnterAcceptsAndEscapeReleaseCancels) {
    Open(Day(2026, 5, 12));
    SetFocus(grid);
    SendMessageW(grid, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Posted(), std::vector<UINT>{DPM_ACCEPT});
    SendMessageW(grid, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(Posted().empty()) << "Escape cancels on its release";
    SendMessageW(grid, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(Posted(), std::vector<UINT>{DPM_CANCEL});
    EXPECT_EQ(Text(Selected()), "2026-05-12 00:00");
}

TEST_F(PickerFixture, StarKeySelectsTodayAndKeepsTheTimeOfDay) {
    Open(Day(2026, 3, 10, 13, 45));
    pal::testing::FrozenClock clock("2026-12-17T09:30");
    SetFocus(grid);
    Key(grid, VK_F8);
    EXPECT_EQ(Text(Selected()), "2026-12-17 13:45");
    EXPECT_EQ(CMonthYearSel::GetMonth(), 12);
}

TEST_F(PickerFixture, AsksForArrowsAndAllKeys) {
    Open(Day(2026, 5, 12));
    EXPECT_EQ(SendMessageW(grid, WM_GETDLGCODE, 0, 0), 5);
}

// A tap on one of the 42 cells: the day it shows, before the selection's
// time of day.
struct TapRow {
    const char* name;
    SYSTEMTIME from;
    int firstDay;
    int cell;
    SYSTEMTIME to;
};

const TapRow kTapRows[] = {
    // March 2026 begins on a Sunday: a Monday grid begins on 23 February.
    {"DayOfShownMonth", Day(2026, 3, 10, 7, 5), 1, 20, Day(2026, 3, 15, 7, 5)},
    {"DayOfPreviousMonth", Day(2026, 3, 10, 7, 5), 1, 0, Day(2026, 2, 23, 7, 5)},
    {"DayOfNextMonth", Day(2026, 3, 10, 7, 5), 1, 41, Day(2026, 4, 5, 7, 5)},
    {"PreviousMonthAcrossTheYear", Day(2027, 1, 15, 7, 5), 0, 0, Day(2026, 12, 27, 7, 5)},
    {"NextMonthAcrossTheYear", Day(2026, 12, 15, 7, 5), 6, 41, Day(2027, 1, 8, 7, 5)},
};

class GridTapTest : public PickerFixture, public ::testing::WithParamInterface<TapRow> {};

TEST_P(GridTapTest, SelectsTheTappedDayAndAccepts) {
    const TapRow& row = GetParam();
    Open("pocketpc", {}, row.from, 0, row.firstDay);
    SetFocus(selector);
    const POINT centre = CellCentre(row.cell);
    Tap(grid, centre.x, centre.y);
    EXPECT_EQ(Text(Selected()), Text(row.to));
    EXPECT_EQ(GetFocus(), grid);
    EXPECT_EQ(Posted(), std::vector<UINT>{DPM_ACCEPT});
    EXPECT_EQ(CMonthYearSel::GetMonth(), row.to.wMonth);
    EXPECT_EQ(CMonthYearSel::GetYear(), row.to.wYear);
}

INSTANTIATE_TEST_SUITE_P(Taps, GridTapTest, ::testing::ValuesIn(kTapRows),
                         [](const ::testing::TestParamInfo<TapRow>& info) { return info.param.name; });

TEST_F(PickerFixture, TapOutsideTheCellsDoesNothing) {
    Open(Day(2026, 3, 10));
    const CDatePickLayout& layout = CDatePicker::State().layout;
    Tap(grid, layout.weekNumber[2].left + 1, layout.weekNumber[2].top + 1);
    Tap(grid, layout.header[3].left + 1, layout.header[3].top + 1);
    EXPECT_EQ(Text(Selected()), "2026-03-10 00:00");
    EXPECT_TRUE(Posted().empty());
}

// The first cell for each first day of the week.
struct FirstCellRow {
    const char* name;
    SYSTEMTIME month;
    int firstDay;  // as the caller passes it
    SYSTEMTIME firstCell;
};

const FirstCellRow kFirstCellRows[] = {
    // June 2026 begins on a Monday.
    {"MondayMonthOnMondayGridBeginsOnDay1", Day(2026, 6, 10), 1, Day(2026, 6, 1)},
    {"MondayMonthOnSundayGridBeginsOnLastSunday", Day(2026, 6, 10), 0, Day(2026, 5, 31)},
    {"MondayMonthOnSaturdayGrid", Day(2026, 6, 10), 6, Day(2026, 5, 30)},
    // March 2026 begins on a Sunday.
    {"SundayMonthOnSundayGridBeginsOnDay1", Day(2026, 3, 10), 0, Day(2026, 3, 1)},
    {"SundayMonthOnMondayGrid", Day(2026, 3, 10), 1, Day(2026, 2, 23)},
    {"FirstDay3IsMonday", Day(2026, 3, 10), 3, Day(2026, 2, 23)},
    {"FirstDayMinus1IsMonday", Day(2026, 3, 10), -1, Day(2026, 2, 23)},
    // 1 January 1900 is a Monday: the Sunday grid begins in 1899.
    {"FirstSupportedMonthOnSundayGrid", Day(1900, 1, 10), 0, Day(1899, 12, 31)},
};

class GridFirstCellTest : public PickerFixture, public ::testing::WithParamInterface<FirstCellRow> {};

TEST_P(GridFirstCellTest, BeginsOnTheFirstDayOfTheWeek) {
    const FirstCellRow& row = GetParam();
    Open("pocketpc", {}, row.month, 0, row.firstDay);
    const CDatePickerState& state = CDatePicker::State();
    EXPECT_EQ(DayNumber(state.cells[0]), DayNumber(SystemTimeToDate(row.firstCell)));
    for (int i = 1; i < 42; ++i) EXPECT_EQ(DayNumber(state.cells[i]), DayNumber(state.cells[0]) + i);
}

INSTANTIATE_TEST_SUITE_P(FirstDays, GridFirstCellTest, ::testing::ValuesIn(kFirstCellRows),
                         [](const ::testing::TestParamInfo<FirstCellRow>& info) { return info.param.name; });

// Layout and colours on a screen: the grid's rectangles follow its client
// area as designed, a tap at each cell's centre finds that cell, and the
// selected day is drawn in the highlight colour while the grid has the
// focus and in light grey while it does not.
struct ScreenRow {
    const char* name;
    const char* profile;
    int dpi;
};

const ScreenRow kScreens[] = {
    {"Qvga96", "pocketpc", 96},
    {"Vga192", "pocketpc-vga", 192},
};

class GridScreenTest : public PickerFixture, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(GridScreenTest, LaysOutSixWeeksAndAWeekColumn) {
    const ScreenRow& row = GetParam();
    Open(row.profile, {{"Dpi", std::to_string(row.dpi)}}, Day(2026, 3, 10));
    EXPECT_EQ(GetScreenDpiX(), row.dpi);
    const CDatePickLayout& layout = CDatePicker::State().layout;
    RECT client{};
    GetClientRect(grid, &client);
    const int s = row.dpi / 96;
    EXPECT_GT(layout.cellWidth, 0);
    EXPECT_GT(layout.cellHeight, 0);
    // Everything fits the window, and the grid is as wide as seven cells and
    // the week column with their gaps.
    EXPECT_LE(layout.outer.right, client.right);
    EXPECT_LE(layout.outer.bottom, client.bottom);
    EXPECT_EQ(layout.outer.right - layout.weekNumber[0].right, 7 * layout.cellWidth + 9 * s)
        << "the cells, their gaps and the margin right of the week column";
    EXPECT_EQ(layout.header[0].left, layout.weekNumber[0].right + s);
    EXPECT_EQ(layout.cell[0][0].top, layout.headerHeight + 2 * s);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 7; ++j) {
            const RECT& cell = layout.cell[i][j];
            EXPECT_EQ(cell.right - cell.left, layout.cellWidth);
            EXPECT_EQ(cell.bottom - cell.top, layout.cellHeight);
            if (j > 0) {
                EXPECT_EQ(cell.left, layout.cell[i][j - 1].right + s);
            }
            if (i > 0) {
                EXPECT_EQ(cell.top, layout.cell[i - 1][j].bottom + s);
            }
            const POINT centre = CellCentre(i * 7 + j);
            EXPECT_EQ(CMonthDayPick::HitTest(centre.x, centre.y), i * 7 + j);
        }
    }
}

TEST_P(GridScreenTest, SelectedDayIsHighlightedOnlyWithTheFocus) {
    const ScreenRow& row = GetParam();
    Open(row.profile, {{"Dpi", std::to_string(row.dpi)}}, Day(2026, 3, 10));
    pal::testing::FrozenClock clock("2026-06-20T10:00");  // today is not in the grid
    const int selectedCell = 15;                          // 10 March on a Monday grid from 23 February
    ASSERT_EQ(DayNumber(CDatePicker::State().cells[selectedCell]), DayNumber(SystemTimeToDate(Day(2026, 3, 10))));
    const RECT cell = CDatePicker::State().layout.cell[selectedCell / 7][selectedCell % 7];
    const RECT other = CDatePicker::State().layout.cell[3][5];

    SetFocus(grid);
    UpdateWindow(grid);
    {
        HDC dc = GetDC(grid);
        EXPECT_EQ(GetPixel(dc, cell.left + 1, cell.top + 1), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(GetPixel(dc, other.left + 1, other.top + 1), RGB(255, 255, 255));
        ReleaseDC(grid, dc);
    }
    SetFocus(selector);
    UpdateWindow(grid);
    {
        HDC dc = GetDC(grid);
        EXPECT_EQ(GetPixel(dc, cell.left + 1, cell.top + 1), RGB(192, 192, 192));
        ReleaseDC(grid, dc);
    }
}

TEST_P(GridScreenTest, TodayIsFramedInBlack) {
    const ScreenRow& row = GetParam();
    Open(row.profile, {{"Dpi", std::to_string(row.dpi)}}, Day(2026, 3, 10));
    pal::testing::FrozenClock clock("2026-03-18T10:00");
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
    const int todayCell = 23;  // 18 March
    const RECT cell = CDatePicker::State().layout.cell[todayCell / 7][todayCell % 7];
    const int inset = ScaledX(1) + 1;
    HDC dc = GetDC(grid);
    EXPECT_EQ(GetPixel(dc, cell.left, cell.top), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, cell.left + inset, cell.top + inset), GetSysColor(COLOR_WINDOW));
    ReleaseDC(grid, dc);
}

INSTANTIATE_TEST_SUITE_P(Screens, GridScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) { return info.param.name; });

TEST_F(PickerFixture, SmartphoneKeysWalkAcrossMonthsAndYears) {
    Open("smartphone", {}, Day(2026, 12, 30, 18, 0));
    SetFocus(grid);
    Key(grid, VK_RIGHT);
    Key(grid, VK_RIGHT);
    EXPECT_EQ(Text(Selected()), "2027-01-01 18:00");
    Key(grid, VK_DOWN);
    EXPECT_EQ(Text(Selected()), "2027-01-08 18:00");
    Key(grid, VK_UP);
    EXPECT_EQ(Text(Selected()), "2027-01-01 18:00");
    Key(grid, VK_UP);
    EXPECT_EQ(GetFocus(), selector);
    Key(selector, VK_DOWN);
    EXPECT_EQ(Text(Selected()), "2026-12-01 18:00");
    EXPECT_EQ(CMonthYearSel::GetMonth(), 12);
    EXPECT_EQ(CMonthYearSel::GetYear(), 2026);
    SetFocus(grid);
    SendMessageW(grid, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Posted(), std::vector<UINT>{DPM_ACCEPT});
}

}  // namespace
