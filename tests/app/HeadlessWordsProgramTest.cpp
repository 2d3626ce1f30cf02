// The command line's open, edit and new end to end: `palvero WORD ...` on a
// temporary device shows the preview or editor in a process of its own,
// without a main window, and ends when it closes; what the editor saves is
// in the store. An item the store does not know ends the process at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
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
// Tuesday 10 March 2026 as a day number (days since 30 December 1899).
constexpr const char* kMarch10 = "46091";

std::function<bool(const Window&)> DialogTitled(const std::string& title) {
    return [title](const Window& w) { return w.className == "DlgBar.2" && w.visible && w.text == title; };
}
bool AnyWindow(const Window&) { return true; }

class HeadlessWordsProgramTest : public ::testing::Test {
protected:
    void SetUp() override { device.WriteOptions("App.SplashDelay=0\r\nRmd.ApptOn=0\r\n"); }
    void Key(const std::string& name) { ASSERT_EQ(Tool(device.Root(), {"key", name}).status, 0) << name; }
    void SoftKey(const std::string& which) { ASSERT_EQ(Tool(device.Root(), {"softkey", which}).status, 0) << which; }
    // The object id `import --ids` gave the first item.
    std::string ImportOne(const std::string& data) {
        const ToolRun imported = device.Import(data, true);
        EXPECT_EQ(imported.status, 0) << imported.out;
        // After the counts, one line per item: its place in the file and its id.
        std::istringstream lines(imported.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("[0] ") != std::string::npos) return line.substr(line.find(' ') + 1);
        }
        return {};
    }
    json Exported(const char* kind) {
        const ToolRun exported = Tool(device.Root(), {"export"});
        EXPECT_EQ(exported.status, 0) << exported.out;
        const json document = json::parse(exported.out, nullptr, false);
        if (document.is_discarded() || !document.contains(kind)) return json::array();
        return document[kind];
    }
    // Types `text` into the subject editor the first row opens.
    void TypeSubject(const std::string& text) {
        Key("action");
        ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("Subject"))) << "no subject editor";
        ASSERT_EQ(Tool(device.Root(), {"text", text}).status, 0);
        SoftKey("left");
        ASSERT_TRUE(NoWindow(device.Root(), DialogTitled("Subject"))) << "the subject editor did not end";
    }

    ProgramDevice device;
};

TEST_F(HeadlessWordsProgramTest, NewAppointmentOnADayStartsTwoHoursFromNowAndIsSaved) {
    Program program(device.Root(), {"new", "appointment", kMarch10}, kClock);
    ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("New Appointment"))) << "no editor";
    EXPECT_TRUE(MainWindows(device.Root()).empty()) << "a main window beside the editor";
    TypeSubject("dentist");
    SoftKey("left");
    EXPECT_EQ(ExitStatus(program.Process(), 30s), 0) << "the process did not end with the editor";

    const json appointments = Exported("appointments");
    ASSERT_EQ(appointments.size(), 1u) << appointments.dump();
    EXPECT_EQ(appointments[0].value("Subject", ""), "Dentist");
    EXPECT_EQ(appointments[0].value("Start", ""), "2026-03-10T10:00");
    EXPECT_EQ(appointments[0].value("End", ""), "2026-03-10T11:00");
}

TEST_F(HeadlessWordsProgramTest, NewTaskWithoutADayIsForToday) {
    Program program(device.Root(), {"new", "task"}, kClock);
    ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("New Task"))) << "no editor";
    TypeSubject("call back");
    SoftKey("left");
    EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);

    const json tasks = Exported("tasks");
    ASSERT_EQ(tasks.size(), 1u) << tasks.dump();
    EXPECT_EQ(tasks[0].value("Subject", ""), "Call back");
    EXPECT_EQ(tasks[0].value("StartDate", ""), "2026-03-04");
}

TEST_F(HeadlessWordsProgramTest, EditSavesTheChangeAndCancelKeepsTheItem) {
    const std::string oid = ImportOne(R"({"appointments": [{"Subject": "Review",
        "Start": "2026-03-05T09:00", "End": "2026-03-05T10:00"}]})");
    ASSERT_FALSE(oid.empty());
    {
        Program program(device.Root(), {"edit", oid}, kClock);
        ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("Edit Appointment"))) << "no editor";
        SoftKey("right");  // Cancel
        EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);
    }
    EXPECT_EQ(Exported("appointments")[0].value("Subject", ""), "Review");
    {
        Program program(device.Root(), {"edit", oid}, kClock);
        ASSERT_TRUE(WaitFor(device.Root(), DialogTitled("Edit Appointment"))) << "no editor";
        // The subject editor's caret is after the text it holds.
        TypeSubject(" board");
        SoftKey("left");
        EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);
    }
    const json appointments = Exported("appointments");
    ASSERT_EQ(appointments.size(), 1u);
    EXPECT_EQ(appointments[0].value("Subject", ""), "Review board");
    EXPECT_EQ(appointments[0].value("Start", ""), "2026-03-05T09:00");
}

TEST_F(HeadlessWordsProgramTest, OpenShowsThePreviewUntilBack) {
    const std::string oid = ImportOne(R"({"tasks": [{"Subject": "Buy milk", "DueDate": "2026-03-04"}]})");
    ASSERT_FALSE(oid.empty());
    Program program(device.Root(), {"open", oid}, kClock);
    // The page shows before its text is laid out: wait for the text.
    const auto page = WaitFor(device.Root(), [](const Window& w) {
        const auto text = w.properties.find("text");
        return w.className == "DISPLAYCLASS" && w.visible && text != w.properties.end() &&
               text->second.find("Buy milk") != std::string::npos;
    });
    ASSERT_TRUE(page) << "no preview of the task";
    Key("back");
    EXPECT_EQ(ExitStatus(program.Process(), 30s), 0);
}

TEST_F(HeadlessWordsProgramTest, AnItemTheStoreDoesNotKnowEndsAtOnce) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"open", "0"}, {"edit", "999999"}, {"new", "note"}, {"new", "voice"}}) {
        Program program(device.Root(), words, kClock);
        EXPECT_EQ(ExitStatus(program.Process(), 30s), 0) << words[0] << " " << words[1];
    }
    EXPECT_TRUE(NoWindow(device.Root(), AnyWindow, 1s));
}

}  // namespace
