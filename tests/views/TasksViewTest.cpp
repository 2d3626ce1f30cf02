// The Tasks view inside one process: a PIM store with known tasks, the
// view's own worker threads and a view manager of the test's own. Groups
// and their order for the groupings, headings that expand and collapse
// (only under the view lock, even while loads run), completion and
// importance written as shown and the screen following the store when a
// write fails, taps, keys and the grouping commands.
#include "views/View_Tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrozenClock.h"
#include "ListRows.h"
#include "MessagePump.h"
#include "RecordingHost.h"
#include "RecordingMainWindow.h"
#include "StoreWriteRefusal.h"
#include "TestNavigator.h"
#include "Utf8.h"
#include "ViewsTesting.h"
#include "WorkerRequests.h"
#include "pim/ComRef.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PimPrompt.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"

namespace {

using namespace std::chrono_literals;

// Every date lies in March 2026, and the tests count day 4 as today: a task due then is expected
// under "Due : Today".
DATE At(int day, int hour = 0) { return MakeDate(3, day, 2026, hour, 0); }

using viewstest::g_main;

// The defaults describe an open task of normal importance with no due date and no categories, so a
// test names only what differs. Subject and categories are bare pointers; their text must live
// until NewTask returns.
struct NewTaskFacts {
    const char16_t* subject;
    DATE due = DATE_NONE;
    bool complete = false;
    long importance = IMPORTANCE_NORMAL;
    const char16_t* categories = nullptr;
};

// A test first sets options and adds tasks, then calls Start, which opens the session and shows
// the view, and then pumps messages until the loader's rows have arrived. Keys and taps go to the
// view as window messages, while the Stored methods read the store past the view, so what is shown
// and what is saved can be checked apart.
class TasksViewTest : public viewstest::StoreViewTest<CView_Tasks> {
protected:
    // The base class goes first, then each option the expected row texts depend on gets a fixed
    // value. With every bit of groupExp set, groups start expanded. ResetFirstLoad is static, so
    // it is called here to keep the expansion state of earlier loads out of the test.
    void SetUp() override {
        StoreViewTest::SetUp();
        env.options.tasks.grouping.SetCurrent(TASKGROUP_DUEDATE);
        env.options.tasks.groupOrder.SetCurrent(1);
        env.options.tasks.groupExp.SetCurrent(0xFFFFFFFF);
        env.options.tasks.showDone.SetCurrent(1);
        // Subject A to Z alone.
        env.options.tasks.sort1.SetCurrent(TASKSORT_SUBJECT);
        env.options.tasks.order1.SetCurrent(1);
        env.options.tasks.sort2.SetCurrent(TASKSORT_NONE);
        env.options.tasks.sort3.SetCurrent(TASKSORT_NONE);
        CView_Tasks::ResetFirstLoad();
        SetPimTextModule(env.module);  // the group captions are the PIM layer's texts
    }
    // This undoes SetUp in reverse: the PIM layer lets go of the text module before the base
    // fixture is taken down.
    void TearDown() override {
        SetPimTextModule(nullptr);
        StoreViewTest::TearDown();
    }

    // Options that the first load should follow must be set before this call, since ShowView
    // starts the view with them. The host and the navigator's date are put in place before the
    // view is shown for the same reason.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(OpenSession());
        session->GetTaskList()->Load(FALSE, nullptr, 0);
        env.services.host = &host;
        navigator.current = At(4);
        navigator.subPopupText = u"Filter";
        ASSERT_NO_FATAL_FAILURE(ShowView());
    }

