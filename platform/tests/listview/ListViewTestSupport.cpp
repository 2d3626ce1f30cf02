/*
 * Captures what a list view tells its parent and sets up the windows that the list view tests run
 * in. SetUp starts a new record, then makes the font and the parent window, and MakeList puts a
 * list into that parent. From then on the list's notifications reach ListParentProc, which copies
 * their fields into the shared record and returns whatever the test's answer function says.
 * MakeList and AddItems both empty the record when done, so a test sees just what its own steps
 * cause. The record is shared by the whole process, which is why SetUp has to replace it for each
 * test.
 */
#include "ListViewTestSupport.h"

#include <algorithm>

#include "LogFont.h"
#include "platform/shell.h"

namespace pal::testing {

std::vector<UINT> ListParent::Codes() const {
    std::vector<UINT> codes;
    for (const ListNotification& n : received) codes.push_back(n.code);
    return codes;
}

// Returns copies, so the result stays usable after the test clears the record.
std::vector<ListNotification> ListParent::Of(UINT code) const {
    std::vector<ListNotification> found;
    std::copy_if(received.begin(), received.end(), std::back_inserter(found),
                 [code](const ListNotification& n) { return n.code == code; });
    return found;
}

// Turns each custom draw notification into a short name that tests can compare: the sub-item
// prepaint of item 1, sub-item 0 becomes "sub1.0-pre", and the paint's own postpaint becomes
// "paint-post".
std::vector<std::string> ListParent::Stages() const {
    std::vector<std::string> stages;
    for (const ListNotification& n : Of(NM_CUSTOMDRAW)) {
        std::string name;
        // With the item and sub-item bits removed, CDDS_ITEMPREPAINT is reduced to CDDS_PREPAINT,
        // so one switch serves the three levels.
        switch (n.stage & ~(CDDS_ITEM | CDDS_SUBITEM)) {
            case CDDS_PREPAINT: name = "pre"; break;
            case CDDS_POSTPAINT: name = "post"; break;
            default: name = "?"; break;
        }
        // Sub-item is tested first because a sub-item stage carries the item bit as well and would
        // otherwise be named as an item.
        if (n.stage & CDDS_SUBITEM)
            name = "sub" + std::to_string(n.item) + "." + std::to_string(n.subItem) + "-" + name;
        else if (n.stage & CDDS_ITEM)
            name = "item" + std::to_string(n.item) + "-" + name;
        else
            name = "paint-" + name;
        stages.push_back(name);
    }
    return stages;
}

// Made on first use and not deleted, so it has no destruction order to get wrong against windows
// that still send messages as the process ends.
ListParent& Parent() {
    static ListParent* parent = new ListParent;
    return *parent;
}

LRESULT CALLBACK ListParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CONTEXTMENU) {
        ListNotification n{WM_CONTEXTMENU};
        // These macros keep the sign, so a point left of or above the screen's origin stays
        // negative.
        n.at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Parent().received.push_back(n);
        return 0;
    }
    if (message != WM_NOTIFY) return DefWindowProcW(window, message, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    ListNotification n{header->code};
    // The header is the first member of a larger structure, and the code tells which one. A cast
    // must match its code, or the fields are read from the wrong places; codes without a case are
    // recorded with the default fields.
    switch (header->code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
        case LVN_INSERTITEM:
        case LVN_DELETEITEM:
        case LVN_DELETEALLITEMS: {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            n.item = change->iItem;
            n.subItem = change->iSubItem;
            n.newState = change->uNewState;
            n.oldState = change->uOldState;
            n.param = change->lParam;
            n.at = change->ptAction;
            break;
        }
        case NM_CLICK:
        case LVN_ITEMACTIVATE: {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
            n.item = activate->iItem;
            n.subItem = activate->iSubItem;
            n.param = activate->lParam;
            n.at = activate->ptAction;
            break;
        }
        case NM_RECOGNIZEGESTURE:
        case GN_CONTEXTMENU: {
            const auto* gesture = reinterpret_cast<const NMRGINFO*>(header);
            n.item = static_cast<int>(gesture->dwItemSpec);
            n.at = gesture->ptAction;
            break;
        }
        case LVN_KEYDOWN: n.key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey; break;
        case NM_CUSTOMDRAW: {
            const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(header);
            n.stage = draw->nmcd.dwDrawStage;
            // dwItemSpec names an item just at the item stages, so the stages of the whole paint
            // are recorded with -1.
            n.item = (draw->nmcd.dwDrawStage & CDDS_ITEM) ? static_cast<int>(draw->nmcd.dwItemSpec) : -1;
            n.subItem = draw->iSubItem;
            n.itemState = draw->nmcd.uItemState;
            n.param = draw->nmcd.lItemlParam;
            n.rect = draw->nmcd.rc;
            break;
        }
        default: break;
    }
    // A copy is stored before the answer runs, so it shows what the list sent even if the answer
    // then writes to the structure, as the colour tests do with clrTextBk.
    Parent().received.push_back(n);
    // The result goes back to the list and steers it: draw flags for NM_CUSTOMDRAW, or nonzero to
    // refuse an LVN_ITEMCHANGING.
    return Parent().answer ? Parent().answer(header) : 0;
}

