// The appointment editor end to end: `palvero` on a temporary device, the
// editor reached from the Agenda's menu (New Appointment) and from the
// preview's Edit, driven by keys and typed text. What it saves reaches the
// Agenda at once and `palvero-device export` with its fields: a new
// appointment, a weekly series as the store expands it over two weeks, one
// occurrence of a series changed on its own, and a whole series moved from
// an occurrence's preview.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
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

const char* const kNoRows = "3/4/2026\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";
const char* const kLunchRows = "3/4/2026\n10:00a-11:00a Lunch (Cafe)\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";
// A new appointment at the Agenda's proposed time, without a subject.
const char* const kNewRows = "3/4/2026\n10:00a-11:00a \n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";

// A daily series from Monday 2 March, 9:00 to 9:15.
const char* const kDailyStandup = R"({"appointments": [
  {"Subject": "Standup", "Start": "2026-03-02T09:00", "End": "2026-03-02T09:15",
   "RecurrencePattern": {"RecurrenceType": 0, "Interval": 1, "PatternStartDate": "2026-03-02",
                         "NoEndDate": true}}]})";

// The Agenda's rows of the days from 3/`first`/2026 on, each day with
// `item` under its heading when `itemOn` says so.
std::string AgendaRows(int first, int days, const std::string& item, const std::function<bool(int)>& itemOn) {
    std::string rows;
    for (int day = first; day < first + days; ++day) {
        rows += "3/" + std::to_string(day) + "/2026\n";
        if (itemOn(day)) rows += item + "\n";
    }
    return rows;
}

// The editor's rows from the top: subject, location, start date and time,
// end date and time, all day, reminder, recurrence, categories, attendees,
// status, sensitivity, notes.
constexpr int kStartTimeRow = 3;
constexpr int kRecurrenceRow = 8;
constexpr int kNotesRow = 13;

// The first item under the first day's heading at 240x320.
constexpr int kFirstItemX = 60;
constexpr int kFirstItemY = 85;

std::string Property(const Window& window, const std::string& name) {
    const auto found = window.properties.find(name);
    return found != window.properties.end() ? found->second : std::string();
}

// A dialog's title shows in its title bar, a child of the dialog.
std::function<bool(const Window&)> DialogTitled(const std::string& title) {
    return [title](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == title; };
}