    // Giving up is recorded as a failure together with the rows on screen, but it does not stop
    // the test. A caller that cannot go on without the condition wraps the call in ASSERT_TRUE.
    bool PumpUntil(const std::function<bool()>& done) {
        if (viewstest::PumpMessagesUntil(done)) return true;
        ADD_FAILURE() << "gave up waiting: rows\n"
                      << Text() << "data ready " << view->IsDataReady() << ", worker busy " << view->IsWorkerBusy();
        return false;
    }
    // Both conditions are needed, because rows may be ready while the worker is already busy with
    // another load. Tests settle before they select by index, as a late load could otherwise
    // replace the rows under the selection.
    bool Settle() {
        return PumpUntil([&] { return view->IsDataReady() && !view->IsWorkerBusy(); });
    }
    // Reloads and waits for the rows to show `expected`.
    bool ShowsAfterReload(const std::string& expected) {
        view->Reload();
        // The text is compared last, once the load is over, so rows left from before the reload or
        // a load still running cannot count as the result.
        return PumpUntil([&] { return view->IsDataReady() && !view->IsWorkerBusy() && Text() == expected; });
    }
    // Each row is one line: a heading with its task count, or a task with [x] or [ ] before its
    // subject. Collapsed groups give only their heading, so the text also shows which groups are
    // expanded.
    std::string Text() { return pal::testing::ToUtf8(std::u16string(view->GetRowsText().c_str())); }
    std::vector<CRowInfo> Rows() { return view->GetRowInfos(); }
    int IndexOf(CEOID oid) {
        for (const CRowInfo& r : Rows())
            if (r.oid == oid) return r.index;
        // No row shows the task yet, which is why tests poll for an index of 0 or more after
        // Start.
        return -1;
    }
    int RowMiddle(int index) { return viewstest::RowMiddle(*view, view->GetList(), index); }
    void Select(int index) {
        // The loader thread works on the same list, so the selection changes under the view lock.
        // The guard ends with this method, which leaves the lock free for the key or tap a test
        // sends next.
        CViewWorker::CLockGuard guard(view->GetWorker());
        view->GetList().Select(index);
    }
    // The store's change handed on as the main window does.
    void Notify(CEOID oid) {
        // The session hears of the change before the view does. Until a test calls this, the view
        // keeps the rows it had, and the test of the Right key relies on that to let row and store
        // disagree.
        session->OnChangeMessage(PIMCHANGE_CHANGED_LOCAL, oid, PIMFOLDER_TASKS);
        view->OnPimFolderChanged(PIMFOLDER_TASKS, oid, PIMCHANGE_CHANGED_LOCAL);
    }

    CEOID NewTask(const NewTaskFacts& facts) {
        CComRef<IDispatch> item;
        EXPECT_EQ(app->CreateItem(olTaskItem, item.Out()), S_OK);
        auto t = item.As<ITask>(IID_ITask);
        CBstr s(facts.subject);
        t->put_Subject(s.Get());
        if (facts.due != DATE_NONE) t->put_DueDate(facts.due);
        if (facts.complete) t->put_Complete(VARIANT_TRUE);
        t->put_Importance(facts.importance);
        if (facts.categories != nullptr) {
            CBstr c(facts.categories);
            t->put_Categories(c.Get());
        }
        // The checks here are EXPECT, since gtest's ASSERT macros return without a value and
        // cannot be used in a method that returns an id. The id is read only after Save, when the
        // task is in the store.
        EXPECT_EQ(t->Save(), S_OK);
        CEOID oid = 0;
        t->get_Oid(&oid);
        return oid;
    }
    CComRef<ITask> StoredTask(CEOID oid) {
        CComRef<IDispatch> item;
        app->GetItemFromOid(oid, item.Out());
        return item.As<ITask>(IID_ITask);
    }
    bool StoredComplete(CEOID oid) {
        VARIANT_BOOL complete = VARIANT_FALSE;
        if (auto t = StoredTask(oid)) t->get_Complete(&complete);
        return complete != VARIANT_FALSE;
    }
    long StoredImportance(CEOID oid) {
        // The value -1 is none of the three importances, so a task that could not be read never
        // passes for one of them.
        long importance = -1;
        if (auto t = StoredTask(oid)) t->get_Importance(&importance);
        return importance;
    }
    // A fixture of every kind of task the groupings split.
    void AddFixture() {
        // Seen from day 4, Report is due today, Late is two days overdue, Filed is past but done,
        // Plan is six days ahead and Someday has no date. Someday is also in two categories, so
        // that a task listed in more than one group is covered.
        report = NewTask({u"Report", At(4)});
        late = NewTask({u"Late", At(2)});
        filed = NewTask({u"Filed", At(1), true, IMPORTANCE_LOW});
        plan = NewTask({u"Plan", At(10), false, IMPORTANCE_HIGH, u"Work"});
        someday = NewTask({u"Someday", DATE_NONE, false, IMPORTANCE_NORMAL, u"Home, Work"});
    }

