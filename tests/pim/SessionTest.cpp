// The store connection: log-on, items by id, the owned lists and store, and
// the change notifications with their queue, pause and skip.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "PoomFixture.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTask.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomNotifyWindow.h"
#include "pim/PoomSession.h"
#include "platform/user.h"

namespace {

using namespace pimtest;

// The number lies in the range from 0x8000 up that Windows leaves to applications. The session is
// told to post it, and the tests compare posts and filter the message queue by it.
constexpr UINT kChanged = 0x8001;

// Items are made through the fixture's own application object, while the session under test is a
// second log-on to the same store. No window procedure stands behind the made-up handles, so the
// tests call OnChangeMessage themselves. The session is declared last and so destroyed first,
// while the table it was given a pointer to and the recorder of posts still exist.
class SessionTest : public PoomFixture {
protected:
    void SetUp() override {
        PoomFixture::SetUp();
        ASSERT_TRUE(session.Logon(Window(1)));
        // The log-on window (0x6001) and the target (0x6009) differ, so a recorded post shows
        // which of the two it was meant for.
        session.SetNotifyTarget(Window(9), kChanged, &table);
    }
    LayerPosts posts;
    CCategoryTable table;
    CPoomSession session;
};

TEST_F(SessionTest, ItemsFoldersAndTheOwnedObjects) {
    EXPECT_TRUE(session.IsLoggedOn());
    EXPECT_NE(session.GetCalendarFolder(), nullptr);
    EXPECT_EQ(session.GetFolder(12), nullptr);
    // Five characters of notes against four below: the pair pins the length at which HasNotes
    // turns true.
    const CEOID task = NewTask(u"With notes", DATE_NONE_VALUE, u"Work", u"Five!");
    const CEOID shortNotes = NewTask(u"Short", DATE_NONE_VALUE, nullptr, u"Four");
    const CEOID contact = NewContact(u"Ann");
    EXPECT_EQ(session.GetItemType(task), ITEMKIND_TASK);
    EXPECT_EQ(session.GetItemType(contact), ITEMKIND_CONTACT);
    EXPECT_EQ(session.GetItemType(0xC0FFFFFF), 0);
    EXPECT_TRUE(session.HasNotes(task));
    EXPECT_FALSE(session.HasNotes(shortNotes));
    CCategoryItemsVariable categories;
    int count = 0;
    // Starts at a value the call should not return, so the 0 expected below must have been written
    // by GetFolderInfo.
    DWORD flags = 99;
    ASSERT_TRUE(session.GetFolderInfo(PIMFOLDER_TASKS, &categories, &count, &flags));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::u16string(categories.GetString()), u"Work");
    EXPECT_EQ(flags, 0u);
    EXPECT_TRUE(session.EnableNotifications(PIMFOLDERNOTIFICATION_ALL));
    // Categories and count may be null when just the flags are wanted.
    session.GetFolderInfo(PIMFOLDER_TASKS, nullptr, nullptr, &flags);
    EXPECT_EQ(flags, PIMFOLDERNOTIFICATION_ALL);
    EXPECT_FALSE(session.SetFolderNotifications(102, 3));

    // One object each, whoever asks first.
    EXPECT_EQ(session.GetTaskList(), session.GetTaskList());
    EXPECT_EQ(session.GetContactList(), session.GetContactList());
    EXPECT_EQ(session.GetAppointmentStore(), session.GetAppointmentStore());
}

TEST_F(SessionTest, CopiesTakeTheNotesAlong) {
    const CEOID appointment =
        NewAppointment(u"Talk", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10), false, nullptr, u"Slides and notes");
    const CEOID copy = session.DuplicateItem(appointment);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, appointment);
    CBstr body;
    // The copy is read back through the fixture's application object, so the comparison rests on
    // what was saved and not on anything the session holds.
    Appointment(copy)->get_Body(body.Out());
    EXPECT_EQ(std::u16string(body.Text()), u"Slides and notes");
    const CEOID contact = NewContact(u"Ann");
    EXPECT_NE(session.DuplicateItem(contact), 0u);
    EXPECT_EQ(session.DuplicateItem(0xC0FFFFFF), 0u);
    EXPECT_EQ(session.BeamItem(contact), E_FAIL);  // no infrared port
}

