// The time picker run through the dialog manager: Done, Cancel and None
// with the soft keys and the commands, the time shown and given back, where
// the time control sits at 96 and 192 dpi, and the same keys on a
// Smartphone.
#include "dialogs/TimeSelectDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DialogsTesting.h"
#include "PickerPlacementTesting.h"
#include "ui/SelectorMessages.h"
#include "utilities/ScreenScale.h"

namespace {

class TimeSelectDlgTest : public dlgtest::DialogFixture {
protected:
    static HWND Control() { return GetDlgItem(Dialog(), CTimeSelectDlg::kControlId); }
    // The control fills in the local structure through the pointer in wParam. That works because
    // SendMessageW returns only after the message has been handled.
    static SYSTEMTIME Shown() {
        SYSTEMTIME time{};
        SendMessageW(Control(), SELM_GETVALUE, reinterpret_cast<WPARAM>(&time), 0);
        return time;
    }
    // The date fields stay 0; only the hour and the minute are set.
    static void Show(int hour, int minute) {
        SYSTEMTIME time{};
        time.wHour = static_cast<WORD>(hour);
        time.wMinute = static_cast<WORD>(minute);
        SendMessageW(Control(), SELM_SETVALUE, reinterpret_cast<WPARAM>(&time), 0);
    }

    CTimeSelectDlg picker;
    // The value -7 is neither a time of day nor a truth value the picker would give, so finding it
    // after Run proves that the picker left the variable alone.
    int minutes = -7;
    BOOL none = -7;
};

// The step reads the control before changing it, which checks both directions: 9 * 60 + 30 = 570
// minutes must appear as 9:30, and 14:05 must come back as 845.
TEST_F(TimeSelectDlgTest, DoneGivesBackTheTimeTheControlShows) {
    Open();
    SYSTEMTIME shown{};
    Later([&] {
        shown = Shown();
        Show(14, 5);
        SoftKey(1);
    });
    EXPECT_EQ(picker.Run(owner, 9 * 60 + 30, u"Start", &minutes, FALSE, FALSE, &none), 1);
    EXPECT_EQ(shown.wHour, 9);
    EXPECT_EQ(shown.wMinute, 30);
    EXPECT_EQ(minutes, 14 * 60 + 5);
    EXPECT_FALSE(none);
}

// The control shows 8:15 whenever a command arrives, so the result tells where the minutes came
// from. OK and Done give 495 from the control, None gives the 360 passed in, and both cancels
// write neither output.
TEST_F(TimeSelectDlgTest, EachWayOutByCommand) {
    struct Row {
        const char* name;
        UINT command;
        BOOL allowNone;
        int result;
        int minutes;
        BOOL none;
    };
    const Row rows[] = {
        {"OK", IDOK, FALSE, 1, 8 * 60 + 15, FALSE},
        {"Done", CMD_DONE, FALSE, 1, 8 * 60 + 15, FALSE},
        {"Cancel", CMD_CANCEL, FALSE, 0, -7, -7},
        {"IDCANCEL", IDCANCEL, TRUE, 0, -7, -7},
        {"None keeps the time it was given", CMD_CHOOSE_NONE, TRUE, 1, 6 * 60, TRUE},
    };
    Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Put back for each row, or a cancel would find the values of the row before it.
        minutes = -7;
        none = -7;
        Later([&] {
            Show(8, 15);
            Command(row.command);
        });
        EXPECT_EQ(picker.Run(owner, 6 * 60, u"Time", &minutes, FALSE, row.allowNone, &none), row.result);
        EXPECT_EQ(minutes, row.minutes);
        EXPECT_EQ(none, row.none);
    }
}

// The same key ends the picker in two ways, depending on the sixth argument: with None allowed the
// result is 1 and the flag is set, otherwise it is 0 and both outputs stay untouched.
TEST_F(TimeSelectDlgTest, TheRightSoftKeyIsNoneWhereNoTimeIsAllowedElseCancel) {
    Open();
    Later([] { SoftKey(2); });
    EXPECT_EQ(picker.Run(owner, 600, u"Time", &minutes, FALSE, TRUE, &none), 1);
    EXPECT_TRUE(none);

    minutes = -7;
    none = -7;
    Later([] { SoftKey(2); });
    EXPECT_EQ(picker.Run(owner, 600, u"Time", &minutes, FALSE, FALSE, &none), 0);
    EXPECT_EQ(minutes, -7);
    EXPECT_EQ(none, -7);
}

// The 0 passed as the time is ignored when the fifth argument is TRUE. The minute may turn while
// the picker opens, so the time before and the time after are both accepted: opened at 10:59, it
// may show 659 or 660.
TEST_F(TimeSelectDlgTest, NowStartsAtTheCurrentLocalTime) {
    Open();
    SYSTEMTIME before{};
    SYSTEMTIME shown{};
    SYSTEMTIME after{};
    GetLocalTime(&before);
    Later([&] {
        shown = Shown();
        GetLocalTime(&after);
        SoftKey(1);
    });
    EXPECT_EQ(picker.Run(owner, 0, u"Time", &minutes, TRUE, FALSE, nullptr), 1);
    const int shownMinutes = shown.wHour * 60 + shown.wMinute;
    const int beforeMinutes = before.wHour * 60 + before.wMinute;
    const int afterMinutes = after.wHour * 60 + after.wMinute;
    EXPECT_TRUE(shownMinutes == beforeMinutes || shownMinutes == afterMinutes) << shownMinutes;
    EXPECT_EQ(minutes, shownMinutes);
}

// Adds a screen as parameter to the fixture, so its helpers serve plain and parameterised tests
// alike.
class TimeSelectDlgScreenTest : public TimeSelectDlgTest,
                                public ::testing::WithParamInterface<dlgtest::PickerScreen> {};

TEST_P(TimeSelectDlgScreenTest, TheControlIsCentredBelowTheTitleBarAndFocused) {
    Open(GetParam().profile);
    dlgtest::ControlPlacement placed;
    Later([&] {
        // The positions are copied while the dialog exists and judged after Run, when the windows
        // are gone.
        placed.Take(Dialog(), Control());
        SoftKey(1);
    });
    EXPECT_EQ(picker.Run(owner, 0, u"Time", &minutes, FALSE, FALSE, nullptr), 1);
    dlgtest::ExpectCentredBelowTitleBar(placed, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, TimeSelectDlgScreenTest, ::testing::ValuesIn(dlgtest::kPickerScreens),
                         dlgtest::ProfileTestName<dlgtest::PickerScreen>);

}  // namespace