    viewstest::RecordingHost host;
    CEOID report = 0, late = 0, filed = 0, plan = 0, someday = 0;
};

TEST_F(TasksViewTest, GroupsAndOrderForEachGrouping) {
    AddFixture();
    Start();
    struct Case {
        int grouping;
        DWORD groupOrder;
        const char* rows;
    };
    // Group order 0 turns the groups round but leaves the tasks inside them sorted by subject. In
    // the category case the counts add up to 3 + 1 + 2 = 6 for five tasks, because Someday counts
    // under Home and under Work; only Work lists its tasks, being the one category named as
    // expanded.
    const Case cases[] = {
        {TASKGROUP_DUEDATE, 1,
         "Due : None (1 task)\n[ ] Someday\nDue : Past, done (1 task)\n[x] Filed\nDue : Overdue (1 task)\n[ ] Late\n"
         "Due : Today (1 task)\n[ ] Report\nDue : Next 7 days (1 task)\n[ ] Plan\n"},
        {TASKGROUP_DUEDATE, 0,
         "Due : Next 7 days (1 task)\n[ ] Plan\nDue : Today (1 task)\n[ ] Report\nDue : Overdue (1 task)\n[ ] Late\n"
         "Due : Past, done (1 task)\n[x] Filed\nDue : None (1 task)\n[ ] Someday\n"},
        {TASKGROUP_COMPLETE, 1,
         "Completed : No (4 tasks)\n[ ] Late\n[ ] Plan\n[ ] Report\n[ ] Someday\nCompleted : Yes (1 task)\n[x] "
         "Filed\n"},
        {TASKGROUP_PRIORITY, 0,
         "Priority : High (1 task)\n[ ] Plan\nPriority : Normal (3 tasks)\n[ ] Late\n[ ] Report\n[ ] Someday\n"
         "Priority : Low (1 task)\n[x] Filed\n"},
        {TASKGROUP_CATEGORY, 1, "None (3 tasks)\nHome (1 task)\nWork (2 tasks)\n[ ] Plan\n[ ] Someday\n"},
        {TASKGROUP_ALL, 1, "All tasks (5 tasks)\n[x] Filed\n[ ] Late\n[ ] Plan\n[ ] Report\n[ ] Someday\n"},
    };
    CCategoryItemsVariable expanded;
    expanded.Parse(u"Work");
    for (const Case& c : cases) {
        env.options.tasks.grouping.SetCurrent(static_cast<DWORD>(c.grouping));
        env.options.tasks.groupOrder.SetCurrent(c.groupOrder);
        env.options.tasks.categoriesExp.SetText(u"Work");
        // Without this the reload could carry over the expansion state of the case before, instead
        // of taking it from the options again.
        CView_Tasks::ResetFirstLoad();
        EXPECT_TRUE(ShowsAfterReload(c.rows)) << "grouping " << c.grouping << " order " << c.groupOrder;
    }
    // Sorted by due date, latest first: every group keeps that order.
    env.options.tasks.grouping.SetCurrent(TASKGROUP_ALL);
    env.options.tasks.sort1.SetCurrent(TASKSORT_DUEDATE);
    env.options.tasks.order1.SetCurrent(0);
    // Descending by due date gives the days 10, 4, 2 and 1, and Someday, which has no date, comes
    // last.
    EXPECT_TRUE(ShowsAfterReload("All tasks (5 tasks)\n[ ] Plan\n[ ] Report\n[ ] Late\n[x] Filed\n[ ] Someday\n"));
    // Completed tasks only when asked.
    env.options.tasks.showDone.SetCurrent(0);
    EXPECT_TRUE(ShowsAfterReload("All tasks (4 tasks)\n[ ] Plan\n[ ] Report\n[ ] Late\n[ ] Someday\n"));
}

