// The Today view end to end: `palvero` on a temporary device with known PIM
// data, started on Today. The window lists its one day (an all-day event, a
// trip that begins that day, the day's occurrence of a daily series moved by
// an exception, a task due), the busy strip's map and the appointments in
// conflict; a tap opens the preview; a new appointment after the selected
// one opens the editor at the hour that follows it; an item another process
// imports appears; a tap-and-hold opens the menu under the stylus.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock (running from there).
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

const char* const kKnownData = R"({
  "categories": ["Health", "Business"],
  "appointments": [
    {"Subject": "Company holiday", "Start": "2026-03-04", "End": "2026-03-05", "AllDayEvent": true},
    {"Subject": "Trip to Lyon", "Start": "2026-03-04T15:00", "End": "2026-03-06T11:00", "BusyStatus": 3},
    {"Subject": "Standup", "Start": "2026-03-02T09:00", "End": "2026-03-02T09:15",
     "RecurrencePattern": {"RecurrenceType": 0, "Interval": 1, "PatternStartDate": "2026-03-02", "NoEndDate": true,
       "Exceptions": [{"OriginalDate": "2026-03-04T09:00", "Start": "2026-03-04T10:00", "End": "2026-03-04T10:15"}]}},
    {"Subject": "Dentist", "Location": "Main Street 5", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00",
     "Categories": "Health"},
    {"Subject": "Lunch with Ann", "Start": "2026-03-04T12:30", "End": "2026-03-04T13:30", "BusyStatus": 1},
    {"Subject": "Team meeting", "Start": "2026-03-05T09:00", "End": "2026-03-05T10:00", "Categories": "Business"}
  ],
  "tasks": [
    {"Subject": "Buy milk", "DueDate": "2026-03-04"},
    {"Subject": "File taxes", "DueDate": "2026-03-07"}
  ]
})";

// What Today shows of it: no heading, the all-day event first, the series'
// occurrence at the time its exception gave it, the task due today.
const char* const kKnownRows =
    "All Day Company holiday\n"
    "10:00a-11:00a Dentist (Main Street 5)\n"
    "10:00a-10:15a Standup\n"
    "12:30p-1:30p Lunch with Ann\n"
    "3:00p-cont. Trip to Lyon\n"
    "[ ] Buy milk\n";
// One character an hour: busy at 10, tentative over lunch, out of office
// from the trip's start; the all-day event busy.
const char* const kKnownBusy = "..........b.tt.ooooooooo all-day b";
const char* const kKnownConflicts = "Dentist\nStandup\n";

std::string Property(const Window& window, const std::string& name) {
    const auto found = window.properties.find(name);
    return found != window.properties.end() ? found->second : std::string();
}

bool IsPage(const Window& w) { return w.className == "DISPLAYCLASS" && w.visible; }
bool IsPopupMenu(const Window& w) { return w.className == "#32768" && w.visible; }
bool IsList(const Window& w) { return w.className == "CX.MobileCalendarList" && w.visible; }
std::function<bool(const Window&)> DialogTitled(const std::string& title) {
    return [title](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == title; };
}

class TodayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.WriteOptions("App.SplashDelay=0\r\nApp.ViewStartup=2\r\nRmd.ApptOn=0\r\n");
        const ToolRun imported = device.Import(kKnownData);
        ASSERT_EQ(imported.status, 0) << imported.out;
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{}, kClock);
    }
    void TearDown() override {
        if (program) {
            EXPECT_EQ(program->Close(), 0);
        }
    }
    std::optional<Window> WaitForRows(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        return WaitForProperty(device.Root(), "PV:Today", "rows", expected, timeout);
    }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void SoftKey(const std::string& side) { ASSERT_EQ(Tool(device.Root(), {"softkey", side}).status, 0) << side; }
    // The list window's rectangle on the screen.
    std::vector<int> ListRect() {
        const auto list = WaitFor(device.Root(), IsList);
        return list ? list->rect : std::vector<int>{0, 0, 0, 0};
    }

    ProgramDevice device;
    std::unique_ptr<Program> program;
};

