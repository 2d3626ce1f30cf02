// The settings list through its real window on a plain parent: creation,
// rows attached and measured, taps and keys turned into row messages, Left
// and Right stepping in place, headings skipped, rows moved, and rows drawn,
// on a 96 and a 192 dpi touch screen and on a keys-only Smartphone.
#include "dialogs/OptionListWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "MessagePump.h"
#include "SettingsTesting.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "utilities/AppMessages.h"
#include "utilities/ScreenScale.h"

namespace {

using dialogstest::SampleOptions;
using dialogstest::Screen;

// One row message as the parent got it. The lParam is the row's index in the list, except for
// APPMSG_ROW_CHARTYPED, where it also carries the character. The defaulted comparison lets a test
// check a whole vector of messages at once.
struct RowMessage {
    UINT message;
    WPARAM rowId;
    LPARAM lParam;
    bool operator==(const RowMessage&) const = default;
};

// Used by the test library to print both sides of a failed comparison. It has to stay in the
// namespace of RowMessage to be found by argument lookup.
std::ostream& operator<<(std::ostream& out, const RowMessage& m) {
    return out << "{" << m.message << ", id " << m.rowId << ", " << m.lParam << "}";
}

// The parent: forwards the list's notifications as a dialog would, and
// keeps the row messages it is posted.
COptionListWindow* g_list = nullptr;
// Points at the fixture's vector while a test runs. When it is null, row messages fall through to
// DefWindowProcW.
std::vector<RowMessage>* g_received = nullptr;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && g_list != nullptr) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The answer goes back as the window procedure's own result, because the list reads it:
        // the custom draw flags, for one, take effect only this way.
        if (header->idFrom == COptionListWindow::kControlId) return g_list->OnNotify(header);
    }
    if ((message == APPMSG_ROW_ACTIVATE || message == APPMSG_ROW_STEPPED || message == APPMSG_ROW_CHARTYPED) &&
        g_received != nullptr) {
        g_received->push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Row ids of the sample page.
enum : UINT {
    // The link's id stands outside the run. The options count up from 100, so in the sample page
    // an option's index is its id less 99: kTextId is 107 and sits at index 8.
    kLinkId = 9109,
    kYesNoId = 100,
    kTextSizeId,
    kPlainId,
    kColourId,
    kDateId,
    kTimeId,
    kDurationId,
    kTextId,
};

// Ties the list, its rows and their options to a parent window on the parameter's screen. A test
// adds rows, calls Show, then usually Select, and then sends keys or taps whose row messages come
// back through ParentProc. Rows point at options rather than owning them, so the options have to
// live as long as the rows are in use.
class OptionListTest : public ::testing::TestWithParam<Screen>, protected dialogstest::DeviceFixture {
protected:
    void SetUp() override {
        // The device comes first: the work area read below and the metrics and dpi used by the
        // tests are those of this screen.
        OpenDevice(GetParam());
        options = std::make_unique<SampleOptions>();
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"OptionListTest.Parent";
        // The result is not checked. If the class is still registered from an earlier test the
        // call fails, and the window below uses the existing class, which has the same procedure.
        RegisterClassW(&wc);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        parent = CreateWindowExW(0, wc.lpszClassName, u"Parent", WS_VISIBLE, work.left, work.top,
                                 work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        // Set only once the parent exists, so messages sent while it is being created take the
        // default path.
        g_list = &list;
        g_received = &received;
    }
    void TearDown() override {
        // Destroying the parent takes the list's window with it. This happens while g_list still
        // points at a live object, so that late notifications have somewhere to go. The parent is
        // null if SetUp stopped early.
        if (parent != nullptr && IsWindow(parent)) DestroyWindow(parent);
        g_list = nullptr;
        g_received = nullptr;
        // Rows go before the options they point at.
        rows.Free();
        options.reset();
        CloseDevice();
    }

    // Passes neither label nor second text: what such a row shows comes from its option.
    void AddOption(COption& option, UINT rowId, BOOL description = FALSE) {
        rows.AddRow(OptionRowKind::Option, &option, rowId, nullptr, nullptr, FALSE, 0, FALSE, description, 0);
    }
    // A link, then one row of each option kind.
    void AddSamplePage() {
        // The tests use fixed indices, so the order here matters: link 0, yes/no 1, text size 2,
        // plain choice 3, colour 4, date 5, time 6, duration 7, text 8. A row put in between
        // shifts all later ones.
        rows.AddRow(OptionRowKind::Link, nullptr, kLinkId, u"All options", nullptr, TRUE, 0, FALSE, FALSE, 0);
        AddOption(options->weekNumbers, kYesNoId);
        AddOption(options->textSize, kTextSizeId);
        AddOption(options->plainChoice, kPlainId);
        AddOption(options->background, kColourId, TRUE);
        AddOption(options->startDate, kDateId);
        AddOption(options->dayStart, kTimeId);
        AddOption(options->reminder, kDurationId);
        AddOption(options->signature, kTextId);
    }
    // Rows have to be added before this call, as the list takes them over in SetRows. The checks
    // are EXPECT because ASSERT can't be used in a function that returns a value.
    HWND Show() {
        const HWND window = list.Create(parent, nullptr, COptionListWindow::kControlId, 0, 0);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(list.SetRows(&rows));
        list.Move(nullptr);
        // Paints at once instead of waiting for the message loop.
        UpdateWindow(window);
        return window;
    }
    // Selecting may itself cause messages. They are pumped through and thrown away, so what a test
    // reads next comes only from the key or tap that follows.
    void Select(int index) {
        list.SelectAndFocus(index);
        pal::testing::Pump();
        received.clear();
    }
    // The key is handled before SendMessageW returns, but the row messages are posted, so they
    // arrive only when Taken pumps.
    std::vector<RowMessage> Key(UINT key) {
        SendMessageW(list.GetHandle(), WM_KEYDOWN, key, 0);
        return Taken();
    }
    std::vector<RowMessage> Char(WCHAR ch) {
        SendMessageW(list.GetHandle(), WM_CHAR, ch, 0);
        return Taken();
    }
    POINT RowCentre(int index) const {
        // LVM_GETITEMRECT reads the wanted part of the item from the left field, so LVIR_BOUNDS
        // goes in where the answer comes out.
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list.GetHandle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&bounds));
        // The middle is taken from the visible width, not from the bounds, because the column is
        // wider than the screen.
        return POINT{list.GetVisibleWidth() / 2, (bounds.top + bounds.bottom) / 2};
    }
    // Sends a press and a release at the same client point and gives the messages of both. Nothing
    // is cleared first, so anything still waiting from before would be included.
    std::vector<RowMessage> Tap(int index) {
        const POINT at = RowCentre(index);
        SendMessageW(list.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(list.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return Taken();
    }
    std::vector<RowMessage> Taken() {
        pal::testing::Pump();
        // Hands over what has arrived and leaves the vector empty, so two calls in a row never
        // report the same message twice.
        return std::exchange(received, {});
    }
    // Turns a length at 96 dpi into pixels of this screen: 10 stays 10 at 96 dpi and becomes 20 at
    // 192.
    int Scaled(int pixels) const { return ScaleMulDiv(pixels, GetScreenDpiY(), 96); }
    // Measures row 0 and stands for every row, as rows of a report list share one height. It needs
    // at least one row in the list.
    int RowHeight() const {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list.GetHandle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
        return bounds.bottom - bounds.top;
    }
    int RowTop(int index) const {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list.GetHandle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&bounds));
        return bounds.top;
    }

    // Held by pointer so that it can be made after OpenDevice and dropped before CloseDevice.
    std::unique_ptr<SampleOptions> options;
    COptionRowArray rows;
    COptionListWindow list;
    HWND parent = nullptr;
    std::vector<RowMessage> received;
};

