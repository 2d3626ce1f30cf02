// The Week view's arithmetic, pixel by pixel: the seven boxes in both
// orders and with today at the top, Saturday and Sunday sharing a cell
// wherever the week's first day puts them, the busy-bar strip at the top or
// bottom, a box's band, date, busy bar and content on either side, and the
// arrow keys' steps, which follow the weekday and not the box.
#include "views/WeekLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/user.h"
#include "utilities/DateTime.h"

namespace {

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

::testing::AssertionResult Is(const RECT& actual, const RECT& expected) {
    // Right and bottom are the last pixels inside a rectangle, not one past it: a left cell ending
    // at 119 and a right cell starting at 121 leave column 120 as the gap.
    if (actual.left == expected.left && actual.top == expected.top && actual.right == expected.right &&
        actual.bottom == expected.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Text(actual) << " instead of " << Text(expected);
}

// The Pocket PC's main window below its top bar: 240 by 268, a 13-pixel date line.
CWeekLayoutInput PocketPc() {
    // The fields not set here keep their defaults, which the tests take as top 0, no strip, row by
    // row and no box for today at the top.
    CWeekLayoutInput in;
    in.width = 240;
    in.height = 268;
    in.dateLineHeight = 13;
    in.stripPadding = 2;
    // Weekdays count from Sunday as 0, so 1 is Monday and 6 is Saturday.
    in.firstWeekday = 1;
    return in;
}

// Returns a value, so it can't use ASSERT: after a refused layout the test goes on with a
// default-made one and fails there too.
CWeekLayout Laid(const CWeekLayoutInput& in) {
    CWeekLayout out;
    EXPECT_TRUE(LayoutWeekBoxes(in, out));
    return out;
}

// v = 267 - 0 - 2 = 265: rows of 88, 88 and 89 pixels, one pixel apart;
// columns 0-119 and 121-239.
TEST(WeekLayoutTest, AWeekFromMondayFillsThreeRowsWithTheWeekendSharingTheLastCell) {
    // With Monday first, Saturday is box 5 and Sunday box 6. Their cell covers rows 178 to 266, 89
    // pixels: Saturday takes 178 to 221, row 222 is the gap and Sunday takes 223 to 266.
    const CWeekLayout out = Laid(PocketPc());
    const RECT expected[7] = {{0, 0, 119, 87},    {121, 0, 239, 87},    {0, 89, 119, 176},   {121, 89, 239, 176},
                              {0, 178, 119, 266}, {121, 178, 239, 221}, {121, 223, 239, 266}};
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Is(out.boxes[i], expected[i])) << "box " << i;
    EXPECT_FALSE(out.hasStrip);
}

// The halves are equal only in the 89-pixel last row. A row of 88 pixels gives Saturday 44 (0 to
// 43) and Sunday 43 (45 to 87).
TEST(WeekLayoutTest, TheWeekendCellFollowsTheFirstDayOfTheWeek) {
    // Saturday's box is 6 - first weekday; the cell it shares with Sunday is
    // split into halves of (89 - 1) / 2 = 44 pixels, one pixel apart.
    struct Case {
        int firstWeekday;
        BOOL topDown;
        RECT saturday;
        RECT sunday;
    } cases[] = {
        {6, FALSE, {0, 0, 119, 43}, {0, 45, 119, 87}},          // Saturday first: the first cell
        {5, FALSE, {121, 0, 239, 43}, {121, 45, 239, 87}},      // Friday first: the second cell
        {3, FALSE, {121, 89, 239, 132}, {121, 134, 239, 176}},  // Wednesday first: the fourth cell
        {1, TRUE, {121, 178, 239, 221}, {121, 223, 239, 266}},  // Monday first, columns first: the sixth cell
        {4, TRUE, {0, 178, 119, 221}, {0, 223, 119, 266}},      // Thursday first, columns first: the third cell
    };
    for (const Case& c : cases) {
        CWeekLayoutInput in = PocketPc();
        in.firstWeekday = c.firstWeekday;
        in.topDown = c.topDown;
        const CWeekLayout out = Laid(in);
        // Wednesday first gives 6 - 3 = 3, so Saturday is box 3 and Sunday box 4. A first weekday
        // of 0 must stay out of the table, since Sunday's index would then be 7, past the last
        // box.
        const int saturday = 6 - c.firstWeekday;
        EXPECT_TRUE(Is(out.boxes[saturday], c.saturday)) << "first weekday " << c.firstWeekday;
        EXPECT_TRUE(Is(out.boxes[saturday + 1], c.sunday)) << "first weekday " << c.firstWeekday;
    }
}

TEST(WeekLayoutTest, SundayAsFirstDayIsTakenAsMondayByTheLayout) {
    CWeekLayoutInput sunday = PocketPc();
    // A week from Sunday would put Sunday in box 0 and Saturday in box 6, which are not neighbours
    // and could not share a cell.
    sunday.firstWeekday = 0;
    const CWeekLayout fromSunday = Laid(sunday);
    const CWeekLayout fromMonday = Laid(PocketPc());
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Is(fromSunday.boxes[i], fromMonday.boxes[i])) << "box " << i;
}

