// The Week view end to end: `palvero` on a device with known PIM data,
// started in the Week view. Its window's automation property "rows" lists
// each day's box as it holds it (WeekText.h: the day with its busy hours,
// then its items), "selected" the selected day and "boxes" where each box
// and its item lines are. Which items land in which box, weeks from Monday,
// from Saturday and (today at the top) from Sunday, a tap that selects a
// day and one that opens an item's preview, a new appointment made from the
// selected day, and an appointment another process imports while the Week
// shows.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

// A standup on five days from Monday with two exceptions (5 March deleted,
// 6 March moved and renamed), two appointments of 4 March that overlap, an appointment over
// three days, all-day ones inside and after the week, and a task.
const char* const kKnownData = R"({
  "appointments": [
    {"Subject": "Standup", "Start": "2026-03-02T09:00", "End": "2026-03-02T09:15",
     "RecurrencePattern": {"RecurrenceType": 0, "Interval": 1, "PatternStartDate": "2026-03-02", "Occurrences": 5,
       "Exceptions": [{"OriginalDate": "2026-03-05T09:00", "Deleted": true},
                      {"OriginalDate": "2026-03-06T09:00", "Subject": "Late standup",
                       "Start": "2026-03-06T11:00", "End": "2026-03-06T11:15"}]}},
    {"Subject": "Budget meeting", "Location": "Room 4", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:30"},
    {"Subject": "Interview", "Start": "2026-03-04T11:00", "End": "2026-03-04T12:00", "BusyStatus": 3},
    {"Subject": "Trip to Lyon", "Start": "2026-03-06T15:00", "End": "2026-03-08T08:00"},
    {"Subject": "Holiday", "Start": "2026-03-07T00:00", "End": "2026-03-08T00:00", "AllDayEvent": true,
     "BusyStatus": 0},
    {"Subject": "Conference", "Start": "2026-03-09T00:00", "End": "2026-03-11T00:00", "AllDayEvent": true}
  ],
  "tasks": [
    {"Subject": "File taxes", "DueDate": "2026-03-07"}
  ]
})";

std::string Property(const Window& window, const std::string& name) {
    const auto found = window.properties.find(name);
    return found != window.properties.end() ? found->second : std::string();
}

// The days of the boxes in box order, from the rows (each day's first line).
std::string DaysOf(const std::string& rows) {
    std::istringstream lines(rows);
    std::string line, days;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] < '0' || line[0] > '9' || line.find('/') == std::string::npos) continue;
        if (line.find(' ') != std::string::npos && line.find(' ') < line.find('/')) continue;
        days += line.substr(0, line.find(' ')) + " ";
    }
    return days;
}

bool IsPreview(const Window& w) { return w.className == "Dialog" && w.visible && w.parent.empty(); }
bool IsPage(const Window& w) { return w.className == "DISPLAYCLASS" && w.visible; }
std::function<bool(const Window&)> DialogTitled(const std::string& title) {
    return [title](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == title; };
}

