// Keys, taps, hit tests, item rectangles and scrolling.
#include "ListViewTestSupport.h"

namespace pal::testing {
namespace {

// Common ground for the tests below. They drive the control purely through window messages:
// SendMessageW returns only after the list has handled the message, so a test can check the
// outcome on the very next line without pumping a queue. The parameterized fixtures further down
// derive from this class to share its helpers.
class ListViewInputTest : public ListViewTest {
protected:
    // Measures item 0, so the list needs at least one item before this is called. LVM_GETITEMRECT
    // reads the wanted part from the rectangle's left field before overwriting it, which is why
    // LVIR_BOUNDS is stored there.
    int RowHeight(HWND list) {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r.bottom - r.top;
    }
    int Top(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }
    // Sends press and release at one client point. The button flag is set only on the press, since
    // wParam tells which buttons are down at that moment. MAKELPARAM packs x into the low word and
    // y into the high word.
    static void Tap(HWND list, int x, int y) {
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

TEST_F(ListViewInputTest, RowsFollowOneAnotherFromTheTop) {
    HWND list = MakeList(kOptionListStyle, {100, 60});
    AddItems(list, 3, 1);
    const int height = RowHeight(list);
    // Ties the row height to the font, so later expectations can be written in rows and hold for
    // whatever font is in use.
    EXPECT_EQ(height, TextHeight() + 2);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(row.top, 2 * height);
    // The bounds span all columns, 100 + 60 = 160, and do not reach to the client area's edge.
    EXPECT_EQ(row.right, 160);
    // LVM_GETSUBITEMRECT takes two inputs through the rectangle: left holds the part and top the
    // one-based sub-item, here 1 for the second column.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell)));
    EXPECT_EQ(cell.left, 100);
    EXPECT_EQ(cell.right, 160);
    EXPECT_EQ(cell.top, 2 * height);
    // Three items have indices 0 to 2, so 3 is the first one that must fail.
    RECT missing{LVIR_BOUNDS, 0, 0, 0};
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&missing)));
}

TEST_F(ListViewInputTest, AHeaderPushesTheRowsDown) {
    // Taking the no-header bit out of the style makes the list show its header; row 0 then starts
    // below it instead of at 0.
    HWND list = MakeList(kOptionListStyle & ~LVS_NOCOLUMNHEADER);
    AddItems(list, 1);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    EXPECT_GT(row.top, 0);
}

TEST_F(ListViewInputTest, CountPerPageIsTheRowsWhollyShown) {
    HWND list = MakeList();
    AddItems(list, 40);
    // The division drops a row that is cut off at the bottom. With rows of 16 pixels, 200 / 16
    // gives 12, and the remaining 8 pixels do not count.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 200 / RowHeight(list));
}

constexpr int kPage = 20;  // rows the key tests' lists show

// One key press: a list of count items, the item it starts from, and where focus and top row must
// be afterwards. wantFocused is also the wanted selection, as the two move together here.
struct KeyRow {
    const char* name;
    int count;
    int start;  // selected first, -1: none
    UINT key;
    int wantFocused;
    int wantTop;
};
void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }

class ListViewKeyTest : public ListViewInputTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(ListViewKeyTest, KeysMoveTheSelectionWithinTheItems) {
    const KeyRow& row = GetParam();
    HWND list = MakeList();
    AddItems(list, row.count);
    // Sizing the window in row heights fixes the page at 20 rows for any font, so the table can
    // give top rows as plain numbers. It has to follow AddItems, because RowHeight needs an item
    // to measure.
    MoveWindow(list, 0, 0, 240, kPage * RowHeight(list), TRUE);
    ASSERT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), kPage);
    if (row.start >= 0) Select(list, row.start);
    // Brings the starting row into view, so the top row before the key is known. Starting from 30
    // the top is 30 - 20 + 1 = 11, which gives Home something to scroll back. With nothing
    // selected, row 0 is used.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(std::max(0, row.start)), FALSE);
    // Drops what the setup caused, so that the first notification recorded is the one the key
    // brings.
    Parent().received.clear();
    SendMessageW(list, WM_KEYDOWN, row.key, 0);
    // Must be an ASSERT: front() and [0] below may not be used on an empty vector.
    ASSERT_FALSE(Parent().Of(LVN_KEYDOWN).empty());
    EXPECT_EQ(Parent().received.front().code, LVN_KEYDOWN);  // before the control acts
    EXPECT_EQ(Parent().Of(LVN_KEYDOWN)[0].key, row.key);
    EXPECT_EQ(Focused(list), row.wantFocused);
    EXPECT_EQ(Selected(list), row.wantFocused);
    EXPECT_EQ(Top(list), row.wantTop);
}

