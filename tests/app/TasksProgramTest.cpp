// The Tasks view end to end: `palvero goto tasks` on a device with known
// tasks (due today, overdue, completed, undated, recurring, later) lists
// them under the headings of each grouping in the order of each sort, as
// its automation property "rows" tells; and a task ticked off with the Right
// key is in the store, where another process (palvero-device export) finds
// it complete.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace {

using namespace std::chrono_literals;
using namespace programtest;

// Wednesday 4 March 2026, 08:00, on the device's clock.
const std::vector<std::string> kClock = {"PALVERO_CLOCK=2026-03-04T08:00:00"};

// Judged from 4 March 2026, each task falls into a due group of its own: "File taxes" (2 March) is
// overdue, "Call Ann" is also past but done, "Water plants" (10 March, six days on) is within the
// next 7 days, and "Plan trip" (20 April) is later. Only "Water plants" has a start date and only
// "Plan trip" an importance, which the start and priority groupings rely on.
const char* const kTasks = R"({
  "tasks": [
    {"Subject": "Buy milk", "DueDate": "2026-03-04"},
    {"Subject": "File taxes", "DueDate": "2026-03-02"},
    {"Subject": "Call Ann", "DueDate": "2026-02-27", "Complete": true, "DateCompleted": "2026-02-28"},
    {"Subject": "Read book"},
    {"Subject": "Water plants", "StartDate": "2026-03-03", "DueDate": "2026-03-10",
     "RecurrencePattern": {"RecurrenceType": 1, "DayOfWeekMask": 4}},
    {"Subject": "Plan trip", "DueDate": "2026-04-20", "Importance": 2}
  ]
})";

class TasksProgramTest : public ::testing::Test {
protected:
    // Runs once per test, so all the cases of the grouping test share one import and differ only
    // in their options.
    void SetUp() override {
        const ToolRun imported = device.Import(kTasks);
        ASSERT_EQ(imported.status, 0) << imported.out;
    }
    // Starts the program on the Tasks view with these options besides the
    // fixed ones; the view's window once its rows are `expected`.
    std::optional<Window> ShowTasks(const std::string& options, const std::string& expected) {
        // The options are written before the program is launched, so that it starts with them. The
        // fixed part ends in a line break, so `options` begins on a line of its own.
        device.WriteOptions("App.SplashDelay=0\r\nTasks.GroupExp=4294967295\r\n" + options);
        // The new Program is constructed before the assignment destroys the old one, so a caller
        // that shows the view twice must close the first program itself, or both would be up on
        // one device.
        program = std::make_unique<Program>(device.Root(), std::vector<std::string>{"goto", "tasks"}, kClock);
        return WaitForProperty(device.Root(), "PV:Tasks", "rows", expected);
    }

    // Members are destroyed in reverse order, so the program goes before the device it runs on,
    // also when an ASSERT leaves a test early.
    ProgramDevice device;
    std::unique_ptr<Program> program;
};

