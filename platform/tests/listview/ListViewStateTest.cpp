// Selection and focus: the states, the notifications before and after each
// change, the parent refusing one, and finding items by state.
#include "ListViewTestSupport.h"

namespace pal::testing {
namespace {

using ListViewStateTest = ListViewTest;

// The part of a notification these tests compare. The defaulted equality lets whole vectors be
// checked at once, order included. The new state comes before the old one in the initialisers, the
// reverse of how PrintTo shows them.
struct Change {
    UINT code;
    int item;
    UINT newState;
    UINT oldState;
    bool operator==(const Change&) const = default;
};
// States print as decimal numbers, old before new: gaining both selection and focus reads "changed
// 0 0->3".
void PrintTo(const Change& c, std::ostream* out) {
    *out << (c.code == LVN_ITEMCHANGING ? "changing " : "changed ") << c.item << " " << c.oldState << "->"
         << c.newState;
}

// Other codes are left out, so the expected lists need to name just the state changes.
std::vector<Change> Changes() {
    std::vector<Change> changes;
    for (const ListNotification& n : Parent().received) {
        if (n.code == LVN_ITEMCHANGING || n.code == LVN_ITEMCHANGED)
            changes.push_back({n.code, n.item, n.newState, n.oldState});
    }
    return changes;
}

constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(ListViewStateTest, SelectingAsksThenTellsAndTheOtherRowGivesUpItsStates) {
    HWND list = MakeList();
    AddItems(list, 3);
    Select(list, 0);
    // Selection and focus arrive together as one change, not as two.
    EXPECT_EQ(Changes(), (std::vector<Change>{{LVN_ITEMCHANGING, 0, kBoth, 0}, {LVN_ITEMCHANGED, 0, kBoth, 0}}));
    EXPECT_EQ(Parent().Of(LVN_ITEMCHANGED)[0].param, 100);

    Parent().received.clear();
    Select(list, 2);
    // Both rows are asked before either is told. Item 2, which gains the states, is asked first,
    // but item 0 is told of its loss before item 2 is told of its gain.
    EXPECT_EQ(Changes(), (std::vector<Change>{{LVN_ITEMCHANGING, 2, kBoth, 0},
                                              {LVN_ITEMCHANGING, 0, 0, kBoth},
                                              {LVN_ITEMCHANGED, 0, 0, kBoth},
                                              {LVN_ITEMCHANGED, 2, kBoth, 0}}));
    EXPECT_EQ(Selected(list), 2);
    EXPECT_EQ(Focused(list), 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // The last argument is a mask: the item is focused too, but that bit is not in the reply.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), static_cast<LRESULT>(LVIS_SELECTED));
}

TEST_F(ListViewStateTest, SettingTheStatesAnItemHasTellsNothing) {
    HWND list = MakeList();
    AddItems(list, 2);
    Select(list, 1);
    Parent().received.clear();
    Select(list, 1);
    // Neither the question nor the report is sent when the state would not change.
    EXPECT_TRUE(Changes().empty());
}

TEST_F(ListViewStateTest, ARefusedChangeLeavesEveryStateAsItWas) {
    HWND list = MakeList();
    AddItems(list, 3);
    Select(list, 0);
    Parent().answer = [](NMHDR* header) -> LRESULT {
        // The comparison becomes 1 or 0, and a nonzero answer to LVN_ITEMCHANGING refuses the
        // change. Only item 1 is refused, and the answer is set after item 0 has been selected.
        return header->code == LVN_ITEMCHANGING && reinterpret_cast<NMLISTVIEW*>(header)->iItem == 1;
    };
    Parent().received.clear();
    Select(list, 1);
    // The refusal ends it: item 0 is not even asked to give up its states, and no LVN_ITEMCHANGED
    // follows.
    EXPECT_EQ(Changes(), (std::vector<Change>{{LVN_ITEMCHANGING, 1, kBoth, 0}}));
    EXPECT_EQ(Selected(list), 0);
    EXPECT_EQ(Focused(list), 0);
}

TEST_F(ListViewStateTest, MultipleSelectionKeepsEverySelectedItem) {
    HWND list = MakeList(kOptionListStyle & ~LVS_SINGLESEL);
    AddItems(list, 5);
    LVITEMW state{};
    state.state = LVIS_SELECTED;
    // With the mask limited to selection, these messages do not touch the focus.
    state.stateMask = LVIS_SELECTED;
    for (int item : {1, 3, 4}) SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    // The search begins after the given item, so -1 includes item 0. Starting from the selected
    // item 1 finds 3, and starting from the last one, 4, finds nothing and returns -1.
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 1, LVNI_SELECTED), 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 4, LVNI_SELECTED), -1);
    // LVNI_ABOVE searches upwards: from 3 it passes the unselected item 2 and stops at 1. LVNI_ALL
    // below ignores states, so 2 is followed by 3.
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 3, LVNI_SELECTED | LVNI_ABOVE), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 2, LVNI_ALL), 3);

    // Item -1: every item.
    state.state = 0;
    // The mask still names LVIS_SELECTED while the state is now 0, which clears the selection.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

// The new item goes in between the two existing ones and brings both states with it, so in a
// single selection list item 0 has to lose them.
TEST_F(ListViewStateTest, InsertingWithStatesSelects) {
    HWND list = MakeList();
    AddItems(list, 2);
    Select(list, 0);
    std::u16string text = u"New";
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = 1;
    item.pszText = text.data();
    item.state = kBoth;
    item.stateMask = kBoth;
    ASSERT_EQ(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(Selected(list), 1);
    EXPECT_EQ(Focused(list), 1);
}

// One deletion from a list of four: the item focused before, the item deleted, and the index
// focused after, with -1 for none.
struct DeleteRow {
    const char* name;
    int focused;
    int deleted;
    int wantFocused;
};
void PrintTo(const DeleteRow& row, std::ostream* out) { *out << row.name; }

class ListViewDeleteStateTest : public ListViewTest, public ::testing::WithParamInterface<DeleteRow> {};

TEST_P(ListViewDeleteStateTest, TheFocusFollowsItsItem) {
    const DeleteRow& row = GetParam();
    HWND list = MakeList();
    AddItems(list, 4);
    Select(list, row.focused);
    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row.deleted), 0);
    EXPECT_EQ(Focused(list), row.wantFocused);
    // Select gives an item both states, so the selection must end up where the focus does.
    EXPECT_EQ(Selected(list), row.wantFocused);
}

// Deleting item 0 moves the focused item from index 2 to 1, and deleting item 3 leaves it at 2.
// When the focused item itself goes, no neighbour takes over its states.
INSTANTIATE_TEST_SUITE_P(Deletes, ListViewDeleteStateTest,
                         ::testing::Values(DeleteRow{"AboveTheFocusedItem", 2, 0, 1},
                                           DeleteRow{"BelowTheFocusedItem", 2, 3, 2},
                                           DeleteRow{"TheFocusedItem", 2, 2, -1}),
                         [](const ::testing::TestParamInfo<DeleteRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pal::testing
