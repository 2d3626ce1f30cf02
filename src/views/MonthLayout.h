// CMonthLayout: where the Month view puts its parts in its client area: the
// weekday header, the week-number column, the grid of 6 x 7 day cells, the
// preview pane with its title rows and list, and, inside a cell, where the
// display mode draws its busy bar and icons. Pure arithmetic on measured
// sizes, so the view, its painter and the tests share one answer.
//
// Rectangles are Windows rectangles: right and bottom lie just outside.
#pragma once

#include "platform/types.h"

// What the cells show ("Month.Display").
constexpr int MONTHDISPLAY_NOTHING = 0;
constexpr int MONTHDISPLAY_BUSYBAR = 1;
constexpr int MONTHDISPLAY_COUNTS = 2;
constexpr int MONTHDISPLAY_CATEGORIES = 3;
constexpr int MONTHDISPLAY_ALLCATEGORIES = 4;  // drawn as the category icons
constexpr int MONTHDISPLAY_ITEMICONS = 5;
constexpr int MONTHDISPLAY_TEXT = 6;
constexpr int kMonthDisplayModes = 7;

// Where the preview pane goes ("Month.PrevPosn").
constexpr int MONTHPREVIEW_BELOW = 0;
constexpr int MONTHPREVIEW_ABOVE = 1;
constexpr int MONTHPREVIEW_LEFT = 2;
constexpr int MONTHPREVIEW_RIGHT = 3;

struct CMonthLayoutInput {
    int width = 0;   // the client area
    int height = 0;  //
    int top = 0;     // the navigation bar's height, or 0
    int dpiX = 96;
    int dpiY = 96;
    int lineHeight = 0;   // of the header font
    int labelWidth = 0;   // "30" in the header font
    int labelHeight = 0;  //
    BOOL preview = FALSE;
    int previewPosition = MONTHPREVIEW_BELOW;
    BOOL landscape = FALSE;
    BOOL square = FALSE;
    BOOL weekNumbers = FALSE;
    int display = MONTHDISPLAY_NOTHING;
};

struct CMonthLayout {
    static constexpr int kCells = 42;
    static constexpr int kMaxPlaces = 12;

    RECT header{};
    RECT grid{};
    RECT weekNumbers{};  // empty without the column
    BOOL previewShown = FALSE;
    BOOL portrait = FALSE;  // the pane lies above or below the grid
    RECT preview{};
    RECT list{};
    RECT title{};
    RECT title2{};  // beside the grid only: the busy bar's row
    RECT cells[kCells]{};
    RECT inner[kCells]{};
    RECT labels[kCells]{};
    // Relative to a cell's inner rectangle.
    POINT places[kMaxPlaces]{};
    int placeCount = 0;
    int categoryIconSize = 0;
    int itemIconSize = 0;
    RECT busyBar{};

    // The cell whose rectangle holds the point; -1 for none.
    int CellAt(int x, int y) const;
};

void ComputeMonthLayout(const CMonthLayoutInput& in, CMonthLayout& out);