// Wanted rows follow from the page of 20. End among 50 items selects 49 with top 50 - 20 = 30.
// Page Down first goes to the page's bottom row, 19; from there that row becomes the top and the
// selection lands on 19 + 19 = 38. With 25 items the same step is held to the last item, 24, and
// the top to 25 - 20 = 5.
INSTANTIATE_TEST_SUITE_P(Keys, ListViewKeyTest,
                         ::testing::Values(KeyRow{"DownMovesOne", 5, 1, VK_DOWN, 2, 0},
                                           KeyRow{"UpMovesOne", 5, 3, VK_UP, 2, 0},
                                           KeyRow{"DownOnTheLastStays", 5, 4, VK_DOWN, 4, 0},
                                           KeyRow{"UpOnTheFirstStays", 5, 0, VK_UP, 0, 0},
                                           KeyRow{"DownWithNothingSelectedTakesTheFirst", 5, -1, VK_DOWN, 0, 0},
                                           KeyRow{"HomeGoesToTheFirst", 50, 30, VK_HOME, 0, 0},
                                           KeyRow{"EndGoesToTheLastAndScrolls", 50, 0, VK_END, 49, 30},
                                           KeyRow{"PageDownGoesToThePagesBottom", 50, 0, VK_NEXT, 19, 0},
                                           KeyRow{"PageDownAtThePagesBottomGoesAPageFurther", 50, 19, VK_NEXT, 38, 19},
                                           KeyRow{"PageDownNearTheEndStopsAtTheLast", 25, 19, VK_NEXT, 24, 5},
                                           KeyRow{"PageUpAtTheTopStays", 50, 0, VK_PRIOR, 0, 0},
                                           KeyRow{"DownPastThePageScrollsOneRow", 50, 19, VK_DOWN, 20, 1},
                                           KeyRow{"OtherKeysMoveNothing", 5, 2, 'A', 2, 0}),
                         [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

TEST_F(ListViewInputTest, KeysOnAnEmptyListOnlyTellTheParent) {
    HWND list = MakeList();
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    // Comparing the complete record also proves that Enter activates nothing and that Down reports
    // no item change when there are no items.
    EXPECT_EQ(Parent().Codes(), (std::vector<UINT>{LVN_KEYDOWN, LVN_KEYDOWN}));
}

TEST_F(ListViewInputTest, EnterActivatesTheFocusedItem) {
    HWND list = MakeList();
    AddItems(list, 3);
    Select(list, 1);
    // Selecting the item notifies the parent too; clearing leaves just what Enter causes.
    Parent().received.clear();
    SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    const std::vector<ListNotification> activations = Parent().Of(LVN_ITEMACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].item, 1);
    // The added items carry 100 plus their index as value, so 101 confirms that the notification
    // names item 1 by value as well as by index.
    EXPECT_EQ(activations[0].param, 101);
    // A key has no mouse position, so the point is reported as (-1, -1). This is how the parent
    // can tell it from an activation by tap.
    EXPECT_EQ(activations[0].at.x, -1);
    EXPECT_EQ(activations[0].at.y, -1);
    // In a dialog, arrow keys move between controls unless the focused control asks for them
    // through this flag.
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

// One tap on a list of three items whose row 0 is selected beforehand. wantCodes holds the
// expected notifications in order, and wantSelected is -1 when nothing should stay selected.
struct TapRow {
    const char* name;
    DWORD extendedStyle;
    int row;  // the row tapped; past the items for empty space
    std::vector<UINT> wantCodes;
    int wantSelected;
};
void PrintTo(const TapRow& row, std::ostream* out) { *out << row.name; }

class ListViewTapTest : public ListViewInputTest, public ::testing::WithParamInterface<TapRow> {};

TEST_P(ListViewTapTest, ATapSelectsClicksAndMayActivate) {
    const TapRow& row = GetParam();
    HWND list = MakeList();
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(row.extendedStyle));
    AddItems(list, 3);
    Select(list, 0);
    Parent().received.clear();
    // Aims at the middle of the row, away from its borders: row 2 with a height of 16 gives 2 * 16
    // + 8 = 40. Row 8 gives 136, below the three items but still inside the list.
    const int y = row.row * RowHeight(list) + RowHeight(list) / 2;
    Tap(list, 30, y);
    std::vector<UINT> codes;
    for (UINT code : Parent().Codes()) {
        // Keeps only the codes the table speaks of. Others, such as LVN_ITEMCHANGING, may come in
        // between without failing the test, while the order among these three still counts.
        if (code == NM_CLICK || code == LVN_ITEMACTIVATE || code == LVN_ITEMCHANGED) codes.push_back(code);
    }
    EXPECT_EQ(codes, row.wantCodes);
    EXPECT_EQ(Selected(list), row.wantSelected);
    const std::vector<ListNotification> clicks = Parent().Of(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    // A tap on empty space is still reported as a click, with item -1 and the true point.
    EXPECT_EQ(clicks[0].item, row.row < 3 ? row.row : -1);
    EXPECT_EQ(clicks[0].at.x, 30);
    EXPECT_EQ(clicks[0].at.y, y);
    EXPECT_EQ(GetFocus(), list);
}

// Moving the selection takes two LVN_ITEMCHANGED, one for row 0 losing it and one for row 2
// gaining it. Tapping the selected row changes nothing and so sends none, yet it still clicks and
// activates. Empty space gives just one, for the row that loses the selection.
INSTANTIATE_TEST_SUITE_P(
    Taps, ListViewTapTest,
    ::testing::Values(
        TapRow{"OneClickActivation", 0x30000040, 2, {LVN_ITEMCHANGED, LVN_ITEMCHANGED, NM_CLICK, LVN_ITEMACTIVATE}, 2},
        TapRow{"WithoutOneClickOnlyClicks", 0, 2, {LVN_ITEMCHANGED, LVN_ITEMCHANGED, NM_CLICK}, 2},
        TapRow{"TheSelectedRowActivatesAgain", LVS_EX_ONECLICKACTIVATE, 0, {NM_CLICK, LVN_ITEMACTIVATE}, 0},
        TapRow{"EmptySpaceClearsTheSelection", LVS_EX_ONECLICKACTIVATE, 8, {LVN_ITEMCHANGED, NM_CLICK}, -1}),
    [](const ::testing::TestParamInfo<TapRow>& info) { return std::string(info.param.name); });

TEST_F(ListViewInputTest, ARefusedTapLeavesTheSelection) {
    HWND list = MakeList();
    AddItems(list, 3);
    Select(list, 0);
    Parent().answer = [](NMHDR* header) -> LRESULT {
        // A nonzero answer to LVN_ITEMCHANGING forbids the change. The code is compared first
        // because the header may be read as NMLISTVIEW only for notifications that carry one.
        return header->code == LVN_ITEMCHANGING && reinterpret_cast<NMLISTVIEW*>(header)->iItem == 2;
    };
    Tap(list, 30, 2 * RowHeight(list) + 1);
    // Row 0 must keep its selection although the tap was elsewhere: the old row may not be cleared
    // for a new one that is then refused.
    EXPECT_EQ(Selected(list), 0);
    // Keys are subject to the same veto. The first Down goes from 0 to 1, which is allowed; the
    // second would reach item 2 and leaves the selection on 1.
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Selected(list), 1);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Selected(list), 1);
}

