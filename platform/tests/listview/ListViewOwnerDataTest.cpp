// Owner-data lists (LVS_OWNERDATA): the parent keeps the items and says how
// many there are, gives their texts when they are drawn, finds items by
// text for the control (LVN_ODFINDITEMW), and the control keeps only the
// selection and focus.
#include <string>
#include <vector>

#include "ListViewTestSupport.h"

namespace pal::testing {
namespace {

// The Contacts view's list: visible child, report view without header,
// owner data, single selection, shared image lists.
constexpr DWORD kOwnerDataStyle = 0x5000D045;

// The parent's items; a name's position is its row in the list. The order matters to the tests:
// Smith at 2 stands before Smithers at 3, so a search for their common beginning has to give 2.
const std::vector<std::u16string> kNames = {u"Abel", u"Baker", u"Smith", u"Smithers", u"Young"};

class ListViewOwnerDataTest : public ListViewTest {
protected:
    // Makes the list and lets the parent answer for kNames. The list is still empty on return: a
    // test must call SetCount before it can select, find or read rows.
    HWND MakeOwnerList() {
        HWND list = MakeList(kOwnerDataStyle);
        Parent().answer = [](NMHDR* header) -> LRESULT {
            if (header->code == LVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
                // Text is written only when it is asked for and the row exists in kNames. A list
                // may be given far more rows than there are names, and the others then simply get
                // no text.
                if ((info->item.mask & LVIF_TEXT) && info->item.iItem >= 0 &&
                    info->item.iItem < static_cast<int>(kNames.size())) {
                    const std::u16string& name = kNames[static_cast<size_t>(info->item.iItem)];
                    // Leaves room for the terminator: with space for 4 characters, "Smithers" is
                    // cut to n = 3 and becomes "Smi".
                    const size_t n = std::min(name.size(), static_cast<size_t>(info->item.cchTextMax - 1));
                    std::copy_n(name.data(), n, info->item.pszText);
                    info->item.pszText[n] = 0;
                }
                return 0;
            }
            if (header->code == LVN_ODFINDITEMW) {
                // Compares beginnings without regard to case; the first name that fits wins. For
                // "smi", "Abel" is cut to "Abe" and fails as ABE against SMI, and "Smith" at index
                // 2 is the first to match. A name shorter than the wanted text stays whole and
                // cannot match.
                const auto* find = reinterpret_cast<NMLVFINDITEMW*>(header);
                const std::u16string wanted = find->lvfi.psz ? find->lvfi.psz : u"";
                for (size_t i = 0; i < kNames.size(); ++i) {
                    std::u16string upper = kNames[i].substr(0, wanted.size());
                    for (auto& c : upper) c = static_cast<char16_t>(towupper(c));
                    std::u16string asked = wanted;
                    for (auto& c : asked) c = static_cast<char16_t>(towupper(c));
                    if (upper == asked) return static_cast<LRESULT>(i);
                }
                return -1;
            }
            return 0;
        };
        return list;
    }
    // The count travels in wParam, which is unsigned. A negative count is therefore converted on
    // the way, and the control has to read it as signed again to see it as none.
    static void SetCount(HWND list, int count) { SendMessageW(list, LVM_SETITEMCOUNT, count, 0); }
};

TEST_F(ListViewOwnerDataTest, TheCountComesFromTheParentAndTextsWhenAsked) {
    HWND list = MakeOwnerList();
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    SetCount(list, 5);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
    // The control was given only a number, so this text must have come from the parent's answer.
    EXPECT_EQ(TextOf(list, 2), u"Smith");
    EXPECT_EQ(TextOf(list, 4), u"Young");
    // Items are not inserted one by one into an owner-data list.
    std::u16string text = u"Extra";
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.pszText = text.data();
    // The parent owns the items, so an insertion is refused and the count stays what the parent
    // set.
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), -1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
}

TEST_F(ListViewOwnerDataTest, ACountChangeKeepsTheSelectionItCanAndDropsTheRest) {
    HWND list = MakeOwnerList();
    SetCount(list, 5);
    Select(list, 3);
    EXPECT_EQ(Selected(list), 3);
    // Four rows have indices 0 to 3, so row 3 is just inside. With two rows it no longer exists,
    // and both selection and focus fall back to -1.
    SetCount(list, 4);  // the selected row stays
    EXPECT_EQ(Selected(list), 3);
    EXPECT_EQ(Focused(list), 3);
    SetCount(list, 2);  // it goes with its row
    EXPECT_EQ(Selected(list), -1);
    EXPECT_EQ(Focused(list), -1);
    SetCount(list, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    SetCount(list, -3);  // read as none
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewOwnerDataTest, ThousandsOfRowsScrollToTheLast) {
    HWND list = MakeOwnerList();
    SetCount(list, 10000);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 9999, FALSE));
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // The last row is at the bottom of the page: 9999 - page + 1. No texts are needed for this, so
    // it does not matter that kNames has only five.
    EXPECT_EQ(top, 10000 - page);
    // Fewer rows bring the top back into the list.
    SetCount(list, 3);
    // Three rows fit on one page, so the only possible top is 0.
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListViewOwnerDataTest, FindingAnItemAsksTheParent) {
    HWND list = MakeOwnerList();
    SetCount(list, 5);
    std::u16string smi = u"smi";
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = smi.c_str();
    // A start of -1 searches from the beginning; otherwise the search begins after the given item.
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
    const auto asked = Parent().Of(LVN_ODFINDITEMW);
    // One search makes one request; the control does not go through the rows itself.
    ASSERT_EQ(asked.size(), 1u);
    // Nothing found, or an answer outside the list: -1.
    std::u16string none = u"zz";
    find.psz = none.c_str();
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);
    // The parent still answers 2 for "smi", but with two rows only 0 and 1 are valid, so the
    // control must turn the answer into -1.
    SetCount(list, 2);
    find.psz = smi.c_str();
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);
}

