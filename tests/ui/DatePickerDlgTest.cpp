// The date dialog run for real by the dialog manager: what it shows when it
// opens, the day chosen by keys and by a tap written back with the caller's
// time of day, the soft keys, Back, "none", and today from the selector.
#include "ui/DatePickerDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DatePickerTesting.h"
#include "FrozenClock.h"
#include "UiTesting.h"
#include "platform/shell.h"
#include "ui/DialogCommands.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

using datepicktest::Day;
using datepicktest::Text;

// Run does not return until the dialog has ended, so a test acts on the open dialog from this
// timer, set on the owner window just before the dialog starts.
constexpr UINT_PTR kScriptTimer = 77;

// Runs once the dialog is up, from a timer of its owner (the dialog's loop
// dispatches it), with the dialog window.
std::function<void(HWND)> g_script;

// The timer would fire again every 10 ms, so it is killed before the script starts and each Run
// plays its script once. A script still holding messages back or opening something modal cannot be
// entered twice. The dialog window comes from the picker's shared state, because a timer callback
// has no parameter to carry it.
void CALLBACK RunScript(HWND owner, UINT, UINT_PTR id, DWORD) {
    KillTimer(owner, id);
    HWND dialog = CDatePicker::State().dialog;
    ASSERT_NE(dialog, nullptr);
    if (g_script) g_script(dialog);
}

