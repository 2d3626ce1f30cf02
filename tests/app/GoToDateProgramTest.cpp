// "Go to Date..." end to end: `palvero` on a temporary device opens the date
// dialog from the Agenda's menu, with its title, its two controls and its
// own soft keys; a day chosen by keys or by a tap on the grid becomes the
// Agenda's first day; Back and Cancel leave the Agenda where it was.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

const char* const kData = R"({
  "appointments": [
    {"Subject": "Dentist", "Start": "2026-03-12T10:00", "End": "2026-03-12T11:00"},
    {"Subject": "Easter trip", "Start": "2026-04-11T09:00", "End": "2026-04-11T10:00"}
  ]
})";

const char* const kToday = "3/4/2026\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";
const char* const kTwelfthOfMarch = "3/12/2026\n10:00a-11:00a Dentist\n3/13/2026\n3/14/2026\n3/15/2026\n3/16/2026\n";
const char* const kEleventhOfApril =
    "4/11/2026\n9:00a-10:00a Easter trip\n4/12/2026\n4/13/2026\n4/14/2026\n4/15/2026\n";

bool IsDateDialog(const Window& w) { return w.className == "Dialog" && w.text == "Go to Date" && w.visible; }

class GoToDateProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteOptions("App.SplashDelay=0\r\nApp.ViewLast=1\r\n");
        const ToolRun imported = device.Import(kData);
        ASSERT_EQ(imported.status, 0) << imported.out;
    }
    std::optional<Window> WaitForRows(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        return WaitForProperty(device.Root(), "PV:Agenda", "rows", expected, timeout);
    }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void Tap(int x, int y) { ASSERT_EQ(Tool(device.Root(), {"tap", std::to_string(x), std::to_string(y)}).status, 0); }

    // Menu > "Go to Date...": the fourth item up from the first, past Exit,
    // Filter and Settings. The dialog once it shows.
    std::optional<Window> OpenDialog() {
        EXPECT_EQ(Tool(device.Root(), {"softkey", "right"}).status, 0);
        for (int i = 0; i < 4; ++i) Key("up");
        Key("action");
        return WaitFor(device.Root(), IsDateDialog);
    }
    // The dialog's child of `className`.
    std::optional<Window> Child(const Window& dialog, const std::string& className) {
        for (const Window& w : Windows(device.Root()))
            if (w.parent == dialog.handle && w.className == className) return w;
        return std::nullopt;
    }
    bool DialogGone() { return NoWindow(device.Root(), IsDateDialog); }

    ProgramDevice device;
};

TEST_F(GoToDateProgramTest, OpensWithItsTitleControlsAndSoftKeysAndADayChosenByKeysIsShown) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForRows(kToday)) << "no Agenda shown";
    const auto dialog = OpenDialog();
    ASSERT_TRUE(dialog) << "no date dialog";
    const auto main = MainWindows(device.Root());
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(dialog->owner, main[0].handle);
    const auto selector = Child(*dialog, "Corv.MonthSel.1");
    const auto grid = Child(*dialog, "Corv.MonthDayPick.2");
    ASSERT_TRUE(selector);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(selector->visible);
    EXPECT_TRUE(grid->visible);
    EXPECT_LT(selector->rect[3], grid->rect[1] + 1) << "the selector sits above the grid";
    // The dialog's own soft keys: a visible menu bar it owns.
    bool softKeys = false;
    for (const Window& w : Windows(device.Root()))
        softKeys = softKeys || (w.className == "menu_worker" && w.owner == dialog->handle && w.visible);
    EXPECT_TRUE(softKeys) << "no menu bar of the dialog";

    // From the month on to the year and on to the grid, a week on and a day
    // on: 12 March.
    for (const char* key : {"right", "right", "down", "right", "action"}) Key(key);
    ASSERT_TRUE(DialogGone()) << "the dialog did not end";
    const auto shown = WaitForRows(kTwelfthOfMarch, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), kTwelfthOfMarch);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(GoToDateProgramTest, ADayOfTheNextMonthTappedOnTheGridIsShown) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForRows(kToday)) << "no Agenda shown";
    const auto dialog = OpenDialog();
    ASSERT_TRUE(dialog) << "no date dialog";
    const auto grid = Child(*dialog, "Corv.MonthDayPick.2");
    ASSERT_TRUE(grid);
    // The grid's bottom right cell: the weeks start on Sunday, so March 2026
    // fills the first five rows and the last row ends on Saturday 11 April.
    // Seven cells share the width right of the week column, six rows the
    // height below the day initials; the centre of the last cell lies well
    // inside that cell whatever the font.
    const int width = grid->rect[2] - grid->rect[0];
    const int height = grid->rect[3] - grid->rect[1];
    const int cell = width / 8;
    const int row = height / 7;
    Tap(grid->rect[2] - 5 - cell / 2, grid->rect[3] - 3 - row / 2);
    ASSERT_TRUE(DialogGone()) << "the tap did not end the dialog";
    const auto shown = WaitForRows(kEleventhOfApril, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), kEleventhOfApril);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(GoToDateProgramTest, BackAndCancelLeaveTheAgendaWhereItWas) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForRows(kToday)) << "no Agenda shown";

    ASSERT_TRUE(OpenDialog()) << "no date dialog";
    for (const char* key : {"right", "right", "down"}) Key(key);
    Key("back");
    ASSERT_TRUE(DialogGone()) << "Back did not end the dialog";
    auto shown = WaitForRows(kToday, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), kToday);

    ASSERT_TRUE(OpenDialog()) << "no date dialog the second time";
    Key("up");  // April on the selector
    ASSERT_EQ(Tool(device.Root(), {"softkey", "right"}).status, 0);
    ASSERT_TRUE(DialogGone()) << "Cancel did not end the dialog";
    ASSERT_EQ(Tool(device.Root(), {"wait-idle"}).status, 0);
    shown = WaitForRows(kToday, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), kToday);
    EXPECT_EQ(program.Close(), 0);
}

}  // namespace