class AppointmentEditorProgramTest : public ::testing::Test {
protected:
    void Start(const std::string& data, const std::string& moreOptions = "") {
        device.WriteOptions("App.SplashDelay=0\r\nApp.ViewStartup=1\r\nRmd.ApptOn=0\r\n" + moreOptions);
        const ToolRun imported = device.Import(data);
        ASSERT_EQ(imported.status, 0) << imported.out;
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{}, kClock);
    }
    std::optional<Window> WaitForRows(const std::string& expected, std::chrono::milliseconds timeout = 30s) {
        return WaitForProperty(device.Root(), "PV:Agenda", "rows", expected, timeout);
    }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void Keys(const std::string& name, int times) {
        for (int i = 0; i < times; ++i) Key(name);
    }
    void Text(const std::string& text) { ASSERT_EQ(Tool(device.Root(), {"text", text}).status, 0) << text; }
    void SoftKey(const std::string& side) { ASSERT_EQ(Tool(device.Root(), {"softkey", side}).status, 0) << side; }
    void Tap(int x, int y) { ASSERT_EQ(Tool(device.Root(), {"tap", std::to_string(x), std::to_string(y)}).status, 0); }
    bool Shows(const std::string& title) { return WaitFor(device.Root(), DialogTitled(title)).has_value(); }
    // The visible windows' classes and texts, for a failure's message.
    std::string Shown() {
        std::string out;
        for (const Window& w : Windows(device.Root()))
            if (w.visible) out += w.className + " \"" + w.text + "\"\n";
        return out;
    }
    bool NoWindow(const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        do {
            if (!WaitFor(device.Root(), DialogTitled(title), 0ms)) return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Types `text` into the selected row: its first letter opens the row's
    // editor (titled `title`) with that letter, the rest goes into the
    // editor, Done keeps it.
    void TypeInto(const std::string& title, const std::string& text) {
        Text(text.substr(0, 1));
        ASSERT_TRUE(Shows(title)) << "no editor titled " << title << " in\n" << Shown();
        Text(text.substr(1));
        SoftKey("left");
        ASSERT_TRUE(NoWindow(title)) << "the editor titled " << title << " stayed";
    }
    void TypeNotes(const std::string& text) {
        Keys("down", kNotesRow);
        TypeInto("Notes", text);
    }
    // Menu > New Appointment, its recurrence row stepped once in place to
    // "Every Wednesday" (the Agenda's first day), and Done.
    void MakeWeeklySeries() {
        SoftKey("right");
        Key("action");
        ASSERT_TRUE(Shows("New Appointment")) << "no editor in\n" << Shown();
        Keys("down", kRecurrenceRow);
        Key("right");
        SoftKey("left");
        ASSERT_TRUE(NoWindow("New Appointment")) << "Done did not end the editor";
    }
    // The preview of the Agenda's first item, then its Edit, the first item
    // of its menu, with the question answered: yes for this occurrence, no
    // for the whole series.
    void EditFromPreview(const std::string& answer) {
        Tap(kFirstItemX, kFirstItemY);
        ASSERT_TRUE(WaitFor(device.Root(), [](const Window& w) { return w.className == "DISPLAYCLASS" && w.visible; }))
            << "no preview";
        SoftKey("right");
        Key("action");
        ASSERT_EQ(WaitForMessageBox(device.Root()).status, 0) << "no question";
        ASSERT_EQ(Tool(device.Root(), {"msgbox", "--answer", answer}).status, 0);
        ASSERT_TRUE(Shows("Edit Appointment")) << "no editor in\n" << Shown();
    }

    ProgramDevice device;
    std::unique_ptr<Program> program;
};

TEST_F(AppointmentEditorProgramTest, ANewAppointmentTypedAndSavedShowsInTheAgendaAndTheStore) {
    Start(R"({"appointments": []})");
    ASSERT_TRUE(WaitForRows(kNoRows)) << "no Agenda shown";
    // Menu > New Appointment, the first item.
    SoftKey("right");
    Key("action");
    ASSERT_TRUE(Shows("New Appointment")) << "no editor in\n" << Shown();
    TypeInto("Subject", "Lunch");
    Key("down");
    TypeInto("Location", "Cafe");
    Keys("down", kNotesRow - 1);
    TypeInto("Notes", "Ask Ann");
    SoftKey("left");
    ASSERT_TRUE(NoWindow("New Appointment")) << "Done did not end the editor";

    const json appointments = device.ExportedAppointments();
    ASSERT_EQ(appointments.size(), 1u) << appointments.dump();
    const json& a = appointments[0];
    EXPECT_EQ(a.value("Subject", ""), "Lunch");
    EXPECT_EQ(a.value("Location", ""), "Cafe");
    EXPECT_EQ(a.value("Body", ""), "Ask Ann");
    // The Agenda proposes the next whole hour after now for its first day.
    EXPECT_EQ(a.value("Start", ""), "2026-03-04T10:00") << a.dump();
    EXPECT_EQ(a.value("End", ""), "2026-03-04T11:00") << a.dump();
    EXPECT_FALSE(a.contains("RecurrencePattern")) << a.dump();
    EXPECT_NE(a.value("ReminderSet", false), true) << a.dump();

    // The Agenda shows it on its day at once.
    const auto agenda = WaitForRows(kLunchRows, 15s);
    ASSERT_TRUE(agenda);
    EXPECT_EQ(Property(*agenda, "rows"), kLunchRows);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(AppointmentEditorProgramTest, AWeeklySeriesMadeInTheEditorRecursAsTheStoreSays) {
    Start(R"({"appointments": []})");
    ASSERT_TRUE(WaitForRows(kNoRows)) << "no Agenda shown";
    ASSERT_NO_FATAL_FAILURE(MakeWeeklySeries());

    const json appointments = device.ExportedAppointments();
    ASSERT_EQ(appointments.size(), 1u) << appointments.dump();
    ASSERT_TRUE(appointments[0].contains("RecurrencePattern")) << appointments.dump();
    const json& pattern = appointments[0]["RecurrencePattern"];
    EXPECT_EQ(pattern.value("RecurrenceType", -1), 1) << pattern.dump();
    EXPECT_EQ(pattern.value("DayOfWeekMask", 0), 8) << pattern.dump();  // Wednesday
    EXPECT_EQ(pattern.value("Interval", 1), 1) << pattern.dump();
    EXPECT_EQ(pattern.value("PatternStartDate", "").rfind("2026-03-04", 0), 0u) << pattern.dump();

    // Wednesday 4 March is its first occurrence; the next is a week later,
    // outside the Agenda's five days.
    const auto agenda = WaitForRows(kNewRows, 15s);
    ASSERT_TRUE(agenda);
    EXPECT_EQ(Property(*agenda, "rows"), kNewRows);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(AppointmentEditorProgramTest, EditingOneOccurrenceMakesAnExceptionAndLeavesTheRest) {
    Start(kDailyStandup);
    const std::string daily = AgendaRows(4, 5, "9:00a-9:15a Standup", [](int) { return true; });
    ASSERT_TRUE(WaitForRows(daily)) << "no Agenda shown";
    ASSERT_NO_FATAL_FAILURE(EditFromPreview("yes"));
    TypeNotes("Moved");
    SoftKey("left");
    ASSERT_TRUE(NoWindow("Edit Appointment")) << "Done did not end the editor";

    const json appointments = device.ExportedAppointments();
    ASSERT_EQ(appointments.size(), 1u) << appointments.dump();
    const json& series = appointments[0];
    EXPECT_FALSE(series.contains("Body")) << series.dump();
    ASSERT_TRUE(series.contains("RecurrencePattern")) << series.dump();
    const json& pattern = series["RecurrencePattern"];
    EXPECT_EQ(pattern.value("RecurrenceType", -1), 0) << pattern.dump();
    ASSERT_TRUE(pattern.contains("Exceptions")) << pattern.dump();
    ASSERT_EQ(pattern["Exceptions"].size(), 1u) << pattern.dump();
    const json& exception = pattern["Exceptions"][0];
    EXPECT_EQ(exception.value("OriginalDate", "").rfind("2026-03-04T09:00", 0), 0u) << exception.dump();
    EXPECT_EQ(exception.value("Body", ""), "Moved") << exception.dump();
    // Every day still has its occurrence.
    EXPECT_TRUE(WaitForRows(daily, 15s));
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(AppointmentEditorProgramTest, AWeeklySeriesMadeInTheEditorFallsOnTheSameWeekdayOfTheNextWeek) {
    // Seven days a page: Right on the Agenda shows the next seven.
    Start(R"({"appointments": []})", "Agenda.Days=7\r\n");
    ASSERT_TRUE(WaitForRows(AgendaRows(4, 7, "", [](int) { return false; }))) << "no Agenda shown";
    ASSERT_NO_FATAL_FAILURE(MakeWeeklySeries());

    const json appointments = device.ExportedAppointments();
    ASSERT_EQ(appointments.size(), 1u) << appointments.dump();
    ASSERT_TRUE(appointments[0].contains("RecurrencePattern")) << appointments.dump();
    const json& pattern = appointments[0]["RecurrencePattern"];
    EXPECT_EQ(pattern.value("DayOfWeekMask", 0), 8) << pattern.dump();  // Wednesday
    EXPECT_EQ(pattern.value("Interval", 0), 1) << pattern.dump();
    EXPECT_TRUE(pattern.value("NoEndDate", false)) << pattern.dump();

    // Every Wednesday, and no other day: 4 March, then 11 March.
    const auto wednesday = [](int day) { return day % 7 == 4; };
    EXPECT_TRUE(WaitForRows(AgendaRows(4, 7, "10:00a-11:00a ", wednesday), 15s));
    Key("right");
    const std::string nextWeek = AgendaRows(11, 7, "10:00a-11:00a ", wednesday);
    const auto agenda = WaitForRows(nextWeek, 15s);
    ASSERT_TRUE(agenda) << "the next seven days did not show the series";
    EXPECT_EQ(Property(*agenda, "rows"), nextWeek);
    EXPECT_EQ(program->Close(), 0);
}

TEST_F(AppointmentEditorProgramTest, EditingTheWholeSeriesFromAnOccurrencesPreviewMovesEveryOccurrence) {
    Start(kDailyStandup);
    ASSERT_TRUE(WaitForRows(AgendaRows(4, 5, "9:00a-9:15a Standup", [](int) { return true; }))) << "no Agenda shown";
    ASSERT_NO_FATAL_FAILURE(EditFromPreview("no"));
    // The start time typed in its picker: 11:30; the end keeps the length.
    Keys("down", kStartTimeRow);
    Key("action");
    ASSERT_TRUE(Shows("Start time")) << "no time picker in\n" << Shown();
    for (const char* key : {"1", "1", "right", "3", "0"}) Key(key);
    SoftKey("left");
    ASSERT_TRUE(NoWindow("Start time")) << "Done did not end the time picker";
    SoftKey("left");
    ASSERT_TRUE(NoWindow("Edit Appointment")) << "Done did not end the editor";

    const json appointments = device.ExportedAppointments();
    ASSERT_EQ(appointments.size(), 1u) << appointments.dump();
    const json& series = appointments[0];
    EXPECT_EQ(series.value("Start", ""), "2026-03-02T11:30") << series.dump();
    EXPECT_EQ(series.value("End", ""), "2026-03-02T11:45") << series.dump();
    ASSERT_TRUE(series.contains("RecurrencePattern")) << series.dump();
    const json& pattern = series["RecurrencePattern"];
    EXPECT_EQ(pattern.value("RecurrenceType", -1), 0) << pattern.dump();
    EXPECT_FALSE(pattern.contains("Exceptions") && !pattern["Exceptions"].empty()) << pattern.dump();
    // Every day's occurrence moved with it.
    const std::string moved = AgendaRows(4, 5, "11:30a-11:45a Standup", [](int) { return true; });
    const auto agenda = WaitForRows(moved, 15s);
    ASSERT_TRUE(agenda);
    EXPECT_EQ(Property(*agenda, "rows"), moved);
    EXPECT_EQ(program->Close(), 0);
}

}  // namespace
