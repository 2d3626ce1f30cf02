// "New Task" end to end: `palvero` on a temporary device opens the task
// editor from the Agenda's menu on the selected day; a subject typed into
// its subject editor, a due date picked in its date picker and Done put the
// task into the store, where the Agenda
// and palvero-device's export find it. Cancel leaves the store as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

const char* const kToday = "3/4/2026\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n";
const char* const kWithTheTask =
    "3/4/2026\n[ ] Buy milk\n3/5/2026\n[ ] Buy milk\n3/6/2026\n[ ] Buy milk\n3/7/2026\n3/8/2026\n";

// The editor's title is its title bar's text.
bool IsTaskEditorTitle(const Window& w) { return w.className == "DlgBar.2" && w.text == "New Task" && w.visible; }
bool IsSubjectEditorTitle(const Window& w) { return w.className == "DlgBar.2" && w.text == "Subject" && w.visible; }
bool IsDuePicker(const Window& w) { return w.className == "Dialog" && w.text == "Due" && w.visible; }

class TaskEditorProgramTest : public ::testing::Test {
protected:
    void SetUp() override { device.WriteOptions("App.SplashDelay=0\r\nApp.ViewLast=1\r\n"); }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void SoftKey(const std::string& which) { ASSERT_EQ(Tool(device.Root(), {"softkey", which}).status, 0) << which; }

    // Menu > "New Task", the one below the first. The editor's title bar
    // once it shows.
    std::optional<Window> OpenNewTask() {
        SoftKey("right");
        Key("down");
        Key("action");
        return WaitFor(device.Root(), IsTaskEditorTitle);
    }
    nlohmann::json Tasks() {
        const ToolRun exported = Tool(device.Root(), {"export"});
        EXPECT_EQ(exported.status, 0) << exported.out;
        const nlohmann::json document = nlohmann::json::parse(exported.out, nullptr, false);
        if (document.is_discarded() || !document.contains("tasks")) return nlohmann::json::array();
        return document["tasks"];
    }

    ProgramDevice device;
};

TEST_F(TaskEditorProgramTest, ANewTaskWithADueDateReachesTheAgendaAndTheStore) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForProperty(device.Root(), "PV:Agenda", "rows", kToday)) << "no Agenda shown";
    ASSERT_TRUE(OpenNewTask()) << "no task editor";

    // The subject, typed into its editor, which capitalises it.
    Key("action");
    ASSERT_TRUE(WaitFor(device.Root(), IsSubjectEditorTitle)) << "no subject editor";
    ASSERT_EQ(Tool(device.Root(), {"text", "buy milk"}).status, 0);
    SoftKey("left");
    ASSERT_TRUE(NoWindow(device.Root(), IsSubjectEditorTitle)) << "Done did not end the subject editor";

    // Down to the due date, two days on in its picker.
    for (int i = 0; i < 4; ++i) Key("down");
    Key("action");
    ASSERT_TRUE(WaitFor(device.Root(), IsDuePicker)) << "no date picker for the due date";
    Key("right");
    Key("right");
    Key("action");
    ASSERT_TRUE(NoWindow(device.Root(), IsDuePicker)) << "the picker did not end";
    SoftKey("left");
    ASSERT_TRUE(NoWindow(device.Root(), IsTaskEditorTitle)) << "Done did not end the editor";

    const nlohmann::json tasks = Tasks();
    ASSERT_EQ(tasks.size(), 1u) << tasks.dump();
    EXPECT_EQ(tasks[0].value("Subject", ""), "Buy milk");
    EXPECT_EQ(tasks[0].value("StartDate", ""), "2026-03-04");
    EXPECT_EQ(tasks[0].value("DueDate", ""), "2026-03-06");
    EXPECT_EQ(tasks[0].value("ReminderSet", false), true);
    EXPECT_EQ(tasks[0].value("ReminderTime", ""), "2026-03-04T08:00");

    // The task on each of its days.
    const auto agenda = WaitForProperty(device.Root(), "PV:Agenda", "rows", kWithTheTask);
    ASSERT_TRUE(agenda);
    EXPECT_EQ(RowsOf(*agenda), kWithTheTask);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(TaskEditorProgramTest, CancelLeavesTheStoreAsItWas) {
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForProperty(device.Root(), "PV:Agenda", "rows", kToday)) << "no Agenda shown";
    ASSERT_TRUE(OpenNewTask()) << "no task editor";
    SoftKey("right");
    ASSERT_TRUE(NoWindow(device.Root(), IsTaskEditorTitle)) << "Cancel did not end the editor";
    ASSERT_EQ(Tool(device.Root(), {"wait-idle"}).status, 0);
    EXPECT_TRUE(Tasks().empty());
    EXPECT_EQ(program.Close(), 0);
}

bool IsEditTaskTitle(const Window& w) { return w.className == "DlgBar.2" && w.text == "Edit Task" && w.visible; }
bool IsPreviewPage(const Window& w) { return w.className == "DISPLAYCLASS" && w.visible; }

TEST_F(TaskEditorProgramTest, ThePreviewsEditOpensTheTaskEditorAndItsChangeIsSaved) {
    ASSERT_EQ(device.Import(R"({"tasks": [{"Subject": "Buy milk", "DueDate": "2026-03-04"}]})").status, 0);
    Program program(device.Root(), {}, kClock);
    ASSERT_TRUE(WaitForProperty(device.Root(), "PV:Agenda", "rows",
                                "3/4/2026\n[ ] Buy milk\n3/5/2026\n3/6/2026\n3/7/2026\n3/8/2026\n"))
        << "no Agenda shown";
    // The task, first under the first day's heading.
    ASSERT_EQ(Tool(device.Root(), {"tap", "60", "85"}).status, 0);
    ASSERT_TRUE(WaitFor(device.Root(), IsPreviewPage)) << "no preview";
    SoftKey("left");
    ASSERT_TRUE(WaitFor(device.Root(), IsEditTaskTitle)) << "no task editor";
    // Priority, one step on: high.
    Key("down");
    Key("right");
    SoftKey("left");
    ASSERT_TRUE(NoWindow(device.Root(), IsEditTaskTitle)) << "Done did not end the editor";

    const nlohmann::json tasks = Tasks();
    ASSERT_EQ(tasks.size(), 1u) << tasks.dump();
    EXPECT_EQ(tasks[0].value("Subject", ""), "Buy milk");
    EXPECT_EQ(tasks[0].value("Importance", 1), 2);
    EXPECT_EQ(program.Close(), 0);
}

}  // namespace
