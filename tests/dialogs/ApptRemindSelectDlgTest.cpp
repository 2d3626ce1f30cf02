// The reminder lead-time dialog run through the dialog manager: Done, Cancel
// and None by soft keys and commands, the lead time shown and given back,
// Back ending it as Done with the lead time it shows, and where the
// reminder control sits on each screen.
#include "dialogs/ApptRemindSelectDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PhraseEditorTesting.h"
#include "PickerPlacementTesting.h"
#include "ui/SelectorMessages.h"

namespace {

// A step queued with Then acts on the open dialog while Run waits inside Show, so each step has to
// be queued before the call it belongs to. Whatever a step reads from the dialog goes into locals,
// since the checks run after the dialog has ended.
class ApptRemindSelectTest : public dlgtest::EditorFixture,
                             public ::testing::WithParamInterface<dlgtest::PickerScreen> {
protected:
    void SetUp() override { OpenWithOptions(GetParam().profile); }
    static HWND Control() { return GetDlgItem(Dialog(), CApptRemindSelectDlg::kControlId); }
    // Starts from -1, so a control that does not answer cannot be mistaken for one showing a lead
    // time.
    static int Shown() {
        int minutes = -1;
        SendMessageW(Control(), SELM_GETVALUE, reinterpret_cast<WPARAM>(&minutes), 0);
        return minutes;
    }
    static void Show(int minutes) { SendMessageW(Control(), SELM_SETVALUE, static_cast<WPARAM>(minutes), 0); }
    int Run(LONG start, BOOL allowNone) { return dialog.Show(owner, start, u"Reminder", &minutes, allowNone, &none); }

    CApptRemindSelectDlg dialog;
    // -7 is neither a lead time used here nor TRUE or FALSE, so finding it after Show proves that
    // the out was not written.
    LONG minutes = -7;
    BOOL none = -7;
};

TEST_P(ApptRemindSelectTest, DoneGivesBackTheLeadTimeTheControlShows) {
    int shown = -1;
    Then([&] {
        shown = Shown();
        Show(120);
        SoftKey(1);
    });
    EXPECT_EQ(Run(15, FALSE), 1);
    EXPECT_EQ(shown, 15);
    EXPECT_EQ(minutes, 120);
    EXPECT_FALSE(none);
}

TEST_P(ApptRemindSelectTest, EachWayOut) {
    struct Row {
        const char* name;
        UINT command;
        BOOL allowNone;
        int result;
        LONG minutes;
        BOOL none;
    };
    // Run starts at 5 and the step shows 60. Done and OK give back 60, Cancel leaves both outs at
    // -7, and None gives 5, the starting value, instead of the 60 on display.
    const Row rows[] = {
        {"OK", IDOK, FALSE, 1, 60, FALSE},
        {"Done", CMD_DONE, TRUE, 1, 60, FALSE},
        {"Cancel", CMD_CANCEL, FALSE, 0, -7, -7},
        {"IDCANCEL", IDCANCEL, TRUE, 0, -7, -7},
        {"None reports none", CMD_CHOOSE_NONE, TRUE, 1, 5, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        minutes = -7;
        none = -7;
        Then([&] {
            Show(60);
            Command(row.command);
        });
        EXPECT_EQ(Run(5, row.allowNone), row.result);
        EXPECT_EQ(minutes, row.minutes);
        EXPECT_EQ(none, row.none);
    }
}

TEST_P(ApptRemindSelectTest, NoneIsOnlyTakenWhereItIsOffered) {
    bool stillOpen = false;
    Then([&] {
        Command(CMD_CHOOSE_NONE);
        // Read between the two commands: with allowNone FALSE the None command must leave the
        // dialog running, and the Done after it is what returns 1 with the starting 30.
        stillOpen = IsWindow(Dialog()) && Control() != nullptr;
        Command(CMD_DONE);
    });
    EXPECT_EQ(Run(30, FALSE), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(none);
    EXPECT_EQ(minutes, 30);
}

TEST_P(ApptRemindSelectTest, TheRightSoftKeyIsNoneWhereNoReminderIsAllowedElseCancel) {
    Then([] { SoftKey(2); });
    EXPECT_EQ(Run(10, TRUE), 1);
    EXPECT_TRUE(none);

    // The first run has written to the outs, so both go back to the marker before the cancelled
    // run is checked.
    minutes = -7;
    none = -7;
    Then([] { SoftKey(2); });
    EXPECT_EQ(Run(10, FALSE), 0);
    EXPECT_EQ(minutes, -7);
    EXPECT_EQ(none, -7);
}

TEST_P(ApptRemindSelectTest, BackEndsItAsDoneWithTheLeadTimeShown) {
    Then([] {
        Show(45);
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
        SendMessageW(Dialog(), WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    });
    EXPECT_EQ(Run(15, TRUE), 1);
    EXPECT_EQ(minutes, 45);
    EXPECT_FALSE(none) << "a lead time, not none";
}

TEST_P(ApptRemindSelectTest, TheOutsMayBeLeftOut) {
    Then([] { Command(CMD_CHOOSE_NONE); });
    EXPECT_EQ(dialog.Show(owner, 15, u"Reminder", nullptr, TRUE, nullptr), 1);
}

TEST_P(ApptRemindSelectTest, TheControlIsCentredBelowTheTitleBarAndFocused) {
    dlgtest::ControlPlacement placed;
    std::u16string title;
    Then([&] {
        title = dlgtest::TitleText(Dialog());
        // The placement has to be taken before the soft key, because the control is gone once Show
        // returns.
        placed.Take(Dialog(), Control());
        SoftKey(1);
    });
    EXPECT_EQ(Run(15, FALSE), 1);
    EXPECT_EQ(title, u"Reminder");
    dlgtest::ExpectCentredBelowTitleBar(placed, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, ApptRemindSelectTest, ::testing::ValuesIn(dlgtest::kPickerScreens),
                         dlgtest::ProfileTestName<dlgtest::PickerScreen>);

}  // namespace
