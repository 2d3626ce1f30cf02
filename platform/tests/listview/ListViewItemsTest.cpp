// Columns, items and sub-items: inserting, changing, reading and deleting
// them, and what the parent hears of it.
#include <functional>

#include "ListViewTestSupport.h"

namespace pal::testing {
namespace {

// Adds a reader for a whole column, so that a test can check number, order and content of the
// items in one comparison.
class ListViewItemsTest : public ListViewTest {
protected:
    // Asks the control for its count on each call, so it may be used again after any edit.
    // Sub-item 0 is the item's own text.
    std::vector<std::u16string> Texts(HWND list, int subItem = 0) {
        std::vector<std::u16string> texts;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) texts.push_back(TextOf(list, i, subItem));
        return texts;
    }
};

TEST_F(ListViewItemsTest, ItemsKeepTheirTextsSubItemsAndValues) {
    HWND list = MakeList(kOptionListStyle, {100, 60, 60});
    AddItems(list, 3, 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"Item 0", u"Item 1", u"Item 2"}));
    // The last argument of AddItems asks for two sub-items for each row; their texts have the form
    // row.column, so a mix-up of either index would show.
    EXPECT_EQ(Texts(list, 2), (std::vector<std::u16string>{u"0.2", u"1.2", u"2.2"}));

    // Deliberately too small for "Item 1": three characters fit beside the terminator.
    WCHAR buffer[4] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
    item.iItem = 1;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    // Only state bits named in this mask are asked for, so the zero expected below says just that
    // the item is not selected.
    item.stateMask = LVIS_SELECTED;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(buffer), u"Ite");  // cut to the buffer, terminated
    EXPECT_EQ(item.lParam, 101);
    EXPECT_EQ(item.state, 0u);
    EXPECT_EQ(item.iImage, I_IMAGENONE);

    // The structure is used again with only the index changed; 3 is one past the last item.
    item.iItem = 3;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

// One edit of a list of three items. The edit returns the message's own result, which is the new
// index or -1 for an insertion and TRUE or FALSE for the others.
struct EditRow {
    const char* name;
    std::function<LRESULT(HWND)> edit;
    LRESULT wantResult;
    std::vector<std::u16string> wantTexts;
};
void PrintTo(const EditRow& row, std::ostream* out) { *out << row.name; }

