// The data layer on a real device and its store, the way the application
// uses it: the demo data set loaded through the session, the appointment
// loader's posted ranges, the two task loaders and the contact loader
// against the object model, another process's changes reaching the lists
// through the notifications, and the days the views fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PimImport.h"
#include "PoomFixture.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

// Codes from 0x8000 up are open to applications. Each kind of news has its own code, so a wait for
// one loader cannot be satisfied by another's message.
constexpr UINT kChanged = 0x8001;
constexpr UINT kApptsReady = 0x8003;
constexpr UINT kContactsReady = 0x8004;
constexpr UINT kTasksReady = 0x8005;
constexpr DWORD kStartupLoadFlags = 0xD3;

// The device's clock is set to 10:00 on 7 January 2026. The dates in the tests and the rule about
// appointments that ended earlier today depend on it.
class EndToEnd : public PoomFixture {
protected:
    EndToEnd() : PoomFixture("2026-01-07T10:00:00") {}
    void ImportDemo() {
        const auto result = pal::testing::ImportDemoData(11);
        // A fatal assertion leaves just this helper, not the test that called it, so the failure
        // is recorded and the caller runs on.
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Logged on as the application does at start-up.
    void StartSession(CPoomSession& s) {
        // Two windows play different parts: window 1 gets the store's raw change messages, while
        // window 9 stands for the application and gets what the data layer posts.
        ASSERT_TRUE(s.Logon(Window(1)));
        // The session is given the address of the fixture's table. The table outlives the
        // sessions, which are locals of the test bodies.
        s.SetNotifyTarget(Window(9), kChanged, &table);
        ASSERT_TRUE(s.EnableNotifications(PIMFOLDERNOTIFICATION_ALL));
        // The flags are set before a range is requested, so they hold for the first load too.
        s.GetAppointmentStore()->SetLoadFlags(kStartupLoadFlags);
    }
    void LoadRange(CPoomSession& s, DATE from, DATE to) {
        // A nonzero return means that no message is awaited. On 0 the loader thread answers later
        // with kApptsReady, and waiting for it keeps the caller from reading days that are not
        // loaded.
        if (s.GetAppointmentStore()->RequestRange(from, to, Window(9), kApptsReady, 0)) return;
        const auto seen = layer.WaitForEach({kApptsReady});
        // The ready message carries the range back as whole day numbers, first day in wParam and
        // last in lParam.
        ASSERT_EQ(seen[0], (Posted{Window(9), kApptsReady, DayNumber(from), DayNumber(to)}));
    }
    // The subjects the object model's restriction gives for a day, in
    // order of start.
    std::multiset<std::u16string> StoreDay(DWORD day) {
        CComRef<IFolder> calendar;
        app_->GetDefaultFolder(olFolderCalendar, calendar.Out());
        CComRef<IPOutlookItemCollection> items, restricted;
        calendar->get_Items(items.Out());
        // This must come before Restrict, so that a series shows up as its single occurrences and
        // not as one item.
        items->put_IncludeRecurrences(VARIANT_TRUE);
        WCHAR text[96];
        // Both comparisons are strict: an appointment that ends at midnight belongs to the day
        // before, and one that starts at the next midnight to the day after. For day 46029 the
        // text is "[End] > 46029.0 AND [Start] < 46030.0".
        swprintf(text, 96, u"[End] > %d.0 AND [Start] < %d.0", static_cast<int>(day), static_cast<int>(day + 1));
        CBstr restriction(text);
        EXPECT_EQ(items->Restrict(restriction.Get(), restricted.Out()), S_OK);
        // A multiset keeps subjects that occur twice and ignores position, so the test compares
        // content here and checks the order separately.
        std::multiset<std::u16string> subjects;
        int count = 0;
        restricted->get_Count(&count);
        // The object model's collections count from 1.
        for (int i = 1; i <= count; ++i) {
            CComRef<IDispatch> item;
            restricted->Item(i, item.Out());
            auto a = item.As<IAppointment>(IID_IAppointment);
            CBstr subject;
            a->get_Subject(subject.Out());
            subjects.insert(subject.Text());
        }
        return subjects;
    }
    // Hands the store's messages to the session as its notification window would.
    int Deliver(CPoomSession& s) {
        int delivered = 0;
        // Takes what has been posted so far and does not wait; a test that needs a certain message
        // has to wait for it first.
        for (const Posted& p : store.Take()) {
            // Messages for other windows are not the session's and are dropped, nor do they count
            // in the result.
            if (p.window != Window(1)) continue;
            // The message code says what happened, and wParam carries the oid of the item it
            // happened to.
            s.OnChangeMessage(p.message, static_cast<CEOID>(p.wParam), static_cast<UINT>(p.lParam));
            ++delivered;
        }
        return delivered;
    }
    // The two recorders keep the store's messages apart from those the data layer posts to the
    // application.
    StorePosts store;
    LayerPosts layer;
    CCategoryTable table;
};

TEST_F(EndToEnd, AppointmentsOfARangeLoadOnTheLoaderThreadAndEveryDayIsTheStoresDay) {
    ImportDemo();
    CPoomSession session;
    StartSession(session);
    // The start-up range: the month from 7 days before to 7 days after.
    const DATE from = Ole(2025, 12, 25), to = Ole(2026, 2, 7);
    // A return of 0 says the range is not there yet, so the days may be read only after the
    // message below.
    EXPECT_EQ(session.GetAppointmentStore()->RequestRange(from, to, Window(9), kApptsReady, 0), 0);
    const auto seen = layer.WaitForEach({kApptsReady});
    ASSERT_EQ(seen[0], (Posted{Window(9), kApptsReady, DayNumber(from), DayNumber(to)}));
    CDayQuery query;
    query.kinds = DAYKIND_APPOINTMENTS;
    // The store's restriction knows nothing of the current time. Without this flag, 7 January
    // would lack what ended before 10:00 and differ from StoreDay.
    query.includeEndedToday = TRUE;
    CDayItems items;
    int total = 0;
    // Both ends are included: 7 days of December, 31 of January and 7 of February make 45 days.
    for (DWORD day = DayNumber(from); day <= DayNumber(to); ++day) {
        // The same container is used for all the days, so FillDay also has to drop the previous
        // day's items.
        total += session.FillDay(day, &items, &query);
        std::multiset<std::u16string> filled;
        for (int i = 0; i < items.GetAppointmentCount(); ++i)
            filled.insert(std::u16string(items.GetAppointmentAt(i)->subject));
        EXPECT_EQ(filled, StoreDay(day)) << "day " << day;
        for (int i = 1; i < items.GetAppointmentCount(); ++i) {
            const auto* a = items.GetAppointmentAt(i - 1);
            const auto* b = items.GetAppointmentAt(i);
            // Neighbours may pass from all-day to timed but not back; within each group the starts
            // do not decrease.
            EXPECT_TRUE(a->IsAllDay() > b->IsAllDay() || (a->IsAllDay() == b->IsAllDay() && a->start <= b->start));
        }
    }
    // Two empty days compare as equal, so this makes sure that there was something to compare.
    EXPECT_GT(total, 30);
}

// A copy of a task's values that outlives its session, so the results of two sessions can be
// compared after both have closed.
struct TaskFacts {
    std::u16string subject, categories;
    UINT flags;
    DWORD start, due, completed;
    LONG importance, sensitivity;
    BOOL notes;
    // The defaulted operator compares all the fields, so a field added later joins the comparison
    // by itself.
    bool operator==(const TaskFacts&) const = default;
};

// Keyed by oid, so the order in which a loader chains the tasks does not matter. The dates become
// whole day numbers, which leaves any time of day out.
std::map<CEOID, TaskFacts> Facts(COutlookMobileTaskList& list) {
    std::map<CEOID, TaskFacts> out;
    for (auto* p = list.Head(); p; p = p->next.load()) {
        // The chain links the base class; the cast holds because this list contains tasks.
        auto* t = static_cast<COutlookMobileTask*>(p);
        out[t->oid] = {std::u16string(t->subject),
                       std::u16string(t->GetCategoriesText()),
                       t->flags,
                       DayNumber(t->startDate),
                       DayNumber(t->dueDate),
                       DayNumber(t->completionDate),
                       t->importance,
                       t->sensitivity,
                       t->HasNotes()};
    }
    return out;
}

TEST_F(EndToEnd, TasksLoadTheSameFromTheDatabaseAndThroughTheObjectModel) {
    ImportDemo();
    std::map<CEOID, TaskFacts> fromDatabase, fromObjectModel;
    {
        // The block ends the first session before the marker file is made, so the second one
        // starts with the file in place.
        CPoomSession session;
        StartSession(session);
        COutlookMobileTaskList* list = session.GetTaskList();
        // Asserted here, and its opposite below, because without them both runs could take the
        // same path and the comparison would prove nothing.
        ASSERT_TRUE(list->UsesDatabaseLoader());
        EXPECT_EQ(list->Load(TRUE, Window(9), kTasksReady), 0);
        const auto done = layer.WaitForEach({kTasksReady});
        EXPECT_EQ(done[0].wParam, 0u);
        EXPECT_GE(done[0].lParam, 150);
        // Copied while the session is alive, since the list belongs to it.
        fromDatabase = Facts(*list);
    }
    // The marker file in the program's folder turns the direct read off.
    WCHAR program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string marker(program);
    // Cutting after the last backslash keeps the backslash, so the file name can be appended
    // directly.
    marker.resize(marker.rfind(u'\\') + 1);
    marker += u"pvtapi.txt";
    // Nothing is written to the file; that it exists is enough to switch the loader.
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    {
        CPoomSession session;
        StartSession(session);
        COutlookMobileTaskList* list = session.GetTaskList();
        ASSERT_FALSE(list->UsesDatabaseLoader());
        list->Load(TRUE, Window(9), kTasksReady);
        layer.WaitForEach({kTasksReady});
        fromObjectModel = Facts(*list);
    }
    // Equal sizes, together with the lookup of each oid below, mean that both loaders found the
    // same set of tasks.
    ASSERT_EQ(fromDatabase.size(), fromObjectModel.size());
    int withCategories = 0, withNotes = 0, complete = 0;
    for (const auto& [oid, facts] : fromDatabase) {
        // Task oids have both top bits set, whichever loader read them.
        EXPECT_EQ(oid & 0xC0000000u, 0xC0000000u);
        // Fatal on purpose: operator[] below would otherwise add an empty entry for an oid that
        // was not found.
        ASSERT_EQ(fromObjectModel.count(oid), 1u) << oid;
        EXPECT_TRUE(facts == fromObjectModel[oid]) << pal::testing::ToUtf8(facts.subject);
        withCategories += !facts.categories.empty();
        withNotes += facts.notes;
        complete += (facts.flags & ITEMFLAG_COMPLETE) != 0;
    }
    // The comparison covers the interesting cases.
    EXPECT_GT(withCategories, 10);
    EXPECT_GT(withNotes, 5);
    EXPECT_GT(complete, 5);
}

TEST_F(EndToEnd, ContactsFromTheDatabaseMatchTheObjectModel) {
    ImportDemo();
    CPoomSession session;
    StartSession(session);
    COutlookMobileContactList* list = session.GetContactList();
    list->Load(TRUE, Window(9), kContactsReady);
    const auto done = layer.WaitForEach({kContactsReady});
    ASSERT_GE(done[0].lParam, 300);
    int ids = 0;
    // The single reads below ask for the same properties as the list's loader, so a difference
    // lies in the values and not in what was requested.
    const CEPROPID* props = list->GetPropIds(&ids, FALSE);
    std::vector<CEPROPID> idList(props, props + ids);
    CeString previous;
    int birthdays = 0, categorised = 0;
    for (auto* p = list->Head(); p; p = p->next.load()) {
        auto* c = static_cast<COutlookMobileContact*>(p);
        // A fresh object per contact, read by its oid, so nothing from the contact before can hide
        // a value that was not loaded.
        COutlookMobileContact direct;
        ASSERT_TRUE(direct.LoadPropsByOid(&session, idList.data(), ids, c->oid));
        EXPECT_EQ(std::u16string(direct.fileAs), std::u16string(c->fileAs));
        EXPECT_EQ(std::u16string(direct.lastName), std::u16string(c->lastName));
        EXPECT_EQ(std::u16string(direct.firstName), std::u16string(c->firstName));
        EXPECT_EQ(direct.birthdayDay, c->birthdayDay);
        EXPECT_EQ(direct.anniversaryDay, c->anniversaryDay);
        EXPECT_EQ(direct.preferredId, c->preferredId);
        EXPECT_EQ(std::u16string(direct.GetCategoriesText()), std::u16string(c->GetCategoriesText()));
        for (int n = 0; n < COutlookMobileContact::kNumberCount; ++n)
            EXPECT_EQ(std::u16string(direct.numbers[n]), std::u16string(c->numbers[n]));
        // File-as order, as the user's locale collates it.
        EXPECT_NE(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, previous, -1, c->fileAs, -1), CSTR_GREATER_THAN);
        previous = c->fileAs;
        // 949998 is the value of a contact without a birthday, so it is left out of the count.
        birthdays += c->birthdayDay != 949998;
        categorised += c->categories.GetCount() > 0;
    }
    // The comparisons would also pass on empty fields; these two totals show that the data had
    // birthdays and categories to compare.
    EXPECT_GT(birthdays, 100);
    EXPECT_GT(categorised, 10);
}