TEST(WeekLayoutTest, ColumnsFirstFillsTheLeftColumnTopToBottomThenTheRight) {
    CWeekLayoutInput in = PocketPc();
    in.topDown = TRUE;
    in.firstWeekday = 6;  // the weekend takes the first cell, then one box a cell
    const CWeekLayout out = Laid(in);
    // Boxes 0 and 1 share the first cell, so every later box sits one cell earlier than its index:
    // box 3 closes the left column and box 4 opens the right one.
    const RECT expected[7] = {{0, 0, 119, 43},   {0, 45, 119, 87},    {0, 89, 119, 176},   {0, 178, 119, 266},
                              {121, 0, 239, 87}, {121, 89, 239, 176}, {121, 178, 239, 266}};
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Is(out.boxes[i], expected[i])) << "box " << i;
}

// Today at the top: v / 4 = 66, the first box 265 - 198 = 67 pixels high,
// then three rows of 66 one pixel apart, ending at the last pixel row.
TEST(WeekLayoutTest, TodayAtTheTopSpansTheWidthAboveThreeRowsOfTwo) {
    CWeekLayoutInput in = PocketPc();
    in.todayAtTop = TRUE;
    // Saturday and Sunday are boxes 3 and 4 here and each gets a full cell: one wide box and six
    // cells hold the seven days without sharing.
    in.firstWeekday = 3;
    struct Case {
        BOOL topDown;
        RECT boxes[7];
    } cases[] = {
        {FALSE,
         {{0, 0, 239, 66},
          {0, 68, 119, 133},
          {121, 68, 239, 133},
          {0, 135, 119, 200},
          {121, 135, 239, 200},
          {0, 202, 119, 267},
          {121, 202, 239, 267}}},
        {TRUE,
         {{0, 0, 239, 66},
          {0, 68, 119, 133},
          {0, 135, 119, 200},
          {0, 202, 119, 267},
          {121, 68, 239, 133},
          {121, 135, 239, 200},
          {121, 202, 239, 267}}},
    };
    for (const Case& c : cases) {
        // The order of filling changes which day gets which rectangle, but the seven rectangles
        // stay the same.
        in.topDown = c.topDown;
        const CWeekLayout out = Laid(in);
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(Is(out.boxes[i], c.boxes[i])) << "box " << i << " top-down " << c.topDown;
    }
}

TEST(WeekLayoutTest, TheStripTakesTheDateLineAndItsPaddingAboveOrBelowTheBoxes) {
    CWeekLayoutInput in = PocketPc();
    in.top = 27;  // below a navigation bar
    in.timeline = WEEKTIMELINE_TOP;
    CWeekLayout out = Laid(in);
    ASSERT_TRUE(out.hasStrip);
    // 27 + 13 + 2 = 42 is the strip's last row, so the strip is 16 rows high and the first box
    // starts right below it at 43.
    EXPECT_TRUE(Is(out.strip, {0, 27, 239, 42}));
    EXPECT_EQ(out.boxes[0].top, 43);
    EXPECT_EQ(out.boxes[6].bottom, 266);

    in.timeline = WEEKTIMELINE_BOTTOM;
    out = Laid(in);
    ASSERT_TRUE(out.hasStrip);
    // At the bottom the strip starts at 268 - 13 - 2 = 253 and runs to the last row, 267, which
    // makes it 15 rows high, one less than at the top.
    EXPECT_TRUE(Is(out.strip, {0, 253, 239, 267}));
    EXPECT_EQ(out.boxes[0].top, 27);
    EXPECT_LT(out.boxes[6].bottom, out.strip.top);

    in.timeline = WEEKTIMELINE_BOXES;
    // The same object held a strip a moment ago, so the layout has to clear hasStrip and not just
    // leave it alone.
    out = Laid(in);
    EXPECT_FALSE(out.hasStrip);
}