// Works on a copy because pszText is not const. The copy is gone when this returns and the tests
// read the text afterwards, so the control has to have kept its own.
LRESULT Insert(HWND list, int at, const char16_t* text) {
    std::u16string copy(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = copy.data();
    return SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
}

// LVM_SETITEMTEXT takes the item's index in wParam; only the sub-item and the text are read from
// the structure, so neither iItem nor mask is set.
LRESULT SetText(HWND list, int at, int subItem, const char16_t* text) {
    std::u16string copy(text);
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = copy.data();
    return SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

class ListViewEditTest : public ListViewItemsTest, public ::testing::WithParamInterface<EditRow> {};

TEST_P(ListViewEditTest, EachEditLeavesTheItemsInOrder) {
    const EditRow& row = GetParam();
    HWND list = MakeList();
    AddItems(list, 3);
    // The edit runs here, before the texts are read. Failed edits are checked in the same way, to
    // show that they left all three items as they were.
    EXPECT_EQ(row.edit(list), row.wantResult);
    EXPECT_EQ(Texts(list), row.wantTexts);
}

// An index past the end is brought back to the count, so inserting at 99 into three items returns
// 3, while a negative one is refused. The last row fails because the list has no column 1 to hold
// a sub-item.
INSTANTIATE_TEST_SUITE_P(
    Edits, ListViewEditTest,
    ::testing::Values(EditRow{"InsertAtTheEnd",
                              [](HWND l) { return Insert(l, 3, u"New"); },
                              3,
                              {u"Item 0", u"Item 1", u"Item 2", u"New"}},
                      EditRow{"InsertInTheMiddle",
                              [](HWND l) { return Insert(l, 1, u"New"); },
                              1,
                              {u"Item 0", u"New", u"Item 1", u"Item 2"}},
                      EditRow{"InsertBeyondTheEndAppends",
                              [](HWND l) { return Insert(l, 99, u"New"); },
                              3,
                              {u"Item 0", u"Item 1", u"Item 2", u"New"}},
                      EditRow{"InsertAtANegativeIndexFails",
                              [](HWND l) { return Insert(l, -1, u"New"); },
                              -1,
                              {u"Item 0", u"Item 1", u"Item 2"}},
                      EditRow{"DeleteTheMiddleItem",
                              [](HWND l) { return SendMessageW(l, LVM_DELETEITEM, 1, 0); },
                              TRUE,
                              {u"Item 0", u"Item 2"}},
                      EditRow{"DeleteBeyondTheEndFails",
                              [](HWND l) { return SendMessageW(l, LVM_DELETEITEM, 3, 0); },
                              FALSE,
                              {u"Item 0", u"Item 1", u"Item 2"}},
                      EditRow{"DeleteAll", [](HWND l) { return SendMessageW(l, LVM_DELETEALLITEMS, 0, 0); }, TRUE, {}},
                      EditRow{"SetText",
                              [](HWND l) { return SetText(l, 2, 0, u"Changed"); },
                              TRUE,
                              {u"Item 0", u"Item 1", u"Changed"}},
                      EditRow{"SetTextOfAMissingItemFails",
                              [](HWND l) { return SetText(l, 5, 0, u"Changed"); },
                              FALSE,
                              {u"Item 0", u"Item 1", u"Item 2"}},
                      EditRow{"SetTextOfASubItemWithoutItsColumnFails",
                              [](HWND l) { return SetText(l, 0, 1, u"Sub"); },
                              FALSE,
                              {u"Item 0", u"Item 1", u"Item 2"}}),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

TEST_F(ListViewItemsTest, SetItemChangesTextImageAndValue) {
    HWND list = MakeList();
    AddItems(list, 2);
    std::u16string text = u"Other";
    LVITEMW set{};
    set.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    set.iItem = 1;
    set.pszText = text.data();
    set.iImage = 3;
    set.lParam = 77;
    ASSERT_TRUE(SendMessageW(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    LVITEMW get{};
    // Text is left out of the mask and read through TextOf below, so pszText can stay null here.
    get.mask = LVIF_IMAGE | LVIF_PARAM;
    get.iItem = 1;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(get.iImage, 3);
    EXPECT_EQ(get.lParam, 77);
    EXPECT_EQ(TextOf(list, 1), u"Other");
}

TEST_F(ListViewItemsTest, CallbackTextsAreAskedOfTheParent) {
    HWND list = MakeList();
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // This is a marker in place of a pointer to text: the control stores no text and asks the
    // parent whenever it needs one.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = 5;
    ASSERT_EQ(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
    Parent().answer = [](NMHDR* header) -> LRESULT {
        // The answer function hears every notification, so it must check the code before it casts
        // the header.
        if (header->code != LVN_GETDISPINFO) return 0;
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        // The item's value comes along with the request. Answering by it proves that the control
        // filled it in; otherwise the text would be "?".
        const std::u16string text = info->item.lParam == 5 ? u"Given" : u"?";
        // Writes into the buffer the control supplies. The + 1 copies the terminator too: six
        // characters for "Given".
        std::copy_n(text.c_str(), text.size() + 1, info->item.pszText);
        return 0;
    };
    EXPECT_EQ(TextOf(list, 0), u"Given");

    LVITEMW get{};
    get.mask = LVIF_TEXT;
    WCHAR buffer[16] = {};
    get.pszText = buffer;
    get.cchTextMax = 16;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get)));
    // LVM_GETITEM hands back the marker by replacing the pointer and does not ask the parent.
    // Callers therefore have to look at pszText before they read their buffer.
    EXPECT_EQ(get.pszText, LPSTR_TEXTCALLBACK);
}

TEST_F(ListViewItemsTest, ColumnsKeepWidthsAndTheirSubItems) {
    HWND list = MakeList(kOptionListStyle, {100, 50, 40});
    AddItems(list, 2, 2);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 70));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 70);
    // The columns are 0 to 2, so 3 names none and the call fails.
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 3, 70));

    // Deleting column 1 takes its sub-items with it: column 2's become 1's.
    EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 1, 0));
    // The former column 2, 40 wide, has moved to index 1 and brought its width along.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);
    EXPECT_EQ(Texts(list, 1), (std::vector<std::u16string>{u"0.2", u"1.2"}));
    EXPECT_FALSE(SendMessageW(list, LVM_DELETECOLUMN, 2, 0));

    // The option list deletes columns until none is left.
    int deleted = 0;
    while (deleted < 10 && SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) ++deleted;
    // Three columns less the one deleted above. The limit of ten in the loop keeps the test from
    // hanging should the control never report failure.
    EXPECT_EQ(deleted, 2);
}

TEST_F(ListViewItemsTest, AutoSizedColumnFitsItsWidestText) {
    // Starts far too narrow for any text, so the width can pass below only if the column really
    // grew.
    HWND list = MakeList(kOptionListStyle, {10});
    AddItems(list, 12);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE));
    HDC dc = CreateCompatibleDC(nullptr);
    // Text must be measured in the list's font; a new device context has a different one selected.
    HGDIOBJ previous = SelectObject(dc, Font());
    SIZE widest{};
    // Among items 0 to 11 the two-digit ones are the longest. The 7 is the number of characters in
    // "Item 10".
    GetTextExtentPoint32W(dc, u"Item 10", 7, &widest);
    // The old object goes back before the context is deleted, so the font is no longer in use
    // there.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // Not an exact match, because the control may add a margin around the text.
    EXPECT_GE(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), widest.cx);
}

TEST_F(ListViewItemsTest, InsertingAndDeletingTellTheParent) {
    HWND list = MakeList();
    AddItems(list, 1);
    Insert(list, 1, u"New");
    SendMessageW(list, LVM_DELETEITEM, 0, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    // One insertion, then the deletion of item 0, then the deletion of everything: that is
    // announced once as a whole and then for the single item still left, "New".
    EXPECT_EQ(Parent().Codes(),
              (std::vector<UINT>{LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_DELETEITEM}));
    // The first deleted item is still known by its value, 100, when the parent is told, so a
    // parent can release what it tied to that value.
    EXPECT_EQ(Parent().Of(LVN_DELETEITEM)[0].param, 100);
}

TEST_F(ListViewItemsTest, ParentAnsweringDeleteAllHearsOfNoSingleItem) {
    HWND list = MakeList();
    AddItems(list, 3);
    // A nonzero answer to LVN_DELETEALLITEMS declines the LVN_DELETEITEM of each item; the items
    // are deleted all the same.
    Parent().answer = [](NMHDR* header) -> LRESULT { return header->code == LVN_DELETEALLITEMS; };
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(Parent().Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS}));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

}  // namespace
}  // namespace pal::testing
