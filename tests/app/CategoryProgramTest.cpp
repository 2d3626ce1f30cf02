// The category chooser end to end: `palvero` on a temporary device, driven
// by keys as on a Smartphone. Categories chosen from the appointment
// editor's row are saved with the appointment (`palvero-device export`),
// and a filter chosen from the Agenda's Filter menu narrows its rows; Back
// leaves the filter as it was. The chooser's list names its rows for
// automation ("rows", "[x] Name" a line).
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

using json = nlohmann::json;
using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

const char* const kData = R"({
  "categories": ["Health", "Business", "Holiday"],
  "appointments": [
    {"Subject": "Dentist", "Start": "2026-03-04T10:00", "End": "2026-03-04T11:00", "Categories": "Health"},
    {"Subject": "Lunch", "Start": "2026-03-04T12:30", "End": "2026-03-04T13:30"},
    {"Subject": "Team meeting", "Start": "2026-03-05T09:00", "End": "2026-03-05T10:00", "Categories": "Business"}
  ]
})";

const char* const kAllRows =
    "3/4/2026\n10:00a-11:00a Dentist\n12:30p-1:30p Lunch\n3/5/2026\n9:00a-10:00a Team meeting\n"
    "3/6/2026\n3/7/2026\n3/8/2026\n";
const char* const kBusinessRows = "3/4/2026\n3/5/2026\n9:00a-10:00a Team meeting\n3/6/2026\n3/7/2026\n3/8/2026\n";

// The appointment editor's categories row, from its first row.
constexpr int kCategoriesRow = 9;

std::function<bool(const Window&)> DialogTitled(const std::string& title) {
    return [title](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == title; };
}

class CategoryProgramTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const ToolRun init = Tool(device.Root(), {"init", "--force", "--profile", GetParam()});
        ASSERT_EQ(init.status, 0) << init.out;
        device.WriteOptions("App.SplashDelay=0\r\nApp.ViewStartup=1\r\nRmd.ApptOn=0\r\n");
        const ToolRun imported = device.Import(kData);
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
    void SoftKey(const std::string& side) { ASSERT_EQ(Tool(device.Root(), {"softkey", side}).status, 0) << side; }
    bool Shows(const std::string& title) { return WaitFor(device.Root(), DialogTitled(title)).has_value(); }
    bool Gone(const std::string& title) { return NoWindow(device.Root(), DialogTitled(title)); }
    // The chooser's rows once they are `expected` (or the last seen).
    std::string ChooserRows(const std::string& expected) {
        std::string last;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        do {
            for (const Window& w : Windows(device.Root())) {
                if (w.className != "SysListView32" || w.text != "CategoryList" || !w.visible) continue;
                const auto rows = w.properties.find("rows");
                last = rows != w.properties.end() ? rows->second : std::string();
            }
            if (last == expected) break;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return last;
    }
    // Menu > Filter > More..., the filter's chooser.
    void OpenFilterChooser() {
        SoftKey("right");
        Keys("up", 2);  // Filter, from the Menu's first item round to its last ones
        Key("right");
        Keys("up", 2);  // More..., above the separator and Show Tasks
        Key("action");
        ASSERT_TRUE(Shows("Filter (Agenda)")) << "no chooser";
    }

    ProgramDevice device;
    std::unique_ptr<Program> program;
};

TEST_P(CategoryProgramTest, TwoCategoriesChosenInTheEditorAreSavedWithANewAppointment) {
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Agenda shown";
    SoftKey("right");
    Key("action");  // New Appointment
    ASSERT_TRUE(Shows("New Appointment"));
    Keys("down", kCategoriesRow);
    Key("action");
    ASSERT_TRUE(Shows("Choose Categories")) << "the categories row opened no chooser";
    EXPECT_EQ(ChooserRows("[ ] Business\n[ ] Health\n[ ] Holiday\n"), "[ ] Business\n[ ] Health\n[ ] Holiday\n");
    Key("action");  // Business
    Keys("down", 2);
    Key("right");  // Holiday, as Enter would
    Key("left");   // nothing
    EXPECT_EQ(ChooserRows("[x] Business\n[ ] Health\n[x] Holiday\n"), "[x] Business\n[ ] Health\n[x] Holiday\n");
    SoftKey("left");
    ASSERT_TRUE(Gone("Choose Categories"));
    SoftKey("left");
    ASSERT_TRUE(Gone("New Appointment")) << "Done did not end the editor";

    const json appointments = device.ExportedAppointments();
    ASSERT_EQ(appointments.size(), 4u) << appointments.dump();
    bool found = false;
    for (const json& a : appointments) {
        if (a.contains("Subject") && !a.value("Subject", "").empty()) continue;
        found = true;
        EXPECT_EQ(a.value("Categories", ""), "Business, Holiday") << a.dump();
    }
    EXPECT_TRUE(found) << appointments.dump();
    EXPECT_EQ(program->Close(), 0);
}

TEST_P(CategoryProgramTest, AFilterChosenThroughTheDialogNarrowsTheAgendaAndBackKeepsIt) {
    ASSERT_TRUE(WaitForRows(kAllRows)) << "no Agenda shown";
    ASSERT_NO_FATAL_FAILURE(OpenFilterChooser());
    EXPECT_EQ(ChooserRows("[ ] Business\n[ ] Health\n[ ] Holiday\n"), "[ ] Business\n[ ] Health\n[ ] Holiday\n");
    Key("action");  // Business
    SoftKey("left");
    ASSERT_TRUE(Gone("Filter (Agenda)"));
    EXPECT_TRUE(WaitForRows(kBusinessRows, 15s)) << "the filter did not narrow the rows";

    // Health checked as well, then Back: the filter stays Business alone.
    ASSERT_NO_FATAL_FAILURE(OpenFilterChooser());
    EXPECT_EQ(ChooserRows("[x] Business\n[ ] Health\n[ ] Holiday\n"), "[x] Business\n[ ] Health\n[ ] Holiday\n");
    Key("down");
    Key("action");
    EXPECT_EQ(ChooserRows("[x] Business\n[x] Health\n[ ] Holiday\n"), "[x] Business\n[x] Health\n[ ] Holiday\n");
    Key("back");
    ASSERT_TRUE(Gone("Filter (Agenda)"));
    std::this_thread::sleep_for(300ms);
    const auto agenda = WaitForRows(kBusinessRows, 5s);
    ASSERT_TRUE(agenda);
    EXPECT_EQ(RowsOf(*agenda), kBusinessRows);
    EXPECT_EQ(program->Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CategoryProgramTest, ::testing::Values("pocketpc", "smartphone"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
