// The stylus on a window's scroll bar: taps on the arrows and beside the
// thumb, the thumb's drag, the repeat while the stylus is held, and the
// hold staying with the bar wherever the stylus goes.
#include "ScrollTestSupport.h"
#include "user/InputRouter.h"
#include "user/TimerClock.h"

namespace pal::testing {
namespace {

// The list: a window at (0, 26)-(240, 294) with a vertical bar at x
// 227..239: arrows at y 26..38 and 281..293, the track from 39 to 281
// (242 pixels). With the range 0..399 and a page of 100 the thumb is 61
// long and starts at 39 + round(position * 181 / 300).
constexpr int kBarX = 233;
// Both values are well inside their arrows, 26 to 38 and 281 to 293, on the column in the middle
// of the bar.
constexpr int kUpArrowY = 30;
constexpr int kDownArrowY = 290;

// Adds to the scroll fixture one list with a vertical bar, at the place described above, and
// helpers for tapping and for sorting events by window.
class ScrollStylusTest : public ScrollTest {
protected:
    void SetUp() override {
        // Must come first: it registers the class that MakeList creates the window from.
        ScrollTest::SetUp();
        list_ = MakeList(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 26, 240, 294});
    }
    // Feeds down and up before any message is taken, so a tap leaves no time for the repeat. The
    // log is complete once Pump returns.
    void Tap(int x, int y) {
        InputRouter::Stylus(StylusAction::Down, x, y);
        InputRouter::Stylus(StylusAction::Up, x, y);
        Pump();
    }
    // Picks events by window, where the log's own Of picks them by message. Needed when a second
    // window could wrongly receive something.
    std::vector<ScrollEvent> Of(HWND window) const {
        std::vector<ScrollEvent> out;
        for (const ScrollEvent& e : Events().All())
            if (e.window == window) out.push_back(e);
        return out;
    }
    HWND list_ = nullptr;
};

// A tap at height y with the list at startPos. codes are the scroll codes expected in order, and
// endPos is where the list procedure leaves the position after acting on them.
struct TapRow {
    const char* name;
    int startPos;
    int y;
    std::vector<WORD> codes;
    int endPos;
};

void PrintTo(const TapRow& row, std::ostream* out) { *out << row.name; }

class TapTest : public ScrollStylusTest, public ::testing::WithParamInterface<TapRow> {};

// Besides the codes, this checks that no button message reaches the client area and that lParam is
// 0, which marks a window's standard bar as opposed to a scroll bar control.
TEST_P(TapTest, ATapSendsItsPartsCodeThenEndScroll) {
    const TapRow& row = GetParam();
    SetBar(list_, 0, 399, 100, row.startPos);
    Pump();
    // Drops whatever setting the bar put in the log, so only the tap is counted.
    Events().Clear();
    Tap(kBarX, row.y);
    EXPECT_EQ(Events().Codes(), row.codes);
    EXPECT_EQ(Info(list_).nPos, row.endPos);
    EXPECT_TRUE(Events().Of(WM_LBUTTONDOWN).empty()) << "the bar's stylus is not the client's";
    EXPECT_TRUE(Events().Of(WM_LBUTTONUP).empty());
    for (const ScrollEvent& e : Events().Of(WM_VSCROLL)) EXPECT_EQ(e.lParam, 0) << "a window's own bar";
}

// With the position 150 the thumb lies from 130 to 191.
INSTANTIATE_TEST_SUITE_P(
    Rows, TapTest,
    ::testing::Values(TapRow{"UpArrowStepsALineUp", 150, kUpArrowY, {SB_LINEUP, SB_ENDSCROLL}, 140},
                      TapRow{"DownArrowStepsALineDown", 150, kDownArrowY, {SB_LINEDOWN, SB_ENDSCROLL}, 160},
                      TapRow{"AboveTheThumbPagesUp", 150, 60, {SB_PAGEUP, SB_ENDSCROLL}, 50},
                      TapRow{"BelowTheThumbPagesDown", 150, 250, {SB_PAGEDOWN, SB_ENDSCROLL}, 250},
                      TapRow{"UpArrowAtTheTopStaysThere", 0, kUpArrowY, {SB_LINEUP, SB_ENDSCROLL}, 0},
                      TapRow{"DownArrowAtTheEndStaysThere", 300, kDownArrowY, {SB_LINEDOWN, SB_ENDSCROLL}, 300},
                      TapRow{"ATapOnTheThumbDropsItWhereItIs", 150, 160, {SB_THUMBPOSITION, SB_ENDSCROLL}, 150}),
    [](const ::testing::TestParamInfo<TapRow>& info) { return std::string(info.param.name); });

// Follows one drag from grip to drop. The log isn't cleared on the way, so the later checks see
// the first track message again at index 0.
TEST_F(ScrollStylusTest, DraggingTheThumbTracksAndDropsItWhereTheStylusLeavesIt) {
    SetBar(list_, 0, 399, 100, 0);
    HWND below = MakeList(WS_POPUP | WS_VISIBLE, {0, 294, 240, 320});
    Events().Clear();
    InputRouter::Stylus(StylusAction::Down, kBarX, 50);  // 11 pixels into the thumb
    InputRouter::Stylus(StylusAction::Move, kBarX, 50);  // no move yet
    // The grip stays 11 pixels into the thumb, so the stylus at 140 puts the thumb's start at 129,
    // which is 90 pixels below the start of the track.
    InputRouter::Stylus(StylusAction::Move, kBarX, 140);
    Pump();
    auto scrolls = Events().Of(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(scrolls[0].wParam), 149) << "thumb at 129: round(90 * 300 / 181)";
    EXPECT_EQ(scrolls[0].info.nTrackPos, 149);
    // The log entry is taken before the list procedure applies the track position, so it still
    // shows 0 here.
    EXPECT_EQ(scrolls[0].info.nPos, 0) << "the program moves the position, not the bar";
    EXPECT_EQ(Info(list_).nTrackPos, 149) << "reported while the thumb is held";

    // Away from the bar, over another window and off its end: still the bar's.
    InputRouter::Stylus(StylusAction::Move, 100, 319);
    // With the grip of 11 the thumb would start at 308, far past its last start of 220, so the
    // position stops at 300. The point also lies inside the window below, which must stay without
    // events.
    InputRouter::Stylus(StylusAction::Up, 100, 319);
    Pump();
    EXPECT_EQ(Events().Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    scrolls = Events().Of(WM_VSCROLL);
    EXPECT_EQ(HIWORD(scrolls[1].wParam), 300) << "held below the track: the last page";
    EXPECT_EQ(HIWORD(scrolls[2].wParam), 300);
    EXPECT_EQ(scrolls[2].info.nTrackPos, 300) << "SB_THUMBPOSITION still reports the drop";
    EXPECT_TRUE(Of(below).empty()) << "the window under the stylus got nothing";
    const SCROLLINFO after = Info(list_);
    EXPECT_EQ(after.nPos, 300);
    EXPECT_EQ(after.nTrackPos, 300) << "nothing held: the position";
}

// The last position is 250000 - 268 + 1 = 249733. The high word of wParam can hold only 249733 - 3
// * 65536 = 53125, so a program with a long list has to read nTrackPos instead.
TEST_F(ScrollStylusTest, TheTrackPositionCarriesPositionsBeyondSixteenBits) {
    SetBar(list_, 0, 250000, 268, 0);  // a list of 250,001 pixels, 268 to a page
    Events().Clear();
    InputRouter::Stylus(StylusAction::Down, kBarX, 45);
    InputRouter::Stylus(StylusAction::Move, kBarX, 319);
    InputRouter::Stylus(StylusAction::Up, kBarX, 319);
    Pump();
    auto scrolls = Events().Of(WM_VSCROLL);
    ASSERT_GE(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].info.nTrackPos, 249733);
    EXPECT_EQ(HIWORD(scrolls[0].wParam), 249733 & 0xFFFF) << "wParam keeps only 16 bits";
    EXPECT_EQ(Info(list_).nPos, 249733);
}

TEST_F(ScrollStylusTest, AHeldArrowRepeatsUntilTheStylusLeavesIt) {
    // Time now moves only through Advance, which makes the limits of 400 and 100 ms exact. Each
    // Advance is followed by Pump so that a due repeat reaches the window before it is counted.
    TimerClock::UseManual();
    SetBar(list_, 0, 399, 100, 0);
    Events().Clear();
    InputRouter::Stylus(StylusAction::Down, kBarX, kDownArrowY);
    Pump();
    EXPECT_EQ(Events().Codes().size(), 1u);
    TimerClock::Advance(399);
    Pump();
    EXPECT_EQ(Events().Codes().size(), 1u) << "not before 400 ms";
    TimerClock::Advance(1);
    Pump();
    EXPECT_EQ(Events().Codes().size(), 2u);
    TimerClock::Advance(100);
    Pump();
    EXPECT_EQ(Events().Codes().size(), 3u) << "then every 100 ms";
    // Over the track, off the held arrow: the arrow stops repeating, and the track there doesn't
    // start paging either.
    InputRouter::Stylus(StylusAction::Move, kBarX, 200);
    TimerClock::Advance(100);
    Pump();
    EXPECT_EQ(Events().Codes().size(), 3u) << "off the arrow";
    InputRouter::Stylus(StylusAction::Move, kBarX, kDownArrowY);
    TimerClock::Advance(100);
    Pump();
    EXPECT_EQ(Events().Codes().size(), 4u) << "back on it";
    InputRouter::Stylus(StylusAction::Up, kBarX, kDownArrowY);
    // Long enough for several repeats, yet only SB_ENDSCROLL is added: lifting the stylus ends the
    // repeat.
    TimerClock::Advance(500);
    Pump();
    EXPECT_EQ(Events().Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    // Four line steps of 10.
    EXPECT_EQ(Info(list_).nPos, 40);
}

TEST_F(ScrollStylusTest, AHeldPageRepeatsUntilTheThumbReachesTheStylus) {
    TimerClock::UseManual();
    SetBar(list_, 0, 399, 100, 0);
    Events().Clear();
    InputRouter::Stylus(StylusAction::Down, kBarX, 250);
    // Five rounds where three pages are enough, so the spare rounds show that paging stops by
    // itself and doesn't go on beneath the stylus.
    for (int i = 0; i < 5; ++i) {
        Pump();
        TimerClock::Advance(400);
    }
    InputRouter::Stylus(StylusAction::Up, kBarX, 250);
    Pump();
    // Pages to 100 (thumb 99..160), 200 (160..221), 300 (220..281): there it
    // is under the stylus.
    EXPECT_EQ(Events().Codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(Info(list_).nPos, 300);
}

TEST_F(ScrollStylusTest, ADisabledBarTakesTheStylusAndDoesNothing) {
    // SIF_DISABLENOSCROLL keeps the bar on screen though the range is empty. Without it the bar
    // would go, and the taps would land in the client area.
    SetBar(list_, 0, 0, 0, 0, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    Events().Clear();
    Tap(kBarX, kDownArrowY);
    Tap(kBarX, 150);
    // Looks at all events, not just scroll codes: the taps must not turn into button messages for
    // the client area either.
    EXPECT_TRUE(Events().All().empty());
}

// Parent and child share the list class, so both write to the same log and a message that went to
// the wrong one would show.
TEST_F(ScrollStylusTest, AChildsBarIsTheChildsAndItsClientStaysTheClients) {
    HWND parent = MakeList(WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    HWND child = CreateWindowExW(0, kListClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 20, 20, 100, 100, parent,
                                 nullptr, nullptr, nullptr);
    SetBar(child, 0, 999, 100, 0);
    Pump();
    Events().Clear();
    // The child's bar: x 107..119 of the parent's client, y 20..119.
    Tap(20 + 100 - 6, 26 + 20 + 100 - 5);
    // The first tap is at child y 95, inside the bottom arrow of 87 to 99. This one is in the
    // client area: x is 60 - 20 = 40 and y is 86 - 26 - 20 = 40, the child's own coordinates.
    Tap(60, 26 + 60);
    auto got = Of(child);
    // The count is asserted before the entries are indexed: two from the bar and two from the
    // client tap.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(LOWORD(got[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(got[1].wParam), SB_ENDSCROLL);
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[2].lParam, MAKELPARAM(40, 40));
    EXPECT_EQ(got[3].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_TRUE(Of(parent).empty());
}

}  // namespace
}  // namespace pal::testing