TEST(WeekLayoutTest, BoxesNeverOverlapEachOtherOrTheStripAtAnySizeOrSetting) {
    // The last size has the smallest width that still gets a layout; at 49 the call refuses.
    const int sizes[][2] = {{240, 268}, {480, 536}, {320, 188}, {240, 240}, {50, 100}};
    for (const auto& size : sizes)
        for (int timeline = 0; timeline <= 3; ++timeline)
            for (int flags = 0; flags < 4; ++flags)
                for (int first = 0; first <= 6; ++first) {
                    CWeekLayoutInput in = PocketPc();
                    in.width = size[0];
                    in.height = size[1];
                    in.timeline = timeline;
                    // Bit 0 puts today at the top and bit 1 fills columns first, so the values 0
                    // to 3 cover the four combinations.
                    in.todayAtTop = (flags & 1) != 0;
                    in.topDown = (flags & 2) != 0;
                    in.firstWeekday = first;
                    const CWeekLayout out = Laid(in);
                    const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " timeline " +
                                              std::to_string(timeline) + " flags " + std::to_string(flags) + " first " +
                                              std::to_string(first);
                    for (int i = 0; i < 7; ++i) {
                        const RECT& a = out.boxes[i];
                        // Equal edges are allowed: with inclusive edges such a box is still one
                        // pixel wide.
                        EXPECT_LE(a.left, a.right) << where << " box " << i;
                        EXPECT_LE(a.top, a.bottom) << where << " box " << i;
                        EXPECT_GE(a.left, 0) << where;
                        EXPECT_LE(a.right, size[0] - 1) << where;
                        EXPECT_GE(a.top, 0) << where;
                        EXPECT_LE(a.bottom, size[1] - 1) << where;
                        // Compares with <= because the edges are inclusive: two rectangles that
                        // share a single row or column of pixels already overlap. Columns 0 to 119
                        // and 121 to 239 don't, since 121 is greater than 119.
                        auto overlaps = [](const RECT& x, const RECT& y) {
                            return x.left <= y.right && y.left <= x.right && x.top <= y.bottom && y.top <= x.bottom;
                        };
                        if (out.hasStrip) {
                            EXPECT_FALSE(overlaps(a, out.strip)) << where << " box " << i;
                        }
                        // Starts after i, so each pair is tested once and no box is tested against
                        // itself.
                        for (int j = i + 1; j < 7; ++j)
                            EXPECT_FALSE(overlaps(a, out.boxes[j])) << where << " boxes " << i << " and " << j;
                    }
                }
}

TEST(WeekLayoutTest, AViewNarrowerThanFiftyPixelsKeepsItsLayout) {
    // Filled with a valid layout first, because a refused call must leave the caller's boxes as
    // they were.
    CWeekLayout out = Laid(PocketPc());
    const CWeekLayout before = out;
    CWeekLayoutInput narrow = PocketPc();
    narrow.width = 49;
    EXPECT_FALSE(LayoutWeekBoxes(narrow, out));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Is(out.boxes[i], before.boxes[i])) << "box " << i;
}

TEST(WeekLayoutTest, ATapFindsTheBoxUnderItAndNoneInTheGaps) {
    const CWeekLayout out = Laid(PocketPc());
    EXPECT_EQ(HitTestWeekBoxes(out, 0, 0), 0);
    // The last pixel of the box still belongs to it; one column or one row further is the gap.
    EXPECT_EQ(HitTestWeekBoxes(out, 119, 87), 0);
    EXPECT_EQ(HitTestWeekBoxes(out, 120, 40), -1);  // the column gap
    EXPECT_EQ(HitTestWeekBoxes(out, 40, 88), -1);   // the row gap
    EXPECT_EQ(HitTestWeekBoxes(out, 200, 200), 5);  // Saturday's half
    // Row 222 lies between the weekend's halves, so even inside a shared cell a tap can hit no
    // box.
    EXPECT_EQ(HitTestWeekBoxes(out, 200, 222), -1);
    EXPECT_EQ(HitTestWeekBoxes(out, 200, 250), 6);  // Sunday's half
}