TEST_F(TasksViewTest, HeadingsExpandAndCollapseByEnterTapAndStar) {
    AddFixture();
    env.options.tasks.grouping.SetCurrent(TASKGROUP_PRIORITY);
    env.options.tasks.groupOrder.SetCurrent(0);
    env.options.tasks.groupExp.SetCurrent(0);  // every group collapsed on the first load
    Start();
    ASSERT_TRUE(PumpUntil([&] {
        return Text() ==
               "Priority : High (1 task)\nPriority : Normal (3 tasks)\n"
               "Priority : Low (1 task)\n";
    }));
    ASSERT_TRUE(Settle());
    // With group order 0 the headings are High, Normal and Low, so index 1 is Normal.
    Select(1);
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    // The text is compared straight after the key, with no messages pumped: expanding rebuilds the
    // rows within the key's handling and needs no load.
    EXPECT_EQ(Text(),
              "Priority : High (1 task)\nPriority : Normal (3 tasks)\n[ ] Late\n[ ] Report\n[ ] Someday\n"
              "Priority : Low (1 task)\n");
    EXPECT_EQ(view->GetSelectedRowInfo().index, 1) << "the heading stays selected";
    // A tap on the first heading expands it.
    const int y = RowMiddle(0);
    // One tap is enough for a heading even though another row is selected; a task row only takes
    // the selection on its first tap.
    viewstest::Tap(*view, 50, y);
    EXPECT_EQ(Text(),
              "Priority : High (1 task)\n[ ] Plan\nPriority : Normal (3 tasks)\n[ ] Late\n[ ] Report\n[ ] Someday\n"
              "Priority : Low (1 task)\n");
    // The state outlives a reload.
    EXPECT_TRUE(
        ShowsAfterReload("Priority : High (1 task)\n[ ] Plan\nPriority : Normal (3 tasks)\n[ ] Late\n"
                         "[ ] Report\n[ ] Someday\nPriority : Low (1 task)\n"));
    // Star: any expanded, so all collapse; again: all expand.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_F8, 0);
    EXPECT_EQ(Text(), "Priority : High (1 task)\nPriority : Normal (3 tasks)\nPriority : Low (1 task)\n");
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_F8, 0);
    // Low was never opened by itself, so its Filed row shows that the second star expands every
    // group and does not merely bring back the ones open before.
    EXPECT_EQ(Text(),
              "Priority : High (1 task)\n[ ] Plan\nPriority : Normal (3 tasks)\n[ ] Late\n[ ] Report\n[ ] Someday\n"
              "Priority : Low (1 task)\n[x] Filed\n");
    // Pound asks the main window for the settings.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_F9, 0);
    // The command reaches the recording main window as a message, so it has to be pumped for. The
    // size is then asserted because back() on an empty vector is undefined.
    PumpUntil([] { return !g_main.commands.empty(); });
    ASSERT_FALSE(g_main.commands.empty());
    EXPECT_EQ(g_main.commands.back(), CMD_SETTINGS);
}