class WeekProgramTest : public ::testing::Test {
protected:
    // The Week first, its week from Monday unless `options` say otherwise.
    void Start(const std::string& options = "", const std::vector<std::string>& clock = kClock) {
        device.WriteOptions(
            "App.SplashDelay=0\r\nApp.ViewStartup=3\r\nRmd.ApptOn=0\r\nWeek.TodayAtTop=0\r\n"
            "Cal.1stDayOfWeek=1\r\n" +
            options);
        const ToolRun imported = device.Import(kKnownData);
        ASSERT_EQ(imported.status, 0) << imported.out;
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{}, clock);
    }
    // The Week's window once `accept` takes its rows (or the last seen).
    std::optional<Window> WaitForWeek(const std::function<bool(const Window&)>& accept,
                                      std::chrono::milliseconds timeout = 30s) {
        std::optional<Window> last;
        const auto found = WaitFor(
            device.Root(),
            [&](const Window& w) {
                if (w.className != "PV:Week7" || !w.visible) return false;
                last = w;
                return accept(w);
            },
            timeout);
        return found ? found : last;
    }
    std::optional<Window> WaitForRows(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        return WaitForWeek([&](const Window& w) { return Property(w, "rows") == expected; }, timeout);
    }
    std::optional<Window> WaitForRowsWith(const std::string& part, std::chrono::milliseconds timeout = 30s) {
        return WaitForWeek([&](const Window& w) { return Property(w, "rows").find(part) != std::string::npos; },
                           timeout);
    }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void SoftKey(const std::string& side) { ASSERT_EQ(Tool(device.Root(), {"softkey", side}).status, 0) << side; }
    void Tap(int x, int y) { ASSERT_EQ(Tool(device.Root(), {"tap", std::to_string(x), std::to_string(y)}).status, 0); }
    // Taps item line `line` of the box of `day` ("3/6/2026"), in screen
    // pixels from the view's "boxes"; false when the view has no such box
    // or has not painted its lines yet.
    bool TapLine(const Window& week, const std::string& day, int line) {
        std::istringstream lines(Property(week, "boxes"));
        std::string entry;
        while (std::getline(lines, entry)) {
            std::istringstream fields(entry);
            std::string date, box, content;
            int height = 0;
            fields >> date >> box >> content >> height;
            if (date != day || height <= 0) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            char comma = 0;
            std::istringstream area(content);
            area >> left >> comma >> top >> comma >> right >> comma >> bottom;
            Tap(week.rect[0] + (left + right) / 2, week.rect[1] + top + line * height + height / 2);
            return true;
        }
        return false;
    }
    // The Week's window once its "boxes" give a line height.
    std::optional<Window> WaitForLines() {
        return WaitForWeek([](const Window& w) {
            const std::string boxes = Property(w, "boxes");
            return !boxes.empty() && boxes.find(" 0\n") == std::string::npos;
        });
    }

    ProgramDevice device;
    std::unique_ptr<Program> program;
};

// What each box shows of the known data in the week from Monday 2 March.
const char* const kKnownWeek =
    "3/2/2026 busy=.........2..............\n"
    "9:00a-9:15a Standup\n"
    "3/3/2026 busy=.........2..............\n"
    "9:00a-9:15a Standup\n"
    "3/4/2026 busy=.........223............\n"
    "9:00a-9:15a Standup\n"
    "10:00a-11:30a Budget meeting (Room 4) [conflict]\n"
    "11:00a-12:00p Interview [conflict]\n"
    "3/5/2026\n"
    "3/6/2026 busy=...........2...222222222\n"
    "11:00a-11:15a Late standup\n"
    "3:00p-cont. Trip to Lyon\n"
    "3/7/2026 busy=222222222222222222222222 all-day=0\n"
    "All Day Holiday\n"
    "All Day Trip to Lyon\n"
    "[ ] File taxes\n"
    "3/8/2026 busy=22222222................\n"
    "cont.-8:00a Trip to Lyon\n";

// The occurrences of the series each on its day, the one deleted nowhere
// and the one moved at its new time under its new subject; the overlapping
// pair marked, the out-of-office hour in the busy map; a stay over three
// days as its start, a whole middle day and its end; the all-day holiday
// first in its day, free in the busy map; nothing of the next week.
TEST_F(WeekProgramTest, EachBoxShowsItsDaysItemsBusyHoursAndConflicts) {
    Start();
    const auto week = WaitForRows(kKnownWeek);
    ASSERT_TRUE(week) << "no Week shown";
    EXPECT_EQ(Property(*week, "rows"), kKnownWeek);
    EXPECT_EQ(week->text, "Week View");
    EXPECT_EQ(Property(*week, "selected"), "3/4/2026");
    // It fills the main window, and the view shown last is remembered.
    const auto main = MainWindows(device.Root());
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(week->parent, main[0].handle);
    EXPECT_EQ(week->rect, main[0].rect);
    EXPECT_EQ(program->Close(), 0);
    EXPECT_NE(ReadAsciiUtf16(device.ProgramFolder() / "palvero.dat").find("App.ViewLast=3\r\n"), std::string::npos);
}

