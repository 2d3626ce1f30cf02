// CDatePicker: what the date dialog, its day grid and its month and year
// selector share while one date dialog runs: the selected date, the rules
// the grid is drawn by, the fonts and the three windows. There is one picker
// at a time, so the state is one static block; RunDatePickerDialog fills it
// and the next run overwrites it.
//
// Every change of the selection goes through Select, which keeps the date
// within the years the program accepts, moves the selector to the selected
// month and repaints the grid at once.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/kernel.h"

// The grid's geometry in its client coordinates. Rectangles hold their left
// and top edges and not their right and bottom ones.
struct CDatePickLayout {
    int headerHeight = 0;  // pixels
    int cellWidth = 0;
    int cellHeight = 0;
    RECT header[7]{};      // one per column, from the first day of the week
    RECT weekNumber[6]{};  // one per row, in the week column
    RECT cell[6][7]{};     // [row][column]
    RECT outer{};          // the whole grid; its lines end inside it
};

struct CDatePickerState {
    std::u16string title;  // empty: the template's caption stays
    SYSTEMTIME start{};
    SYSTEMTIME selected{};
    BOOL allowNone = FALSE;
    BOOL focusGrid = FALSE;
    int weekRule = 0;            // a WEEKRULE_* of utilities/DateTime.h, -1 already resolved
    int firstDay = 1;            // 0 Sunday, 1 Monday or 6 Saturday
    HFONT gridFont = nullptr;    // not owned
    HFONT headerFont = nullptr;  // not owned
    HWND dialog = nullptr;
    HWND grid = nullptr;
    HWND selector = nullptr;
    CDatePickLayout layout;
    DATE cells[42]{};  // the 42 days the grid shows, row by row, at 00:00
};

class CDatePicker {
public:
    // The years a date of the picker may have.
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2999;

    static CDatePickerState& State();

    // The week rule the grid uses for a caller's rule: -1 stands for the
    // user locale's first-week value (0 the week holding 1 January, 1 the
    // first full week, 2 the first week with four days); other rules are
    // taken as they are.
    static int ResolveWeekRule(int rule);
    // 0, 1 and 6 as they are; any other day is Monday.
    static int ResolveFirstDay(int firstDay);

    // Makes `date` the selected date, cut to 1 January of the first year and
    // 31 December of the last; its time of day is kept.
    static void Select(const SYSTEMTIME& date);
    // Moves the selection by whole days, keeping its time of day; a step
    // past either end of the supported years stops at that end.
    static void StepDays(int days);
    // The selected day in another month (1-12) or year (the supported ones;
    // others are ignored), cut to that month's last day.
    static void SetMonth(int month);
    static void SetYear(int year);
    // Today's date with the selection's time of day, as every other way of
    // choosing a day keeps it.
    static void SelectToday();

    // The first cell's date: the first day of the week on or before day 1 of
    // the selected month, at 00:00.
    static DATE FirstCellDate();
    // Fills the state's 42 cell dates from the selection.
    static void FillCells();
    // The cell of the row that holds its Monday: the week number is that
    // day's.
    static int MondayColumn(int firstDay);
    static int RowWeekNumber(int row);
};
