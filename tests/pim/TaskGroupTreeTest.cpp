// The task grouping tree: which group of each mode a task lands in (every
// task lands in one, up to the last valid day), the order of the groups,
// subject and category groups, the expand state across rebuilds, and the
// captions, whose count text comes from a translation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PimTestSupport.h"
#include "TempDevice.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "pim/TaskGroupTree.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

// Wednesday 4 March 2026.
const DWORD kToday = DayNumber(MakeDate(3, 4, 2026, 0, 0));

// Gives midnight of the day that many days from today, so Day(-1) is 3 March 2026. The sum is
// signed because the day number is unsigned and offsets may be negative.
DATE Day(long long fromToday) { return static_cast<DATE>(static_cast<long long>(kToday) + fromToday); }

// The trees under test are locals of the test bodies and get plain task pointers from this
// fixture. The fixture is destroyed after the body has ended, so the tasks outlive the trees that
// list them.
class TaskGroupTreeTest : public ::testing::Test {
protected:
    // The labels the tests expect are texts of this module, so it has to be in place before a body
    // builds its first tree.
    void SetUp() override { UseLanguageModule(device); }
    // The text module is a setting shared beyond the fixture. It is reset here, while the device
    // still exists, so that the next test does not inherit it.
    void TearDown() override { SetPimTextModule(nullptr); }

    // Returns a borrowed pointer that stays valid while more tasks are added: the vector may move
    // its unique_ptrs, but not the tasks they point to. Fields other than the subject keep the
    // wrapper's defaults, which the tables below rely on for "undated" and "not complete".
    COutlookMobileTask* Task(const WCHAR* subject) {
        tasks.push_back(std::make_unique<COutlookMobileTask>());
        tasks.back()->subject = subject;
        return tasks.back().get();
    }
    // Joins the labels in list order. An empty label still leaves its separator, so "Work|Home|"
    // means three groups, the last one without a label.
    static std::string Labels(const CTaskGroupTree& tree) {
        std::string out;
        for (CTaskList_GroupNode* g = tree.GetFirst(); g != nullptr; g = g->next) {
            if (g != tree.GetFirst()) out += "|";
            out += U8(g->GetLabel());
        }
        return out;
    }
    // The labels of the groups holding the task.
    static std::vector<std::string> GroupsOf(const CTaskGroupTree& tree, const COutlookMobileTask* task) {
        std::vector<std::string> out;
        for (CTaskList_GroupNode* g = tree.GetFirst(); g != nullptr; g = g->next) {
            // Adds one entry for each membership, not for each group. A task listed twice in the
            // same group gives two entries, so a size of 1 rules out both a second group and a
            // double listing.
            for (const COutlookMobileTask* member : g->GetTasks())
                if (member == task) out.push_back(U8(g->GetLabel()));
        }
        return out;
    }

    pal::testing::TempDevice device;
    std::vector<std::unique_ptr<COutlookMobileTask>> tasks;
};

// Describes a task by day offsets. Each date needs its own flag because the offset 0 is a real
// value, today, and cannot also mean "no date".
struct TaskFacts {
    long long due = 0;  // days from today
    bool hasDue = false;
    long long start = 0;
    bool hasStart = false;
    bool complete = false;
    long long completed = 0;  // days from today
    bool hasCompleted = false;
    LONG importance = IMPORTANCE_NORMAL;
    LONG sensitivity = 0;
};

// Writes the fields directly instead of going through the date setters, so each fact stands alone:
// a start date without a due date stays, and a task can be complete without a completion date.
// Dates whose flag is off are left at the wrapper's default.
void Apply(COutlookMobileTask& task, const TaskFacts& f) {
    if (f.hasDue) task.dueDate = Day(f.due);
    if (f.hasStart) task.startDate = Day(f.start);
    if (f.complete) task.SetFlag(ITEMFLAG_COMPLETE, TRUE);
    if (f.hasCompleted) task.completionDate = Day(f.completed);
    task.importance = f.importance;
    task.sensitivity = f.sensitivity;
}