TEST_F(TodayProgramTest, TheDayShowsItsItemsItsBusyMapAndItsConflicts) {
    const auto today = WaitForRows(kKnownRows);
    ASSERT_TRUE(today) << "no Today shown";
    EXPECT_EQ(RowsOf(*today), kKnownRows);
    EXPECT_EQ(today->text, "Today View");
    EXPECT_EQ(Property(*today, "busy"), kKnownBusy);
    EXPECT_EQ(Property(*today, "conflicts"), kKnownConflicts);
    // The list lies below the strip, inside the view, to its bottom.
    const std::vector<int> list = ListRect();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_GT(list[1], today->rect[1]);
    EXPECT_EQ(list[3], today->rect[3]);
    // The next day: the trip goes on, the series is back at its own time.
    Key("right");
    const std::string tomorrow =
        "All Day Trip to Lyon\n"
        "9:00a-9:15a Standup\n"
        "9:00a-10:00a Team meeting\n";
    const auto next = WaitForRows(tomorrow, 15s);
    ASSERT_TRUE(next);
    EXPECT_EQ(RowsOf(*next), tomorrow);
}

TEST_F(TodayProgramTest, ATapOnARowOpensItsPreview) {
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Today shown";
    const std::vector<int> list = ListRect();
    // The first row, just below the list's top.
    ASSERT_EQ(Tool(device.Root(), {"tap", std::to_string(list[0] + 60), std::to_string(list[1] + 8)}).status, 0);
    std::optional<Window> last;
    const auto page = WaitFor(device.Root(), [&](const Window& w) {
        if (!IsPage(w)) return false;
        last = w;
        return Property(w, "text").find("Company holiday") != std::string::npos;
    });
    ASSERT_TRUE(page) << "no preview of the first row; last page: " << (last ? Property(*last, "text") : "none");
    Key("back");
    EXPECT_TRUE(NoWindow(device.Root(), IsPage));
}

TEST_F(TodayProgramTest, ANewAppointmentAfterTheSelectedOneOpensTheEditorAtTheHourThatFollows) {
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Today shown";
    // Down to the dentist's appointment, which ends at 11:00.
    Key("down");
    // Menu > New Appointment, its first item.
    SoftKey("right");
    Key("action");
    ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("New Appointment"))) << "no editor";
    SoftKey("left");
    std::string withIt = kKnownRows;
    const std::string after = "10:00a-10:15a Standup\n";
    withIt.insert(withIt.find(after) + after.size(), "11:00a-12:00p \n");
    const auto shown = WaitForRows(withIt, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), withIt);
}

TEST_F(TodayProgramTest, AnAppointmentImportedByAnotherProcessAppears) {
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Today shown";
    const ToolRun imported = device.Import(
        R"({"appointments": [{"Subject": "Call the plumber", "Start": "2026-03-04T11:30", "End": "2026-03-04T12:00"}]})");
    ASSERT_EQ(imported.status, 0) << imported.out;
    std::string withIt = kKnownRows;
    const std::string after = "10:00a-10:15a Standup\n";
    withIt.insert(withIt.find(after) + after.size(), "11:30a-12:00p Call the plumber\n");
    const auto shown = WaitForRows(withIt, 15s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsOf(*shown), withIt) << "the new appointment did not appear";
    EXPECT_EQ(Property(*shown, "busy"), "..........bbtt.ooooooooo all-day b");
}

// The list window hands the hold to the view in the view's coordinates,
// and the view opens its menu there: under the stylus, not a strip lower.
TEST_F(TodayProgramTest, ATapAndHoldOpensTheMenuUnderTheStylus) {
    ASSERT_TRUE(WaitForRows(kKnownRows)) << "no Today shown";
    const std::vector<int> list = ListRect();
    const int x = list[0] + 60;
    const int y = list[1] + 20;
    ASSERT_EQ(Tool(device.Root(), {"hold", std::to_string(x), std::to_string(y)}).status, 0);
    const auto menu = WaitFor(device.Root(), IsPopupMenu);
    ASSERT_TRUE(menu) << "no menu";
    ASSERT_EQ(menu->rect.size(), 4u);
    EXPECT_EQ(menu->rect[0], x);
    EXPECT_EQ(menu->rect[1], y);
    Key("back");
    EXPECT_TRUE(NoWindow(device.Root(), IsPopupMenu));
}

}  // namespace