CWeekBandMetrics Band(int datePos) {
    CWeekBandMetrics m;
    m.dateLineHeight = 13;
    m.onePixelY = 1;
    m.twoPixelsX = 2;
    m.insetX = 2;
    m.dateWidth = 50;
    m.screenWidth = 240;
    m.datePos = datePos;
    // Has to come after dateWidth and datePos are set, since it works out leftWidth and rightWidth
    // from them. The 4 is the small margin.
    SetWeekBandSides(m, 4);
    return m;
}

TEST(WeekLayoutTest, TheBandSidesGiveTheDateItsWidthAndATenthMore) {
    // 50 + 5 + 4 on the date's side, the small margin on the other.
    EXPECT_EQ(Band(WEEKDATEPOS_TOP_LEFT).leftWidth, 59);
    EXPECT_EQ(Band(WEEKDATEPOS_TOP_LEFT).rightWidth, 4);
    EXPECT_EQ(Band(WEEKDATEPOS_BOTTOM_RIGHT).leftWidth, 4);
    EXPECT_EQ(Band(WEEKDATEPOS_BOTTOM_RIGHT).rightWidth, 59);
}

TEST(WeekLayoutTest, ABoxWithItsDateAtTheTopLeft) {
    const CWeekBoxParts parts = LayoutWeekBox({0, 0, 119, 87}, 0, Band(WEEKDATEPOS_TOP_LEFT));
    // The band is 13 + 1 = 14 below the box's top. The content starts two pixels under that, at
    // 16, and is inset by 2 on both sides.
    EXPECT_TRUE(Is(parts.band, {0, 0, 119, 14}));
    EXPECT_TRUE(Is(parts.date, {2, 0, 57, 14}));
    // The bar runs between the two side widths and laps one pixel into each: 0 + 59 - 1 = 58 on
    // the left and 119 - 4 + 1 = 116 on the right.
    EXPECT_TRUE(Is(parts.busy, {58, 2, 116, 12}));
    EXPECT_TRUE(Is(parts.content, {2, 16, 117, 87}));
}

TEST(WeekLayoutTest, ABoxWithItsDateAtTheBottomRightHasItsBusyBarLeftOfTheDate) {
    const CWeekBoxParts parts = LayoutWeekBox({0, 0, 119, 87}, 0, Band(WEEKDATEPOS_BOTTOM_RIGHT));
    EXPECT_TRUE(Is(parts.band, {0, 73, 119, 87}));
    EXPECT_TRUE(Is(parts.date, {67, 73, 119, 87}));
    // The side widths are swapped: 0 + 4 - 1 = 3 on the left and 119 - 59 + 1 = 61 on the right,
    // which ends the bar before the date at 67.
    EXPECT_TRUE(Is(parts.busy, {3, 75, 61, 85}));
    EXPECT_LT(parts.busy.right, parts.date.left);
    // The content runs down to the box's bottom and so covers the band's rows 73 to 87 too; only
    // its top moves up, to 1, now that no band is above it.
    EXPECT_TRUE(Is(parts.content, {2, 1, 117, 87}));
}

TEST(WeekLayoutTest, OnlyABoxAfterTheFirstThatTouchesTheScreensRightEdgeWidensItsBusyBar) {
    const CWeekBandMetrics band = Band(WEEKDATEPOS_TOP_LEFT);
    // The screen is 240 wide, so 239 is its last column. The bar ends 2 pixels before it here, but
    // 3 before the box's edge in the two cases below: one is box 0, the other stops at 238.
    EXPECT_EQ(LayoutWeekBox({121, 0, 239, 87}, 1, band).busy.right, 237);
    EXPECT_EQ(LayoutWeekBox({0, 0, 239, 66}, 0, band).busy.right, 236);  // today at the top
    EXPECT_EQ(LayoutWeekBox({121, 0, 238, 87}, 1, band).busy.right, 235);
}

// 2 March 2026 is a Monday.
DWORD Day(int day) { return DayNumber(MakeDate(3, day, 2026, 0, 0)); }