struct WeekStart {
    const char* name;
    std::string options;
    std::string clock;
    std::string days;
};

// A case's name in test reports.
void PrintTo(const WeekStart& c, std::ostream* out) { *out << c.name; }

class WeekStartProgramTest : public WeekProgramTest, public ::testing::WithParamInterface<WeekStart> {};

TEST_P(WeekStartProgramTest, TheWeekStartsOnItsFirstDayAndSaturdayAndSundayShareABox) {
    const WeekStart& c = GetParam();
    Start(c.options, {"PALVERO_CLOCK=" + c.clock});
    const auto week = WaitForWeek([&](const Window& w) { return DaysOf(Property(w, "rows")) == c.days; });
    ASSERT_TRUE(week) << "no Week shown";
    EXPECT_EQ(DaysOf(Property(*week, "rows")), c.days) << Property(*week, "rows");
    // Where the weekend is: Saturday's box right above Sunday's, in one cell.
    std::istringstream lines(Property(*week, "boxes"));
    std::vector<std::vector<int>> boxes;
    std::string entry;
    while (std::getline(lines, entry)) {
        std::istringstream fields(entry);
        std::string date, box;
        fields >> date >> box;
        std::vector<int> r(4);
        char comma = 0;
        std::istringstream area(box);
        area >> r[0] >> comma >> r[1] >> comma >> r[2] >> comma >> r[3];
        boxes.push_back(r);
    }
    ASSERT_EQ(boxes.size(), 7u);
    if (c.options.find("TodayAtTop") != std::string::npos) {
        EXPECT_EQ(boxes[0][0], 0);  // today spans the width
        EXPECT_EQ(boxes[0][2], week->rect[2] - week->rect[0] - 1);
    } else {
        const size_t saturday = c.options.find("=6") != std::string::npos ? 0 : 5;
        EXPECT_EQ(boxes[saturday][0], boxes[saturday + 1][0]);
        EXPECT_EQ(boxes[saturday][2], boxes[saturday + 1][2]);
        EXPECT_EQ(boxes[saturday][3] + 2, boxes[saturday + 1][1]);
    }
    EXPECT_EQ(program->Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WeekStarts, WeekStartProgramTest,
    ::testing::Values(WeekStart{"FromMonday", "", "2026-03-04T08:00:00",
                                "3/2/2026 3/3/2026 3/4/2026 3/5/2026 3/6/2026 3/7/2026 3/8/2026 "},
                      // Saturday and Sunday share a box, so a week never starts on Sunday.
                      WeekStart{"SundayTakenAsMonday", "Cal.1stDayOfWeek=0\r\n", "2026-03-04T08:00:00",
                                "3/2/2026 3/3/2026 3/4/2026 3/5/2026 3/6/2026 3/7/2026 3/8/2026 "},
                      WeekStart{"FromSaturday", "Cal.1stDayOfWeek=6\r\n", "2026-03-04T08:00:00",
                                "2/28/2026 3/1/2026 3/2/2026 3/3/2026 3/4/2026 3/5/2026 3/6/2026 "},
                      // With today at the top the week starts on today's weekday.
                      WeekStart{"TodayAtTheTopOnASunday", "Week.TodayAtTop=1\r\n", "2026-03-08T08:00:00",
                                "3/8/2026 3/9/2026 3/10/2026 3/11/2026 3/12/2026 3/13/2026 3/14/2026 "}),
    [](const ::testing::TestParamInfo<WeekStart>& info) { return std::string(info.param.name); });

TEST_F(WeekProgramTest, ATapSelectsADayAndATapOnAnItemOfTheSelectedDayOpensItsPreview) {
    Start();
    ASSERT_TRUE(WaitForRows(kKnownWeek)) << "no Week shown";
    auto week = WaitForLines();
    ASSERT_TRUE(week);
    // Wednesday is selected: its second line opens the budget meeting.
    ASSERT_TRUE(TapLine(*week, "3/4/2026", 1)) << Property(*week, "boxes");
    const auto page = WaitFor(device.Root(), [](const Window& w) {
        return IsPage(w) && Property(w, "text").rfind("Budget meeting", 0) == 0;
    });
    ASSERT_TRUE(page) << "no preview of the budget meeting";
    Key("back");
    ASSERT_TRUE(NoWindow(device.Root(), IsPreview)) << "Back did not close the preview";
    // A tap on Friday only selects it.
    ASSERT_TRUE(TapLine(*week, "3/6/2026", 0));
    week = WaitForWeek([](const Window& w) { return Property(w, "selected") == "3/6/2026"; });
    ASSERT_TRUE(week);
    EXPECT_EQ(Property(*week, "selected"), "3/6/2026");
    EXPECT_FALSE(WaitFor(device.Root(), IsPreview, 500ms)) << "a tap on another day opened a preview";
    // Now Friday's first line opens the moved occurrence of the series.
    ASSERT_TRUE(TapLine(*week, "3/6/2026", 0));
    const auto moved = WaitFor(
        device.Root(), [](const Window& w) { return IsPage(w) && Property(w, "text").rfind("Late standup", 0) == 0; });
    ASSERT_TRUE(moved) << "no preview of the moved occurrence";
    Key("back");
    ASSERT_TRUE(NoWindow(device.Root(), IsPreview));
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(WeekProgramTest, ANewAppointmentFromTheSelectedDayOpensTheEditorOnThatDay) {
    Start();
    ASSERT_TRUE(WaitForRows(kKnownWeek)) << "no Week shown";
    auto week = WaitForLines();
    ASSERT_TRUE(week);
    ASSERT_TRUE(TapLine(*week, "3/5/2026", 0));
    ASSERT_TRUE(WaitForWeek([](const Window& w) { return Property(w, "selected") == "3/5/2026"; }));
    // Menu > New Appointment, the first item; Done saves it as proposed.
    SoftKey("right");
    Key("action");
    ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("New Appointment"))) << "no editor";
    SoftKey("left");
    ASSERT_TRUE(NoWindow(device.Root(), DialogTitled("New Appointment"))) << "Done did not end the editor";
    json made;
    for (const json& a : device.ExportedAppointments())
        if (a.value("Subject", "").empty()) made = a;
    ASSERT_FALSE(made.is_null()) << device.ExportedAppointments().dump();
    EXPECT_EQ(made.value("Start", "").rfind("2026-03-05T", 0), 0u) << made.dump();
    EXPECT_EQ(made.value("End", "").rfind("2026-03-05T", 0), 0u) << made.dump();
    // And Thursday's box shows it.
    week = WaitForWeek([](const Window& w) {
        const std::string rows = Property(w, "rows");
        const size_t thursday = rows.find("3/5/2026");
        return thursday != std::string::npos && rows.compare(thursday, 22, "3/5/2026 busy=........") == 0;
    });
    ASSERT_TRUE(week);
    const std::string rows = Property(*week, "rows");
    const size_t thursday = rows.find("3/5/2026");
    EXPECT_NE(rows.find("\n", thursday), rows.find("\n3/6/2026")) << "Thursday's box stayed empty:\n" << rows;
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(WeekProgramTest, AnAppointmentAnotherProcessImportsAppearsInItsBox) {
    Start();
    ASSERT_TRUE(WaitForRows(kKnownWeek)) << "no Week shown";
    const ToolRun imported = device.Import(
        R"({"appointments": [{"Subject": "Call the plumber", "Start": "2026-03-05T14:00", "End": "2026-03-05T14:30"}]})");
    ASSERT_EQ(imported.status, 0) << imported.out;
    std::string expected = kKnownWeek;
    const std::string thursday = "3/5/2026\n";
    expected.replace(expected.find(thursday), thursday.size(),
                     "3/5/2026 busy=..............2.........\n2:00p-2:30p Call the plumber\n");
    const auto week = WaitForRows(expected, 15s);
    ASSERT_TRUE(week);
    EXPECT_EQ(Property(*week, "rows"), expected) << "the imported appointment did not appear";
    EXPECT_EQ(program->Close(), 0);
}

}  // namespace
