// CMonthPainter: draws the Month view's frame into a DC: the weekday header,
// the week numbers, the 42 day cells with the display mode's content, and
// the preview pane's frame and title (its rows are the item list's). It
// also writes what each cell shows as a line of text for automation. Runs
// on the view's painter thread with the view lock held; the containers it
// is given are filled ones.
#pragma once

#include "pim/BusyBar.h"
#include "platform/gdi.h"
#include "utilities/CeString.h"
#include "views/MonthLayout.h"

class CDayItems;

struct CMonthPaintFacts {
    const CMonthLayout* layout = nullptr;
    int width = 0;
    int height = 0;
    DWORD firstDay = 0;    // the grid's first day
    DWORD currentDay = 0;  // the selected day
    DWORD today = 0;
    int display = MONTHDISPLAY_NOTHING;
    int firstDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    int weekdayNames = 3;    // 1 initials, 2 two letters, 3 abbreviated
    int weekRule = 0;        // "Cal.WeekOne"
    int weekRuleFirstDay = 0;
    BOOL narrowScreen = FALSE;  // narrower than 241 pixels
    int dpiX = 96;
    int dpiY = 96;
    // The filled container of each cell's day, or null.
    CDayItems* const* containers = nullptr;
};

class CMonthPainter {
public:
    CMonthPainter(HDC dc, CBusyBar& bar) : dc(dc), bar(bar) {}

    // Header, week numbers, preview frame and cells; `cellsText` gets one
    // line per cell (may be null).
    void Paint(const CMonthPaintFacts& facts, CeString* cellsText);

    // The weekday names' form for the screen and the pane's place, unless
    // "Month.SMTWRFS" (non-zero) chooses.
    static int ChooseWeekdayNames(int option, BOOL narrowScreen, BOOL previewBeside);
    // What mode 2 writes in a cell: "%d", "%d/%d", "-/%d" or "".
    static CeString CountText(int appointments, int tasks);

private:
    void PaintHeader(const CMonthPaintFacts& facts);
    void PaintWeekNumbers(const CMonthPaintFacts& facts);
    void PaintPreviewFrame(const CMonthPaintFacts& facts);
    void PaintCell(const CMonthPaintFacts& facts, int index, CeString* line);
    void PaintCategories(const CMonthPaintFacts& facts, const RECT& inner, const CDayItems& day, CeString* line);
    void PaintItemIcons(const CMonthPaintFacts& facts, const RECT& inner, const CDayItems& day, CeString* line);
    void PaintTextLines(const CMonthPaintFacts& facts, int index, const CDayItems& day, CeString* line);
    void DrawTextIn(const WCHAR* text, RECT box, COLORREF color, UINT format);

    HDC dc;
    CBusyBar& bar;
};
