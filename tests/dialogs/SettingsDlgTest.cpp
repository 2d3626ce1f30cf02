// A settings page through its real dialog: a small test page with a link
// and options of every kind, run modally and driven by a script of steps
// that run whenever the page's (or a picker's) loop is idle. The soft keys'
// commands and the Back key, the row messages and the picker each option
// kind opens, values written back, the reset commands with their question,
// and the choice dialog; on a 96 and a 192 dpi touch screen and on a
// keys-only Smartphone.
#include "dialogs/SettingsDlg_Base.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SettingsTesting.h"
#include "dialogs/OptionChoiceDlg.h"
#include "dialogs/TextEditDlg.h"
#include "ui/DlgTitleBar.h"
#include "ui/RemindSelCtrl.h"
#include "ui/SelectorMessages.h"
#include "ui/TimeSelCtrl.h"
#include "utilities/AppMessages.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

using dialogstest::SampleOptions;
using dialogstest::Screen;

// Id of the window timer that drives the script. InitPage sets it on the dialog, and a timer
// message is dispatched by whatever loop pumps the thread's messages, so the steps go on while a
// picker or a message box is open on top of the page.
constexpr UINT_PTR kStepTimer = 77;
// This id has to differ from ROWID_ALL_OPTIONS: the link with that id ends the page with
// CMD_ALL_OPTIONS, while this one is passed on to OnRowActivate and leaves the page open.
constexpr UINT kOwnLinkId = 15201;

// The ids start at 100 to stay apart from the row positions, so that an expected Heard value shows
// at once if index and id were swapped. The text size row, for example, is position 2 with id 101.
enum : UINT {
    kYesNoId = 100,
    kTextSizeId,
    kPlainId,
    kColourId,
    kDateId,
    kTimeId,
    kDurationId,
    kTextId,
};

// Row positions on the test page.
enum : int {
    // The order has to follow the Add calls in InitPage, because the list numbers its rows in the
    // order they were added. A row put in the middle shifts the positions after it, and also the
    // count of 10 that the layout test expects.
    kAllOptionsRow = 0,
    kYesNoRow,
    kTextSizeRow,
    kPlainRow,
    kColourRow,
    kDateRow,
    kTimeRow,
    kDurationRow,
    kTextRow,
    kOwnLinkRow,
};

// One call of a page hook. `typed` is 0 for Enter and for a changed option, and the character
// itself when a key was typed on the row. The defaulted comparison covers the three fields, so
// tests compare whole vectors, order included.
struct Heard {
    int index;
    UINT rowId;
    WCHAR typed;
    bool operator==(const Heard&) const = default;
};

// Lets a failed comparison print readable values. The character goes out as a number, so that the
// 0 for "nothing typed" stays visible, as in {2, id 101, 0}.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << "{" << h.index << ", id " << h.rowId << ", " << static_cast<int>(h.typed) << "}";
}

// The test page: a few options of different kinds, and a script of steps
// run one at a time off a timer, so that each runs in whichever modal loop
// is current (the page's, a picker's, a message box's).
class TestPage : public CSettingsDlg_Base {
public:
    // The page keeps a reference to the options and does not own them, so they have to outlive it.
    // TearDown therefore drops the page first.
    explicit TestPage(SampleOptions& sample) : options(sample) {}

    // Blocks until the page has ended, so the script has to be queued before the call. The value
    // is 1 or CMD_ALL_OPTIONS for the normal ways out, and -2 when the idle guard in OnTimer had
    // to end the page.
    INT_PTR Run(HWND parent) override {
        return DoModal(parent, GetModuleHandleW(nullptr), IDD_FULL_SCREEN, u"Test page", TRUE, 0);
    }