// Two tasks due on the day and two birthdays on it make the four entries expected. The birthdays
// are from 1990 and 1985, so they fall on this day of 2026 by month and day alone.
TEST_F(SessionTest, FillDayMarksTheNotesOfTasksAndContactEventsToo) {
    const DATE day = Ole(2026, 3, 4);
    NewTask(u"With notes", day, nullptr, u"Bring the contract");
    NewTask(u"Without", day);
    const CEOID born = NewContact(u"Ann", Ole(1990, 3, 4));
    // NewContact takes no notes, so the saved contact is opened again by its id, given a body and
    // saved a second time.
    auto contact = Get<IContact>(born, IID_IContact);
    CBstr body(u"Likes tulips, not roses");
    contact->put_Body(body.Get());
    ASSERT_EQ(contact->Save(), S_OK);
    NewContact(u"Bob", Ole(1985, 3, 4));
    // Both lists are loaded after the last item has been saved, so that the load can take in all
    // four.
    session.GetTaskList()->Load(FALSE, nullptr, 0);
    session.GetContactList()->Load(FALSE, nullptr, 0);

    CDayQuery query;
    query.kinds = DAYKIND_TASKS | DAYKIND_CONTACTS;
    query.markNotes = TRUE;
    CDayItems items;
    // The day is passed as the whole part of the date: 4 March 2026 at midnight is 46085.0, so the
    // cast loses nothing.
    ASSERT_EQ(session.FillDay(static_cast<DWORD>(day), &items, &query), 4);
    // Keyed by subject or name, so the order of the entries does not matter, while a missing,
    // extra or wrongly marked one fails the comparison.
    std::map<std::u16string, bool> marked;
    for (int i = 0; i < items.GetTaskCount(); ++i)
        marked[std::u16string(items.GetTaskAt(i)->subject)] = items.GetTaskAt(i)->HasNotes() != FALSE;
    for (int i = 0; i < items.GetContactCount(); ++i)
        marked[std::u16string(items.GetContactAt(i)->fileAs)] = items.GetContactAt(i)->HasNotes() != FALSE;
    EXPECT_EQ(marked, (std::map<std::u16string, bool>{
                          {u"With notes", true}, {u"Without", false}, {u"Ann", true}, {u"Bob", false}}));
}

TEST_F(SessionTest, TheQueueAndOneMessagePerChange) {
    // A message number that is no change message is refused: it returns false, enters no queue
    // and, as the count of posts further down shows, causes no post.
    EXPECT_FALSE(session.OnChangeMessage(0x8103, 1, PIMFOLDER_TASKS));
    EXPECT_EQ(session.GetNotificationCount(), 0);
    const CEOID task = NewTask(u"Queued");
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_REMOTE, task, PIMFOLDER_TASKS));
    // No item was made with this id, yet the deletion is accepted and queued.
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_DELETED_REMOTE, 0x40000099, PIMFOLDER_CALENDAR));
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_REMOTE, 0x123, 77));  // another folder: queued only
    EXPECT_EQ(session.GetNotificationCount(), 3);
    EXPECT_EQ(session.CountNotifications(PIMFOLDER_TASKS), 1);
    // Folder 0 counts across all folders, including the entry for folder 77.
    EXPECT_EQ(session.CountNotifications(0), 3);
    // Filled with 1, 2, 3 so that a failed read can be seen to leave the caller's structure alone.
    // With three entries queued, -1 and 3 are the indexes just outside the valid range 0 to 2.
    CPimNotification n{1, 2, 3};
    EXPECT_EQ(session.GetNotification(-1, &n), 0);
    EXPECT_EQ(n.message, 1u);
    EXPECT_EQ(session.GetNotification(3, &n), 0);
    ASSERT_EQ(session.GetNotification(0, &n), 1);
    EXPECT_EQ(n.message, PIMCHANGE_CHANGED_REMOTE);
    EXPECT_EQ(n.oid, task);
    EXPECT_EQ(n.folder, PIMFOLDER_TASKS);
    // Three accepted changes give three equal posts. Both parameters are 0, so the receiver has to
    // read the queue to learn what changed.
    EXPECT_EQ(posts.Take(), (std::vector<Posted>(3, Posted{Window(9), kChanged, 0, 0})));
    session.ClearNotifications();
    EXPECT_EQ(session.GetNotificationCount(), 0);
}

