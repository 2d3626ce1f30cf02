/*
 * Computes pixel rectangles and day steps from plain numbers, keeping no state between calls.
 * LayoutWeekBoxes divides the client area into seven boxes with one-pixel gaps and an optional
 * strip, and the hit test searches those same boxes. For the inside of a box, SetWeekBandSides
 * must fill the side widths before LayoutWeekBox reads them. GetWeekStep uses no rectangles: it
 * knows the order of the boxes only through its tables and offsets, so a change to the cell order
 * must be made there too.
 */
#include "views/WeekLayout.h"

#include "platform/user.h"
#include "utilities/DateTime.h"

namespace {

RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

// The six cells of the two columns and three rows, in the order the boxes
// fill them: row by row, or column by column when `topDown`.
void OrderCells(const int rowTop[3], const int rowBottom[3], int split, int width, BOOL topDown, RECT cells[6]) {
    // The pixel column at `split` belongs to neither side. At width 240 split is 120: left cells
    // cover 0 to 119, right cells 121 to 239.
    for (int row = 0; row < 3; ++row) {
        const RECT left = Rect(0, rowTop[row], split - 1, rowBottom[row]);
        const RECT right = Rect(split + 1, rowTop[row], width - 1, rowBottom[row]);
        if (topDown) {
            cells[row] = left;
            cells[3 + row] = right;
        } else {
            cells[2 * row] = left;
            cells[2 * row + 1] = right;
        }
    }
}

}  // namespace

BOOL LayoutWeekBoxes(const CWeekLayoutInput& in, CWeekLayout& out) {
    if (in.width < 50) return FALSE;
    const int width = in.width;
    int top = in.top;
    int bottom = in.height - 1;
    const int strip = in.dateLineHeight + in.stripPadding;
    out.hasStrip = FALSE;
    out.strip = RECT{};
    if (in.timeline == WEEKTIMELINE_TOP) {
        out.strip = Rect(0, top, width - 1, top + strip);
        out.hasStrip = TRUE;
        top += strip + 1;
    } else if (in.timeline == WEEKTIMELINE_BOTTOM) {
        out.strip = Rect(0, bottom - strip + 1, width - 1, bottom);
        out.hasStrip = TRUE;
        // The extra row keeps the boxes off the strip: with bottom 293 and strip 14, the strip
        // covers 280 to 293 and bottom becomes 278.
        bottom -= strip + 1;
    }

    const int v = bottom - top - 2;
    const int split = (width - 1) - (width - 1) / 2;
    RECT cells[6];
    if (in.todayAtTop) {
        // The first box takes the remainder of the division by four: v = 291 gives three rows of
        // 72 and a first box of 75.
        const int first = v - 3 * (v / 4);
        out.boxes[0] = Rect(0, top, width - 1, top + first - 1);
        const int row = v / 4;
        int rowTop[3];
        int rowBottom[3];
        for (int r = 0; r < 3; ++r) {
            rowTop[r] = top + first + 1 + r * (row + 1);
            rowBottom[r] = rowTop[r] + row - 1;
        }
        OrderCells(rowTop, rowBottom, split, width, in.topDown, cells);
        for (int i = 1; i < CWeekLayout::kDays; ++i) out.boxes[i] = cells[i - 1];
        return TRUE;
    }

    const int third = v / 3;
    const int rowTop[3] = {top, top + third + 1, top + 2 * third + 2};
    // The last row takes what the division by three leaves over: v = 293 gives rows of 97, 97 and
    // 99.
    const int rowBottom[3] = {top + third - 1, top + 2 * third, top + v + 1};
    OrderCells(rowTop, rowBottom, split, width, in.topDown, cells);
    // Saturday and the Sunday after it share a cell, Saturday above. The
    // week never starts on Sunday here, so the Sunday is always in it.
    const int firstWeekday = in.firstWeekday >= 1 && in.firstWeekday <= 6 ? in.firstWeekday : 1;
    // Index of Saturday's box, and of the cell it shares: 5 for a week from Monday, 0 for one from
    // Saturday.
    const int saturday = 6 - firstWeekday;
    const int lastRowHeight = v - 2 * third;
    // One row is the gap between the halves. The height comes from the last row even if the shared
    // cell is in another; Sunday's box ends at its own cell's bottom and absorbs the difference.
    const int upper = (lastRowHeight - 1) / 2;
    for (int i = 0; i < CWeekLayout::kDays; ++i) {
        if (i < saturday) {
            out.boxes[i] = cells[i];
        } else if (i == saturday) {
            const RECT& cell = cells[i];
            out.boxes[i] = Rect(cell.left, cell.top, cell.right, cell.top + upper - 1);
        } else if (i == saturday + 1) {
            const RECT& cell = cells[i - 1];
            out.boxes[i] = Rect(cell.left, cell.top + upper + 1, cell.right, cell.bottom);
        } else {
            // Two boxes used one cell, so the days after Sunday lie one cell behind their index.
            out.boxes[i] = cells[i - 1];
        }
    }
    return TRUE;
}