void ListViewTest::SetUp() {
    // Comes first to drop the previous test's answer, which may have captured locals that no
    // longer exist.
    Parent() = ListParent{};
    RegisterTestClass(kListParentClass, ListParentProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    const LOGFONTW lf = LogFontOf(u"Tahoma", 8, FW_NORMAL, CLEARTYPE_QUALITY, false);
    font_ = CreateFontIndirectW(&lf);
    // A popup without a border, so its client area is the full 240 by 294 - 26 = 268. It starts 26
    // pixels down the screen, hence client points must be converted before a screen pixel is read.
    parent_ = MakeWindow(kListParentClass, WS_POPUP | WS_VISIBLE, {0, 26, 240, 294});
    Pump();
}

// The parent takes its child lists with it, so the font is deleted once no list uses it. The
// checks cover a SetUp that stopped before making either one.
void ListViewTest::TearDown() {
    if (parent_) DestroyWindow(parent_);
    if (font_) DeleteObject(font_);
}

// The rectangle holds corners in the parent's client area, whereas CreateWindowExW wants a width
// and a height. For a child window the menu argument carries its id.
HWND ListViewTest::MakeList(DWORD style, const std::vector<int>& columns, RECT rect) {
    HWND list = CreateWindowExW(0, WC_LISTVIEW, u"op.lv", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent_,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    // WM_SETFONT does not hand the font over: the fixture still owns it and deletes it in
    // TearDown.
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW column{};
        // The format is asked for but left at zero, which is left alignment.
        column.mask = LVCF_WIDTH | LVCF_FMT;
        column.cx = columns[i];
        EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMN, i, reinterpret_cast<LPARAM>(&column)), static_cast<LRESULT>(i));
    }
    Pump();
    // Drops whatever creating the list and its columns sent.
    Parent().received.clear();
    return list;
}

void ListViewTest::AddItems(HWND list, int count, int subItems) {
    // Numbering goes on from the items already there: adding 2 to a list of 3 makes "Item 3" and
    // "Item 4" with the values 103 and 104.
    const int first = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = first; i < first + count; ++i) {
        std::u16string text = u"Item ";
        // Decimal digits are ASCII, so each char widens to the same UTF-16 unit.
        for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text.data();
        item.lParam = 100 + i;
        // The position asked for is the current count, so the item must land at the end and the
        // message must return that same index.
        EXPECT_EQ(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), i);
        // Inserting creates just the item itself; its other cells are filled afterwards by
        // LVM_SETITEMTEXT, counted from 1 because 0 is the item's own text.
        for (int sub = 1; sub <= subItems; ++sub) {
            std::u16string subText;
            for (char c : std::to_string(i) + "." + std::to_string(sub)) subText += static_cast<char16_t>(c);
            LVITEMW cell{};
            cell.iSubItem = sub;
            cell.pszText = subText.data();
            EXPECT_TRUE(SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&cell)));
        }
    }
    Parent().received.clear();
}

std::u16string ListViewTest::TextOf(HWND list, int item, int subItem) {
    WCHAR buffer[260] = {};
    LVITEMW get{};
    get.iSubItem = subItem;
    get.pszText = buffer;
    get.cchTextMax = static_cast<int>(std::size(buffer));
    // The message returns the number of characters copied without the terminator, and the string
    // is built from that count. The buffer leaves room for 259 characters.
    const LRESULT length =
        SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&get));
    return std::u16string(buffer, static_cast<size_t>(length));
}

// Starts before the first item, so it gives the lowest selected index, or -1 when there is none.
// With multiple selection the other selected items do not show here.
int ListViewTest::Selected(HWND list) const {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int ListViewTest::Focused(HWND list) const {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void ListViewTest::Select(HWND list, int item) {
    LVITEMW state{};
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // The mask names the bits to change, so both are set and any other state of the item is left
    // alone.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
}

// Measures through a memory DC, so no window is needed. The earlier font is selected back before
// the DC is deleted, so that font_ is not left selected in it.
int ListViewTest::TextHeight() const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return metrics.tmHeight;
}

}  // namespace pal::testing
