// The list loaders on their threads: every load posts its completion (a
// failed one too), a stop is never undone by the loader, a list goes only
// after its loader has ended, and the views' readers walk the lists while
// loads and changes run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "PoomFixture.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobilePIMItemList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "pim/PtrList.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

// Runs the task and contact list loaders against a store on a temporary device and checks what
// they post, what the lists hold and how loads end. A test starts a load with a window and a
// message, then reads the collected posts, where wParam carries the outcome and lParam the item
// count. Posts arrive from loader threads, so tests wait for a message, or sleep where the point
// is that none comes. Small subclasses of the lists force cases the normal lists don't reach: a
// missing database and a loader that stops itself.
constexpr UINT kContactsReady = 0x8004;
constexpr UINT kTasksReady = 0x8005;

class ListThreads : public PoomFixture {
protected:
    CPoomSession session;
    LayerPosts posts;
};

TEST_F(ListThreads, LoadsPostTheirCountOnTheirOwnThread) {
    // Five tasks against three contacts: the counts differ, so completions mixed up between the
    // two lists would show.
    for (int i = 0; i < 5; ++i) NewTask(u"Task", Ole(2026, 3, 5 + i));
    for (int i = 0; i < 3; ++i) NewContact(u"Contact");
    EXPECT_EQ(session.GetTaskList()->Load(TRUE, Window(1), kTasksReady), 0);
    EXPECT_EQ(session.GetContactList()->Load(TRUE, Window(1), kContactsReady), 0);
    // The results come in the order of the messages asked for, whichever loader ends first, so
    // seen[0] is the tasks' post.
    const auto seen = posts.WaitForEach({kTasksReady, kContactsReady});
    EXPECT_EQ(seen[0], (Posted{Window(1), kTasksReady, 0, 5}));
    EXPECT_EQ(seen[1], (Posted{Window(1), kContactsReady, 0, 3}));
    EXPECT_TRUE(session.GetTaskList()->IsLoaded());
    EXPECT_EQ(session.GetTaskList()->GetCount(), 5);
}

TEST_F(ListThreads, AStopBeforeTheLoaderStartsIsNotUndone) {
    for (int i = 0; i < 20; ++i) NewTask(u"Task", Ole(2026, 3, 5));
    COutlookMobileTaskList* list = session.GetTaskList();
    list->Load(TRUE, Window(1), kTasksReady);
    // The loader waits a moment before it works; the stop comes first.
    list->StopLoader(TRUE);
    EXPECT_EQ(list->GetCount(), 0);
    // A post that must not come can't be waited for. The pause gives a loader that ignored the
    // stop time to post.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const Posted& p : posts.Take()) EXPECT_NE(p.message, kTasksReady);
}

TEST_F(ListThreads, AListGoesOnlyAfterItsLoaderHasEnded) {
    for (int i = 0; i < 250; ++i) NewContact(u"Someone");
    for (int i = 0; i < 50; ++i) NewTask(u"Task", Ole(2026, 3, 5));
    session.GetContactList()->Load(TRUE, Window(1), kContactsReady);
    session.GetTaskList()->Load(TRUE, Window(1), kTasksReady);
    // Long enough for the loaders to be past their start delay, so that Logoff meets them at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // Log-off deletes both lists while their loaders work (the contact
    // loader pauses ten times a pass).
    session.Logoff();
    // Either load may have completed before Logoff or been cut short, so the number of posts is
    // left open and only their messages are checked.
    for (const Posted& p : posts.Take()) EXPECT_TRUE(p.message == kContactsReady || p.message == kTasksReady);
}

