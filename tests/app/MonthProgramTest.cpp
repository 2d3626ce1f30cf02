// The Month view end to end: `palvero` started in Month ("goto month") on a
// device with known PIM data. The view's automation properties say what it
// shows: "rows" each grid day under its date with its items, "cells" what
// each cell draws in the display mode (its day number, "*" on the selected
// day, then the mode's content), "preview" the pane's rows and "layout"
// where the grid and the pane lie. Multi-day, all-day and recurring items
// with exceptions land on their days, weeks start on Sunday or Monday, each
// display mode draws its content, the pane follows the selected day (by key
// and by tap), a new appointment made from a day takes that day's usual
// times, and an appointment imported by another process appears.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

// A two-day trip, an all-day conference, a weekly series on Tuesdays with
// one occurrence deleted and one moved, a task, and an item beyond the grid.
const char* const kKnownData = R"({
  "categories": ["Health", "Business"],
  "appointments": [
    {"Subject": "Dentist", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00", "Categories": "Health"},
    {"Subject": "Trip to Lyon", "Start": "2026-03-06T15:00", "End": "2026-03-08T11:00"},
    {"Subject": "Conference", "Start": "2026-03-16T00:00", "End": "2026-03-17T00:00", "AllDayEvent": true,
     "Categories": "Business"},
    {"Subject": "Yoga", "Start": "2026-03-03T18:00", "End": "2026-03-03T19:00",
     "RecurrencePattern": {"RecurrenceType": 1, "DayOfWeekMask": 4, "PatternStartDate": "2026-03-03",
                           "Occurrences": 4,
                           "Exceptions": [{"OriginalDate": "2026-03-10T18:00", "Deleted": true},
                                          {"OriginalDate": "2026-03-17T18:00", "Start": "2026-03-17T19:00",
                                           "End": "2026-03-17T20:00"}]}},
    {"Subject": "Next month", "Start": "2026-04-20T09:00", "End": "2026-04-20T10:00"}
  ],
  "tasks": [{"Subject": "File taxes", "DueDate": "2026-03-13"}]
})";

// The items of the known data by day ("M/D").
const std::map<std::string, std::string> kItems = {
    {"3/3", "6:00p-7:00p Yoga\n"},     {"3/4", "10:00a-11:00a Dentist\n"},     {"3/6", "3:00p-cont. Trip to Lyon\n"},
    {"3/7", "All Day Trip to Lyon\n"}, {"3/8", "cont.-11:00a Trip to Lyon\n"}, {"3/13", "[ ] File taxes\n"},
    {"3/16", "All Day Conference\n"},  {"3/17", "7:00p-8:00p Yoga\n"},         {"3/24", "6:00p-7:00p Yoga\n"},
};

// The 42 days of a grid from month/day of 2026 as "rows" lists them.
std::string GridRows(int month, int day, const std::map<std::string, std::string>& items = kItems) {
    static const int kDaysIn[] = {0, 31, 28, 31, 30, 31, 30};
    std::string rows;
    for (int i = 0; i < 42; ++i) {
        const std::string key = std::to_string(month) + "/" + std::to_string(day);
        rows += key + "/2026\n";
        const auto found = items.find(key);
        if (found != items.end()) rows += found->second;
        if (++day > kDaysIn[month]) {
            day = 1;
            ++month;
        }
    }
    return rows;
}

std::string Property(const Window& window, const std::string& name) {
    const auto found = window.properties.find(name);
    return found != window.properties.end() ? found->second : std::string();
}