TEST_F(EndToEnd, ChangesOfAnotherProcessReachTheLists) {
    CPoomSession session;
    StartSession(session);
    // Made by this process before the lists load, so the later rename has to change an entry that
    // is already there.
    const CEOID mine = NewTask(u"Mine", Ole(2026, 1, 9));
    // Loaded without a window or message, so there is nothing to wait for.
    session.GetTaskList()->Load(FALSE, nullptr, 0);
    session.GetContactList()->Load(FALSE, nullptr, 0);
    // Creating the task posted messages as well. They are delivered, the counter is reset and the
    // layer's posts are dropped, so the totals at the end come from the helper's changes.
    Deliver(session);
    session.ClearNotifications();
    layer.Take();

    // The environment points the helper to this test's device root, so both processes open the
    // same store.
    pal::testing::ChildProcess helper(pal::testing::HelperProgram("platform_pim_helper"), {},
                                      {pal::testing::DeviceEnvironment(device_.Root())});
    ASSERT_TRUE(helper.Started());
    // One line out and one line back: when ask returns, the helper has answered the command, so
    // the changes happen in the order written here.
    auto ask = [&](const std::string& command) {
        EXPECT_TRUE(helper.WriteLine(command));
        return helper.ReadLine().value_or("");
    };
    auto oidOf = [](const std::string& reply) {
        // The oid is the number after the reply's first space.
        return static_cast<CEOID>(std::stoul(reply.substr(reply.find(' ') + 1)));
    };
    // The series exists before the range is loaded and gets its exception after, so the changed
    // occurrence can reach the loaded days through a notification alone.
    const CEOID series = oidOf(ask("new-series"));
    LoadRange(session, Ole(2026, 1, 1), Ole(2026, 1, 31));
    const CEOID task = oidOf(ask("new-task Written elsewhere"));
    const CEOID contact = oidOf(ask("new-contact Zed Elsewhere"));
    // A reply of eight zeros is S_OK, printed in hex.
    EXPECT_EQ(ask("change " + std::to_string(mine) + " Mine, renamed elsewhere"), "hr 00000000");
    EXPECT_EQ(ask("exception " + std::to_string(series)), "hr 00000000");
    // This task is created and deleted again, so both messages must come and the list must end up
    // without it. The deletion is the last command, which makes its message the one to wait for.
    const CEOID doomed = oidOf(ask("new-task Short-lived"));
    EXPECT_EQ(ask("delete " + std::to_string(doomed)), "hr 00000000");

    // Every change arrives as a remote change message to the Logon window;
    // the session takes them as its notification window's procedure would.
    const auto seen = store.WaitUntil(
        [doomed](const Posted& p) { return p.wParam == doomed && p.message == PIMCHANGE_DELETED_REMOTE; });
    // A set, because the store may report a change more than once and the repeats do not matter.
    std::set<std::pair<UINT, CEOID>> messages;
    for (const Posted& p : seen) {
        if (p.window != Window(1)) continue;
        // The remote codes form one block from CREATED to CHANGED. A code outside it would mean
        // that the change was not taken as another process's.
        EXPECT_TRUE(p.message >= PIMCHANGE_CREATED_REMOTE && p.message <= PIMCHANGE_CHANGED_REMOTE) << p.message;
        messages.insert({p.message, static_cast<CEOID>(p.wParam)});
        session.OnChangeMessage(p.message, static_cast<CEOID>(p.wParam), static_cast<UINT>(p.lParam));
    }
    // Picks up anything posted after the wait ended, before the lists are examined.
    Deliver(session);
    // The exception is reported as a change of its series, not as a new item.
    const std::set<std::pair<UINT, CEOID>> expected = {
        {PIMCHANGE_CREATED_REMOTE, task},   {PIMCHANGE_CREATED_REMOTE, contact}, {PIMCHANGE_CHANGED_REMOTE, mine},
        {PIMCHANGE_CHANGED_REMOTE, series}, {PIMCHANGE_CREATED_REMOTE, doomed},  {PIMCHANGE_DELETED_REMOTE, doomed}};
    // Further messages are allowed; these six must be among them.
    for (const auto& m : expected) EXPECT_EQ(messages.count(m), 1u) << m.first << " " << m.second;

    COutlookMobileTaskList* tasks = session.GetTaskList();
    auto* written = static_cast<COutlookMobileTask*>(tasks->FindByOid(task));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(std::u16string(written->subject), u"Written elsewhere");
    EXPECT_EQ(std::u16string(static_cast<COutlookMobileTask*>(tasks->FindByOid(mine))->subject),
              u"Mine, renamed elsewhere");
    EXPECT_EQ(tasks->FindByOid(doomed), nullptr);
    auto* zed = static_cast<COutlookMobileContact*>(session.GetContactList()->FindByOid(contact));
    ASSERT_NE(zed, nullptr);
    // The series with its exception, on the days loaded.
    CDayQuery query;
    query.kinds = DAYKIND_APPOINTMENTS;
    query.includeEndedToday = TRUE;
    CDayItems items;
    // The exception takes the place of that day's occurrence, so the count stays at 1.
    ASSERT_EQ(session.FillDay(DayNumber(Ole(2026, 1, 12)), &items, &query), 1);
    EXPECT_EQ(std::u16string(items.GetAppointmentAt(0)->subject), u"changed elsewhere");
    ASSERT_EQ(session.FillDay(DayNumber(Ole(2026, 1, 19)), &items, &query), 1);
    // A week later the occurrence is untouched and still carries the oid of the series.
    EXPECT_EQ(items.GetAppointmentAt(0)->oid, series);
    // The application heard of each change.
    EXPECT_GE(session.GetNotificationCount(), 6);
    const auto told = layer.Take();
    EXPECT_GE(std::count(told.begin(), told.end(), Posted{Window(9), kChanged, 0, 0}), 6);
}