// Each test sets g_script, calls Run, and checks the returned code and the caller's date
// afterwards. The script has to end the dialog itself, by Enter, a tap, a soft key, Back or a
// command, since Run waits for that.
class DatePickerDlgTest : public uitest::ScreenFixture {
protected:
    void SetUp() override {
        Open("pocketpc", 0, true);
        g_script = nullptr;
    }
    void TearDown() override {
        // Scripts may capture a test's locals by reference, so none is kept once the test body has
        // returned.
        g_script = nullptr;
        ScreenFixture::TearDown();
    }
    // Blocks until the dialog ends and returns its DATEPICK_ code. The date is both input and
    // output: it gives the starting day and receives the chosen one. The timer is set anew on
    // every call, so one test can run several dialogs.
    int Run(SYSTEMTIME& date, BOOL allowNone = FALSE, BOOL focusGrid = FALSE) {
        SetTimer(owner, kScriptTimer, 10, RunScript);
        return RunDatePickerDialog(owner, GetModuleHandleW(nullptr), IDD_FULL_SCREEN, u"Go to Date", &date, 0,
                                   allowNone, focusGrid, 0, 1, shared->fonts.GetFont(9, FONTSTYLE_REGULAR),
                                   shared->fonts.GetFont(9, FONTSTYLE_BOLD));
    }
    // Sent rather than posted, so the control has handled the key when this returns and the next
    // line can check its effect. The target is named outright and need not have the focus.
    static void Key(HWND window, UINT key) {
        SendMessageW(window, WM_KEYDOWN, key, 0);
        SendMessageW(window, WM_KEYUP, key, 0);
    }
    // Soft keys go to the menu bar, not the dialog, as a hot key message: the key is in wParam and
    // again in the high word of lParam, with no modifiers in the low word.
    static void SoftKey(HWND dialog, UINT key) {
        HWND bar = SHFindMenuBar(dialog);
        ASSERT_NE(bar, nullptr);
        SendMessageW(bar, WM_HOTKEY, key, MAKELPARAM(0, key));
    }
    // Back reaches the dialog itself as two hot key messages. The release is the one marked with
    // MOD_KEYUP in the low word of lParam.
    static void Back(HWND dialog) {
        SendMessageW(dialog, WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(dialog, WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    }
};

TEST_F(DatePickerDlgTest, OpensWithItsTitleTheStartMonthAndTheSelectorFocused) {
    SYSTEMTIME date = Day(2026, 3, 10, 14, 30);
    // Shows that the checks inside the script were really reached; the returned code alone would
    // not tell.
    bool ran = false;
    g_script = [&](HWND dialog) {
        ran = true;
        WCHAR title[64]{};
        GetWindowTextW(dialog, title, 64);
        EXPECT_EQ(std::u16string(title), u"Go to Date");
        const CDatePickerState& state = CDatePicker::State();
        EXPECT_EQ(GetDlgItem(dialog, kDatePickGridId), state.grid);
        EXPECT_EQ(GetDlgItem(dialog, kDatePickSelectorId), state.selector);
        EXPECT_EQ(GetFocus(), state.selector);
        EXPECT_EQ(CMonthYearSel::GetMonth(), 3);
        EXPECT_EQ(CMonthYearSel::GetYear(), 2026);
        EXPECT_EQ(Text(state.selected), "2026-03-10 14:30");
        EXPECT_NE(SHFindMenuBar(dialog), nullptr);
        SoftKey(dialog, VK_TSOFT2);
    };
    EXPECT_EQ(Run(date), DATEPICK_CANCELLED);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Text(date), "2026-03-10 14:30");
}

// Down in the selector goes back a month, from 10 March to 10 February. In the grid, Down adds a
// week (17 February) and Left takes off a day, which gives the 16th.
TEST_F(DatePickerDlgTest, DayChosenByKeysIsWrittenBackWithTheTimeOfDay) {
    SYSTEMTIME date = Day(2026, 3, 10, 14, 30);
    g_script = [](HWND) {
        const CDatePickerState& state = CDatePicker::State();
        Key(state.selector, VK_DOWN);  // February
        Key(state.selector, VK_RIGHT);
        Key(state.selector, VK_RIGHT);  // on to the grid
        EXPECT_EQ(GetFocus(), state.grid);
        Key(state.grid, VK_DOWN);
        Key(state.grid, VK_LEFT);
        SendMessageW(state.grid, WM_KEYDOWN, VK_RETURN, 0);
    };
    EXPECT_EQ(Run(date), DATEPICK_CHOSEN);
    EXPECT_EQ(Text(date), "2026-02-16 14:30");
}

TEST_F(DatePickerDlgTest, TapOnADayOfTheNextMonthChoosesIt) {
    SYSTEMTIME date = Day(2026, 3, 10, 14, 30);
    g_script = [](HWND) {
        const CDatePickerState& state = CDatePicker::State();
        // Row 5, column 6 is cell 5 * 7 + 6 = 41, and 41 days after 23 February 2026 is 5 April.
        // The button press alone makes the choice.
        const RECT& cell = state.layout.cell[5][6];  // 5 April on a grid from 23 February
        SendMessageW(state.grid, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    };
    EXPECT_EQ(Run(date), DATEPICK_CHOSEN);
    EXPECT_EQ(Text(date), "2026-04-05 14:30");
}

TEST_F(DatePickerDlgTest, DoneSoftKeyChoosesTheSelectedDay) {
    SYSTEMTIME date = Day(2026, 3, 10, 14, 30);
    g_script = [](HWND dialog) {
        // Up moves a month forward and keeps the day: 10 March becomes 10 April.
        Key(CDatePicker::State().selector, VK_UP);
        SoftKey(dialog, VK_TSOFT1);
    };
    EXPECT_EQ(Run(date, FALSE, TRUE), DATEPICK_CHOSEN);
    EXPECT_EQ(Text(date), "2026-04-10 14:30");
}

TEST_F(DatePickerDlgTest, BackCancelsFromTheGridAndFromTheSelector) {
    for (BOOL focusGrid : {TRUE, FALSE}) {
        SYSTEMTIME date = Day(2026, 3, 10, 14, 30);
        g_script = [focusGrid](HWND dialog) {
            const CDatePickerState& state = CDatePicker::State();
            EXPECT_EQ(GetFocus(), focusGrid ? state.grid : state.selector);
            // With the grid focused this moves the selection off 10 March, so the unchanged date
            // below shows that cancelling drops it.
            Key(GetFocus(), VK_RIGHT);
            Back(dialog);
        };
        EXPECT_EQ(Run(date, FALSE, focusGrid), DATEPICK_CANCELLED) << "focus on the grid: " << focusGrid;
        EXPECT_EQ(Text(date), "2026-03-10 14:30");
    }
}

TEST_F(DatePickerDlgTest, NoneIsOfferedOnlyWhenAllowedAndLeavesTheDate) {
    SYSTEMTIME date = Day(2026, 3, 10, 14, 30);
    g_script = [](HWND dialog) {
        Key(CDatePicker::State().grid, VK_RIGHT);
        SoftKey(dialog, VK_TSOFT2);
    };
    EXPECT_EQ(Run(date, TRUE, TRUE), DATEPICK_NONE);
    EXPECT_EQ(Text(date), "2026-03-10 14:30");

    // Without "none" the right soft key cancels, and a stray "none" command
    // cancels too.
    g_script = [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, CMD_CHOOSE_NONE, 0); };
    EXPECT_EQ(Run(date, FALSE, TRUE), DATEPICK_CANCELLED);
    EXPECT_EQ(Text(date), "2026-03-10 14:30");
}

TEST_F(DatePickerDlgTest, TodayFromTheSelectorKeepsTheCallersTimeOfDay) {
    // The clock's 09:30 differs from the caller's 16:20, so the result shows which one supplied
    // the time: the day comes from the clock, the time from the caller.
    pal::testing::FrozenClock clock("2026-12-17T09:30");
    SYSTEMTIME date = Day(2025, 2, 3, 16, 20);
    g_script = [](HWND) {
        const CDatePickerState& state = CDatePicker::State();
        Key(state.selector, VK_F8);
        EXPECT_EQ(GetFocus(), state.grid);
        SendMessageW(state.grid, WM_KEYDOWN, VK_RETURN, 0);
    };
    EXPECT_EQ(Run(date), DATEPICK_CHOSEN);
    EXPECT_EQ(Text(date), "2026-12-17 16:20");
}

// The picker's two window classes must be gone after each run, and the second pass shows that the
// dialog can register them again.
TEST_F(DatePickerDlgTest, RunsAgainAfterItsClassesWereUnregistered) {
    for (int run = 0; run < 2; ++run) {
        SYSTEMTIME date = Day(2026, 3, 10);
        g_script = [](HWND) { SendMessageW(CDatePicker::State().grid, WM_KEYDOWN, VK_RETURN, 0); };
        EXPECT_EQ(Run(date), DATEPICK_CHOSEN) << "run " << run;
        WNDCLASSW info{};
        EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), CMonthDayPick::kClassName, &info));
        EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), CMonthYearSel::kClassName, &info));
    }
}

}  // namespace