// A stylus only on the touch screens; the Smartphone has keys alone.
class OptionListTapTest : public OptionListTest {};

INSTANTIATE_TEST_SUITE_P(Screens, OptionListTest, ::testing::ValuesIn(dialogstest::kScreens), dialogstest::ScreenName);
INSTANTIATE_TEST_SUITE_P(TouchScreens, OptionListTapTest, ::testing::ValuesIn(dialogstest::kTouchScreens),
                         dialogstest::ScreenName);

TEST_P(OptionListTest, CreatesAReportListOverTheParent) {
    const HWND window = list.Create(parent, nullptr, COptionListWindow::kControlId, 0, 0);
    ASSERT_NE(window, nullptr);
    WCHAR text[32] = {};
    GetClassNameW(window, text, 32);
    EXPECT_EQ(std::u16string(text), u"SysListView32");
    GetWindowTextW(window, text, 32);
    EXPECT_EQ(std::u16string(text), u"op.lv");
    EXPECT_EQ(GetDlgCtrlID(window), 2000);
    // The mask keeps the upper sixteen bits and the lowest four. The twelve in between are not
    // compared, which is why LVS_NOCOLUMNHEADER, one of them, has its own check below.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & 0xFFFF000Fu, 0x5000000Du);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & LVS_NOCOLUMNHEADER, LVS_NOCOLUMNHEADER);
    EXPECT_EQ(SendMessageW(window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), 0x30000040);
    // The window keeps the address of its list object, so that object must stay where it is as
    // long as the window exists.
    EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&list));
    RECT client{};
    GetClientRect(parent, &client);
    RECT placed{};
    GetWindowRect(window, &placed);
    // A client rectangle starts at 0, 0, so its right and bottom are the parent's width and
    // height: the list fills the parent without a call to Move.
    EXPECT_EQ(placed.right - placed.left, client.right);
    EXPECT_EQ(placed.bottom - placed.top, client.bottom);
    // One column, wider than the screen either way up.
    EXPECT_EQ(SendMessageW(window, LVM_GETCOLUMNWIDTH, 0, 0),
              std::max(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) + 100);
    // A width of 0 here means there is no second column.
    EXPECT_EQ(SendMessageW(window, LVM_GETCOLUMNWIDTH, 1, 0), 0);
    EXPECT_EQ(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0), 0);
    // Arrows, Enter and characters stay with the list in a dialog.
    EXPECT_EQ(SendMessageW(window, WM_GETDLGCODE, 0, 0) & 0x85, 0x85);
}