TEST_F(SessionTest, WhilePausedChangesQueueAndResumingPostsOnce) {
    session.PauseNotifications();
    for (CEOID oid : {0xC0000101u, 0xC0000102u, 0xC0000103u})
        session.OnChangeMessage(PIMCHANGE_DELETED_REMOTE, oid, PIMFOLDER_TASKS);
    EXPECT_EQ(session.GetNotificationCount(), 3);
    EXPECT_TRUE(posts.Take().empty());
    session.ResumeNotifications();
    // Three changes came in during the pause, but one post is enough because it carries no
    // details.
    EXPECT_EQ(posts.Take(), (std::vector<Posted>{{Window(9), kChanged, 0, 0}}));
    // Nothing queued: resuming posts nothing.
    session.ClearNotifications();
    session.PauseNotifications();
    session.ResumeNotifications();
    // The earlier Take has emptied the log, so a post found here could come from the second resume
    // alone.
    EXPECT_TRUE(posts.Take().empty());
}

TEST_F(SessionTest, ASkipDropsOnlyTheMatchingReportOfOurOwnChange) {
    const CEOID contact = NewContact(u"Ann");
    const CEOID other = NewContact(u"Bo");
    // The skip is held for one contact in one folder. The three messages that follow each differ
    // from it in id, in folder and kind, or in being remote, and must leave it pending.
    session.SkipNotification(contact, PIMFOLDER_CONTACTS);
    // Another item's change, a deletion and a remote change of the same
    // contact are not swallowed.
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_LOCAL, other, PIMFOLDER_CONTACTS));
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_DELETED_REMOTE, 0x40000001, PIMFOLDER_CALENDAR));
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_REMOTE, contact, PIMFOLDER_CONTACTS));
    EXPECT_EQ(session.GetNotificationCount(), 3);
    // The matching one goes, once.
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_LOCAL, contact, PIMFOLDER_CONTACTS));
    // A swallowed message also returns true, so the unchanged count is what shows the skip at
    // work. The same message sent again is queued, which brings the count to 4: one skip covers
    // one report.
    EXPECT_EQ(session.GetNotificationCount(), 3);
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CHANGED_LOCAL, contact, PIMFOLDER_CONTACTS));
    EXPECT_EQ(session.GetNotificationCount(), 4);
}

TEST_F(SessionTest, ANewItemTeachesTheTableAllItsCategories) {
    const CEOID appointment = NewAppointment(u"Offsite", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 17), false,
                                             u"One, Two, Three, Four, Five, Six, Seven");
    EXPECT_TRUE(session.OnChangeMessage(PIMCHANGE_CREATED_REMOTE, appointment, PIMFOLDER_CALENDAR));
    // Seven in all means the table was empty before and took every name from this one item. The
    // lookup below uses a small letter, so it also shows that case is ignored.
    EXPECT_EQ(table.GetCount(), 7);
    EXPECT_TRUE(table.Find(u"seven", nullptr));
    // A change (not a creation) teaches nothing.
    const CEOID task = NewTask(u"Later", DATE_NONE_VALUE, u"Eight");
    session.OnChangeMessage(PIMCHANGE_CHANGED_REMOTE, task, PIMFOLDER_TASKS);
    EXPECT_FALSE(table.Find(u"Eight", nullptr));
}

TEST_F(SessionTest, TheStoreReportsChangesToTheLogonWindow) {
    // Must exist before the task is made, or its creation message could be posted before anything
    // records it.
    StorePosts store;
    ASSERT_TRUE(session.EnableNotifications(PIMFOLDERNOTIFICATION_ALL));
    const CEOID task = NewTask(u"Seen");
    // WaitUntil returns everything up to and including the match, so the last element is the
    // message for this task. If the time runs out, the list is empty or ends with some other
    // message, and the checks below fail.
    const auto seen = store.WaitUntil([task](const Posted& p) { return p.wParam == task; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Posted{Window(1), PIMCHANGE_CREATED_LOCAL, task, PIMFOLDER_TASKS}));
    // After log-off the folders report nothing more to it.
    session.Logoff();
    EXPECT_FALSE(session.IsLoggedOn());
    // Throws away what was posted up to the log-off, so that older messages are not mistaken for
    // new ones.
    store.Take();
    NewTask(u"Unseen");
    // The absence of a post cannot be waited for, so a late one is given 100 ms to turn up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const Posted& p : store.Take()) EXPECT_NE(p.window, Window(1));
    // A session logs on again at its next use.
    EXPECT_NE(session.GetTasksFolder(), nullptr);
}