TaskFacts Due(long long days, bool complete = false) {
    TaskFacts f;
    f.due = days;
    f.hasDue = true;
    f.complete = complete;
    return f;
}
TaskFacts Start(long long days, bool complete = false) {
    TaskFacts f;
    f.start = days;
    f.hasStart = true;
    f.complete = complete;
    return f;
}
// Counts backwards: CompletedAgo(7) stores the offset -7. A negative argument gives a completion
// in the future, so CompletedAgo(-1) is tomorrow.
TaskFacts CompletedAgo(long long days) {
    TaskFacts f;
    f.complete = true;
    f.completed = -days;
    f.hasCompleted = true;
    return f;
}

TEST_F(TaskGroupTreeTest, EveryTaskLandsInExactlyOneGroupOfItsMode) {
    // The last valid day as an offset from today, in the form Due() and Start() take. The cast
    // keeps the subtraction signed.
    const long long lastDay = static_cast<long long>(kLastTaskDay) - kToday;
    TaskFacts completeNoDate;
    completeNoDate.complete = true;
    TaskFacts highImportance;
    highImportance.importance = IMPORTANCE_HIGH;
    TaskFacts oddImportance;
    // Neither this value nor the sensitivity 9 below has a group of its own. Such tasks must fall
    // back to "Normal" rather than drop out of the tree.
    oddImportance.importance = 7;
    TaskFacts confidential;
    confidential.sensitivity = 3;
    TaskFacts oddSensitivity;
    oddSensitivity.sensitivity = 9;
    struct Case {
        const char* edge;
        int mode;
        TaskFacts facts;
        const char* group;
    };
    // The rows sit on both sides of each limit: 7 days is still "Next 7 days", 8 is "Next 30
    // days", 30 stays there and 31 is "Later". With due dates, completion matters only for the
    // past: day -1 is "Overdue" or "Past, done", while day 0 is "Today" either way. With start
    // dates it changes nothing. A completion date needs the complete flag and a date to leave
    // "None", and one in the future counts as today.
    const Case cases[] = {
        {"undated", TASKGROUP_DUEDATE, TaskFacts(), "None"},
        {"due today", TASKGROUP_DUEDATE, Due(0), "Today"},
        {"due today and complete", TASKGROUP_DUEDATE, Due(0, true), "Today"},
        {"due yesterday", TASKGROUP_DUEDATE, Due(-1), "Overdue"},
        {"due yesterday and complete", TASKGROUP_DUEDATE, Due(-1, true), "Past, done"},
        {"due a year ago and complete", TASKGROUP_DUEDATE, Due(-365, true), "Past, done"},
        {"due tomorrow", TASKGROUP_DUEDATE, Due(1), "Next 7 days"},
        {"due in 7 days", TASKGROUP_DUEDATE, Due(7), "Next 7 days"},
        {"due in 8 days", TASKGROUP_DUEDATE, Due(8), "Next 30 days"},
        {"due in 30 days", TASKGROUP_DUEDATE, Due(30), "Next 30 days"},
        {"due in 31 days", TASKGROUP_DUEDATE, Due(31), "Later"},
        {"due 30 December 2999", TASKGROUP_DUEDATE, Due(lastDay - 1), "Later"},
        {"due 31 December 2999, the last valid day", TASKGROUP_DUEDATE, Due(lastDay), "Later"},
        {"undated start", TASKGROUP_STARTDATE, TaskFacts(), "None"},
        {"started yesterday", TASKGROUP_STARTDATE, Start(-1), "Started"},
        {"started yesterday and complete", TASKGROUP_STARTDATE, Start(-1, true), "Started"},
        {"starts today", TASKGROUP_STARTDATE, Start(0), "Today"},
        {"starts in 7 days", TASKGROUP_STARTDATE, Start(7), "Next 7 days"},
        {"starts in 8 days", TASKGROUP_STARTDATE, Start(8), "Next 30 days"},
        {"starts 31 December 2999", TASKGROUP_STARTDATE, Start(lastDay), "Later"},
        {"not complete", TASKGROUP_COMPLETE, TaskFacts(), "No"},
        {"complete", TASKGROUP_COMPLETE, completeNoDate, "Yes"},
        {"incomplete, completion grouping", TASKGROUP_DATECOMPLETED, TaskFacts(), "None"},
        {"complete without a date", TASKGROUP_DATECOMPLETED, completeNoDate, "None"},
        {"completed today", TASKGROUP_DATECOMPLETED, CompletedAgo(0), "Today"},
        {"completed tomorrow (clock set back)", TASKGROUP_DATECOMPLETED, CompletedAgo(-1), "Today"},
        {"completed yesterday", TASKGROUP_DATECOMPLETED, CompletedAgo(1), "Past 7 days"},
        {"completed 7 days ago", TASKGROUP_DATECOMPLETED, CompletedAgo(7), "Past 7 days"},
        {"completed 8 days ago", TASKGROUP_DATECOMPLETED, CompletedAgo(8), "Past 30 days"},
        {"completed 30 days ago", TASKGROUP_DATECOMPLETED, CompletedAgo(30), "Past 30 days"},
        {"completed 31 days ago", TASKGROUP_DATECOMPLETED, CompletedAgo(31), "Older"},
        {"normal importance", TASKGROUP_PRIORITY, TaskFacts(), "Normal"},
        {"high importance", TASKGROUP_PRIORITY, highImportance, "High"},
        {"an importance the store should not hold", TASKGROUP_PRIORITY, oddImportance, "Normal"},
        {"normal sensitivity", TASKGROUP_SENSITIVITY, TaskFacts(), "Normal"},
        {"confidential", TASKGROUP_SENSITIVITY, confidential, "Confidential"},
        {"a sensitivity the store should not hold", TASKGROUP_SENSITIVITY, oddSensitivity, "Normal"},
        {"any task, all", TASKGROUP_ALL, completeNoDate, "All tasks"},
    };
    for (const Case& c : cases) {
        // Each case gets a new tree, so no group holds tasks of an earlier one.
        CTaskGroupTree tree;
        tree.BuildGroups(c.mode, TRUE, kToday);
        COutlookMobileTask* task = Task(u"Task");
        Apply(*task, c.facts);
        EXPECT_TRUE(tree.AddTask(task)) << c.edge;
        const std::vector<std::string> groups = GroupsOf(tree, task);
        // Fatal, because the next line reads groups[0], which does not exist if the task landed
        // nowhere.
        ASSERT_EQ(groups.size(), 1u) << c.edge;
        EXPECT_EQ(groups[0], c.group) << c.edge;
    }
}