// Also shows that SetRows takes a snapshot: the window's item count changes only when it is called
// again, not when the array grows.
TEST_P(OptionListTest, SetRowsShowsEachRowWithAPlaceholderText) {
    AddSamplePage();
    const HWND window = Show();
    ASSERT_EQ(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0), rows.GetCount());
    EXPECT_EQ(list.GetRowCount(), rows.GetCount());
    for (int i = 0; i < rows.GetCount(); ++i) EXPECT_EQ(list.GetRowAt(i), rows.GetAt(i)) << i;
    EXPECT_EQ(list.GetRowAt(rows.GetCount()), nullptr);
    WCHAR text[128] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(window, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    // The item text is only padding, 103 spaces and a full stop, which with its terminator fits
    // the buffer of 128. Labels and values are painted by the list's custom drawing, so they can't
    // be read back from the control.
    EXPECT_EQ(std::u16string(text), std::u16string(103, u' ') + u".");
    // Rows added later wait for the next SetRows.
    rows.AddRow(OptionRowKind::Link, nullptr, 1, u"Later", nullptr, FALSE, 0, FALSE, FALSE, 0);
    EXPECT_EQ(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0), rows.GetCount() - 1);
    EXPECT_TRUE(list.SetRows(&rows));
    EXPECT_EQ(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0), rows.GetCount());
    EXPECT_FALSE(list.SetRows(nullptr));
}

TEST_P(OptionListTest, SetRowsNeedsAWindow) {
    AddSamplePage();
    // No window has been created yet, so the rows are refused instead of being kept for later.
    EXPECT_FALSE(list.SetRows(&rows));
}

// Two properties are checked apart: the width measured for a row's widest choice, and whether the
// value is then shown in the row. A width above 0 does not mean that the value is inline.
TEST_P(OptionListTest, MeasuringDecidesWhichValuesAreDrawnInTheRow) {
    AddSamplePage();
    COptionDword single;
    constexpr COptionChoice kOne[] = {{1, 0, u"Only"}};
    single.Init(nullptr, FALSE, 20, u"Test.Single", u"Single", 1, kOne, 1, TRUE);
    COptionDword wide;
    // Uses the same choices as the text size option, so both must measure the same width. Only the
    // long label differs, and that is what keeps this value out of the row.
    wide.Init(nullptr, FALSE, 21, u"Test.Wide",
              u"A label so long that no choice could ever stand beside it on any screen of any device at all", 3,
              dialogstest::kSizes, 1, TRUE);
    AddOption(single, 20);
    AddOption(wide, 21);
    Show();
    const COptionRow* yesNo = rows.Find(kYesNoId);
    EXPECT_TRUE(yesNo->IsInline()) << "yes/no options always show their value";
    EXPECT_GT(yesNo->GetValueWidth(), 0);
    EXPECT_TRUE(rows.Find(kTextSizeId)->IsInline());
    EXPECT_GT(rows.Find(kTextSizeId)->GetValueWidth(), yesNo->GetValueWidth()) << "\"Medium\" is wider than \"Yes\"";
    EXPECT_FALSE(rows.Find(kPlainId)->IsInline());
    EXPECT_EQ(rows.Find(kPlainId)->GetValueWidth(), 0);
    EXPECT_FALSE(rows.Find(kColourId)->IsInline());
    EXPECT_EQ(rows.Find(20)->GetValueWidth(), 0) << "one choice measures nothing";
    EXPECT_FALSE(rows.Find(21)->IsInline()) << "does not fit";
    EXPECT_EQ(rows.Find(21)->GetValueWidth(), rows.Find(kTextSizeId)->GetValueWidth()) << "kept either way";
}