TEST_F(ListThreads, ReadersWalkTheListsWhileChangesAndLoadsRun) {
    std::vector<CEOID> tasks, contacts;
    // The dates cycle through ten days, three tasks a day. Tasks 1, 11 and 21 fall on 2 March and
    // are all odd, so all have the category Work; tasks 0, 10 and 20 on 1 March have none.
    for (int i = 0; i < 30; ++i) tasks.push_back(NewTask(u"Task", Ole(2026, 3, 1 + i % 10), i % 2 ? u"Work" : nullptr));
    for (int i = 0; i < 30; ++i) contacts.push_back(NewContact(u"Contact", Ole(1980, 3, 1 + i % 10)));
    COutlookMobileTaskList* taskList = session.GetTaskList();
    COutlookMobileContactList* contactList = session.GetContactList();
    // Both lists are filled before the readers start. These loads name no message, so the wait for
    // kContactsReady below can only be met by the reload of round 10.
    taskList->Load(FALSE, nullptr, 0);
    contactList->Load(FALSE, nullptr, 0);

    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        // r is captured by value because the loop variable changes and is gone while the threads
        // still run. Each reader thus keeps its own day, 1 to 3 March.
        readers.emplace_back([&, r] {
            CCategoryItemsVariable work;
            work.Parse(u"Work");
            CPtrList out;
            while (!stop.load()) {
                const DWORD day = DayNumber(Ole(2026, 3, 1 + r));
                taskList->GetDayTasks(day, &out, TRUE, TRUE, TRUE, TRUE, &work, CATFILTER_ANY);
                // The first four letters are the same in "Task" and "Task changed", so a read
                // before or after a change passes, while a torn or freed subject would probably
                // not.
                for (int i = 0; i < out.GetCount(); ++i)
                    EXPECT_EQ(std::u16string(static_cast<COutlookMobileTask*>(out.GetAt(i))->subject).substr(0, 4),
                              u"Task");
                taskList->GetFiltered(nullptr, TRUE, nullptr, CATFILTER_NONE);
                out.SetDays(day, day);
                contactList->GetDayEvents(day, &out);
                contactList->ApplyCategoryFilter(nullptr, CATFILTER_NONE, nullptr, FALSE, FALSE, 0);
                int count = 0;
                contactList->GetVisibleAt(-1, TRUE, 0, &count);
                ++reads;
            }
        });
    }
    // The UI thread: changes arrive, and a reload runs on its thread.
    for (int round = 0; round < 20; ++round) {
        const CEOID task = tasks[static_cast<size_t>(round)];
        auto t = Task(task);
        CBstr s(u"Task changed");
        // The subject is saved before the list is told, since OnItemChanged gets only the id and
        // the kind of change.
        t->put_Subject(s.Get());
        t->Save();
        taskList->OnItemChanged(task, PIMCHANGE_CHANGED_REMOTE);
        contactList->OnItemChanged(contacts[static_cast<size_t>(round)], PIMCHANGE_CHANGED_REMOTE);
        // Rounds 11 to 19 go on sending changes after the reload has been started.
        if (round == 10) contactList->Load(TRUE, Window(1), kContactsReady);
    }
    // Task 25 is outside the 0 to 19 changed above, so the deletion meets an item no round
    // touched.
    taskList->OnItemChanged(tasks[25], PIMCHANGE_DELETED_REMOTE);
    posts.WaitUntil([](const Posted& p) { return p.message == kContactsReady; });
    while (reads.load() < 10) std::this_thread::yield();
    // The readers use this function's locals by reference, so they must be joined before it
    // returns.
    stop = true;
    for (auto& t : readers) t.join();
    // 30 tasks less the deleted one; the 20 changed ones still count once each.
    EXPECT_EQ(taskList->GetLiveCount(), 29);
    EXPECT_EQ(contactList->GetLiveCount(), 30);
}

class UnreadableStore : public ::testing::Test {
protected:
    // device_ is already built here, as members are constructed before the constructor's body
    // runs.
    UnreadableStore() {
        // The volume's file is a folder: the store cannot be opened.
        std::filesystem::create_directories(device_.HostPath("pim.vol"));
    }
    pal::testing::TempDevice device_;
    LayerPosts posts;
};