    // OnTimer takes steps from the front and the fixture's Then adds them at the back. A step may
    // still be added while the page is open, as the queue is looked at again on each tick.
    std::deque<std::function<void()>> steps;
    std::vector<Heard> activated;
    std::vector<Heard> changed;
    // Both handles are null until InitPage lets CreateMenuBar fill them in. They are of use only
    // while the page is open, so the menu test reads them inside a step.
    HMENU menu = nullptr;
    HMENU popup = nullptr;

protected:
    // The rows are added first and then shown, and the timer is started last, so the first step
    // finds a filled list with its window in place.
    void InitPage(HWND dialog) override {
        CreateMenuBar(dialog, &menu, &popup, TRUE, kMenuResetOption | kMenuResetAll);
        Add(OptionRowKind::Link, nullptr, ROWID_ALL_OPTIONS, u"All options");
        Add(OptionRowKind::Option, &options.weekNumbers, kYesNoId);
        Add(OptionRowKind::Option, &options.textSize, kTextSizeId);
        Add(OptionRowKind::Option, &options.plainChoice, kPlainId);
        Add(OptionRowKind::Option, &options.background, kColourId);
        Add(OptionRowKind::Option, &options.startDate, kDateId);
        Add(OptionRowKind::Option, &options.dayStart, kTimeId);
        Add(OptionRowKind::Option, &options.reminder, kDurationId);
        Add(OptionRowKind::Option, &options.signature, kTextId);
        Add(OptionRowKind::Link, nullptr, kOwnLinkId, u"Something of the page's");
        ShowRows(dialog);
        SetTimer(dialog, kStepTimer, 10, nullptr);
    }
    // Only records the call. A row that reaches this hook opens no editor and changes no option,
    // which lets the tests tell the page's own rows from those the base class edits itself.
    BOOL OnRowActivate(int index, UINT rowId, WCHAR typed) override {
        activated.push_back({index, rowId, typed});
        return TRUE;
    }
    // A change carries no character, so the third field is 0 in the expected values too.
    void OnOptionChanged(int index, UINT rowId) override { changed.push_back({index, rowId, 0}); }
    void OnTimer(HWND dialog, UINT_PTR id) override {
        if (id != kStepTimer) return;
        if (steps.empty()) {
            // A script that did not end the page fails instead of hanging.
            if (++idleTicks == kIdleTicksAllowed) {
                ADD_FAILURE() << "the script ended and the page is still open";
                // A picker or message box still open on top runs its own loop, and the page cannot
                // return before that loop has ended. So the active dialog is ended first and the
                // page after it.
                const HWND active = GetActiveWindow();
                if (active != nullptr && active != dialog) EndDialog(active, 0);
                EndModal(-2);
            }
            return;
        }
        // Only idle ticks in a row count towards the limit, so a long script is not cut off as
        // long as its steps keep coming.
        idleTicks = 0;
        // The step is taken out of the queue before it runs. It may open a modal dialog and return
        // only when that closes, with this timer firing again in the meantime; a step left at the
        // front would then run a second time.
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
    }

private:
    // 300 ticks of 10 ms each give a script that has run dry about three seconds before the test
    // is failed, which leaves time for windows that are slow to close.
    static constexpr int kIdleTicksAllowed = 300;
    int idleTicks = 0;
    // An option row passes its option and leaves the label null. A link row has no option behind
    // it, so it has to bring its own label.
    void Add(OptionRowKind kind, COption* option, UINT rowId, const WCHAR* label = nullptr) {
        rows->AddRow(kind, option, rowId, label, nullptr, kind == OptionRowKind::Link, 0, FALSE, FALSE, 0);
    }
    SampleOptions& options;
};

// The title bar's text of a dialog.
std::u16string TitleOf(HWND dialog) {
    // Looks through the direct children only and stops at the first title bar. A dialog without
    // one yields a marker text, so a failed comparison says what was wrong instead of showing an
    // empty title.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::u16string(name) != CDlgTitleBar::kClassName) continue;
        // Room for 63 characters and the terminator; a longer title would be compared in its
        // shortened form.
        WCHAR text[64] = {};
        GetWindowTextW(child, text, 64);
        return text;
    }
    return u"(no title bar)";
}