TEST_F(TaskGroupTreeTest, FixedGroupsComeInTheChosenOrder) {
    struct Case {
        int mode;
        BOOL ascending;
        const char* labels;
    };
    // Fixed groups exist as soon as the tree is built, even with no task in them, and descending
    // order is the exact reverse of ascending. Subject grouping has nothing to show yet: its
    // groups come from the tasks that are added.
    const Case cases[] = {
        {TASKGROUP_DUEDATE, TRUE, "None|Past, done|Overdue|Today|Next 7 days|Next 30 days|Later"},
        {TASKGROUP_DUEDATE, FALSE, "Later|Next 30 days|Next 7 days|Today|Overdue|Past, done|None"},
        {TASKGROUP_STARTDATE, TRUE, "None|Started|Today|Next 7 days|Next 30 days|Later"},
        {TASKGROUP_COMPLETE, TRUE, "No|Yes"},
        {TASKGROUP_COMPLETE, FALSE, "Yes|No"},
        {TASKGROUP_PRIORITY, TRUE, "Low|Normal|High"},
        {TASKGROUP_PRIORITY, FALSE, "High|Normal|Low"},
        {TASKGROUP_SENSITIVITY, TRUE, "Normal|Personal|Private|Confidential"},
        {TASKGROUP_DATECOMPLETED, FALSE, "Today|Past 7 days|Past 30 days|Older|None"},
        {TASKGROUP_ALL, FALSE, "All tasks"},
        {TASKGROUP_NONE, TRUE, ""},
        {8, TRUE, ""},
        {TASKGROUP_SUBJECT, TRUE, ""},
    };
    for (const Case& c : cases) {
        CTaskGroupTree tree;
        tree.BuildGroups(c.mode, c.ascending, kToday);
        EXPECT_EQ(Labels(tree), c.labels) << "mode " << c.mode << " ascending " << c.ascending;
    }
    CTaskGroupTree tree;
    tree.BuildGroups(40, TRUE, kToday);
    EXPECT_EQ(tree.GetMode(), TASKGROUP_CATEGORY) << "an unknown mode groups by category";
    EXPECT_FALSE(tree.AddTask(nullptr));
    // Rebuilding the same tree with another mode replaces its groups. With TASKGROUP_NONE there
    // are none, so AddTask has to report that the task was not placed.
    tree.BuildGroups(TASKGROUP_NONE, TRUE, kToday);
    EXPECT_FALSE(tree.AddTask(Task(u"Alone"))) << "no groups, no home";
}