TEST_F(EndToEnd, FillDayGivesTheItemsTheirOrderAndTheBusyMap) {
    // Wednesday 7 January 2026.
    const DWORD day = DayNumber(Ole(2026, 1, 7));
    // The end of an all-day item is the midnight after its last day, so this one covers the 6th to
    // the 8th.
    NewAppointment(u"Conference", Ole(2026, 1, 6), Ole(2026, 1, 9), true, nullptr, nullptr, olOutOfOffice);
    NewAppointment(u"Birthday lunch day", Ole(2026, 1, 7), Ole(2026, 1, 8), true, nullptr, nullptr, olFree);
    // Starts the evening before, so on the 7th it sorts ahead of the morning's items and marks the
    // day from midnight.
    NewAppointment(u"Night flight", Ole(2026, 1, 6, 22), Ole(2026, 1, 7, 1, 30), false, nullptr, nullptr, olBusy);
    // The series starts on Wednesday 31 December, so its second occurrence falls on the 7th.
    NewWeeklySeries(u"Standup", Ole(2025, 12, 31, 9), Ole(2025, 12, 31, 9, 30), 10);
    NewAppointment(u"Review", Ole(2026, 1, 7, 9, 15), Ole(2026, 1, 7, 10), false, nullptr, nullptr, olTentative);
    // Starts at 9:15 like Review but is entered after it, so the subject must decide the order.
    NewAppointment(u"Architecture", Ole(2026, 1, 7, 9, 15), Ole(2026, 1, 7, 9, 45), false, u"Work", u"Agenda here");
    NewAppointment(u"Lunch", Ole(2026, 1, 7, 12), Ole(2026, 1, 7, 13), false, u"Private");
    // Lies within the loaded range but on the next day, so it must not appear.
    NewAppointment(u"Tomorrow", Ole(2026, 1, 8, 9), Ole(2026, 1, 8, 10));
    NewTask(u"Due today", Ole(2026, 1, 7));
    NewTask(u"Overdue", Ole(2026, 1, 5));
    // The year is 1990: a birthday matches by month and day.
    NewContact(u"Born today", Ole(1990, 1, 7));
    CPoomSession session;
    StartSession(session);
    // FillDay works from what is loaded, so both lists and the appointment range have to be in
    // place first.
    session.GetTaskList()->Load(FALSE, nullptr, 0);
    session.GetContactList()->Load(FALSE, nullptr, 0);
    LoadRange(session, Ole(2026, 1, 5), Ole(2026, 1, 11));

    CDayQuery query;
    query.kinds = DAYKIND_APPOINTMENTS | DAYKIND_TASKS | DAYKIND_CONTACTS;
    query.markBusy = TRUE;
    query.markConflicts = TRUE;
    query.includeEndedToday = TRUE;
    query.includeOverdue = TRUE;
    query.markNotes = TRUE;
    query.sort1 = TASKSORT_DUEDATE;
    query.order1 = 1;
    CDayItems items;
    // Seven appointments, two tasks and one contact; the return value counts all the kinds
    // together.
    EXPECT_EQ(session.FillDay(day, &items, &query), 7 + 2 + 1);
    EXPECT_EQ(items.headingDate, static_cast<DATE>(day));
    std::vector<std::u16string> order;
    for (int i = 0; i < items.GetAppointmentCount(); ++i) order.emplace_back(items.GetAppointmentAt(i)->subject);
    // The two all-day items come by start, the 6th before the 7th. Then follow 22:00 of the
    // evening before, 9:00, the pair at 9:15 by subject, and 12:00.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Conference", u"Birthday lunch day", u"Night flight", u"Standup",
                                                  u"Architecture", u"Review", u"Lunch"}));
    auto conflict = [&](int i) { return items.GetAppointmentAt(i)->IsConflict() != FALSE; };
    EXPECT_FALSE(conflict(0));
    EXPECT_FALSE(conflict(1));
    EXPECT_FALSE(conflict(2));
    EXPECT_TRUE(conflict(3));  // Standup 9:00-9:30 and Review 9:15-10:00
    // 9:15-9:45 overlaps both the standup and the review.
    EXPECT_TRUE(conflict(4));
    EXPECT_TRUE(conflict(5));
    EXPECT_FALSE(conflict(6));
    // Index 4 is Architecture, the one appointment created with a body.
    EXPECT_TRUE(items.GetAppointmentAt(4)->HasNotes());
    EXPECT_FALSE(items.GetAppointmentAt(6)->HasNotes());

    // The busy map: the night flight to 01:30, the standup and the
    // architecture meeting busy from 9:00 to 9:45, the tentative review to
    // 10:00, lunch.
    std::map<int, int> expected;
    // 00:00 to 01:30 is six quarters, 0 to 5; the hours before midnight belong to the 6th and
    // leave no mark.
    for (int q = 0; q < 6; ++q) expected[q] = BUSY_BUSY;
    // The standup gives 36 and 37, Architecture 37 and 38. The review also covers these last two,
    // but tentative does not lower busy.
    for (int q = 36; q < 39; ++q) expected[q] = BUSY_BUSY;
    // 9:45-10:00 belongs to the review alone.
    expected[39] = BUSY_TENTATIVE;
    // Noon is 12 * 4 = 48, and one hour makes four quarters.
    for (int q = 48; q < 52; ++q) expected[q] = BUSY_BUSY;
    for (int q = 0; q < CDayItems::kQuarters; ++q) {
        const auto it = expected.find(q);
        if (it == expected.end()) {
            // Also shows that the all-day items and tomorrow's appointment put nothing into the
            // map.
            EXPECT_EQ(items.busyMap[q], 0) << q;
        } else {
            EXPECT_EQ(items.busyMap[q], CDayItems::kMarked | it->second) << q;
        }
    }
    EXPECT_TRUE(items.allDay);
    // The conference is out of office and the birthday lunch free; the higher status stays.
    EXPECT_EQ(items.allDayStatus, BUSY_OUTOFOFFICE);

    ASSERT_EQ(items.GetTaskCount(), 2);
    // Ascending by due date: the 5th comes before the 7th.
    EXPECT_EQ(std::u16string(items.GetTaskAt(0)->subject), u"Overdue");
    EXPECT_EQ(std::u16string(items.GetTaskAt(1)->subject), u"Due today");
    ASSERT_EQ(items.GetContactCount(), 1);
    EXPECT_EQ(std::u16string(items.GetContactAt(0)->fileAs), u"Born today");

    // Filtered to Work: the one appointment. At 10:00 what ended before is
    // left out; the review ends at 10:00 and stays.
    CCategoryItemsVariable work;
    work.Parse(u"Work");
    // The query refers to the list by pointer, so work has to live as long as the filter is in
    // use.
    query.filterList = &work;
    query.filterMode = CATFILTER_ANY;
    query.kinds = DAYKIND_APPOINTMENTS;
    // Architecture carries Work, Lunch carries Private and the others have no category, so one is
    // left.
    EXPECT_EQ(session.FillDay(day, &items, &query), 1);
    query.filterMode = CATFILTER_NONE;
    query.includeEndedToday = FALSE;
    session.FillDay(day, &items, &query);
    order.clear();
    for (int i = 0; i < items.GetAppointmentCount(); ++i) order.emplace_back(items.GetAppointmentAt(i)->subject);
    // The night flight (1:30), the standup (9:30) and Architecture (9:45) ended before 10:00 and
    // are gone. The all-day items run past the hour and stay.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Conference", u"Birthday lunch day", u"Review", u"Lunch"}));
}

}  // namespace