TEST_P(OptionListTest, RowsThatFitUseTheWholeScreenWidth) {
    AddSamplePage();
    const HWND window = Show();
    // Guards the assumption of the test: if the nine rows did not fit, the scroll bar would take
    // part of the width.
    ASSERT_LE(rows.GetCount(), SendMessageW(window, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_EQ(list.GetVisibleWidth(), GetSystemMetrics(SM_CXSCREEN));
}

TEST_P(OptionListTest, OneRowMoreThanFitsLeavesRoomForTheScrollBar) {
    const HWND window = list.Create(parent, nullptr, COptionListWindow::kControlId, 0, 0);
    rows.AddRow(OptionRowKind::Link, nullptr, 1, u"row", nullptr, FALSE, 0, FALSE, FALSE, 0);
    list.SetRows(&rows);
    const auto perPage = static_cast<int>(SendMessageW(window, LVM_GETCOUNTPERPAGE, 0, 0));
    while (rows.GetCount() < perPage) rows.AddRow(OptionRowKind::Link, nullptr, 1, u"row", nullptr, 0, 0, 0, 0, 0);
    // With exactly a page of rows no scroll bar is needed. One row more, added below, takes
    // SM_CXVSCROLL off the visible width. Each time the width is read only after SetRows and Move.
    list.SetRows(&rows);
    list.Move(nullptr);
    EXPECT_EQ(list.GetVisibleWidth(), GetSystemMetrics(SM_CXSCREEN));
    rows.AddRow(OptionRowKind::Link, nullptr, 1, u"row", nullptr, FALSE, 0, FALSE, FALSE, 0);
    list.SetRows(&rows);
    list.Move(nullptr);
    EXPECT_EQ(list.GetVisibleWidth(), GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_P(OptionListTest, EnterActivatesTheSelectedRow) {
    AddSamplePage();
    Show();
    Select(3);
    // The id travels in wParam and the index in lParam.
    EXPECT_EQ(Key(VK_RETURN), (std::vector<RowMessage>{{APPMSG_ROW_ACTIVATE, kPlainId, 3}}));
    Select(0);
    EXPECT_EQ(Key(VK_RETURN), (std::vector<RowMessage>{{APPMSG_ROW_ACTIVATE, kLinkId, 0}}));
}

TEST_P(OptionListTapTest, ATapActivatesTheRowTapped) {
    AddSamplePage();
    Show();
    // Nothing was selected beforehand: one tap both selects the row and activates it.
    EXPECT_EQ(Tap(4), (std::vector<RowMessage>{{APPMSG_ROW_ACTIVATE, kColourId, 4}}));
    EXPECT_EQ(list.GetSelectedIndex(), 4);
}

TEST_P(OptionListTest, UpAndDownMoveTheSelection) {
    AddSamplePage();
    Show();
    Select(1);
    // Moving the selection tells the parent nothing through row messages.
    EXPECT_TRUE(Key(VK_DOWN).empty());
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_EQ(list.GetSelectedRow(), rows.GetAt(2));
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
}

TEST_P(OptionListTest, RightAndLeftStepAnInlineOptionAndWrap) {
    AddSamplePage();
    Show();
    Select(1);
    // The message names the row but not the new value. The parent has to read that from the
    // option, which has already been changed.
    EXPECT_EQ(Key(VK_RIGHT), (std::vector<RowMessage>{{APPMSG_ROW_STEPPED, kYesNoId, 1}}));
    EXPECT_EQ(options->weekNumbers.GetCurrent(), 1u);
    EXPECT_EQ(Key(VK_RIGHT), (std::vector<RowMessage>{{APPMSG_ROW_STEPPED, kYesNoId, 1}}));
    EXPECT_EQ(options->weekNumbers.GetCurrent(), 0u);
    Select(2);
    // Choices are 1 to 3 and the option starts at 2: left gives 1, left again wraps to 3, and
    // right wraps back to 1.
    EXPECT_EQ(Key(VK_LEFT), (std::vector<RowMessage>{{APPMSG_ROW_STEPPED, kTextSizeId, 2}}));
    EXPECT_EQ(options->textSize.GetCurrent(), 1u);
    Key(VK_LEFT);
    EXPECT_EQ(options->textSize.GetCurrent(), 3u) << "wraps to the last choice";
    Key(VK_RIGHT);
    EXPECT_EQ(options->textSize.GetCurrent(), 1u) << "wraps to the first choice";
    EXPECT_EQ(list.GetSelectedIndex(), 2) << "the selection stays";
}

struct OpenRow {
    const char* name;
    int index;
    UINT rowId;
};

// The keys are not mirror images here. On a row without an inline value Right acts as Enter does,
// while Left has nothing to go back to.
TEST_P(OptionListTest, RightOnARowThatCannotStepActivatesItAndLeftDoesNothing) {
    AddSamplePage();
    Show();
    const OpenRow cases[] = {
        {"link", 0, kLinkId}, {"choice not inline", 3, kPlainId}, {"colour", 4, kColourId}, {"date", 5, kDateId},
        {"time", 6, kTimeId}, {"duration", 7, kDurationId},       {"text", 8, kTextId}};
    for (const OpenRow& c : cases) {
        Select(c.index);
        EXPECT_EQ(Key(VK_RIGHT), (std::vector<RowMessage>{{APPMSG_ROW_ACTIVATE, c.rowId, c.index}})) << c.name;
        EXPECT_TRUE(Key(VK_LEFT).empty()) << c.name;
    }
    // Opening the plain choice with Right must not step it on the way.
    EXPECT_EQ(options->plainChoice.GetCurrent(), 1u);
}

TEST_P(OptionListTest, AReadOnlyOptionIsNeitherSteppedNorActivated) {
    AddSamplePage();
    // One inline option and one that opens are locked, since Right takes a different path for
    // each: it would step the first and activate the second.
    options->weekNumbers.readOnly = TRUE;
    options->background.readOnly = TRUE;
    Show();
    Select(1);
    EXPECT_TRUE(Key(VK_RIGHT).empty());
    EXPECT_TRUE(Key(VK_LEFT).empty());
    EXPECT_TRUE(Key(VK_RETURN).empty());
    EXPECT_EQ(options->weekNumbers.GetCurrent(), 0u);
    Select(4);
    EXPECT_TRUE(Key(VK_RETURN).empty());
    EXPECT_TRUE(Key(VK_RIGHT).empty());
}

TEST_P(OptionListTapTest, ATapOnAReadOnlyOptionPostsNothing) {
    AddSamplePage();
    options->background.readOnly = TRUE;
    Show();
    EXPECT_TRUE(Tap(4).empty());
    // Read-only blocks the activation, not the selection, unlike a heading, which refuses both.
    EXPECT_EQ(list.GetSelectedIndex(), 4);
}

TEST_P(OptionListTest, TypingReachesOnlyARowWithItsOwnEditor) {
    AddSamplePage();
    options->signature.ownEditor = TRUE;
    Show();
    Select(8);
    // The low word is the row's index and the high word the character: for k, 0x6B, at row 8 the
    // lParam is 0x006B0008.
    EXPECT_EQ(Char(u'k'), (std::vector<RowMessage>{{APPMSG_ROW_CHARTYPED, kTextId, MAKELPARAM(8, u'k')}}));
    EXPECT_EQ(Char(u' '), (std::vector<RowMessage>{{APPMSG_ROW_CHARTYPED, kTextId, MAKELPARAM(8, u' ')}}));
    Select(3);
    // "P" would be the list's own type-ahead to a row starting with P.
    EXPECT_TRUE(Char(u'P').empty());
    EXPECT_TRUE(Char(u'7').empty());
    EXPECT_EQ(list.GetSelectedIndex(), 3);
}

TEST_P(OptionListTest, AHeadingCannotBeSelected) {
    rows.AddRow(OptionRowKind::Link, nullptr, 1, u"one", nullptr, FALSE, 0, FALSE, FALSE, 0);
    // The eighth argument, TRUE here, makes the row a heading. Its kind is still Link.
    rows.AddRow(OptionRowKind::Link, nullptr, 2, u"Heading", nullptr, FALSE, 0, TRUE, FALSE, 0);
    rows.AddRow(OptionRowKind::Link, nullptr, 3, u"three", nullptr, FALSE, 0, FALSE, FALSE, 0);
    Show();
    Select(0);
    Key(VK_DOWN);
    pal::testing::Pump();
    EXPECT_EQ(list.GetSelectedIndex(), 2) << "from above, to the row below";
    Key(VK_UP);
    pal::testing::Pump();
    EXPECT_EQ(list.GetSelectedIndex(), 0) << "from just below, to the row above";
    list.SelectRow(1);
    pal::testing::Pump();
    // Reached directly, with no direction to go by, so the test only asks that the heading is not
    // left selected.
    EXPECT_NE(list.GetSelectedIndex(), 1);
}

TEST_P(OptionListTapTest, ATapOnAHeadingIsSwallowed) {
    rows.AddRow(OptionRowKind::Link, nullptr, 1, u"one", nullptr, FALSE, 0, FALSE, FALSE, 0);
    // The heading is the last row, so there is no row below it to move on to.
    rows.AddRow(OptionRowKind::Link, nullptr, 2, u"Heading", nullptr, FALSE, 0, TRUE, FALSE, 0);
    Show();
    Select(0);
    EXPECT_TRUE(Tap(1).empty());
    EXPECT_EQ(list.GetSelectedIndex(), 0);
}

// Moving changes only the list's order. Afterwards an index in the list and the same index in the
// array can mean different rows, so code working from a list index has to ask GetRowAt, not the
// array.
TEST_P(OptionListTest, MovedRowsKeepTheirRowsAndTheArrayItsOrder) {
    AddSamplePage();
    Show();
    COptionRow* const first = rows.GetAt(0);
    COptionRow* const second = rows.GetAt(1);
    EXPECT_FALSE(list.MoveRowUp(0)) << "no row above";
    EXPECT_EQ(list.GetRowAt(0), first);
    // Already at the top, yet this succeeds, while MoveRowUp fails for the same row.
    EXPECT_TRUE(list.MoveRowToTop(0));
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_TRUE(list.MoveRowDown(0));
    EXPECT_EQ(list.GetRowAt(0), second);
    EXPECT_EQ(list.GetRowAt(1), first);
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_EQ(list.GetSelectedRow(), first);
    EXPECT_EQ(rows.GetAt(0), first) << "the array is not reordered";
    // In these calls -1 stands for the selected row, here the first row, now at index 1. MoveRow
    // itself refuses -1, as shown below.
    EXPECT_TRUE(list.MoveRowToBottom(-1));
    EXPECT_EQ(list.GetRowAt(rows.GetCount() - 1), first);
    EXPECT_EQ(list.GetSelectedIndex(), rows.GetCount() - 1);
    EXPECT_FALSE(list.MoveRowDown(-1)) << "no row below";
    EXPECT_FALSE(list.MoveRow(-1, 0));
    EXPECT_FALSE(list.MoveRow(rows.GetCount(), 0));
    EXPECT_TRUE(list.MoveRowToTop(-1));
    EXPECT_EQ(list.GetRowAt(0), first);
    // What the keys act on is the row in the list, wherever it came from.
    Select(1);
    // The first row went down, to the bottom and back to the top, so the yes/no row is at index 1
    // again. Enter activates it although its value is inline; only Left and Right step.
    EXPECT_EQ(Key(VK_RETURN), (std::vector<RowMessage>{{APPMSG_ROW_ACTIVATE, kYesNoId, 1}}));
}

// Calls OnNotify directly with made-up notifications, so each answer is seen without the control
// in between.
TEST_P(OptionListTest, NotificationAnswers) {
    AddSamplePage();
    const HWND window = Show();
    NMHDR header{window, COptionListWindow::kControlId, LVN_ODFINDITEM};
    EXPECT_EQ(list.OnNotify(&header), -1);
    header.code = NM_RECOGNIZEGESTURE;
    EXPECT_EQ(list.OnNotify(&header), TRUE) << "gestures allowed";
    header.code = GN_CONTEXTMENU;
    EXPECT_EQ(list.OnNotify(&header), 0);
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr = NMHDR{window, COptionListWindow::kControlId, NM_CUSTOMDRAW};
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    // Custom drawing is asked for in two steps. This answer makes the control report each item,
    // and the next one makes it call again after the item is painted. Without the first there
    // would be no calls for single rows.
    EXPECT_EQ(list.OnNotify(&draw.nmcd.hdr), CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(list.OnNotify(&draw.nmcd.hdr), CDRF_NOTIFYPOSTPAINT);
}

// Pixels of the drawn rows, read back from the screen.
class Pixels {
public:
    // Reads whatever is on the screen at the time of each call, so a test has to call UpdateWindow
    // first. One object can be used again after a repaint.
    explicit Pixels(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~Pixels() { ReleaseDC(window_, dc_); }
    // A copy would release the same device context a second time.
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    // The point has to be in the visible part of the window: elsewhere GetPixel gives CLR_INVALID,
    // which the mask would turn into white.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
    // Whether any pixel of the rectangle has the colour.
    bool Has(const RECT& area, COLORREF colour) const {
        // Right and bottom are left out. An empty rectangle gives false, so a check for a missing
        // colour says something only if its area has a size.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (At(x, y) == colour) return true;
            }
        }
        return false;
    }

private:
    HWND window_;
    HDC dc_;
};

TEST_P(OptionListTest, TheSelectedRowIsHighlightedAndTheOthersAreNot) {
    AddSamplePage();
    const HWND window = Show();
    Select(3);
    UpdateWindow(window);
    const Pixels pixels(window);
    const int width = list.GetVisibleWidth();
    // One pixel below the row's top edge the probe should meet background, not text.
    EXPECT_EQ(pixels.At(width / 3, RowTop(3) + 1), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    EXPECT_EQ(pixels.At(width / 3, RowTop(2) + 1), RGB(255, 255, 255));
    // White label text on the highlight, black ones elsewhere.
    const RECT selectedLabel{Scaled(2), RowTop(3), width / 2, RowTop(3) + RowHeight()};
    EXPECT_TRUE(pixels.Has(selectedLabel, RGB(255, 255, 255)));
    const RECT otherLabel{Scaled(2), RowTop(2), width / 2, RowTop(2) + RowHeight()};
    EXPECT_TRUE(pixels.Has(otherLabel, RGB(0, 0, 0)));
}

TEST_P(OptionListTest, AColourRowShowsAFramedSwatch) {
    AddSamplePage();
    const HWND window = Show();
    // Keeps the highlight away from row 4, whose white edge is checked below.
    Select(0);
    UpdateWindow(window);
    const Pixels pixels(window);
    // Worked at 96 dpi with a visible width of 240 and rows 20 high: right is 237, side 18, top
    // one pixel into the row and left 209. The swatch is thus 28 wide and 18 high, with its frame
    // one pixel inside the white edge.
    const int right = list.GetVisibleWidth() - 1 - Scaled(2);
    const int side = RowHeight() - Scaled(2);
    const int top = RowTop(4) + (RowHeight() - side) / 2;
    const int left = right - side - Scaled(10);
    EXPECT_EQ(pixels.At(left, top), RGB(255, 255, 255)) << "white edge";
    EXPECT_EQ(pixels.At(left + Scaled(1), top + Scaled(1)), RGB(0, 0, 0)) << "black frame";
    EXPECT_EQ(pixels.At((left + right) / 2, top + side / 2), RGB(0x20, 0x40, 0xC0)) << "the colour";
}

TEST_P(OptionListTest, AReadOnlyValueIsGrey) {
    AddSamplePage();
    options->startDate.readOnly = TRUE;
    const HWND window = Show();
    Select(0);
    UpdateWindow(window);
    const Pixels pixels(window);
    const int width = list.GetVisibleWidth();
    const RECT value{width / 2, RowTop(5), width, RowTop(5) + RowHeight()};
    EXPECT_TRUE(pixels.Has(value, RGB(0xA0, 0xA0, 0xA0)));
    // The next row is not read-only and serves as the counter-check, so grey found above can't be
    // a colour that every value has.
    const RECT other{width / 2, RowTop(6), width, RowTop(6) + RowHeight()};
    EXPECT_FALSE(pixels.Has(other, RGB(0xA0, 0xA0, 0xA0)));
}

TEST_P(OptionListTest, ALinkWithAChevronDrawsItAtTheRightEdge) {
    AddSamplePage();
    const HWND window = Show();
    // Rows 0 and 3 are looked at, so neither may be highlighted: their chevrons are expected in
    // black.
    Select(1);
    UpdateWindow(window);
    const Pixels pixels(window);
    const int right = list.GetVisibleWidth() - 1;
    const int tip = right - Scaled(3);
    const int middle = RowTop(0) + RowHeight() / 2;
    EXPECT_EQ(pixels.At(tip, middle), RGB(0, 0, 0));
    // The plain choice shows no value, only the chevron.
    EXPECT_EQ(pixels.At(tip, RowTop(3) + RowHeight() / 2), RGB(0, 0, 0));
    // Stops a row height short of the tip, so that the chevron itself is not taken for a value.
    const RECT plainValue{list.GetVisibleWidth() / 2, RowTop(3), tip - RowHeight(), RowTop(3) + RowHeight()};
    EXPECT_FALSE(pixels.Has(plainValue, RGB(0, 0, 0)));
}

TEST_P(OptionListTest, ALongValueIsCutAtItsEndAndKeepsClearOfTheLabel) {
    rows.AddRow(OptionRowKind::Link, nullptr, 1, u"L",
                u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", FALSE, 0, FALSE, FALSE, 0);
    // Only there to take the selection, so that row 0 is drawn in black on white.
    rows.AddRow(OptionRowKind::Link, nullptr, 2, u"other", nullptr, FALSE, 0, FALSE, FALSE, 0);
    const HWND window = Show();
    Select(1);
    UpdateWindow(window);
    const Pixels pixels(window);
    // The value starts 8 scaled pixels after the label, right-aligned in
    // what is left: nothing of it stands in the gap.
    const int labelEnd = Scaled(2) + Scaled(12);
    // At 96 dpi the label is taken to end at 14, so columns 16 to 20 are searched. At 192 dpi it
    // is 28 and columns 30 to 42.
    const RECT gap{labelEnd + 2, RowTop(0), labelEnd + Scaled(8) - 1, RowTop(0) + RowHeight()};
    EXPECT_FALSE(pixels.Has(gap, RGB(0, 0, 0)));
    const RECT end{list.GetVisibleWidth() - Scaled(2) - Scaled(10), RowTop(0), list.GetVisibleWidth() - Scaled(2),
                   RowTop(0) + RowHeight()};
    EXPECT_TRUE(pixels.Has(end, RGB(0, 0, 0))) << "drawn up to the right margin";
}

// An option shown in the row whose widest choice is wider than the row, as
// the editors' recurrence row is on a small screen.
constexpr COptionChoice kWideChoices[] = {
    {0, 0, u"Once"},
    {1, 0, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
};

TEST_P(OptionListTest, AChoiceWiderThanTheRowLeavesItsLabelShown) {
    COptionDword occurs;
    occurs.Init(nullptr, FALSE, 9, u"Test.Occurs", u"Occurs", 2, kWideChoices, 0, FALSE);
    // Keeps the value in the row even though the widest choice does not fit, where measuring alone
    // would have left it out.
    occurs.inlineAlways = TRUE;
    AddOption(occurs, kPlainId);
    rows.AddRow(OptionRowKind::Link, nullptr, 2, u"other", nullptr, FALSE, 0, FALSE, FALSE, 0);
    const HWND window = Show();
    Select(1);
    UpdateWindow(window);
    const Pixels pixels(window);
    const int width = list.GetVisibleWidth();
    // The label is looked for in the first quarter and the value in the right half, so neither can
    // pass for the other.
    const RECT label{Scaled(2), RowTop(0), width / 4, RowTop(0) + RowHeight()};
    EXPECT_TRUE(pixels.Has(label, RGB(0, 0, 0))) << "no label";
    const RECT value{width / 2, RowTop(0), width - Scaled(2), RowTop(0) + RowHeight()};
    EXPECT_TRUE(pixels.Has(value, RGB(0, 0, 0))) << "no value";

    // The wide choice itself is cut clear of the label.
    occurs.SetCurrent(1);
    // The option was changed directly, not through the list, so the whole window is marked and
    // painted again before the pixels are read.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_TRUE(pixels.Has(label, RGB(0, 0, 0))) << "no label beside the wide choice";
}

}  // namespace