class MonthProgramTest : public ::testing::Test {
protected:
    void Start(const std::string& options = "") {
        device.WriteOptions("App.SplashDelay=0\r\nRmd.ApptOn=0\r\n" + options);
        const ToolRun imported = device.Import(kKnownData);
        ASSERT_EQ(imported.status, 0) << imported.out;
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{"goto", "month"}, kClock);
    }
    std::optional<Window> WaitFor(const std::string& name, const std::string& value,
                                  std::chrono::milliseconds timeout = 30s) {
        return WaitForProperty(device.Root(), "PV:Month", name, value, timeout);
    }
    // Until the property holds `part` somewhere.
    std::optional<Window> WaitForPart(const std::string& name, const std::string& part) {
        return programtest::WaitFor(device.Root(), [&](const Window& w) {
            return w.className == "PV:Month" && w.visible && Property(w, name).find(part) != std::string::npos;
        });
    }
    std::optional<Window> Month() {
        return programtest::WaitFor(device.Root(),
                                    [](const Window& w) { return w.className == "PV:Month" && w.visible; });
    }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    // A tap on the grid's cell (0 .. 41) at its middle, from the view's
    // "layout" and its place on the screen.
    void TapCell(const Window& month, int cell) {
        int left = 0, top = 0, right = 0, bottom = 0;
        const std::string layout = Property(month, "layout");
        ASSERT_EQ(std::sscanf(layout.c_str(), "grid=%d,%d,%d,%d", &left, &top, &right, &bottom), 4) << layout;
        ASSERT_GE(month.rect.size(), 2u);
        const int x = month.rect[0] + left + (right - left) * (2 * (cell % 7) + 1) / 14;
        const int y = month.rect[1] + top + (bottom - top) * (2 * (cell / 7) + 1) / 12;
        ASSERT_EQ(Tool(device.Root(), {"tap", std::to_string(x), std::to_string(y)}).status, 0);
    }
    std::string Shown() {
        std::string out;
        for (const Window& w : Windows(device.Root()))
            if (w.visible) out += w.className + " \"" + w.text + "\"\n";
        return out;
    }

    ProgramDevice device;
    std::unique_ptr<Program> program;
};