// Gives each test a device, a set of options, a page on them and an owner window. The members are
// public because the table of ways out holds plain lambdas that get the fixture as an argument and
// have to reach the page and Command.
class SettingsDlgTest : public ::testing::TestWithParam<Screen>, protected dialogstest::DeviceFixture {
public:
    void SetUp() override {
        // This has to come first: it creates `shared`, whose font cache the title bar metrics on
        // the next line read.
        OpenDevice(GetParam());
        CDlgTitleBar::SetMetrics(CDlgTitleBar::DefaultHeight(), shared->appFonts.GetDefaultFont());
        // The time picker's control is a window class of its own and must exist before a dialog
        // that contains it is created. The reminder control is registered in the one test that
        // opens it.
        ASSERT_TRUE(CTimeSelCtrl::RegisterWindowClass(TRUE, GetModuleHandleW(nullptr)));
        const INITCOMMONCONTROLSEX editClass{sizeof(INITCOMMONCONTROLSEX), ICC_CAPEDIT_CLASS};
        InitCommonControlsEx(&editClass);
        options = std::make_unique<SampleOptions>();
        page = std::make_unique<TestPage>(*options);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"SettingsDlgTest.Owner";
        RegisterClassW(&wc);
        owner = CreateWindowExW(0, wc.lpszClassName, u"Owner", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(owner, nullptr);
    }
    // The page goes before the options it refers to, and the device is closed last, when no window
    // needs its services any more. The owner is checked because TearDown also runs after a failed
    // assertion in SetUp, when there may be no owner yet.
    void TearDown() override {
        page.reset();
        if (owner != nullptr && IsWindow(owner)) DestroyWindow(owner);
        options.reset();
        CloseDevice();
    }

    // Adds steps to the script; the page runs them in order.
    void Then(std::function<void()> step) { page->steps.push_back(std::move(step)); }
    // What has the keyboard focus: the page's list, or a picker's control.
    static HWND Focus() { return GetFocus(); }
    // Sends the key press alone, straight to the focused window. No WM_CHAR follows from it,
    // because that comes from a message loop translating a posted key; tests that need a character
    // send WM_CHAR themselves.
    static void Key(UINT key) { SendMessageW(GetFocus(), WM_KEYDOWN, key, 0); }
    // Goes to the page whatever has the focus. A picker's commands have to be sent to
    // FocusedDialog() or GetActiveWindow() instead. The page has a window only while Run is going,
    // so call this from within a step.
    void Command(UINT id) { SendMessageW(page->GetHandle(), WM_COMMAND, id, 0); }
    // The dialog whose control has the focus.
    static HWND FocusedDialog() { return GetParent(GetFocus()); }
    // Queues the selection as a step of its own. Inside a step, call SelectAndFocus on the list
    // directly, as a selection queued there would come after the steps already waiting.
    void SelectRow(int index) {
        Then([this, index] { page->GetList().SelectAndFocus(index); });
    }
    // Runs the page; its end value.
    INT_PTR Run() { return page->Run(owner); }

    std::unique_ptr<SampleOptions> options;
    std::unique_ptr<TestPage> page;
    HWND owner = nullptr;
};

// A fixture of its own so that its tests can be instantiated for the touch screens alone; the
// keys-only Smartphone gets none of them.
class SettingsDlgTapTest : public SettingsDlgTest {
protected:
    // Presses and releases at the middle of the row's height, 20 pixels from the left. The `left`
    // member first carries LVIR_BOUNDS, the code that tells the list which rectangle is wanted,
    // and is then overwritten. A row from y 40 to 60 is tapped at y 50.
    static void Tap(HWND list, int index) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&bounds));
        const LPARAM at = MAKELPARAM(20, (bounds.top + bounds.bottom) / 2);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, SettingsDlgTest, ::testing::ValuesIn(dialogstest::kScreens), dialogstest::ScreenName);
INSTANTIATE_TEST_SUITE_P(TouchScreens, SettingsDlgTapTest, ::testing::ValuesIn(dialogstest::kTouchScreens),
                         dialogstest::ScreenName);