TEST_F(TasksViewTest, RightTicksATaskAndTheStoreGetsTheStateShown) {
    const CEOID task = NewTask({u"Report", At(4)});
    env.options.tasks.grouping.SetCurrent(TASKGROUP_ALL);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(task) >= 0; }));
    ASSERT_TRUE(Settle());
    Select(IndexOf(task));
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(view->GetSelectedRowInfo().complete) << "shown at once";
    // The row changes within the key's handling, but the write to the store is posted and happens
    // only while messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return StoredComplete(task); }));
    Notify(task);
    ASSERT_TRUE(PumpUntil([&] { return Text() == "All tasks (1 task)\n[x] Report\n"; }));

    // Another program reopens the task and its change has not reached the
    // view yet: the row still shows it complete, so Right shows it open and
    // the store is told "open", where a toggle would complete it again.
    auto stored = StoredTask(task);
    ASSERT_TRUE(stored);
    stored->put_Complete(VARIANT_FALSE);
    ASSERT_EQ(stored->Save(), S_OK);
    // Notify made the view build new rows, so the task's index is looked up and selected anew
    // before the next key.
    Select(IndexOf(task));
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_FALSE(view->GetSelectedRowInfo().complete);
    PumpUntil([] { return true; });  // the posted write
    EXPECT_FALSE(StoredComplete(task)) << "the store holds the state the row shows";
    Notify(task);
    ASSERT_TRUE(PumpUntil([&] { return Text() == "All tasks (1 task)\n[ ] Report\n"; }));
}

TEST_F(TasksViewTest, ARefusedWriteLeavesTheScreenAsTheStoreIs) {
    const CEOID task = NewTask({u"Report", At(4)});
    env.options.tasks.grouping.SetCurrent(TASKGROUP_ALL);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(task) >= 0; }));
    ASSERT_TRUE(Settle());
    std::vector<std::u16string> errors;
    // The handler stands in for the message box: it keeps the text and answers at once, so a
    // non-empty list tells the test that the failed write has been reported.
    const PimPromptHandler before = SetPimPromptHandler([&](const PimPromptRequest& request) {
        errors.emplace_back(request.text);
        return PimAnswer::Ok;
    });
    {
        // The refusal lasts as long as this block, so it covers both keys, and the checks of the
        // store below run after it has ended.
        pal::testing::StoreRefusesWrites refusal;
        ASSERT_TRUE(refusal.Active());
        Select(IndexOf(task));
        SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_TRUE(view->GetSelectedRowInfo().complete) << "shown at once";
        ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
        EXPECT_FALSE(view->GetSelectedRowInfo().complete) << "back as the store has it";
        // Left: the importance shown stays the store's.
        SendMessage(view->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
        // A write that succeeded would have moved Normal on to High. There is no wait here, since
        // Left tries its write before it returns.
        EXPECT_EQ(view->GetSelectedRowInfo().importance, IMPORTANCE_NORMAL);
    }
    SetPimPromptHandler(before);
    EXPECT_FALSE(StoredComplete(task));
    EXPECT_EQ(StoredImportance(task), IMPORTANCE_NORMAL);
}

TEST_F(TasksViewTest, LeftCyclesTheImportanceAsAValue) {
    struct Case {
        LONG from;
        LONG to;
    } cases[] = {{IMPORTANCE_LOW, IMPORTANCE_NORMAL},
                 {IMPORTANCE_NORMAL, IMPORTANCE_HIGH},
                 {IMPORTANCE_HIGH, IMPORTANCE_LOW},
                 {7, 7}};
    // The cycle runs low, normal, high and back to low; a value outside the three, such as 7, is
    // left as it is.
    for (const Case& c : cases) EXPECT_EQ(CView_Tasks::NextImportance(c.from), c.to) << c.from;
    const CEOID task = NewTask({u"Report", At(4), false, IMPORTANCE_HIGH});
    env.options.tasks.grouping.SetCurrent(TASKGROUP_PRIORITY);
    env.options.tasks.groupOrder.SetCurrent(0);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(task) >= 0; }));
    ASSERT_TRUE(Settle());
    Select(IndexOf(task));
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
    // Unlike the tick, the importance is in the store as soon as the key is handled, so nothing is
    // pumped first.
    EXPECT_EQ(StoredImportance(task), IMPORTANCE_LOW);
    Notify(task);
    // The only task moves from High to Low, and the High heading goes with it, as a group without
    // tasks gets no heading.
    ASSERT_TRUE(PumpUntil([&] { return Text() == "Priority : Low (1 task)\n[ ] Report\n"; }));
}

