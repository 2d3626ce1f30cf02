/*
 * Splits the client area into the Month view's rectangles. ComputeMonthLayout takes the header off
 * the top, gives the preview pane its share if enough room is left, cuts the week-number column
 * from what remains and divides the rest into 42 cells. The order matters, because each step
 * narrows the header and grid that the next one starts from. PlaceIcons runs last, since it
 * measures a finished cell, and its places then serve all cells.
 */
#include "views/MonthLayout.h"

#include <algorithm>

#include "utilities/ScreenScale.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// A place is usable when it lies inside the cell and clear of the date label.
bool ClearOfLabel(int x, int y, int labelWidth, int labelHeight) {
    // Overlapping the label takes both x < labelWidth and y < labelHeight, so clearing either one
    // is enough.
    return x >= 0 && y >= 0 && (x >= labelWidth || y >= labelHeight);
}

void PlaceIcons(const CMonthLayoutInput& in, CMonthLayout& out) {
    out.placeCount = 0;
    out.busyBar = RECT{};
    // The last column and row never get a leftover pixel, so this is the smallest inner rectangle:
    // what fits here fits in each cell.
    const RECT& last = out.inner[CMonthLayout::kCells - 1];
    const int w = Width(last);
    const int h = Height(last);
    const int lw = std::min(in.labelWidth, w);
    const int lh = std::min(in.labelHeight, h);
    const int c1 = in.dpiY > 131 ? 2 : 1;
    const int c2 = in.dpiX > 131 ? 2 : 1;
    const int px = ScaleMulDiv(1, in.dpiX, 96);
    const int py = ScaleMulDiv(1, in.dpiY, 96);
    auto add = [&](int x, int y) {
        if (out.placeCount < CMonthLayout::kMaxPlaces) out.places[out.placeCount++] = POINT{x, y};
    };
    switch (in.display) {
        case MONTHDISPLAY_ITEMICONS: {
            const int s = in.dpiX >= 192 ? 22 : 12;
            out.itemIconSize = s;
            add(w - s, h - s);
            // The second icon goes above the first if both fit, else to its left. At 96 dpi s is
            // 12 and c1 is 1, so an inner height of 25 just suffices: the icons start at y = 13
            // and y = 0.
            if (c1 + 2 * s < h + 1)
                add(w - s, h - 2 * s - c1);
            else
                add(w - 2 * s - c1, h - s);
            break;
        }
        case MONTHDISPLAY_BUSYBAR:
        case MONTHDISPLAY_COUNTS:
            // Beside the day number when there is no room for a bar below it.
            if (h - lh < ScaleMulDiv(7, in.dpiY, 96) + py)
                out.busyBar = RECT{lw + px, 0, w, lh};
            else
                out.busyBar = RECT{0, lh + py, w, h};
            break;
        case MONTHDISPLAY_CATEGORIES:
        case MONTHDISPLAY_ALLCATEGORIES: {
            const int s = in.dpiX > 191 ? 16 : 9;
            out.categoryIconSize = s;
            // Too low a cell gets no category places at all. At 96 dpi a height of 17 gives (17 -
            // 1 + 1) / 2 = 8, less than the 9-pixel icon.
            if ((h - c1 + 1) / 2 < s) break;
            const int step = s + c2;
            const int rowY[3] = {h - s, h - 2 * s - c1, h - 3 * s - 2 * c1};
            const int perRow[3] = {4, 4, 2};
            // Places run from the bottom right leftwards, then upwards, and the painter fills them
            // in that order. Those that would touch the label are skipped, so a narrow cell has
            // fewer than ten.
            for (int row = 0; row < 3; ++row) {
                // The third row only where the second still lies below the label.
                if (row == 2 && rowY[1] < lh) break;
                for (int i = 0; i < perRow[row]; ++i) {
                    const int x = w - s - i * step;
                    if (ClearOfLabel(x, rowY[row], lw, lh)) add(x, rowY[row]);
                }
            }
            break;
        }
        default: break;
    }
}

}  // namespace

// Right and bottom edges are excluded, so a point on the lines between cells belongs to none and
// gives -1.
int CMonthLayout::CellAt(int x, int y) const {
    int found = -1;
    for (int i = 0; i < kCells; ++i) {
        const RECT& r = cells[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) found = i;
    }
    return found;
}