TEST_F(ListViewOwnerDataTest, TypedCharactersSelectTheItemTheParentFinds) {
    HWND list = MakeOwnerList();
    SetCount(list, 5);
    SendMessageW(list, WM_CHAR, u's', 0);
    // Both Smith and Smithers begin with s; the parent gives the first. Typing on to "smi" does
    // not separate them, so the selection stays at 2.
    EXPECT_EQ(Selected(list), 2);
    SendMessageW(list, WM_CHAR, u'm', 0);
    SendMessageW(list, WM_CHAR, u'i', 0);
    EXPECT_EQ(Selected(list), 2);
    // Control characters are not typed text.
    SendMessageW(list, WM_CHAR, u'\r', 0);
    EXPECT_EQ(Selected(list), 2);
    const auto asked = Parent().Of(LVN_ODFINDITEMW);
    // One request for each of the three letters; the carriage return added none.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(ListViewOwnerDataTest, AnItemListFindsByItsOwnTexts) {
    HWND list = MakeList(kOptionListStyle);
    AddItems(list, 12);  // "Item 0" ... "Item 11"
    std::u16string text = u"item 1";
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = text.c_str();
    // Upper and lower case are treated alike here too. A partial search accepts any text that
    // begins with "item 1", and item 1 comes before 10 and 11.
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    // Starting at 1 leaves item 1 itself out, so the next match is "Item 10".
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, 1, reinterpret_cast<LPARAM>(&find)), 10);
    find.flags = LVFI_STRING;  // the whole text
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    // Now the value is compared instead of the text, although psz is still set. Item 5 carries 100
    // + 5.
    find.flags = LVFI_PARAM;
    find.lParam = 105;
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 5);
    // A list that holds its own items searches them itself and never troubles the parent.
    EXPECT_TRUE(Parent().Of(LVN_ODFINDITEMW).empty());
}

}  // namespace
}  // namespace pal::testing
