// Where a scroll bar's parts lie, and the thumb's drag from pixels to
// positions and back.
#include <gtest/gtest.h>

#include "user/ScrollBarGeometry.h"

namespace pal::testing {
namespace {

// The smallest thumb length, in pixels, handed to every geometry below. It equals the thickness of
// the bars, and rows with a tiny page or none expect exactly this length.
constexpr int kMinThumb = 13;

// Builds a state and clamps it last, once all fields are set, so a row's geometry starts from
// values already brought into range.
ScrollBarState State(int min, int max, UINT page, int pos, bool disabled = false) {
    ScrollBarState s;
    s.min = min;
    s.max = max;
    s.page = page;
    s.pos = pos;
    s.disabled = disabled;
    s.Clamp();
    return s;
}

// One bar with its expected thumb. thumbStart is in the same coordinates as bar, not relative to
// it: the horizontal bar begins at x 10 and its thumb at 110. Rows with hasThumb false leave the
// last two fields unused.
struct ThumbRow {
    const char* name;
    RECT bar;
    bool vertical;
    ScrollBarState state;
    bool hasThumb;
    int thumbStart;
    int thumbLength;
};

// Lets the test framework print a failing row by name.
void PrintTo(const ThumbRow& row, std::ostream* out) { *out << row.name; }

class ThumbTest : public ::testing::TestWithParam<ThumbRow> {};

TEST_P(ThumbTest, ThumbShowsThePageAndThePosition) {
    const ThumbRow& row = GetParam();
    ScrollBarGeometry g(row.bar, row.vertical, row.state, kMinThumb);
    // Stops the test on a mismatch, so the start and length are compared only where a thumb is
    // expected and present.
    ASSERT_EQ(g.HasThumb(), row.hasThumb);
    if (!row.hasThumb) return;
    EXPECT_EQ(g.ThumbStart(), row.thumbStart);
    EXPECT_EQ(g.ThumbLength(), row.thumbLength);
    // Holds for every row with a thumb, whatever its rounding: the thumb stays inside the track,
    // and its end may touch the track's end.
    EXPECT_LE(g.ThumbStart() + g.ThumbLength(), g.TrackEnd());
    EXPECT_GE(g.ThumbStart(), g.TrackStart());
}

// A vertical bar 13 wide and 213 long has arrows of 13 and a track of 187
// pixels, from 13 to 200.
const RECT kTall{0, 0, 13, 213};

// The length is the track times page over number of values: 187 * 100 / 200 = 93.5, rounded to 94.
// That leaves 93 pixels of travel for positions 0 to 100, so position 50 lies 46.5, rounded to 47,
// below 13, at 60. The horizontal bar has a track from 23 to 197; half of its 174 pixels is 87,
// and the last position starts at 197 - 87 = 110. The bar of 30 keeps a track of only 4, less than
// the smallest thumb.
INSTANTIATE_TEST_SUITE_P(
    Rows, ThumbTest,
    ::testing::Values(ThumbRow{"HalfPageAtTheTop", kTall, true, State(0, 199, 100, 0), true, 13, 94},
                      ThumbRow{"HalfPageInTheMiddle", kTall, true, State(0, 199, 100, 50), true, 60, 94},
                      ThumbRow{"HalfPageAtTheLastPage", kTall, true, State(0, 199, 100, 100), true, 106, 94},
                      ThumbRow{"NoPageKeepsTheSmallestThumb", kTall, true, State(0, 100, 0, 100), true, 187, 13},
                      ThumbRow{"TinyPageKeepsTheSmallestThumb", kTall, true, State(0, 9999, 10, 0), true, 13, 13},
                      ThumbRow{"NegativeMinimum", kTall, true, State(-100, 99, 100, -50), true, 60, 94},
                      ThumbRow{"PageCoveringTheRangeHasNoThumb", kTall, true, State(0, 99, 100, 0), false, 0, 0},
                      ThumbRow{"RangeOfOneValueHasNoThumb", kTall, true, State(0, 0, 0, 0), false, 0, 0},
                      ThumbRow{"DisabledBarHasNoThumb", kTall, true, State(0, 0, 0, 0, true), false, 0, 0},
                      ThumbRow{"BarTooShortForAThumb", RECT{0, 0, 13, 30}, true, State(0, 99, 10, 0), false, 0, 0},
                      ThumbRow{"HorizontalBarMeasuresAlongX", RECT{10, 300, 210, 313}, false, State(0, 99, 50, 50),
                               true, 110, 87}),
    [](const ::testing::TestParamInfo<ThumbRow>& info) { return std::string(info.param.name); });

// A point along the bar, given by y alone, and the part expected there.
struct HitRow {
    int y;
    ScrollBarPart part;
};

TEST(ScrollBarGeometryTest, EveryPixelAlongTheBarBelongsToOnePart) {
    // Thumb from 60 to 154 (position 50 of 0..100).
    ScrollBarGeometry g(kTall, true, State(0, 199, 100, 50), kMinThumb);
    // The first and last pixel of each part. Starts are inclusive and ends exclusive: the thumb of
    // 94 from 60 has its last pixel at 153, and 213 is already outside.
    const HitRow rows[] = {
        {0, ScrollBarPart::LineUp},     {12, ScrollBarPart::LineUp},    {13, ScrollBarPart::PageUp},
        {59, ScrollBarPart::PageUp},    {60, ScrollBarPart::Thumb},     {153, ScrollBarPart::Thumb},
        {154, ScrollBarPart::PageDown}, {199, ScrollBarPart::PageDown}, {200, ScrollBarPart::LineDown},
        {212, ScrollBarPart::LineDown}, {213, ScrollBarPart::None},     {-1, ScrollBarPart::None},
    };
    for (const HitRow& row : rows) EXPECT_EQ(g.HitTest({5, row.y}), row.part) << "y = " << row.y;
    EXPECT_EQ(g.HitTest({13, 100}), ScrollBarPart::None) << "right of the bar";
    for (ScrollBarPart part : {ScrollBarPart::LineUp, ScrollBarPart::PageUp, ScrollBarPart::Thumb,
                               ScrollBarPart::PageDown, ScrollBarPart::LineDown}) {
        // PartRect and HitTest must agree: the first and the last pixel inside each rectangle hit
        // the part it was asked for.
        const RECT r = g.PartRect(part);
        EXPECT_EQ(g.HitTest({r.left, r.top}), part);
        EXPECT_EQ(g.HitTest({r.right - 1, r.bottom - 1}), part);
    }
}

// Two arrows of 13 need 26 pixels and only 20 exist, so each gets 10 and no track is left between
// them.
TEST(ScrollBarGeometryTest, ABarShorterThanTwoArrowsSplitsBetweenThem) {
    ScrollBarGeometry g({0, 0, 13, 20}, true, State(0, 99, 10, 0), kMinThumb);
    EXPECT_EQ(g.HitTest({5, 9}), ScrollBarPart::LineUp);
    EXPECT_EQ(g.HitTest({5, 10}), ScrollBarPart::LineDown);
    EXPECT_EQ(g.HitTest({5, 19}), ScrollBarPart::LineDown);
}

// A range to drag through. The starting position plays no part, since the tests ask for positions
// by pixel.
struct DragRow {
    const char* name;
    ScrollBarState state;
};
void PrintTo(const DragRow& row, std::ostream* out) { *out << row.name; }

class DragTest : public ::testing::TestWithParam<DragRow> {};

TEST_P(DragTest, DraggingTheThumbCoversTheWholeRangeInOrder) {
    const ScrollBarState& s = GetParam().state;
    ScrollBarGeometry g(kTall, true, s, kMinThumb);
    ASSERT_TRUE(g.HasThumb());
    const int first = g.TrackStart();
    // The lowest start the thumb can have: there its end touches the end of the track.
    const int last = g.TrackEnd() - g.ThumbLength();
    EXPECT_EQ(g.PositionAt(first), s.min);
    EXPECT_EQ(g.PositionAt(last), s.MaxPos());
    EXPECT_EQ(g.PositionAt(first - 50), s.min) << "held above the track";
    EXPECT_EQ(g.PositionAt(last + 50), s.MaxPos()) << "held below the track";
    // Wider than int, because the row with the whole int range spans 4294967295.
    const long long span = static_cast<long long>(s.MaxPos()) - s.min;
    // With 100 positions over 93 pixels this is (100 + 92) / 93 = 2, the largest step allowed
    // between neighbouring pixels.
    const long long step = (span + (last - first) - 1) / (last - first);  // positions per pixel, rounded up
    int previous = s.min;
    for (int at = first; at <= last; ++at) {
        const int position = g.PositionAt(at);
        // Positions may repeat when there are more pixels than positions, but they may not go
        // back.
        EXPECT_GE(position, previous) << "at " << at;
        EXPECT_LE(static_cast<long long>(position) - previous, step) << "no jump at " << at;
        previous = position;
        // With at least one position per pixel, the way back from the
        // position lands on the same pixel.
        if (span >= last - first) {
            EXPECT_EQ(g.ThumbStartAt(position), at);
        }
    }
}

TEST_P(DragTest, WithAsManyPixelsAsPositionsEachPositionHasItsOwnPixel) {
    const ScrollBarState& s = GetParam().state;
    ScrollBarGeometry g(kTall, true, s, kMinThumb);
    // Pixels the thumb can travel, the same distance as last - first in the test above.
    const long long free = g.TrackEnd() - g.TrackStart() - g.ThumbLength();
    const long long span = static_cast<long long>(s.MaxPos()) - s.min;
    // With more positions than pixels, several positions must share one, so the round trip can't
    // hold. Leaving here also keeps the loop below from running past the largest int in the row
    // with the whole int range.
    if (span > free) return;  // the other way round, checked above
    for (int position = s.min; position <= s.MaxPos(); ++position)
        EXPECT_EQ(g.PositionAt(g.ThumbStartAt(position)), position);
}

// The second row works out exactly: maximum 183 and page 10 give a last position of 174, the thumb
// is raised to 13, and 187 - 13 leaves 174 pixels. The third has 50 positions over 156 pixels. The
// last row writes its minimum as a subtraction because 2147483648 doesn't fit an int literal.
INSTANTIATE_TEST_SUITE_P(Rows, DragTest,
                         ::testing::Values(DragRow{"MorePositionsThanPixels", State(0, 199, 100, 0)},
                                           DragRow{"OnePositionPerPixel", State(0, 187 - 13 + 9, 10, 0)},
                                           DragRow{"FewerPositionsThanPixels", State(0, 59, 10, 0)},
                                           DragRow{"NegativeRange", State(-300, -200, 20, -300)},
                                           // Lists taller than 65,535 pixels: positions beyond 16 bits.
                                           DragRow{"PositionsBeyondSixteenBits", State(0, 250000, 268, 0)},
                                           DragRow{"TheWholeIntRange", State(-2147483647 - 1, 2147483647, 0, 0)}),
                         [](const ::testing::TestParamInfo<DragRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pal::testing