TEST_F(TaskGroupTreeTest, SubjectGroupsIgnoreCaseAndSortByName) {
    CTaskGroupTree tree;
    tree.BuildGroups(TASKGROUP_SUBJECT, TRUE, kToday);
    COutlookMobileTask* call = Task(u"call Ann");
    COutlookMobileTask* callAgain = Task(u"Call ANN");
    COutlookMobileTask* buy = Task(u"Buy milk");
    COutlookMobileTask* nameless = Task(u"");
    for (COutlookMobileTask* t : {call, callAgain, buy, nameless}) EXPECT_TRUE(tree.AddTask(t));
    // Before a sort, groups stand in the order their first task arrived, and a group keeps the
    // spelling of that task: "call Ann", not "Call ANN". An empty subject gets a text of its own.
    EXPECT_EQ(Labels(tree), "call Ann|Buy milk|(No Subject)");
    EXPECT_EQ(tree.GetFirst()->GetCount(), 2) << "two subjects differing in case share a group";
    // TRUE sorts ascending and FALSE descending. Only the groups move, as the member checks below
    // show.
    tree.SortGroupsByName(TRUE);
    EXPECT_EQ(Labels(tree), "(No Subject)|Buy milk|call Ann");
    tree.SortGroupsByName(FALSE);
    EXPECT_EQ(Labels(tree), "call Ann|Buy milk|(No Subject)");
    // Members keep the order they were offered in.
    EXPECT_EQ(tree.GetFirst()->GetTask(0), call);
    EXPECT_EQ(tree.GetFirst()->GetTask(1), callAgain);
    // A subject longer than a label: the first 127 characters decide.
    const std::u16string longer(200, u'x');
    COutlookMobileTask* first = Task(longer.c_str());
    // The two subjects differ only in the 201st character, far behind the part that makes the
    // label, so they must share a group. That group is new and is appended at the end, even though
    // the tree was sorted before.
    COutlookMobileTask* second = Task((longer + u"y").c_str());
    tree.AddTask(first);
    tree.AddTask(second);
    EXPECT_EQ(tree.GetLast()->GetCount(), 2);
    EXPECT_EQ(tree.GetLast()->GetLabel().GetLength(), kTaskGroupNameChars);
}