// A point and what must be found there. Giving y as a row plus an offset reaches exact edges at
// any row height: row 3 with dy -1 is the last pixel of the third row, y = 47 when rows are 16
// high.
struct HitRow {
    const char* name;
    int x;
    int row;  // y is row * row height + dy
    int dy;
    int wantItem;
    int wantSubItem;  // of LVM_SUBITEMHITTEST
    UINT wantFlags;
};
void PrintTo(const HitRow& row, std::ostream* out) { *out << row.name; }

class ListViewHitTest : public ListViewInputTest, public ::testing::WithParamInterface<HitRow> {};

// Columns 100 and 60 wide, three rows, 240 wide and ten rows high.
TEST_P(ListViewHitTest, HitTestsFindTheItemUnderAPoint) {
    const HitRow& row = GetParam();
    HWND list = MakeList(kOptionListStyle, {100, 60});
    AddItems(list, 3, 1);
    const int height = RowHeight(list);
    MoveWindow(list, 0, 0, 240, 10 * height, TRUE);
    const POINT at{row.x, row.row * height + row.dy};
    // The item starts as 0, a valid index, so reading -1 afterwards proves that the control wrote
    // the miss into the structure.
    LVHITTESTINFO hit{at, 0, 0, 0};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), row.wantItem);
    EXPECT_EQ(hit.iItem, row.wantItem);
    // LVM_HITTEST knows only whole items and leaves the sub-item at 0 even over the second column;
    // LVM_SUBITEMHITTEST below tells the columns apart.
    EXPECT_EQ(hit.iSubItem, 0);
    EXPECT_EQ(hit.flags, row.wantFlags);
    LVHITTESTINFO sub{at, 0, 0, 0};
    EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&sub)), row.wantItem);
    EXPECT_EQ(sub.iSubItem, row.wantSubItem);
    EXPECT_EQ(sub.flags, row.wantFlags);
}