void ComputeMonthLayout(const CMonthLayoutInput& in, CMonthLayout& out) {
    out = CMonthLayout();
    const int px = ScaleMulDiv(1, in.dpiX, 96);
    const int py = ScaleMulDiv(1, in.dpiY, 96);
    const int gapY2 = ScaleMulDiv(2, in.dpiY, 96);
    const int R = in.width;
    const int B = in.height;
    // A navigation bar taller than the client area is cut to its height, so the room below it (A)
    // becomes 0, not negative.
    const int t = std::clamp(in.top, 0, std::max(0, B));
    const int A = B - t;
    const int h = in.lineHeight;
    int hh = h + 2 * gapY2;
    if (in.square && B < 241 && in.preview) hh = h + gapY2;
    const int headerHeight = py + hh;
    // The least grid height to keep when the pane lies above or below. A 12-pixel line at 96 dpi
    // gives 6 * 16 + 5 = 101.
    const int minGrid = 6 * (h + 2 * gapY2) + 5 * px;

    out.header = RECT{0, t, R, std::min(B, t + headerHeight)};
    out.grid = RECT{0, out.header.bottom, R, B};
    if (in.preview) {
        // In landscape a width of 240 or more puts the pane beside the grid even if the option
        // says above or below.
        const BOOL beside = (R > 239 && in.landscape) || in.previewPosition == MONTHPREVIEW_LEFT ||
                            in.previewPosition == MONTHPREVIEW_RIGHT;
        if (beside) {
            const int p = R * 4 / 10;
            // The pane must hold two title rows and more than one line. With a header of 17 and a
            // line of 12, A has to exceed 2 * 18 + 12 = 48.
            out.previewShown = p > 0 && A > 2 * (headerHeight + 1) + h;
            if (out.previewShown) {
                if (in.previewPosition == MONTHPREVIEW_LEFT) {
                    out.preview = RECT{0, t, p, B};
                    // One scaled pixel narrower than the pane: the painter fills the pane black
                    // before the list, so the strip shows as a dividing line.
                    out.list = RECT{0, t, p - py, B};
                    out.header.left = out.grid.left = p;
                } else {
                    out.header.right = out.grid.right = R - p;
                    out.preview = RECT{R - p, t, R, B};
                    out.list = RECT{R - p + py, t, R, B};
                }
                out.title = RECT{out.list.left, out.list.top, out.list.right, out.header.bottom};
                const int titleHeight = Height(out.title);
                out.title2 = out.title;
                // The extra pixel leaves a line of the pane's own fill between the two title rows.
                out.title2.top += titleHeight + 1;
                out.title2.bottom += titleHeight + 1;
                out.list.top = out.title2.bottom;
            }
        } else {
            out.portrait = TRUE;
            // What the grid's least height leaves, but never more than six
            // lines; too little for the title and one line shows no pane.
            const int pane = std::min(A - minGrid - headerHeight, 6 * h);
            // With A = 268, a 12-pixel line and a header of 17, pane is min(268 - 101 - 17, 72) =
            // 72, well over the 29 needed.
            out.previewShown = pane >= headerHeight + h;
            if (out.previewShown) {
                if (in.previewPosition == MONTHPREVIEW_ABOVE) {
                    out.preview = RECT{0, t, R, t + pane};
                    out.list = RECT{0, t, R, t + pane - py};
                    out.header = RECT{0, t + pane, R, t + pane + headerHeight};
                    out.grid = RECT{0, out.header.bottom, R, B};
                } else {
                    out.grid.bottom = B - pane;
                    out.preview = RECT{0, B - pane, R, B};
                    out.list = RECT{0, B - pane + py, R, B};
                }
                out.title = RECT{out.list.left, out.list.top, out.list.right, out.list.top + headerHeight};
                out.list.top = out.title.bottom;
            }
        }
        // portrait was set before the pane's room was known, so it is withdrawn when no pane fits.
        if (!out.previewShown) out.portrait = FALSE;
    }
    // Follows the pane because the column starts at the grid's final left edge. Header and grid
    // move right by the same width to stay aligned.
    if (in.weekNumbers) {
        const int columnWidth = in.labelWidth + ScaleMulDiv(2, in.dpiX, 96) + py;
        out.weekNumbers = RECT{out.grid.left, out.header.top, out.grid.left + columnWidth, out.grid.bottom};
        out.header.left += columnWidth;
        out.grid.left += columnWidth;
    }

    // Seven columns and six rows, one scaled pixel apart; the first columns
    // and rows take the pixels the division leaves.
    const int usableWidth = std::max(0, Width(out.grid) - 6 * px);
    const int usableHeight = std::max(0, Height(out.grid) - 5 * px);
    int columnLeft[7];
    int columnWidth[7];
    for (int c = 0, x = out.grid.left; c < 7; ++c) {
        // A usable width of 234 gives 33 with 3 left over, so the first three columns are 34 wide
        // and the other four 33.
        columnWidth[c] = usableWidth / 7 + (c < usableWidth % 7 ? 1 : 0);
        columnLeft[c] = x;
        x += columnWidth[c] + px;
    }
    for (int r = 0, y = out.grid.top; r < 6; ++r) {
        const int rowHeight = usableHeight / 6 + (r < usableHeight % 6 ? 1 : 0);
        for (int c = 0; c < 7; ++c) {
            const int i = r * 7 + c;
            out.cells[i] = RECT{columnLeft[c], y, columnLeft[c] + columnWidth[c], y + rowHeight};
            RECT inner = out.cells[i];
            inner.left += px;
            inner.top += py;
            // In a tiny cell the inner rectangle collapses to empty instead of turning inside out.
            inner.right = std::max(inner.left, inner.right - px);
            inner.bottom = std::max(inner.top, inner.bottom - py);
            out.inner[i] = inner;
            out.labels[i] = RECT{inner.left, inner.top, std::min(inner.right, inner.left + in.labelWidth),
                                 std::min(inner.bottom, inner.top + in.labelHeight)};
        }
        y += rowHeight + px;
    }
    PlaceIcons(in, out);
}