TEST_F(TaskGroupTreeTest, ATaskIsListedUnderEachOfItsCategories) {
    CTaskGroupTree tree;
    tree.BuildGroups(TASKGROUP_CATEGORY, TRUE, kToday);
    COutlookMobileTask* both = Task(u"Both");
    both->categories.Parse(u"Work, Home");
    COutlookMobileTask* work = Task(u"Work only");
    work->categories.Parse(u"work");
    COutlookMobileTask* none = Task(u"None");
    COutlookMobileTask* twice = Task(u"Twice");
    // The same category in two spellings. Both match the existing "Home" group, which must take
    // the task once.
    twice->categories.Parse(u"Home, HOME");
    for (COutlookMobileTask* t : {both, work, none, twice}) EXPECT_TRUE(tree.AddTask(t));
    // Groups are again in order of first use: "Both" creates Work and Home, and the task without
    // categories creates the third. That one has an empty label, hence the trailing separator.
    EXPECT_EQ(Labels(tree), "Work|Home|");
    EXPECT_EQ(GroupsOf(tree, both), (std::vector<std::string>{"Work", "Home"}));
    EXPECT_EQ(tree.GetAt(0)->GetCount(), 2);
    EXPECT_EQ(tree.GetAt(1)->GetCount(), 2) << "a category named twice lists the task once";
    // The text "None" appears only in the caption. The label itself stays empty, which is also why
    // this group sorts first below.
    EXPECT_EQ(U8(tree.GetAt(2)->GetCaption()), "None") << "the group of tasks without categories";
    tree.SortGroupsByName(TRUE);
    EXPECT_EQ(Labels(tree), "|Home|Work");
}

