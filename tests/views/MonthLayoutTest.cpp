// The Month view's layout arithmetic: the 7 x 6 split with its remainders,
// the preview pane in each of its places, the week-number column, a client
// area too short for the pane, the icon places of the display modes, and
// the small texts the painter chooses (counts, weekday name forms).
#include "views/MonthLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"
#include "views/MonthPainter.h"

namespace {

// RECT edges are half-open, as everywhere in Win32: right and bottom lie one past the last pixel,
// so the plain difference is the size with no + 1.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
// An empty rectangle is not inverted: equal edges pass, so a layout may collapse a part to zero
// size but never to a negative one.
bool Inverted(const RECT& r) { return r.right < r.left || r.bottom < r.top; }

// Sets just the sizes, with a day label 14 wide and 13 high. Each test then switches on the
// options it examines before calling ComputeMonthLayout.
CMonthLayoutInput Input(int width, int height) {
    CMonthLayoutInput in;
    in.width = width;
    in.height = height;
    in.top = 0;
    in.lineHeight = 13;
    in.labelWidth = 14;
    in.labelHeight = 13;
    return in;
}

TEST(MonthLayout, SevenColumnsAndSixRowsShareTheGridWithTheirRemainders) {
    CMonthLayoutInput in = Input(240, 268);
    CMonthLayout out;
    ComputeMonthLayout(in, out);
    // Seven columns have six one-pixel gaps between them and six rows have five, so these pixels
    // belong to no cell.
    const int usableWidth = Width(out.grid) - 6;
    const int usableHeight = Height(out.grid) - 5;
    int widths = 0;
    int heights = 0;
    for (int c = 0; c < 7; ++c) {
        const int w = Width(out.cells[c]);
        // The leftmost columns take the remainder, one pixel each. With 234 usable pixels, 234 / 7
        // is 33 with 3 left over, so columns 0 to 2 are 34 wide and the other four 33: 102 + 132 =
        // 234.
        EXPECT_EQ(w, usableWidth / 7 + (c < usableWidth % 7 ? 1 : 0)) << "column " << c;
        widths += w;
        if (c > 0) {
            EXPECT_EQ(out.cells[c].left, out.cells[c - 1].right + 1) << "one pixel apart";
        }
    }
    // The first cell of each row stands for its height; the other six need only start at the same
    // top.
    for (int r = 0; r < 6; ++r) {
        heights += Height(out.cells[r * 7]);
        for (int c = 1; c < 7; ++c) EXPECT_EQ(out.cells[r * 7 + c].top, out.cells[r * 7].top);
    }
    EXPECT_EQ(widths, usableWidth);
    EXPECT_EQ(heights, usableHeight);
    EXPECT_EQ(out.cells[0].left, out.grid.left);
    // Cell 41 is row 5, column 6. Its far edges must meet the grid's, so no remainder pixel is
    // left as a strip at the right or the bottom.
    EXPECT_EQ(out.cells[41].right, out.grid.right);
    EXPECT_EQ(out.cells[41].bottom, out.grid.bottom);
    EXPECT_EQ(out.header.bottom, out.grid.top);
    EXPECT_FALSE(out.previewShown);
    // A cell is found by the point; the gaps between cells hold none.
    EXPECT_EQ(out.CellAt(out.cells[9].left + 2, out.cells[9].top + 2), 9);
    // The right edge is exclusive, so this x is already the first pixel of the gap.
    EXPECT_EQ(out.CellAt(out.cells[0].right, out.cells[0].top + 2), -1);
    EXPECT_EQ(out.CellAt(1, out.header.top), -1);
}

TEST(MonthLayout, ThePreviewPaneInEachOfItsPlaces) {
    struct Case {
        const char* name;
        int width, height, position;
        BOOL landscape;
        // The expected result, not an input: TRUE where the pane lies above or below the grid,
        // FALSE where it stands beside it. The landscape case asks for below and still expects
        // FALSE, because the landscape flag outranks the position.
        BOOL portrait;
    } cases[] = {
        {"below", 240, 268, MONTHPREVIEW_BELOW, FALSE, TRUE},
        {"above", 240, 268, MONTHPREVIEW_ABOVE, FALSE, TRUE},
        {"left", 240, 268, MONTHPREVIEW_LEFT, FALSE, FALSE},
        {"right", 240, 268, MONTHPREVIEW_RIGHT, FALSE, FALSE},
        {"landscape puts it beside", 320, 188, MONTHPREVIEW_BELOW, TRUE, FALSE},
        {"VGA below", 480, 536, MONTHPREVIEW_BELOW, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        CMonthLayoutInput in = Input(c.width, c.height);
        in.preview = TRUE;
        in.previewPosition = c.position;
        in.landscape = c.landscape;
        CMonthLayout out;
        ComputeMonthLayout(in, out);
        // Stops the whole test here, since the rectangle checks below mean nothing without a pane.
        ASSERT_TRUE(out.previewShown) << c.name;
        EXPECT_EQ(out.portrait, c.portrait) << c.name;
        EXPECT_FALSE(Inverted(out.list)) << c.name;
        // Needed besides the check above, which a list of zero height would pass.
        EXPECT_GT(Height(out.list), 0) << c.name;
        // Grid and pane never overlap, and the list lies inside the pane.
        const bool apart = out.grid.right <= out.preview.left || out.preview.right <= out.grid.left ||
                           out.grid.bottom <= out.preview.top || out.preview.bottom <= out.grid.top;
        EXPECT_TRUE(apart) << c.name;
        EXPECT_GE(out.list.left, out.preview.left) << c.name;
        EXPECT_LE(out.list.right, out.preview.right) << c.name;
        EXPECT_GE(out.title.top, out.preview.top) << c.name;
        EXPECT_LE(out.list.bottom, out.preview.bottom) << c.name;
        if (c.portrait) {
            // At a line height of 13 the limit is 78 pixels, for the 480 x 536 case as well,
            // because Input gives it the same line height.
            EXPECT_LE(Height(out.preview), 6 * in.lineHeight) << c.name << ": at most six lines";
            EXPECT_EQ(Width(out.preview), c.width) << c.name;
        } else {
            // Multiplied before dividing, as 4 / 10 alone is 0 in integers: a width of 240 gives
            // 96, and 320 gives 128.
            EXPECT_EQ(Width(out.preview), c.width * 4 / 10) << c.name;
            EXPECT_EQ(out.title2.top, out.title.bottom + 1) << c.name;
        }
    }
}

// A client area too short for the pane shows the grid alone, not a pane
// of negative height whose rectangles turn inside out.
TEST(MonthLayout, AShortClientAreaShowsNoPreviewPane) {
    // Height 0 is included because the arithmetic must hold even when nothing is left for the
    // header or the rows.
    for (int height : {0, 40, 90, 120, 140}) {
        CMonthLayoutInput in = Input(240, height);
        in.preview = TRUE;
        CMonthLayout out;
        ComputeMonthLayout(in, out);
        EXPECT_FALSE(out.previewShown) << height;
        EXPECT_FALSE(Inverted(out.preview)) << height;
        EXPECT_FALSE(Inverted(out.list)) << height;
        EXPECT_FALSE(Inverted(out.title)) << height;
        EXPECT_FALSE(Inverted(out.grid)) << height;
        for (const RECT& cell : out.cells) EXPECT_FALSE(Inverted(cell)) << height;
    }
}

TEST(MonthLayout, WeekNumbersTakeAColumnLeftOfTheGrid) {
    CMonthLayoutInput in = Input(240, 268);
    in.weekNumbers = TRUE;
    CMonthLayout out;
    ComputeMonthLayout(in, out);
    // With a label width of 14 this is 17. The column starts at 0, so its exclusive right edge is
    // also the grid's left edge.
    const int column = in.labelWidth + 2 + 1;
    EXPECT_EQ(out.weekNumbers.left, 0);
    EXPECT_EQ(Width(out.weekNumbers), column);
    EXPECT_EQ(out.grid.left, column);
    EXPECT_EQ(out.header.left, column);
    EXPECT_EQ(out.weekNumbers.top, out.header.top);
    EXPECT_EQ(out.weekNumbers.bottom, out.grid.bottom);
    EXPECT_EQ(out.cells[0].left, column);
}

TEST(MonthLayout, IconPlacesStayInTheCellAndClearOfTheDayNumber) {
    for (int display : {MONTHDISPLAY_CATEGORIES, MONTHDISPLAY_ALLCATEGORIES, MONTHDISPLAY_ITEMICONS}) {
        for (int height : {268, 536}) {
            // Keeps the proportions of the screen: 268 gives a width of 240, and 536 gives 480.
            CMonthLayoutInput in = Input(height * 240 / 268, height);
            in.dpiX = in.dpiY = height > 300 ? 192 : 96;
            in.display = display;
            CMonthLayout out;
            ComputeMonthLayout(in, out);
            // The last column never gets a remainder pixel, so its cells are among the narrowest
            // and the likeliest to be overrun.
            const RECT& inner = out.inner[41];
            const int size = display == MONTHDISPLAY_ITEMICONS ? out.itemIconSize : out.categoryIconSize;
            // Without this a count of zero would skip the loop and pass unnoticed.
            ASSERT_GT(out.placeCount, 0) << display << " at " << height;
            EXPECT_LE(out.placeCount, CMonthLayout::kMaxPlaces);
            for (int i = 0; i < out.placeCount; ++i) {
                // Places are measured from the cell's own corner, not the window's, so they
                // compare directly with the inner size.
                const POINT p = out.places[i];
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x + size, Width(inner)) << display << " place " << i;
                // Item icons are checked for their horizontal fit only.
                if (display != MONTHDISPLAY_ITEMICONS) {
                    EXPECT_LE(p.y + size, Height(inner)) << display << " place " << i;
                    // Clearing the label in one direction is enough: (14, 0) is beside it and (0,
                    // 13) below it, while (13, 12) would cover its last pixel.
                    EXPECT_TRUE(p.x >= in.labelWidth || p.y >= in.labelHeight) << display << " place " << i;
                }
            }
        }
    }
    // Both category modes place their icons alike.
    CMonthLayoutInput in = Input(240, 268);
    in.display = MONTHDISPLAY_CATEGORIES;
    CMonthLayout three;
    ComputeMonthLayout(in, three);
    in.display = MONTHDISPLAY_ALLCATEGORIES;
    CMonthLayout four;
    ComputeMonthLayout(in, four);
    // The loop runs to the first count and reads both arrays, so the counts must agree first.
    ASSERT_EQ(three.placeCount, four.placeCount);
    for (int i = 0; i < three.placeCount; ++i) {
        EXPECT_EQ(three.places[i].x, four.places[i].x);
        EXPECT_EQ(three.places[i].y, four.places[i].y);
    }
}

TEST(MonthLayout, TheBusyBarGoesBesideTheDayNumberInAFlatCell) {
    CMonthLayoutInput in = Input(240, 268);
    in.display = MONTHDISPLAY_BUSYBAR;
    CMonthLayout tall;
    ComputeMonthLayout(in, tall);
    EXPECT_GE(tall.busyBar.top, in.labelHeight) << "below the number";
    // Only the height changes. Six rows now share less than 150 pixels, under 25 each on average,
    // with 13 taken by the label.
    in.height = 150;
    CMonthLayout flat;
    ComputeMonthLayout(in, flat);
    EXPECT_EQ(flat.busyBar.top, 0) << "beside the number";
    EXPECT_GE(flat.busyBar.left, in.labelWidth);
}

TEST(MonthPainter, CountsOfAppointmentsAndTasks) {
    struct Case {
        int appointments, tasks;
        const char* text;
    } cases[] = {{2, 0, "2"}, {0, 3, "-/3"}, {4, 1, "4/1"}, {0, 0, ""}};
    // A zero task count drops the slash. Zero appointments with tasks become a dash, so the number
    // after the slash still reads as tasks, and two zeros give an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(pal::testing::ToUtf8(CMonthPainter::CountText(c.appointments, c.tasks).c_str()), c.text);
}

TEST(MonthPainter, WeekdayNamesFitTheirColumns) {
    struct Case {
        int option;
        BOOL narrow, beside;
        int names;
    } cases[] = {
        {0, FALSE, FALSE, 3}, {0, TRUE, FALSE, 2}, {0, FALSE, TRUE, 2},
        {0, TRUE, TRUE, 1},   {3, TRUE, TRUE, 3},  {2, FALSE, FALSE, 2},
    };
    // Option 0 leaves the choice to the flags: 3 with neither, 2 with one, 1 with both. The
    // options 2 and 3 come back unchanged, 3 even when both flags are set.
    for (const Case& c : cases)
        EXPECT_EQ(CMonthPainter::ChooseWeekdayNames(c.option, c.narrow, c.beside), c.names)
            << c.option << " " << c.narrow << " " << c.beside;
}

}  // namespace