TEST_F(TasksProgramTest, EachGroupingAndSortListsTheTasksUnderTheirHeadings) {
    struct Case {
        const char* what;
        const char* options;
        const char* rows;
    };
    // The expected rows follow from the dates in kTasks. Latest due date first, for example, gives
    // 20 April, 10 March, 4 March, 2 March, 27 February, and then the undated "Read book". Grouped
    // by due date, each heading holds one task, so that case shows the order of the groups but not
    // the sort. A heading's count covers the tasks listed: hiding completed ones takes "All tasks"
    // from 6 to 5.
    const Case cases[] = {
        {"by due date, earliest group first, subjects A to Z",
         "Tasks.Grouping=2\r\nTasks.GroupOrder=1\r\nTasks.Sort1=1\r\nTasks.Order1=1\r\nTasks.Sort2=0\r\nTasks.Sort3="
         "0\r\n",
         "Due : None (1 task)\n[ ] Read book\n"
         "Due : Past, done (1 task)\n[x] Call Ann\n"
         "Due : Overdue (1 task)\n[ ] File taxes\n"
         "Due : Today (1 task)\n[ ] Buy milk\n"
         "Due : Next 7 days (1 task)\n[ ] Water plants\n"
         "Due : Later (1 task)\n[ ] Plan trip\n"},
        {"by completion, complete first, subjects A to Z",
         "Tasks.Grouping=4\r\nTasks.GroupOrder=0\r\nTasks.Sort1=1\r\nTasks.Order1=1\r\nTasks.Sort2=0\r\nTasks.Sort3="
         "0\r\n",
         "Completed : Yes (1 task)\n[x] Call Ann\n"
         "Completed : No (5 tasks)\n[ ] Buy milk\n[ ] File taxes\n[ ] Plan trip\n[ ] Read book\n[ ] Water plants\n"},
        {"by priority, high first, subjects Z to A",
         "Tasks.Grouping=5\r\nTasks.GroupOrder=0\r\nTasks.Sort1=1\r\nTasks.Order1=0\r\nTasks.Sort2=0\r\nTasks.Sort3="
         "0\r\n",
         "Priority : High (1 task)\n[ ] Plan trip\n"
         "Priority : Normal (5 tasks)\n[ ] Water plants\n[ ] Read book\n[ ] File taxes\n[x] Call Ann\n[ ] Buy milk\n"},
        {"by start date, the started recurring task apart",
         "Tasks.Grouping=3\r\nTasks.GroupOrder=1\r\nTasks.Sort1=1\r\nTasks.Order1=1\r\nTasks.Sort2=0\r\nTasks.Sort3="
         "0\r\n",
         "Start : None (5 tasks)\n[ ] Buy milk\n[x] Call Ann\n[ ] File taxes\n[ ] Plan trip\n[ ] Read book\n"
         "Start : Started (1 task)\n[ ] Water plants\n"},
        {"all under one heading, latest due date first",
         "Tasks.Grouping=11\r\nTasks.Sort1=2\r\nTasks.Order1=0\r\nTasks.Sort2=0\r\nTasks.Sort3=0\r\n",
         "All tasks (6 tasks)\n[ ] Plan trip\n[ ] Water plants\n[ ] Buy milk\n[ ] File taxes\n[x] Call Ann\n"
         "[ ] Read book\n"},
        {"completed tasks hidden",
         "Tasks.Grouping=11\r\nTasks.ShowDone=0\r\nTasks.Sort1=1\r\nTasks.Order1=1\r\nTasks.Sort2=0\r\nTasks.Sort3="
         "0\r\n",
         "All tasks (5 tasks)\n[ ] Buy milk\n[ ] File taxes\n[ ] Plan trip\n[ ] Read book\n[ ] Water plants\n"},
    };
    for (const Case& c : cases) {
        // A case that shows no view ends the whole test, while a wrong row, title or exit code is
        // reported and the loop goes on.
        const auto view = ShowTasks(c.options, c.rows);
        ASSERT_TRUE(view) << c.what << ": no Tasks view shown";
        EXPECT_EQ(RowsOf(*view), c.rows) << c.what;
        EXPECT_EQ(view->text, "Tasks View");
        EXPECT_EQ(program->Close(), 0) << c.what;
    }
}

TEST_F(TasksProgramTest, ATaskTickedOffIsCompleteForAnotherProcess) {
    const std::string before =
        "All tasks (6 tasks)\n[ ] Buy milk\n[x] Call Ann\n[ ] File taxes\n[ ] Plan trip\n[ ] Read book\n"
        "[ ] Water plants\n";
    // One heading and subjects from A to Z make "Buy milk" the first row under the heading, so a
    // single Down reaches it.
    ASSERT_TRUE(
        ShowTasks("Tasks.Grouping=11\r\nTasks.Sort1=1\r\nTasks.Order1=1\r\nTasks.Sort2=0\r\nTasks.Sort3=0\r\n", before))
        << "no Tasks view shown";
    // From the heading down to "Buy milk", and ticked.
    ASSERT_EQ(Tool(device.Root(), {"key", "down"}).status, 0);
    ASSERT_EQ(Tool(device.Root(), {"key", "right"}).status, 0);
    // Only the mark changes: the sort is by subject and completed tasks stay listed, so the row
    // keeps its place and the count stays 6.
    const std::string after =
        "All tasks (6 tasks)\n[x] Buy milk\n[x] Call Ann\n[ ] File taxes\n[ ] Plan trip\n[ ] Read book\n"
        "[ ] Water plants\n";
    // Waiting for the ticked row keeps the export below from running ahead of the key press.
    const auto view = WaitForProperty(device.Root(), "PV:Tasks", "rows", after);
    ASSERT_TRUE(view);
    EXPECT_EQ(RowsOf(*view), after) << "the store's change came back to the view";
    const ToolRun exported = Tool(device.Root(), {"export"});
    ASSERT_EQ(exported.status, 0) << exported.out;
    // Output that is not JSON, or that has no "tasks", throws here or at the loop, which gtest
    // reports as a failure.
    const auto document = nlohmann::json::parse(exported.out);
    // Without this flag the loop would pass when no exported task is called "Buy milk".
    bool found = false;
    for (const auto& task : document.at("tasks")) {
        if (task.value("Subject", "") != "Buy milk") continue;
        found = true;
        EXPECT_TRUE(task.value("Complete", false)) << task.dump();
    }
    EXPECT_TRUE(found) << exported.out;
    EXPECT_EQ(program->Close(), 0);
}

}  // namespace