TEST_F(TaskGroupTreeTest, ExpandStateSurvivesARebuild) {
    CTaskGroupTree tree;
    tree.BuildGroups(TASKGROUP_PRIORITY, FALSE, kToday);
    tree.SetExpandMask(0);
    // Setting the mask does not by itself show in the groups here. This call carries it over to
    // the nodes, and is repeated after each build.
    tree.ApplyExpandState();
    for (CTaskList_GroupNode* g = tree.GetFirst(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsExpanded());
    tree.GetAt(0)->ToggleExpanded();  // High
    tree.BuildGroups(TASKGROUP_PRIORITY, FALSE, kToday);
    // The toggle on the old node has reached the mask by now, without a call of
    // CollectExpandState. Only High was expanded, so the mask holds its single bit and nothing
    // else.
    EXPECT_EQ(tree.GetExpandMask(), 0x40u);
    tree.ApplyExpandState();
    EXPECT_TRUE(tree.GetAt(0)->IsExpanded());
    EXPECT_FALSE(tree.GetAt(1)->IsExpanded());
    // "All" is always expanded after a build.
    tree.BuildGroups(TASKGROUP_ALL, TRUE, kToday);
    tree.ApplyExpandState();
    EXPECT_TRUE(tree.GetFirst()->IsExpanded());

    // Category groups by name; subject groups and the uncategorized group
    // start collapsed.
    CCategoryItemsVariable names;
    names.Parse(u"Home");
    tree.BuildGroups(TASKGROUP_CATEGORY, TRUE, kToday);
    // The names go in after the build and before ApplyExpandState, which compares them with the
    // groups present at that time. The groups therefore have to be filled first.
    tree.SetExpandedNames(&names);
    COutlookMobileTask* home = Task(u"Home");
    home->categories.Parse(u"HOME, Work");
    tree.AddTask(home);
    tree.AddTask(Task(u"No category"));
    tree.ApplyExpandState();
    // "HOME" on the task matches the stored name "Home" regardless of case. "Work" is not among
    // the names, and the third group has no name to be found by.
    EXPECT_TRUE(tree.GetAt(0)->IsExpanded());
    EXPECT_FALSE(tree.GetAt(1)->IsExpanded());
    EXPECT_FALSE(tree.GetAt(2)->IsExpanded());
    tree.GetAt(1)->ToggleExpanded();
    tree.GetAt(2)->ToggleExpanded();
    tree.CollectExpandState();
    CCategoryItemsVariable collected;
    tree.GetExpandedNames(&collected);
    // The uncategorized group was expanded too but adds nothing to the list, since it has no name.
    // The spelling is that of the group, "HOME", not of the name given earlier.
    EXPECT_EQ(U8(collected.GetJoinedText()), "HOME, Work");
}

TEST_F(TaskGroupTreeTest, ToggleAllCollapsesAnyExpandedElseExpandsAll) {
    CTaskGroupTree tree;
    tree.BuildGroups(TASKGROUP_DUEDATE, TRUE, kToday);
    tree.ApplyExpandState();  // mask 0: all collapsed
    // One expanded group among seven is enough to make the next call collapse them all. After that
    // none is expanded, so the second call expands every one.
    tree.GetAt(3)->ToggleExpanded();
    tree.ToggleAllExpanded();
    for (CTaskList_GroupNode* g = tree.GetFirst(); g != nullptr; g = g->next) EXPECT_FALSE(g->IsExpanded());
    tree.ToggleAllExpanded();
    for (CTaskList_GroupNode* g = tree.GetFirst(); g != nullptr; g = g->next) EXPECT_TRUE(g->IsExpanded());
}

TEST_F(TaskGroupTreeTest, CaptionsAndCounts) {
    CTaskGroupTree tree;
    tree.BuildGroups(TASKGROUP_DUEDATE, TRUE, kToday);
    // In ascending order "Today" comes after "None", "Past, done" and "Overdue", hence index 3.
    CTaskList_GroupNode* today = tree.GetAt(3);
    EXPECT_EQ(U8(today->GetCaption()), "Due : Today");
    // Zero takes the plural text; only a count of one has the singular. The caption follows the
    // members, so the same node gives new text after each AddTask.
    EXPECT_EQ(U8(today->GetCountCaption()), "(0 tasks)");
    COutlookMobileTask* one = Task(u"One");
    Apply(*one, Due(0));
    tree.AddTask(one);
    EXPECT_EQ(U8(today->GetCountCaption()), "(1 task)");
    COutlookMobileTask* two = Task(u"Two");
    Apply(*two, Due(0));
    tree.AddTask(two);
    EXPECT_EQ(U8(today->GetCountCaption()), "(2 tasks)");
    // This build replaces the due date groups, so the pointer taken above is not used after it.
    // "All tasks" also shows that not every mode puts a prefix such as "Due : " before the label.
    tree.BuildGroups(TASKGROUP_ALL, TRUE, kToday);
    EXPECT_EQ(U8(tree.GetFirst()->GetCaption()), "All tasks");
}

// A translated pattern cannot simply go to a printf function with an integer: %s would take 12 for
// a pointer and %n would write to memory.
TEST(TaskGroupCount, AnyPlaceholderATranslationCarriesIsSafe) {
    struct Case {
        const char16_t* pattern;
        const char* text;
    };
    // The number appears exactly once, whatever the pattern holds. Width and length are dropped
    // ("%5d" gives "12"), a second placeholder leaves nothing ("12 of "), and "%%" becomes one
    // percent sign. A pattern without a usable placeholder gets the number appended, so "tasks"
    // becomes "tasks 12". Null and empty patterns give the bare number.
    const Case cases[] = {
        {u"%d tasks", "12 tasks"},
        {u"%s Aufgaben", "12 Aufgaben"},
        {u"%u", "12"},
        {u"%5d items", "12 items"},
        {u"%ls tâches", "12 tâches"},
        {u"%d of %d", "12 of "},
        {u"%n%p%x%d", "12"},
        {u"100%% %d", "100% 12"},
        {u"tasks", "tasks 12"},
        {u"", "12"},
        {u"%", "12"},
        {u"50% %", "50 12"},
        {nullptr, "12"},
    };
    for (const Case& c : cases) {
        // The null pattern is named by hand in the message, because U8 needs a real string.
        EXPECT_EQ(U8(FormatTaskCount(c.pattern, 12)), c.text) << (c.pattern ? U8(c.pattern) : "null");
    }
}

}  // namespace
