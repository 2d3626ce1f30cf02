// CItemListStyle: how an item list shows its rows, built by the view's
// loader from its options at every rebuild and copied into the list.
#pragma once

#include "platform/gdi.h"

// A font of the application's font cache, by point size (4 to 12) and style
// code (FONTSTYLE_*). The list asks the cache for the handle whenever it
// measures or paints, so a font the cache replaces meanwhile (a new face, a
// ClearType change) is never drawn with after it went.
struct CListFont {
    int pointSize = 8;
    int style = 0;
};

struct CItemListStyle {
    static constexpr int kDateFormatSize = 128;

    BOOL wrapAppointments = FALSE;           // appointment subjects may take several lines
    BOOL wrapTasks = FALSE;                  // the same for tasks (a completed task always takes one)
    BOOL taskDateLine = FALSE;               // a task row has a line for its due or completion date
    BOOL compressed = FALSE;                 // one line per row, thin padding, the one-line painters
    BOOL timeline = FALSE;                   // day headings show the day's busy bar
    BOOL locationLine = FALSE;               // an appointment with a location has a line for it
    DWORD indicatorColors = 0;               // "App.IndicatorColors": non-zero gives appointments a bar
    BOOL priorityIcons = FALSE;              // task rows show an importance icon beside the check box
    BOOL headingsWithoutDate = FALSE;        // day headings: no date, the busy bar takes the width
    BOOL singleLineMeasure = FALSE;          // no wrapping measured; contact rows take two lines
    BOOL resultMode = FALSE;                 // search results: kind icons, dates, two-line contacts
    int iconFlags = 0;                       // handed to the icon collectors as their `forced`
    WCHAR dateFormat[kDateFormatSize] = {};  // day headings, the extended date picture
    int maxLines = 6;                        // cap of wrapped subject lines

    CListFont textFont;   // item texts
    CListFont dateFont;   // headings
    CListFont plainFont;  // time, location and date lines: the text font's size, not bold

    COLORREF date = 0;                 // "List.Date"
    COLORREF dateHighlight = 0;        // "List.DateHighlight"
    COLORREF header = 0;               // "List.Header"
    COLORREF headerHighlight = 0;      // "List.HeaderHighlight"
    COLORREF headerBox = 0;            // "List.HeaderBox"
    COLORREF background = 0;           // "List.Bkgd"
    COLORREF highlightBackground = 0;  // "List.HighlightBkgd"
    COLORREF highlightBox = 0;         // "List.HighlightBox"
    COLORREF separators = 0;           // "List.Separators"
};

// Fills the colours from the colour set.
void LoadListColors(CItemListStyle& style);