// The application's session with the process's hidden window: the store
// posts its change messages to that window, whose procedure hands them to
// the session on the thread that pumps its messages.
TEST_F(PoomFixture, TheHiddenWindowHandsTheStoresMessagesToItsSession) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"pim.main";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND main = CreateWindowExW(0, u"pim.main", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    for (int round = 0; round < 2; ++round) {  // again after a log-off: the class comes back
        CPoomSession session;
        ASSERT_TRUE(session.Logon(main, TRUE, instance, 77, u"PV "));
        const HWND hidden = session.GetNotificationWindow();
        ASSERT_NE(hidden, nullptr);
        EXPECT_EQ(PimNotifyWindow(), hidden);
        EXPECT_EQ(GetParent(hidden), main);
        EXPECT_EQ(GetDlgCtrlID(hidden), 77);
        WCHAR name[16] = {};
        GetClassNameW(hidden, name, 16);
        EXPECT_EQ(std::u16string(name), u"omn.pv");
        // One per process.
        CPoomSession second;
        // The first session still owns the hidden window, so a second log-on that asks for one is
        // refused, even with another control id.
        EXPECT_FALSE(second.Logon(main, TRUE, instance, 78, nullptr));

        session.SetNotifyTarget(main, kChanged, nullptr);
        ASSERT_TRUE(session.EnableNotifications(PIMFOLDERNOTIFICATION_ALL));
        const CEOID task = NewTask(u"Through the window");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        MSG msg{};
        // Takes messages for the hidden window alone. The message posted to the main window stays
        // in the queue for the check further down. The loop ends with the first queued change or
        // after 20 seconds, in which case GetNotification below returns 0 and the test stops.
        while (session.GetNotificationCount() == 0 && std::chrono::steady_clock::now() < until) {
            if (PeekMessageW(&msg, hidden, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        CPimNotification n{};
        ASSERT_EQ(session.GetNotification(0, &n), 1);
        EXPECT_EQ(n.message, PIMCHANGE_CREATED_LOCAL);
        EXPECT_EQ(n.oid, task);
        EXPECT_EQ(n.folder, static_cast<UINT>(PIMFOLDER_TASKS));
        // The application's window is told once.
        ASSERT_TRUE(PeekMessageW(&msg, main, kChanged, kChanged, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 0u);

        // Log-off has to destroy the hidden window and clear the process-wide record of it, or the
        // log-on of the second round would be refused.
        session.Logoff();
        EXPECT_FALSE(IsWindow(hidden));
        EXPECT_FALSE(PimNotifyWindowExists());
        EXPECT_EQ(session.GetNotificationWindow(), nullptr);
    }
    DestroyWindow(main);
}

// A class of its own gives the suite a name ending in DeathTest, which GoogleTest runs ahead of
// the other suites.
class SessionDeathTest : public PoomFixture {};

TEST_F(SessionDeathTest, ChangeMessagesAreHandledOnTheHiddenWindowsThreadOnly) {
    // In this style the child process starts the test program afresh and runs this test from the
    // top, so it registers its own class and logs on its own session before it reaches the
    // statement that must die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"pim.main";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND main = CreateWindowExW(0, u"pim.main", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    CPoomSession session;
    ASSERT_TRUE(session.Logon(main, TRUE, GetModuleHandleW(nullptr), 77, u"PV "));
    // The statement runs in the child process, where the call from a second thread must end the
    // process with this text on its error output. The parent does not run it, so its session is
    // still logged on for the log-off below.
    EXPECT_DEATH(
        std::thread([&] { session.OnChangeMessage(PIMCHANGE_DELETED_REMOTE, 0x40000001, PIMFOLDER_CALENDAR); }).join(),
        "on the thread of the session's hidden window");
    session.Logoff();
    DestroyWindow(main);
}

}  // namespace