TEST_F(UnreadableStore, AFailedLoadStillPostsItsCompletion) {
    COutlookMobileTaskList tasks(nullptr);
    COutlookMobileContactList contacts(nullptr, CONTACTLOAD_ALWAYS);
    tasks.Load(TRUE, Window(1), kTasksReady);
    contacts.Load(TRUE, Window(1), kContactsReady);
    const auto seen = posts.WaitForEach({kTasksReady, kContactsReady});
    for (const Posted& p : seen) {
        EXPECT_NE(p.message, 0u);
        // The outcome is what tells a failed load from an empty one: both post a count of 0.
        EXPECT_EQ(p.wParam, LIST_LOAD_FAILED);
        EXPECT_EQ(p.lParam, 0);
    }
    EXPECT_FALSE(tasks.IsLoaded());
}

// A task list whose volume lacks the tasks database.
class ListWithoutItsDatabase : public COutlookMobileTaskList {
public:
    using COutlookMobileTaskList::COutlookMobileTaskList;
    // The loader has to end here, while the object is still of this class. Once this destructor is
    // done, a virtual call would reach the base's GetTasksDatabase instead of the override.
    ~ListWithoutItsDatabase() override { StopLoader(TRUE); }

protected:
    int GetTasksDatabase() const override { return -1; }
};

TEST_F(ListThreads, AMissingTasksDatabaseStillMakesALoadedListThatChangesFill) {
    ListWithoutItsDatabase tasks(&session);
    ASSERT_TRUE(tasks.UsesDatabaseLoader());
    tasks.Load(TRUE, Window(1), kTasksReady);
    const auto seen = posts.WaitForEach({kTasksReady});
    // Outcome 0 with count 0: a missing database counts as an empty load, not a failed one.
    EXPECT_EQ(seen[0], (Posted{Window(1), kTasksReady, 0, 0}));
    EXPECT_TRUE(tasks.IsLoaded());

    const CEOID added = NewTask(u"Added later", Ole(2026, 3, 6));
    // This list is not the session's own, so the test hands it the change itself.
    tasks.OnItemChanged(added, PIMCHANGE_CREATED_LOCAL);
    CPtrList day;
    ASSERT_EQ(tasks.GetDayTasks(DayNumber(Ole(2026, 3, 6)), &day, FALSE, FALSE, FALSE, FALSE, nullptr, CATFILTER_NONE),
              1);
    EXPECT_EQ(day.GetAt(0)->oid, added);
}

// A list whose load stops its own loader and waits for it: the loader
// would wait for its own end for ever.
class SelfStoppingList : public COutlookMobilePIMItemList {
public:
    SelfStoppingList() : COutlookMobilePIMItemList(ITEMKIND_TASK, nullptr) {}
    ~SelfStoppingList() override { StopLoader(TRUE); }
    COutlookMobilePIMItem* CreateItem(BOOL) override { return nullptr; }
    const CEPROPID* GetPropIds(int* countOut, BOOL) override {
        if (countOut) *countOut = 0;
        return nullptr;
    }
    // started is set only after StartLoad returns, which holds RunLoader back until then.
    void LoadOnItsOwnThread() {
        StartLoad(TRUE, nullptr, 0);
        started = true;
    }

protected:
    BOOL RunLoader(int* countOut) override {
        *countOut = 0;
        // The loader's handle is the list's once StartLoad has returned.
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Called on the loader's own thread, this is the wait that must end the process.
        StopLoader(TRUE);
        return TRUE;
    }

private:
    std::atomic<bool> started{false};
};

TEST(ListThreadsDeathTest, ALoaderNeverWaitsForItsOwnEnd) {
    // The threadsafe style runs the test binary afresh for the child process, which suits a
    // statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sleep keeps the child alive while the loader gets to its StopLoader. If the process
    // outlives the statement, the test fails.
    EXPECT_DEATH(
        {
            SelfStoppingList list;
            list.LoadOnItsOwnThread();
            std::this_thread::sleep_for(std::chrono::seconds(20));
        },
        "never waits for its own end");
}

}  // namespace