int HitTestWeekBoxes(const CWeekLayout& layout, int x, int y) {
    for (int i = 0; i < CWeekLayout::kDays; ++i) {
        const RECT& box = layout.boxes[i];
        // Both edges count as inside, so only the gaps, the strip and the area around the boxes
        // give -1.
        if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return i;
    }
    return -1;
}

void SetWeekBandSides(CWeekBandMetrics& metrics, int smallMargin) {
    // A tenth of the label's width is added as air: width 40 and margin 2 give 46.
    const int dateSide = metrics.dateWidth + metrics.dateWidth / 10 + smallMargin;
    if (metrics.datePos == WEEKDATEPOS_BOTTOM_RIGHT) {
        metrics.leftWidth = smallMargin;
        metrics.rightWidth = dateSide;
    } else {
        metrics.leftWidth = dateSide;
        metrics.rightWidth = smallMargin;
    }
}

CWeekBoxParts LayoutWeekBox(const RECT& box, int index, const CWeekBandMetrics& m) {
    CWeekBoxParts parts;
    // Box 0 is left out even when it spans the whole width.
    const int extend = index > 0 && box.right == m.screenWidth - 1 ? 1 : 0;
    const int h = m.dateLineHeight;
    const int busyLeft = box.left + m.leftWidth - 1;
    const int busyRight = box.right - m.rightWidth + extend + 1;
    if (m.datePos == WEEKDATEPOS_BOTTOM_RIGHT) {
        parts.band = Rect(box.left, box.bottom - m.onePixelY - h, box.right, box.bottom);
        parts.date = Rect(box.right - m.twoPixelsX - m.dateWidth, parts.band.top, box.right, box.bottom);
        parts.busy = Rect(busyLeft, parts.band.top + 2, busyRight, box.bottom - 2);
        // Here the content runs to the box's bottom and overlaps the band; with the band on top it
        // starts two pixels below it.
        parts.content = Rect(box.left + m.insetX, box.top + 1, box.right - m.insetX, box.bottom);
    } else {
        parts.band = Rect(box.left, box.top, box.right, box.top + m.onePixelY + h);
        parts.date = Rect(box.left + m.twoPixelsX, box.top, box.left + m.leftWidth - 2, parts.band.bottom);
        parts.busy = Rect(busyLeft, box.top + 2, busyRight, parts.band.bottom - 2);
        parts.content = Rect(box.left + m.insetX, parts.band.bottom + 2, box.right - m.insetX, box.bottom);
    }
    return parts;
}

namespace {

// Indexed by the weekday of the selected day, Sunday first.
constexpr int kRight[7] = {3, 3, 3, 3, 4, 4, 4};
// In columns from Monday, Thursday to Saturday go back three days to the left column; the others
// go back four, so Monday reaches the previous Thursday.
constexpr int kLeft[7] = {-4, -4, -4, -4, -3, -3, -3};
// In rows from Monday, Friday skips three days to Monday, and Saturday steps one to the Sunday
// below it.
constexpr int kDown[7] = {2, 2, 2, 2, 2, 3, 1};
constexpr int kUp[7] = {-1, -3, -2, -2, -2, -2, -2};

}  // namespace

int GetWeekStep(UINT virtualKey, DWORD current, DWORD first, const CWeekNavigation& nav) {
    const int weekday = GetWeekday(static_cast<DATE>(current));
    // An unexpected weekday falls back to Sunday, which keeps the table index in range.
    const int w = weekday >= 0 && weekday <= 6 ? weekday : 0;
    // Both are made signed first, as subtracting unsigned day numbers could wrap.
    const long k = static_cast<long>(current) - static_cast<long>(first);
    const BOOL atFirst = current == first;
    switch (virtualKey) {
        case VK_RIGHT:
            if (!nav.topDown) return 1;
            if (nav.navByWeek) return 7;
            if (!nav.todayAtTop) return kRight[w];
            // Boxes 1 to 3 are the left column, 4 to 6 the right: box 2 goes to 5, and box 5 to
            // box 2 of the next week.
            return atFirst ? 7 : (k < 4 ? 3 : 4);
        case VK_LEFT:
            if (!nav.topDown) return -1;
            if (nav.navByWeek) return -7;
            if (!nav.todayAtTop) return kLeft[w];
            return atFirst ? -7 : (k < 4 ? -4 : -3);
        case VK_DOWN:
            if (nav.topDown) return 1;
            if (nav.navByWeek) return 7;
            if (!nav.todayAtTop) return kDown[w];
            // Boxes 5 and 6 both lead to the next week's first box, hence the single step from 6;
            // going up, boxes 1 and 2 both lead to box 0.
            return atFirst || k == 6 ? 1 : 2;
        case VK_UP:
            if (nav.topDown) return -1;
            if (nav.navByWeek) return -7;
            if (!nav.todayAtTop) return kUp[w];
            return atFirst || k == 1 ? -1 : -2;
        default: return 0;
    }
}