TEST(WeekLayoutTest, TheArrowKeysStepByTheWeekdayOfTheSelectedDay) {
    struct Case {
        const char* what;
        UINT key;
        // Days of March 2026: 2 is a Monday, 4 a Wednesday, 7 a Saturday and 8 a Sunday. The first
        // field is the day in box 0.
        int current;
        int first;
        // The flags are, in order, columns first, step by week and today at the top.
        CWeekNavigation nav;
        // Signed number of days to move. With Monday first and row by row, Friday the 6th plus 3
        // is Monday the 9th, the top of the next week's left column. With today at the top on the
        // 4th and columns first, the 9th is in the right column's middle, and 4 more is the 13th,
        // the middle of the next left column.
        int step;
    } cases[] = {
        {"row by row: Right is the next day", VK_RIGHT, 4, 2, {FALSE, FALSE, FALSE}, 1},
        {"row by row: Left is the day before", VK_LEFT, 4, 2, {FALSE, FALSE, FALSE}, -1},
        {"row by row: Down on a Saturday is its Sunday", VK_DOWN, 7, 2, {FALSE, FALSE, FALSE}, 1},
        {"row by row: Down on a Friday passes the weekend's cell", VK_DOWN, 6, 2, {FALSE, FALSE, FALSE}, 3},
        {"row by row: Down on a Wednesday", VK_DOWN, 4, 2, {FALSE, FALSE, FALSE}, 2},
        {"row by row: Up on a Monday", VK_UP, 2, 2, {FALSE, FALSE, FALSE}, -3},
        {"row by row: Up on a Sunday is its Saturday", VK_UP, 8, 2, {FALSE, FALSE, FALSE}, -1},
        {"columns first: Down is the next day", VK_DOWN, 4, 2, {TRUE, FALSE, FALSE}, 1},
        {"columns first: Up is the day before", VK_UP, 4, 2, {TRUE, FALSE, FALSE}, -1},
        {"columns first: Right on a Thursday is the next Monday", VK_RIGHT, 5, 2, {TRUE, FALSE, FALSE}, 4},
        {"columns first: Right on a Tuesday", VK_RIGHT, 3, 2, {TRUE, FALSE, FALSE}, 3},
        {"columns first: Left on a Friday", VK_LEFT, 6, 2, {TRUE, FALSE, FALSE}, -3},
        {"columns first: Left on a Monday", VK_LEFT, 2, 2, {TRUE, FALSE, FALSE}, -4},
        {"by week: Right with columns first", VK_RIGHT, 4, 2, {TRUE, TRUE, FALSE}, 7},
        {"by week: Down row by row", VK_DOWN, 4, 2, {FALSE, TRUE, FALSE}, 7},
        {"by week: Up row by row", VK_UP, 4, 2, {FALSE, TRUE, FALSE}, -7},
        {"today at the top: Right from it with columns first", VK_RIGHT, 4, 4, {TRUE, FALSE, TRUE}, 7},
        {"today at the top: Right from the left column", VK_RIGHT, 6, 4, {TRUE, FALSE, TRUE}, 3},
        {"today at the top: Right from the right column", VK_RIGHT, 9, 4, {TRUE, FALSE, TRUE}, 4},
        {"today at the top: Left from it", VK_LEFT, 4, 4, {TRUE, FALSE, TRUE}, -7},
        {"today at the top: Down from it row by row", VK_DOWN, 4, 4, {FALSE, FALSE, TRUE}, 1},
        {"today at the top: Down from the last box", VK_DOWN, 10, 4, {FALSE, FALSE, TRUE}, 1},
        {"today at the top: Down from a middle box", VK_DOWN, 6, 4, {FALSE, FALSE, TRUE}, 2},
        {"today at the top: Up from the first box below it", VK_UP, 5, 4, {FALSE, FALSE, TRUE}, -1},
        {"today at the top: Up from a lower box", VK_UP, 8, 4, {FALSE, FALSE, TRUE}, -2},
        {"another key does not move", VK_HOME, 4, 2, {FALSE, FALSE, FALSE}, 0},
    };
    // The selected day goes before the first day. Both have the same type, so the compiler would
    // not notice them swapped.
    for (const Case& c : cases) EXPECT_EQ(GetWeekStep(c.key, Day(c.current), Day(c.first), c.nav), c.step) << c.what;
}

}  // namespace