TEST_F(MonthProgramTest, EachDayOfTheGridListsItsItemsWithWeeksFromSunday) {
    Start();
    const auto month = WaitFor("rows", GridRows(3, 1));
    ASSERT_TRUE(month) << "no Month shown with the known rows";
    EXPECT_EQ(Property(*month, "rows"), GridRows(3, 1));
    EXPECT_EQ(month->text, "Month View");
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(MonthProgramTest, WeeksStartOnMondayWhenChosen) {
    Start("Month.1stDayOfWeek=1\r\n");
    const auto month = WaitFor("rows", GridRows(2, 23));
    ASSERT_TRUE(month) << "no Month shown from Monday 23 February";
    EXPECT_EQ(Property(*month, "rows"), GridRows(2, 23));
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(MonthProgramTest, EachDisplayModeDrawsItsContentInTheCells) {
    struct Case {
        int display;
        std::vector<std::string> cells;
    } cases[] = {
        {0, {"\n3\n", "\n4*\n", "\n13\n", "\n16\n"}},
        {1, {"\n3 busy\n", "\n4* busy\n", "\n13\n", "\n16 busy\n"}},
        {2, {"\n3 1\n", "\n4* 1\n", "\n13 -/1\n", "\n16 1\n", "\n10\n"}},
        {5, {"\n3 afternoon\n", "\n4* morning\n", "\n13 tasks\n", "\n16 all-day\n", "\n10\n"}},
        {6, {"\n4* 10a:Dentist\n", "\n7 Trip to Lyon\n", "\n13 File taxes\n", "\n17 7p:Yoga\n", "\n10\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.display));
        device.WriteOptions("App.SplashDelay=0\r\nMonth.Display=" + std::to_string(c.display) + "\r\n");
        if (&c == &cases[0]) {
            ASSERT_EQ(device.Import(kKnownData).status, 0);
        }
        Program shown(device.Root(), {"goto", "month"}, kClock);
        const auto month = WaitForPart("cells", c.cells.back());
        ASSERT_TRUE(month) << Shown();
        ASSERT_TRUE(WaitFor("rows", GridRows(3, 1)));
        const auto painted = WaitForPart("cells", c.cells.front());
        ASSERT_TRUE(painted);
        const std::string cells = "\n" + Property(*painted, "cells");
        for (const std::string& cell : c.cells)
            EXPECT_NE(cells.find(cell), std::string::npos) << cell << " in" << cells;
        EXPECT_EQ(shown.Close(), 0);
    }
}

TEST_F(MonthProgramTest, ThePreviewPaneFollowsTheSelectedDay) {
    Start("Month.Preview=1\r\n");
    ASSERT_TRUE(WaitFor("preview", "10:00a-11:00a Dentist\n")) << "no pane with today's rows";
    Key("right");
    ASSERT_TRUE(WaitFor("preview", "Nothing on these days.")) << "no pane for Thursday 5 March";
    Key("right");
    ASSERT_TRUE(WaitFor("preview", "3:00p-cont. Trip to Lyon\n"));
    // The cell of Tuesday 17 March (the grid starts on Sunday 1 March).
    const auto month = Month();
    ASSERT_TRUE(month);
    ASSERT_NO_FATAL_FAILURE(TapCell(*month, 16));
    const auto tapped = WaitFor("preview", "7:00p-8:00p Yoga\n");
    ASSERT_TRUE(tapped) << "the tapped day is not in the pane";
    EXPECT_NE(("\n" + Property(*tapped, "cells")).find("\n17*"), std::string::npos) << Property(*tapped, "cells");
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(MonthProgramTest, ANewAppointmentFromTheSelectedDayTakesItsUsualTimes) {
    Start("Month.Preview=1\r\n");
    const auto month = WaitFor("rows", GridRows(3, 1));
    ASSERT_TRUE(month);
    // Wednesday 18 March, then Menu > New Appointment and Done.
    ASSERT_NO_FATAL_FAILURE(TapCell(*month, 17));
    ASSERT_TRUE(WaitForPart("cells", "\n18*\n"));
    ASSERT_EQ(Tool(device.Root(), {"softkey", "right"}).status, 0);
    Key("action");
    ASSERT_TRUE(programtest::WaitFor(
        device.Root(),
        [](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == "New Appointment"; }))
        << "no editor in\n"
        << Shown();
    ASSERT_EQ(Tool(device.Root(), {"softkey", "left"}).status, 0);
    std::string made;
    const auto saved = programtest::WaitFor(device.Root(), [&](const Window&) {
        const ToolRun exported = Tool(device.Root(), {"export"});
        const json document = json::parse(exported.out, nullptr, false);
        if (document.is_discarded() || !document.contains("appointments")) return false;
        for (const json& a : document["appointments"])
            if (a.value("Start", "").rfind("2026-03-18", 0) == 0) made = a.dump();
        return !made.empty();
    });
    ASSERT_TRUE(saved) << "no appointment on 18 March";
    const json a = json::parse(made);
    EXPECT_EQ(a.value("Start", ""), "2026-03-18T12:00") << made;
    EXPECT_EQ(a.value("End", ""), "2026-03-18T13:00") << made;
    std::map<std::string, std::string> items = kItems;
    items["3/18"] = "12:00p-1:00p \n";
    EXPECT_TRUE(WaitFor("rows", GridRows(3, 1, items), 15s)) << "the new appointment is not in the grid";
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(MonthProgramTest, AnAppointmentImportedByAnotherProcessAppears) {
    Start();
    ASSERT_TRUE(WaitFor("rows", GridRows(3, 1)));
    ASSERT_EQ(device
                  .Import(R"({"appointments": [{"Subject": "Late addition", "Start": "2026-03-20T09:00",
                                                "End": "2026-03-20T10:00"}]})")
                  .status,
              0);
    std::map<std::string, std::string> items = kItems;
    items["3/20"] = "9:00a-10:00a Late addition\n";
    EXPECT_TRUE(WaitFor("rows", GridRows(3, 1, items), 15s)) << "the imported appointment did not appear";
    EXPECT_EQ(program->Close(), 0);
}

}  // namespace