// The x values sit around the edges. 99 is the last pixel of the first column, 200 lies past the
// columns' end at 160 but inside the list, and 240 is the first pixel outside it. Points inside
// that miss give LVHT_NOWHERE, points outside the side they lie on.
INSTANTIATE_TEST_SUITE_P(Points, ListViewHitTest,
                         ::testing::Values(HitRow{"FirstRow", 5, 0, 2, 0, 0, LVHT_ONITEMLABEL},
                                           HitRow{"ThirdRowLastPixel", 99, 3, -1, 2, 0, LVHT_ONITEMLABEL},
                                           HitRow{"SecondColumn", 120, 1, 1, 1, 1, LVHT_ONITEMLABEL},
                                           HitRow{"BelowTheLastRow", 5, 3, 0, -1, 0, LVHT_NOWHERE},
                                           HitRow{"RightOfTheColumns", 200, 0, 1, -1, 0, LVHT_NOWHERE},
                                           HitRow{"AboveTheList", 5, 0, -1, -1, 0, LVHT_ABOVE},
                                           HitRow{"BelowTheList", 5, 10, 0, -1, 0, LVHT_BELOW},
                                           HitRow{"LeftOfTheList", -3, 0, 1, -1, 0, LVHT_TOLEFT},
                                           HitRow{"RightOfTheList", 240, 0, 1, -1, 0, LVHT_TORIGHT}),
                         [](const ::testing::TestParamInfo<HitRow>& info) { return std::string(info.param.name); });

TEST_F(ListViewInputTest, EnsureVisibleScrollsJustEnough) {
    HWND list = MakeList();
    AddItems(list, 50);
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 30, FALSE));
    // Scrolling down stops once row 30 is the last one wholly shown. With a page of 12 the top
    // becomes 30 - 12 + 1 = 19.
    EXPECT_EQ(Top(list), 30 - page + 1);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 25, FALSE));
    // Row 25 is already within that page, so nothing moves.
    EXPECT_EQ(Top(list), 30 - page + 1);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 2, FALSE));
    // Going up, the wanted row becomes the top row itself.
    EXPECT_EQ(Top(list), 2);
    EXPECT_FALSE(SendMessageW(list, LVM_ENSUREVISIBLE, 50, FALSE));

    // Rows above the top are above the client area.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(row.top, -2 * RowHeight(list));
}

TEST_F(ListViewInputTest, TheScrollBarShowsTheTopRowAndMovesIt) {
    HWND list = MakeList();
    AddItems(list, 5);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 240);  // everything fits: no bar

    // Makes 50 items in all, too many for the page. The bar that appears takes its width from the
    // client area.
    AddItems(list, 45);
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 240 - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    // The range runs over item indices, so its end is the last index, 49, and not the count.
    EXPECT_EQ(info.nMax, 49);
    EXPECT_EQ(info.nPage, static_cast<UINT>(page));
    EXPECT_EQ(info.nPos, 0);

    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Top(list), 1);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Top(list), 1 + page);
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    // The top goes no further than leaves a full page: 50 items with a page of 12 stop at 38.
    // Another line down from there has no effect.
    EXPECT_EQ(Top(list), 50 - page);
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nPos, 50 - page);
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Top(list), 50 - page);
    SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Top(list), 0);

    // Taking items away scrolls back what no longer fills the page.
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    // Deletes index 0 each time, since the items behind it move up. With 40 items left, the old
    // top of 50 - page is too far down and must drop by ten.
    for (int i = 0; i < 10; ++i) SendMessageW(list, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(Top(list), 40 - page);
}

}  // namespace
}  // namespace pal::testing