TEST_F(TasksViewTest, TapsSelectThenTickOrOpenThePreview) {
    const CEOID task = NewTask({u"Report", At(4)});
    env.options.tasks.grouping.SetCurrent(TASKGROUP_ALL);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(task) >= 0; }));
    ASSERT_TRUE(Settle());
    const int index = IndexOf(task);
    // One pixel inside the margin falls on the row's tick box; the tap at 150 further down falls
    // on its text and opens the preview instead.
    const int x = view->GetList().GetMetrics().margin + 1;
    const int y = RowMiddle(index);
    viewstest::Tap(*view, x, y);
    EXPECT_EQ(view->GetSelectedRowInfo().index, index);
    EXPECT_FALSE(view->GetSelectedRowInfo().complete) << "the first tap only selects";
    viewstest::Tap(*view, x, y);
    EXPECT_TRUE(view->GetSelectedRowInfo().complete);
    ASSERT_TRUE(PumpUntil([&] { return StoredComplete(task); }));
    viewstest::Tap(*view, 150, y);
    ASSERT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(host.previews[0].oid, task);
    EXPECT_EQ(host.previews[0].kind, ITEMKIND_TASK);
    // Enter on the task: its preview too.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(host.previews.size(), 2u);
}

TEST_F(TasksViewTest, GroupingCommandsSetTheOption) {
    struct Case {
        UINT id;
        int grouping;
    } cases[] = {{13000, TASKGROUP_CATEGORY},
                 {13001, TASKGROUP_COMPLETE},
                 {13002, TASKGROUP_PRIORITY},
                 {13003, TASKGROUP_DUEDATE},
                 {13004, TASKGROUP_STARTDATE},
                 {13005, TASKGROUP_DATECOMPLETED},
                 {13006, TASKGROUP_SENSITIVITY},
                 {13007, TASKGROUP_SUBJECT},
                 {13008, TASKGROUP_ALL},
                 {13009, -1},
                 {12999, -1}};
    // The ids 13000 to 13008 each stand for one grouping. The neighbours 12999 and 13009 check
    // both ends of the range, and 13009 is the command that flips the group order below.
    for (const Case& c : cases) EXPECT_EQ(CView_Tasks::GroupingOfCommand(c.id), c.grouping) << c.id;
    AddFixture();
    Start();
    ASSERT_TRUE(Settle());
    SendMessage(view->GetHandle(), WM_COMMAND, 13008, 0);
    EXPECT_EQ(env.options.tasks.grouping.GetCurrent(), static_cast<DWORD>(TASKGROUP_ALL));
    // rfind from position 0 tests for a prefix, so only the heading and its count matter here, not
    // the order of the tasks.
    ASSERT_TRUE(PumpUntil([&] { return Text().rfind("All tasks (5 tasks)\n", 0) == 0; }));
    SendMessage(view->GetHandle(), WM_COMMAND, 13009, 0);
    EXPECT_EQ(env.options.tasks.groupOrder.GetCurrent(), 0u);
    SendMessage(view->GetHandle(), WM_COMMAND, CMD_TOGGLE_SHOW_DONE, 0);
    EXPECT_EQ(env.options.tasks.showDone.GetCurrent(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Text().rfind("All tasks (4 tasks)\n", 0) == 0; }));
    SendMessage(view->GetHandle(), WM_COMMAND, CMD_TOGGLE_NO_CATEGORIES, 0);
    // Completed tasks are still hidden, so Filed stays out; Plan and Someday drop out because they
    // have categories, which leaves two of the five. The next command lifts only the category
    // filter, hence four tasks and not five.
    ASSERT_TRUE(PumpUntil([&] { return Text() == "All tasks (2 tasks)\n[ ] Late\n[ ] Report\n"; }));
    SendMessage(view->GetHandle(), WM_COMMAND, CMD_ALL_CATEGORIES, 0);
    EXPECT_FALSE(env.options.tasks.noCategories.IsOn());
    ASSERT_TRUE(PumpUntil([&] { return Text().rfind("All tasks (4 tasks)\n", 0) == 0; }));
}