// The positions are read in a step and checked after Run, because the windows are gone by then.
TEST_P(SettingsDlgTest, RowsFillThePageBelowTheTitleBar) {
    RECT list{};
    RECT bar{};
    RECT client{};
    int count = 0;
    int selected = -1;
    bool focused = false;
    Then([&] {
        const HWND dialog = page->GetHandle();
        GetClientRect(dialog, &client);
        GetWindowRect(page->GetTitleBar(), &bar);
        GetWindowRect(page->GetList().GetHandle(), &list);
        // GetWindowRect answers in screen coordinates, and the list is compared with the client
        // area, so its two corners are mapped to the dialog. The title bar's rectangle stays as it
        // is, since only its height is used.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&list), 2);
        count = static_cast<int>(SendMessageW(page->GetList().GetHandle(), LVM_GETITEMCOUNT, 0, 0));
        selected = page->GetList().GetSelectedIndex();
        focused = GetFocus() == page->GetList().GetHandle();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(list.top, bar.bottom - bar.top);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.bottom, client.bottom);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(focused);
    EXPECT_EQ(page->GetRows().GetCount(), 0) << "the rows go with the window";
}

// The step that ends the page is queued first, and the step that reads the menus is then pushed in
// front of it. The menus are thus read while the page is open, and Done follows.
TEST_P(SettingsDlgTest, TheMenuHoldsAllOptionsAndTheResets) {
    Then([&] { Command(CMD_DONE); });
    // The menus belong to the bar: read them while it is there.
    std::vector<UINT> bar;
    std::vector<UINT> popup;
    page->steps.push_front([&] {
        for (int i = 0; i < GetMenuItemCount(page->menu); ++i) {
            MENUITEMINFOW info{sizeof(MENUITEMINFOW), MIIM_ID | MIIM_SUBMENU};
            GetMenuItemInfoW(page->menu, static_cast<UINT>(i), TRUE, &info);
            // A submenu is noted as 0 and, in the loop below, a separator as 1, so the layout fits
            // into one vector of numbers. The bar {CMD_DONE, 0} is then Done on the left key and
            // the popup on the right.
            bar.push_back(info.hSubMenu != nullptr ? 0 : info.wID);
        }
        for (int i = 0; i < GetMenuItemCount(page->popup); ++i) {
            MENUITEMINFOW info{sizeof(MENUITEMINFOW), MIIM_ID | MIIM_TYPE};
            GetMenuItemInfoW(page->popup, static_cast<UINT>(i), TRUE, &info);
            popup.push_back((info.fType & MFT_SEPARATOR) ? 1 : info.wID);
        }
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(bar, (std::vector<UINT>{CMD_DONE, 0}));
    EXPECT_EQ(popup, (std::vector<UINT>{CMD_ALL_OPTIONS, 1, CMD_RESET_OPTION, CMD_RESET_ALL_OPTIONS}));
}

// One way of leaving the page and the end value it should give. The action receives the fixture
// instead of capturing it, as the page is built anew for each case.
struct EndRow {
    const char* name;
    std::function<void(SettingsDlgTest&)> action;
    INT_PTR result;
};

TEST_P(SettingsDlgTest, EveryWayOutEndsWithOneButAllOptions) {
    const EndRow cases[] = {
        {"Done", [](SettingsDlgTest& t) { t.Command(CMD_DONE); }, 1},
        {"OK", [](SettingsDlgTest& t) { t.Command(IDOK); }, 1},
        {"Cancel", [](SettingsDlgTest& t) { t.Command(IDCANCEL); }, 1},
        {"Back released",
         [](SettingsDlgTest& t) { SendMessageW(t.page->GetHandle(), WM_HOTKEY, 1, MAKELPARAM(MOD_KEYUP, VK_ESCAPE)); },
         1},
        {"All options command", [](SettingsDlgTest& t) { t.Command(CMD_ALL_OPTIONS); }, CMD_ALL_OPTIONS},
        {"All options link",
         [](SettingsDlgTest&) {
             // Home goes to the first row, which is the All options link, and Enter follows it.
             // The link has to end the page with the same value as the menu command of that name.
             Key(VK_HOME);
             Key(VK_RETURN);
         },
         CMD_ALL_OPTIONS},
    };
    for (const EndRow& c : cases) {
        page = std::make_unique<TestPage>(*options);
        Then([&] { c.action(*this); });
        EXPECT_EQ(Run(), c.result) << c.name;
    }
}

// The page would return 1 as well if the press alone had ended it, so the end value proves nothing
// here. The second step, which finds the window still there, is what shows that the page waits for
// the key's release.
TEST_P(SettingsDlgTest, BackPressedDoesNotEndThePage) {
    // The low word of lParam holds the modifiers and the high word the key. Without MOD_KEYUP in
    // the low word this is the press.
    Then([&] { SendMessageW(page->GetHandle(), WM_HOTKEY, 1, MAKELPARAM(0, VK_ESCAPE)); });
    bool stillOpen = false;
    Then([&] {
        stillOpen = IsWindow(page->GetHandle()) != FALSE;
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(stillOpen);
}

// Right takes the yes/no option from 0 to 1, and Left takes the text size from its default 2 down
// to 1. Each step is reported through OnOptionChanged, and neither counts as an activation of the
// row.
TEST_P(SettingsDlgTest, RightAndLeftStepInPlaceAndTellThePage) {
    SelectRow(kYesNoRow);
    Then([&] { Key(VK_RIGHT); });
    Then([&] {
        EXPECT_EQ(options->weekNumbers.GetCurrent(), 1u);
        page->GetList().SelectAndFocus(kTextSizeRow);
        Key(VK_LEFT);
    });
    Then([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(options->textSize.GetCurrent(), 1u);
    EXPECT_EQ(page->changed, (std::vector<Heard>{{kYesNoRow, kYesNoId, 0}, {kTextSizeRow, kTextSizeId, 0}}));
    EXPECT_TRUE(page->activated.empty());
}

TEST_P(SettingsDlgTest, EnterOnAChoiceRowOpensTheChoiceListOnTheCurrentChoice) {
    // The choices have the values 1 to 3, so value 2 is the list's row 1. Down moves to row 2, and
    // Enter there stores value 3.
    options->plainChoice.SetCurrent(2);
    std::u16string title;
    int choiceRows = 0;
    int choiceSelected = -1;
    HWND choiceDialog = nullptr;
    SelectRow(kPlainRow);
    Then([&] { Key(VK_RETURN); });
    Then([&] {
        choiceDialog = FocusedDialog();
        ASSERT_NE(choiceDialog, page->GetHandle());
        title = TitleOf(choiceDialog);
        choiceRows = static_cast<int>(SendMessageW(GetFocus(), LVM_GETITEMCOUNT, 0, 0));
        choiceSelected =
            static_cast<int>(SendMessageW(GetFocus(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        Key(VK_DOWN);
        Key(VK_RETURN);
    });
    bool backOnThePage = false;
    Then([&] {
        backOnThePage = GetFocus() == page->GetList().GetHandle();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(choiceRows, 3);
    EXPECT_EQ(choiceSelected, 1);
    EXPECT_EQ(options->plainChoice.GetCurrent(), 3u) << "the row below the current one";
    EXPECT_EQ(page->changed, (std::vector<Heard>{{kPlainRow, kPlainId, 0}}));
    EXPECT_TRUE(backOnThePage);
    EXPECT_FALSE(IsWindow(choiceDialog));
    EXPECT_EQ(title, u"Plain");
}

// Done with nothing selected leaves the choice list open, so the next step still finds it and has
// to cancel it. The option keeps its default of 1, yet the page is told of a change once.
TEST_P(SettingsDlgTest, TheChoiceListsDoneNeedsASelectedRowAndCancelChangesNothing) {
    bool openAfterDone = false;
    SelectRow(kPlainRow);
    Then([&] { Key(VK_RETURN); });
    Then([&] {
        // Focus goes too: the list keeps its focused row selected.
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // An index of -1 applies the change to every row of the list at once.
        SendMessageW(GetFocus(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        SendMessageW(FocusedDialog(), WM_COMMAND, CMD_DONE, 0);
    });
    HWND choice = nullptr;
    Then([&] {
        choice = FocusedDialog();
        openAfterDone = choice != page->GetHandle() && IsWindow(choice);
        SendMessageW(choice, WM_COMMAND, CMD_CANCEL, 0);
    });
    Then([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(openAfterDone);
    EXPECT_EQ(options->plainChoice.GetCurrent(), 1u);
    EXPECT_EQ(page->changed, (std::vector<Heard>{{kPlainRow, kPlainId, 0}})) << "the page hears of it either way";
}

// The time picker, confirmed with a time or with None, or cancelled.
struct TimeRow {
    const char* name;
    DWORD before;
    BOOL noneBefore;
    int picked;         // minutes set in the picker; -1: None; -2: Cancel
    int shownExpected;  // minutes the picker opened on
    DWORD after;
    BOOL noneAfter;
    bool heard;
};

TEST_P(SettingsDlgTest, ATimeRowIsEditedWithTheTimePicker) {
    // The times are minutes since midnight: 9 * 60 + 30 is 570, set in the picker as 9 hours and
    // 30 minutes. Choosing None with 10:00 stored brings back the default of 480, 08:00, and sets
    // the none flag beside it.
    const TimeRow cases[] = {
        {"a time is kept", 8 * 60, FALSE, 9 * 60 + 30, 8 * 60, 9 * 60 + 30, FALSE, true},
        {"None keeps the default", 10 * 60, FALSE, -1, 10 * 60, 8 * 60, TRUE, true},
        {"with none set it opens on the default", 8 * 60, TRUE, 7 * 60, 8 * 60, 7 * 60, FALSE, true},
        {"Cancel changes nothing", 10 * 60, FALSE, -2, 10 * 60, 10 * 60, FALSE, false},
    };
    for (const TimeRow& c : cases) {
        SCOPED_TRACE(c.name);
        options->dayStart.SetCurrent(c.before);
        options->dayStart.SetNone(c.noneBefore);
        if (c.noneBefore) options->dayStart.SetCurrent(8 * 60);
        page = std::make_unique<TestPage>(*options);
        int shown = -1;
        std::u16string title;
        SelectRow(kTimeRow);
        Then([&] { Key(VK_RETURN); });
        Then([&] {
            const HWND picker = FocusedDialog();
            title = TitleOf(picker);
            SYSTEMTIME time{};
            // The control writes its value into the SYSTEMTIME whose address is passed as wParam.
            SendMessageW(GetFocus(), SELM_GETVALUE, reinterpret_cast<WPARAM>(&time), 0);
            shown = time.wHour * 60 + time.wMinute;
            // Cancel and None close the picker at once, so the step returns here and does not send
            // a value to a control that is gone.
            if (c.picked == -2) return static_cast<void>(SendMessageW(picker, WM_COMMAND, CMD_CANCEL, 0));
            if (c.picked == -1) return static_cast<void>(SendMessageW(picker, WM_COMMAND, CMD_CHOOSE_NONE, 0));
            // Only hour and minute are replaced. The other fields go back to the control as it
            // delivered them.
            time.wHour = static_cast<WORD>(c.picked / 60);
            time.wMinute = static_cast<WORD>(c.picked % 60);
            SendMessageW(GetFocus(), SELM_SETVALUE, reinterpret_cast<WPARAM>(&time), 0);
            SendMessageW(picker, WM_COMMAND, CMD_DONE, 0);
        });
        Then([&] { Command(CMD_DONE); });
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(title, u"Day start") << "titled with the description";
        EXPECT_EQ(shown, c.shownExpected);
        EXPECT_EQ(options->dayStart.GetCurrent(), c.after);
        EXPECT_EQ(options->dayStart.IsNoneSet(), c.noneAfter);
        EXPECT_EQ(page->changed.size(), c.heard ? 1u : 0u);
    }
}

// The date picker, confirmed, with None, or cancelled.
struct DateRow {
    const char* name;
    UINT command;
    DATE after;
    bool heard;
};

TEST_P(SettingsDlgTest, ADateRowIsEditedWithTheDatePicker) {
    // 46000.0 is a whole number of days without a time part, so Done on the day shown has to
    // return exactly that value. Done is reported as a change even though the day stays the same,
    // unlike an unchanged text in the text editor.
    const DateRow cases[] = {
        {"Done keeps the day shown", CMD_DONE, 46000.0, true},
        {"None clears it", CMD_CHOOSE_NONE, DATE_NONE, true},
        {"Cancel changes nothing", CMD_CANCEL, 46000.0, false},
    };
    for (const DateRow& c : cases) {
        SCOPED_TRACE(c.name);
        options->startDate.SetCurrent(46000.0);
        page = std::make_unique<TestPage>(*options);
        std::u16string title;
        SelectRow(kDateRow);
        Then([&] { Key(VK_RETURN); });
        Then([&] {
            // This picker is found as the active window, and its title is read from the window
            // text, not from a title bar control as with the other pickers.
            const HWND picker = GetActiveWindow();
            ASSERT_NE(picker, page->GetHandle());
            WCHAR text[64] = {};
            GetWindowTextW(picker, text, 64);
            title = text;
            SendMessageW(picker, WM_COMMAND, c.command, 0);
        });
        Then([&] { Command(CMD_DONE); });
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(title, u"Start");
        EXPECT_EQ(options->startDate.GetCurrent(), c.after);
        EXPECT_EQ(page->changed.size(), c.heard ? 1u : 0u);
    }
}

// The text editor: a change confirmed, the text left as it was, Cancel.
struct TextRow {
    const char* name;
    const char16_t* typed;  // null: left as it was
    UINT command;
    const char16_t* after;
    bool heard;
};

TEST_P(SettingsDlgTest, ATextRowIsEditedWithTheTextEditor) {
    // In the first case "Cheers" with two blanks behind it is stored as "Cheers". In the second,
    // Done on an untouched "Regards" is not reported to the page.
    const TextRow cases[] = {
        {"a change is kept without its trailing blanks", u"Cheers  ", CMD_DONE, u"Cheers", true},
        {"no change is no edit", nullptr, CMD_DONE, u"Regards", false},
        {"Cancel changes nothing", u"Cheers", CMD_CANCEL, u"Regards", false},
    };
    for (const TextRow& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are shared by the cases, so the text is put back before each one; otherwise
        // the second case would start from "Cheers".
        options->signature.SetText(u"Regards");
        page = std::make_unique<TestPage>(*options);
        std::u16string shown;
        std::u16string title;
        SelectRow(kTextRow);
        Then([&] { Key(VK_RETURN); });
        Then([&] {
            const HWND editor = GetActiveWindow();
            ASSERT_NE(editor, page->GetHandle());
            title = TitleOf(editor);
            const HWND edit = GetDlgItem(editor, CTextEditDlg::kEditId);
            WCHAR text[64] = {};
            GetWindowTextW(edit, text, 64);
            shown = text;
            if (c.typed != nullptr) SetWindowTextW(edit, c.typed);
            SendMessageW(editor, WM_COMMAND, c.command, 0);
        });
        Then([&] { Command(CMD_DONE); });
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(title, u"Signature");
        EXPECT_EQ(shown, u"Regards");
        EXPECT_EQ(std::u16string(options->signature.GetText().c_str()), c.after);
        EXPECT_EQ(page->changed.size(), c.heard ? 1u : 0u);
    }
}

// A duration row: the lead time confirmed (capped at the maximum), None, or
// cancelled.
struct DurationRow {
    const char* name;
    DWORD before;
    BOOL noneBefore;
    int picked;  // -1 None, -2 Cancel
    DWORD after;
    BOOL noneAfter;
    bool heard;
};

TEST_P(SettingsDlgTest, ADurationRowIsEditedWithTheReminderPicker) {
    // The values are minutes. The maximum of 60 * 24 * 7 is 10080, so two weeks, 20160, come back
    // as 10080. None with 30 stored returns the option to its default of 15 and sets the none
    // flag.
    const DurationRow cases[] = {
        {"a lead time is kept", 15, FALSE, 120, 120, FALSE, true},
        {"None keeps the default", 30, FALSE, -1, 15, TRUE, true},
        {"a lead time clears none", 15, TRUE, 45, 45, FALSE, true},
        {"capped at the maximum", 15, FALSE, 60 * 24 * 14, 60 * 24 * 7, FALSE, true},
        {"Cancel changes nothing", 30, FALSE, -2, 30, FALSE, false},
    };
    ASSERT_TRUE(CRemindSelCtrl::RegisterWindowClass(TRUE, GetModuleHandleW(nullptr)));
    for (const DurationRow& c : cases) {
        SCOPED_TRACE(c.name);
        options->reminder.SetCurrent(c.before);
        options->reminder.SetNone(c.noneBefore);
        page = std::make_unique<TestPage>(*options);
        int shown = -1;
        std::u16string title;
        SelectRow(kDurationRow);
        Then([&] { Key(VK_RETURN); });
        Then([&] {
            const HWND picker = FocusedDialog();
            title = TitleOf(picker);
            // Reading passes the address of an int, whereas SELM_SETVALUE below takes the number
            // itself as wParam.
            SendMessageW(GetFocus(), SELM_GETVALUE, reinterpret_cast<WPARAM>(&shown), 0);
            if (c.picked == -2) return static_cast<void>(SendMessageW(picker, WM_COMMAND, CMD_CANCEL, 0));
            if (c.picked == -1) return static_cast<void>(SendMessageW(picker, WM_COMMAND, CMD_CHOOSE_NONE, 0));
            SendMessageW(GetFocus(), SELM_SETVALUE, static_cast<WPARAM>(c.picked), 0);
            SendMessageW(picker, WM_COMMAND, CMD_DONE, 0);
        });
        Then([&] { Command(CMD_DONE); });
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(title, u"Reminder") << "titled with the description";
        EXPECT_EQ(shown, static_cast<int>(c.before));
        EXPECT_EQ(options->reminder.GetCurrent(), c.after);
        EXPECT_EQ(options->reminder.IsNoneSet(), c.noneAfter);
        EXPECT_EQ(page->changed.size(), c.heard ? 1u : 0u);
    }
}

// The same page object runs twice here, where the other picker tests build a new one for each
// case. Its record of changes therefore has to be emptied by hand, and the colour put back to the
// default.
TEST_P(SettingsDlgTest, AColourRowOpensThePaletteAndKeepsAChosenColour) {
    struct Case {
        const char* name;
        UINT leave;  // how the palette is left
        COLORREF after;
        bool heard;
    };
    const Case cases[] = {
        {"Done stores the cell moved to", CMD_DONE, RGB(0x26, 0x26, 0x26), true},
        {"Cancel keeps the colour", CMD_CANCEL, RGB(0x20, 0x40, 0xC0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options->background.ResetToDefault();
        page->changed.clear();
        std::u16string title;
        SelectRow(kColourRow);
        Then([&] { Key(VK_RETURN); });
        Then([&] {
            // The palette's grid has the focus; its colour is in no cell,
            // so it starts on the first.
            title = TitleOf(FocusedDialog());
            // One cell to the right of the first. With Done the colour of that second cell is
            // stored; with Cancel the move has no effect.
            Key(VK_RIGHT);
            SendMessageW(FocusedDialog(), WM_COMMAND, c.leave, 0);
        });
        Then([&] { EXPECT_EQ(GetFocus(), page->GetList().GetHandle()); });
        Then([&] { Command(CMD_DONE); });
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(title, u"Background") << "titled with the option's label";
        EXPECT_EQ(options->background.GetCurrent(), c.after);
        EXPECT_EQ(page->changed.size(), c.heard ? 1u : 0u);
        EXPECT_TRUE(page->activated.empty());
    }
}

// With ownEditor set, Enter and a typed character on the text row both go to the page instead of
// opening the text editor. The expected calls are the link with 0, the text row with 0 for Enter,
// and the text row again with 'x'.
TEST_P(SettingsDlgTest, LinksAndOwnEditorsGoToThePage) {
    options->signature.ownEditor = TRUE;
    SelectRow(kOwnLinkRow);
    Then([&] { Key(VK_RETURN); });
    Then([&] {
        page->GetList().SelectAndFocus(kTextRow);
        Key(VK_RETURN);
        SendMessageW(GetFocus(), WM_CHAR, u'x', 0);
    });
    Then([&] {
        page->GetList().SelectAndFocus(kPlainRow);
        SendMessageW(GetFocus(), WM_CHAR, u'x', 0);
    });
    bool stayed = false;
    Then([&] {
        stayed = GetFocus() == page->GetList().GetHandle();
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(page->activated,
              (std::vector<Heard>{{kOwnLinkRow, kOwnLinkId, 0}, {kTextRow, kTextId, 0}, {kTextRow, kTextId, u'x'}}));
    EXPECT_TRUE(stayed) << "a character on a plain option opens nothing";
}

// Both options are moved off their defaults, so a reset that reached too far would show. The text
// size goes from 3 to its default 2. The second command falls on a link row, which has no option,
// and the week numbers keep their 1.
TEST_P(SettingsDlgTest, ResetOneResetsTheSelectedOptionOnly) {
    options->weekNumbers.SetCurrent(1);
    options->textSize.SetCurrent(3);
    SelectRow(kTextSizeRow);
    Then([&] { Command(CMD_RESET_OPTION); });
    Then([&] {
        page->GetList().SelectAndFocus(kAllOptionsRow);
        Command(CMD_RESET_OPTION);
    });
    Then([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(options->textSize.GetCurrent(), 2u);
    EXPECT_EQ(options->weekNumbers.GetCurrent(), 1u);
}

// The question is modal, so the step after each reset command runs in the message box's loop and
// answers it. The first round ends with No and has to leave the 3 in place; the second ends with
// Yes and brings back 0, 2 and the default colour.
TEST_P(SettingsDlgTest, ResetAllAsksFirst) {
    options->weekNumbers.SetCurrent(1);
    options->textSize.SetCurrent(3);
    options->background.SetCurrent(RGB(1, 2, 3));
    bool asked = false;
    Then([&] { Command(CMD_RESET_ALL_OPTIONS); });
    Then([&] {
        // The box takes the focus away from the page's list, which is how the script sees that it
        // is there.
        asked = GetFocus() != page->GetList().GetHandle();
        Key(VK_ESCAPE);  // No
    });
    Then([&] {
        EXPECT_EQ(options->textSize.GetCurrent(), 3u) << "No changes nothing";
        Command(CMD_RESET_ALL_OPTIONS);
    });
    Then([&] { Key(VK_RETURN); });  // Yes, the first button
    Then([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(options->weekNumbers.GetCurrent(), 0u);
    EXPECT_EQ(options->textSize.GetCurrent(), 2u);
    EXPECT_EQ(options->background.GetCurrent(), RGB(0x20, 0x40, 0xC0));
}

// One tap opens the list, and one tap on its third row, index 2, stores the value 3 and closes it,
// with no Done needed. The page hears of one change.
TEST_P(SettingsDlgTapTest, ATapOpensTheChoiceListAndATapChooses) {
    Then([&] { Tap(page->GetList().GetHandle(), kTextSizeRow); });
    Then([&] { Tap(GetFocus(), 2); });
    Then([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(options->textSize.GetCurrent(), 3u);
    EXPECT_EQ(page->changed, (std::vector<Heard>{{kTextSizeRow, kTextSizeId, 0}}));
}

// Derived only to be instantiated for a single screen, as what these tests check does not depend
// on size or keys.
class ChoiceDlgTest : public SettingsDlgTest {};

// No script runs here, because the page and its timer are never started. If the dialog opened all
// the same, nothing would close it, so the immediate return with 0 is the thing tested.
TEST_P(ChoiceDlgTest, WithoutAnOptionItDoesNotRun) {
    COptionChoiceDlg choice;
    EXPECT_EQ(choice.Show(owner, nullptr), 0);
}

// The choice dialog takes its title from the option's label. Once that is gone it shows a fixed
// error text instead, and it still opens and can be cancelled.
TEST_P(ChoiceDlgTest, AnOptionWithoutALabelIsTitledAsAnError) {
    options->plainChoice.SetTexts(u"", nullptr);
    std::u16string title;
    SelectRow(kPlainRow);
    Then([&] { Key(VK_RETURN); });
    Then([&] {
        title = TitleOf(FocusedDialog());
        SendMessageW(FocusedDialog(), WM_COMMAND, IDCANCEL, 0);
    });
    Then([&] { Command(CMD_DONE); });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(title, u"<error>");
}

INSTANTIATE_TEST_SUITE_P(PocketPc, ChoiceDlgTest, ::testing::Values(dialogstest::kScreens[0]), dialogstest::ScreenName);

}  // namespace