TEST_F(TasksViewTest, NoTasksShowTheEmptyText) {
    Start();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Rows().empty());
    // With no tasks there are no rows, yet the view still has a text to show in their place; its
    // wording is left open.
    EXPECT_FALSE(Text().empty());
}

// Enter on a heading while another thread holds the view lock (as the
// loader does for a whole load): the group changes only once the lock is
// free, never under the holder's feet.
TEST_F(TasksViewTest, EnterOnAHeadingWaitsForTheViewLock) {
    AddFixture();
    env.options.tasks.grouping.SetCurrent(TASKGROUP_ALL);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Text().rfind("All tasks (5 tasks)\n[x] Filed\n", 0) == 0; }));
    ASSERT_TRUE(Settle());
    Select(0);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    bool before = false;
    bool during = false;
    std::thread holder([&] {
        CViewWorker::CLockGuard guard(view->GetWorker());
        // The group pointer stays valid because the holder keeps the lock throughout, and no load
        // can replace the rows meanwhile. Row 0 is the "All tasks" heading.
        const CTaskList_GroupNode* group = view->GetList().GetRows()->GetAt(0)->GetGroup();
        before = group->IsExpanded();
        // Set only after the first reading, so the key cannot be sent before the holder has the
        // lock and has noted the state.
        held = true;
        while (!release) std::this_thread::sleep_for(1ms);
        during = group->IsExpanded();
    });
    while (!held) std::this_thread::sleep_for(1ms);
    // The key goes in on another thread's behalf of the UI: it waits for the
    // lock, so the holder is let go from here after a while.
    std::thread releaser([&] {
        std::this_thread::sleep_for(200ms);
        release = true;
    });
    // The window belongs to this thread, so SendMessage runs the key's handling right here and
    // blocks on the lock. That is why the release comes from a thread of its own; code after this
    // line would never get to run it.
    SendMessage(view->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    releaser.join();
    holder.join();
    // The two flags are plain bools written by the holder, and may be read here only because it
    // has been joined.
    EXPECT_EQ(before, during) << "the group changed while another thread held the view lock";
    EXPECT_EQ(Text(), "All tasks (5 tasks)\n") << "and changed once the lock was free";
}

// Keys and taps toggle headings while the loader rebuilds the groups again
// and again: the group a key or tap changes is found, changed and the rows
// rebuilt under one hold of the view lock, so ThreadSanitizer and
// AddressSanitizer find nothing to report.
TEST_F(TasksViewTest, HeadingsChangeOnlyUnderTheLockWhileLoadsRun) {
    // Twelve tasks, A to L, fall due on days 1 to 12, every third one done and the importances in
    // turn, so they spread over several due-date groups.
    for (int i = 0; i < 12; ++i) {
        const std::u16string subject = u"Task " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        NewTask({subject.c_str(), At(1 + i % 20), i % 3 == 0, i % 3});
    }
    env.options.tasks.grouping.SetCurrent(TASKGROUP_DUEDATE);
    Start();
    ASSERT_TRUE(Settle());
    viewstest::WorkerRequests requests(*view, viewstest::WorkerRequests::Paints::no);
    // Every fourth round sends the star and the others Enter, while the tap height steps by 11
    // within 0 to 199 and so wanders over the rows. Reading the rows and resizing add further
    // users of the same data; the rows themselves are not checked, as their state depends on
    // timing.
    for (int i = 0; i < 300; ++i) {
        Select(i % 6);
        SendMessage(view->GetHandle(), WM_KEYDOWN, (i % 4 == 0) ? VK_F8 : VK_RETURN, 0);
        viewstest::Tap(*view, 40, (i * 11) % 200);
        SendMessage(view->GetHandle(), WM_KEYDOWN, (i % 3) ? VK_DOWN : VK_UP, 0);
        view->GetRowInfos();
        SendMessage(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(240, 268));
        viewstest::PumpMessages();
    }
    // The requests must stop first, because Settle waits for an idle worker and new loads would
    // keep it busy.
    requests.Stop();
    EXPECT_TRUE(Settle());
    host.previews.clear();
}

}  // namespace
