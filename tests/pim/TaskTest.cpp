// The task wrapper (its fields, setters, predicates, order, saving) and the
// task list (its two loaders, the day query, the filtered query and the
// change handling).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PoomFixture.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "pim/PtrList.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

constexpr UINT kTasksReady = 0x8005;

// Packs the time as the store delivers it, so that the wrapper is fed through its normal property
// path.
CEPROPVAL CompletedOn(const SYSTEMTIME& when) { return FileTimeValue(PIMPR_DATE_COMPLETED, when); }

TEST(TaskWrapper, CompletionFromTheStoresValues) {
    struct Case {
        const char* edge;
        std::vector<CEPROPVAL> values;
        bool complete;
    };
    // The store writes 1 January 4501 for "no date", so a completion date in that year must not
    // count as done. A real date alone makes the task complete. Where the flag follows the date,
    // the flag decides in both directions: on without a date is complete, off after a real date is
    // not.
    const Case cases[] = {
        {"no date (4501) alone", {CompletedOn(SystemTimeOf(4501, 1, 1))}, false},
        {"15 March 2008", {CompletedOn(SystemTimeOf(2008, 3, 15))}, true},
        {"no date, but the complete flag",
         {CompletedOn(SystemTimeOf(4501, 1, 1)), BoolValue(PIMPR_COMPLETE, true)},
         true},
        {"a date, then the flag off",
         {CompletedOn(SystemTimeOf(2008, 3, 15)), BoolValue(PIMPR_COMPLETE, false)},
         false},
    };
    for (const Case& c : cases) {
        COutlookMobileTask task;
        task.ApplyProps(c.values.data(), static_cast<int>(c.values.size()));
        // IsComplete returns a BOOL, and the comparison turns it into a plain bool for the check.
        EXPECT_EQ(task.IsComplete() != FALSE, c.complete) << c.edge;
    }
}

TEST(TaskWrapper, DueAndCompletedDateTexts) {
    // Shown on Wednesday 4 March 2026, in the afternoon.
    const DATE shown = Ole(2026, 3, 4, 15);
    struct Case {
        const char* edge;
        WORD dueDay;  // of March 2026; 0: none
        DATE completed;
        std::u16string dueText;
        std::u16string completedText;
    };
    const Case cases[] = {
        {"both on the shown day, at other hours", 4, Ole(2026, 3, 4, 9), u"Today", u"Today"},
        {"both on other days: the short date", 6, Ole(2026, 3, 2, 18), u"3/6/2026", u"3/2/2026"},
        {"neither date", 0, DATE_NONE, u"None", u""},
    };
    for (const Case& c : cases) {
        COutlookMobileTask task;
        if (c.dueDay != 0) {
            const SYSTEMTIME due = SystemTimeOf(2026, 3, c.dueDay);
            task.SetDueDate(&due);
        }
        task.completionDate = c.completed;
        // Filled in advance, so a formatter that leaves the buffer untouched fails the check. In
        // the last case the completed text must be empty, not "old" or the due text written just
        // before.
        WCHAR text[64] = u"old";
        task.FormatDueDate(shown, text, 64, FALSE, u"None", u"Today");
        EXPECT_EQ(std::u16string(text), c.dueText) << c.edge;
        task.FormatCompletedDate(shown, text, 64, FALSE, u"Today");
        EXPECT_EQ(std::u16string(text), c.completedText) << c.edge;
    }
    // The texts are cut to the room given, and a missing text leaves none.
    COutlookMobileTask task;
    const SYSTEMTIME due = SystemTimeOf(2026, 3, 4);
    task.SetDueDate(&due);
    task.completionDate = Ole(2026, 3, 4);
    // Room for four characters includes the terminating null, so "Today" is cut to "Tod".
    WCHAR text[4] = u"old";
    task.FormatDueDate(shown, text, 4, FALSE, u"None", u"Today");
    EXPECT_EQ(std::u16string(text), u"Tod");
    task.FormatCompletedDate(shown, text, 4, FALSE, nullptr);
    EXPECT_EQ(std::u16string(text), u"");
    // Here the missing text is the one for "no date", while above it was the one for today. Both
    // must empty the buffer, which still has to end in a null.
    COutlookMobileTask undated;
    undated.FormatDueDate(shown, text, 4, FALSE, nullptr, u"Today");
    EXPECT_EQ(std::u16string(text), u"");
}

TEST(TaskWrapper, Setters) {
    COutlookMobileTask task;
    SYSTEMTIME start = SystemTimeOf(2026, 3, 2, 14, 30);
    start.wSecond = 17;
    task.SetStartDate(&start);
    SYSTEMTIME due = SystemTimeOf(2026, 3, 6);
    task.SetDueDate(&due);
    // The start was given as 14:30:17 but is stored as a whole day number.
    EXPECT_EQ(task.startDate, static_cast<DATE>(DayNumber(Ole(2026, 3, 2))));  // no time, no seconds
    SYSTEMTIME reminder = SystemTimeOf(2026, 3, 5, 9);
    task.SetReminderTime(&reminder);
    // Setting a reminder time also switches the reminder on; no separate call is needed.
    EXPECT_TRUE(task.HasFlag(ITEMFLAG_REMINDER));
    SYSTEMTIME newDay = SystemTimeOf(2026, 3, 4, 23, 59);
    // Only the day is taken from this value. Its 23:59 must not replace the reminder's 9:00.
    task.SetReminderDate(&newDay);
    EXPECT_EQ(task.reminder.wDay, 4);
    EXPECT_EQ(task.reminder.wHour, 9);
    SYSTEMTIME newTime = SystemTimeOf(2000, 1, 1, 17, 45);
    // The reverse of the call before: only the hour and minute count, and the year 2000 must not
    // move the reminder away from 4 March.
    task.SetReminderTimeOfDay(&newTime);
    EXPECT_EQ(task.reminder.wDay, 4);
    EXPECT_EQ(task.reminder.wHour, 17);
    EXPECT_EQ(task.reminder.wMinute, 45);

    // Clearing the due date clears the start date and the reminder too.
    task.SetDueDate(nullptr);
    EXPECT_TRUE(task.HasNoDueDate());
    EXPECT_EQ(task.startDate, DATE_NONE);
    // A cleared reminder is 0.0, whereas cleared dates are DATE_NONE. Code testing for "not set"
    // has to use the right one.
    EXPECT_EQ(task.reminderTime, 0.0);
    EXPECT_FALSE(task.HasFlag(ITEMFLAG_REMINDER));

    SYSTEMTIME done = SystemTimeOf(2026, 3, 3);
    // Setting the date makes the task complete by itself. The wrapper holds the day both as the
    // SYSTEMTIME completed and as the DATE completionDate.
    task.SetCompleteDate(&done);
    EXPECT_TRUE(task.IsComplete());
    task.SetCompleteFlag(TRUE);
    EXPECT_EQ(task.completed.wDay, 3);  // on: the date stays
    task.SetCompleteFlag(FALSE);
    EXPECT_FALSE(task.IsComplete());
    // Switching the flag off also removes the date, so that the task does not look completed on 3
    // March.
    EXPECT_EQ(task.completionDate, DATE_NONE);
}

// Builds a task through the setters, so the coupled fields agree as they would in real use. The
// due date is set before the start date. The completed argument is read only when complete is
// true; without a date the task just gets the complete flag.
std::unique_ptr<COutlookMobileTask> MakeTask(const WCHAR* subject, DATE due, DATE start = DATE_NONE,
                                             LONG importance = 1, bool complete = false, DATE completed = DATE_NONE) {
    auto t = std::make_unique<COutlookMobileTask>();
    t->SetSubject(subject);
    SYSTEMTIME st{};
    // A date that cannot be converted is skipped, which leaves the task without it.
    if (due != DATE_NONE && DateToSystemTime(due, st)) t->SetDueDate(&st);
    if (start != DATE_NONE && DateToSystemTime(start, st)) t->SetStartDate(&st);
    t->importance = importance;
    if (complete) {
        SYSTEMTIME c{};
        if (completed != DATE_NONE) {
            DateToSystemTime(completed, c);
            t->SetCompleteDate(&c);
        } else {
            t->SetCompleteFlag(TRUE);
        }
    }
    return t;
}

TEST(TaskWrapper, Predicates) {
    const DWORD day = DayNumber(Ole(2026, 3, 4));
    auto overdue = MakeTask(u"late", Ole(2026, 3, 3));
    EXPECT_TRUE(overdue->IsOverdueOn(day));
    auto undated = MakeTask(u"undated", DATE_NONE);
    EXPECT_FALSE(undated->IsOverdueOn(day));
    EXPECT_TRUE(undated->HasNoDueDate());
    // The task runs from 2 to 6 March, so on the 4th it is active, yet neither due that day nor
    // still to come.
    auto span = MakeTask(u"span", Ole(2026, 3, 6), Ole(2026, 3, 2));
    EXPECT_TRUE(span->IsActiveOn(day));
    EXPECT_FALSE(span->IsDueOn(day));
    EXPECT_FALSE(span->IsFutureOn(day));
    auto future = MakeTask(u"future", Ole(2026, 3, 9), Ole(2026, 3, 8));
    EXPECT_TRUE(future->IsFutureOn(day));
    // Due on 1 March but completed on the 4th. Being complete outweighs the past due date, so it
    // is not overdue.
    auto doneToday = MakeTask(u"done", Ole(2026, 3, 1), DATE_NONE, 1, true, Ole(2026, 3, 4));
    EXPECT_TRUE(doneToday->IsCompletedOn(day));
    EXPECT_FALSE(doneToday->IsOverdueOn(day));
}

TEST(TaskWrapper, SortingByThreeKeys) {
    std::vector<std::unique_ptr<COutlookMobileTask>> tasks;
    // The values are chosen to tie: b and d share the due date, A and d the priority, and c alone
    // is complete.
    tasks.push_back(MakeTask(u"b", Ole(2026, 3, 5), DATE_NONE, 1));
    tasks.push_back(MakeTask(u"A", DATE_NONE, DATE_NONE, 2));
    tasks.push_back(MakeTask(u"c", Ole(2026, 3, 1), DATE_NONE, 0, true));
    tasks.push_back(MakeTask(u"d", Ole(2026, 3, 5), DATE_NONE, 2));
    auto order = [&](int k1, int o1, int k2, int o2) {
        CPtrList list;
        list.Reserve(4);
        // Every call refills the list from the same vector, so each case starts in the order b, A,
        // c, d and does not depend on the sort before it.
        for (auto& t : tasks) list.Add(t.get());
        SortTasks(list, k1, o1, k2, o2, TASKSORT_NONE, 0);
        std::u16string out;
        for (int i = 0; i < list.GetCount(); ++i) out += static_cast<COutlookMobileTask*>(list.GetAt(i))->subject;
        return out;
    };
    struct Case {
        const char* edge;
        int k1, o1, k2, o2;
        std::u16string order;
    };
    // Ties keep their starting order: b stays before d under both due date orders, and b, A, d
    // follow c in "complete first". With priority first, A and d (2) come before b (1) and c (0).
    // The second key then settles A before d, giving "Adbc".
    const Case cases[] = {
        {"due date, order 0: later first, undated last", TASKSORT_DUEDATE, 0, TASKSORT_NONE, 0, u"bdcA"},
        {"due date, order 1: undated first", TASKSORT_DUEDATE, 1, TASKSORT_NONE, 0, u"Acbd"},
        {"subject, order 0: Z to A ignoring case", TASKSORT_SUBJECT, 0, TASKSORT_NONE, 0, u"dcbA"},
        {"priority, then subject ascending", TASKSORT_PRIORITY, 0, TASKSORT_SUBJECT, 1, u"Adbc"},
        {"complete first", TASKSORT_COMPLETE, 0, TASKSORT_NONE, 0, u"cbAd"},
        {"no keys: unchanged", TASKSORT_NONE, 0, TASKSORT_NONE, 0, u"bAcd"},
        {"sensitivity leaves the order", TASKSORT_SENSITIVITY, 0, TASKSORT_NONE, 0, u"bAcd"},
    };
    // Converted to UTF-8 so that a failed comparison prints readable text.
    for (const Case& c : cases)
        EXPECT_EQ(pal::testing::ToUtf8(order(c.k1, c.o1, c.k2, c.o2)), pal::testing::ToUtf8(c.order)) << c.edge;
    // Comparing with no task at all counts as equal instead of reading through the null pointer.
    EXPECT_EQ(tasks[0]->CompareBy(nullptr, TASKSORT_SUBJECT), 0);
}

// The store comes from the base class and the session is a member here, so the session is
// destroyed first, while the store still exists. The list belongs to the session and starts out
// empty; a test calls Load once its tasks are stored.
class TaskStoreTest : public PoomFixture {
protected:
    COutlookMobileTaskList& List() { return *session.GetTaskList(); }
    // Keeps the order of the list, so the comparisons check the sequence as well as the content.
    std::vector<std::u16string> Subjects(const CPtrList& list) {
        std::vector<std::u16string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.emplace_back(static_cast<COutlookMobileTask*>(list.GetAt(i))->subject);
        return out;
    }
    CPoomSession session;
};

TEST_F(TaskStoreTest, TheDayQuery) {
    // The clock stands on Wednesday 4 March 2026.
    NewTask(u"Overdue and starting today", Ole(2026, 3, 3));
    NewTask(u"Due today", Ole(2026, 3, 4));
    NewTask(u"Undated", DATE_NONE_VALUE);
    NewTask(u"Undated, complete", DATE_NONE_VALUE, nullptr, nullptr, true);
    NewTask(u"Running", Ole(2026, 3, 6), nullptr, nullptr, false, Ole(2026, 3, 2));
    NewTask(u"Work", Ole(2026, 3, 5), u"Work");
    const CEOID done = NewTask(u"Done", Ole(2026, 3, 5));
    // Completed through the store's own object and saved before the load, so the list reads a
    // completion day that the store supplied.
    auto d = Task(done);
    d->put_Complete(VARIANT_TRUE);  // completed today
    ASSERT_EQ(d->Save(), S_OK);
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 7);

    CPtrList out;
    const DWORD today = DayNumber(Ole(2026, 3, 4));
    // With the first flag off, completed tasks stay out. The two middle flags together bring in
    // the overdue and the undated ones. "Running" spans 2 to 6 March but is missing, because the
    // last flag, which adds tasks in progress, is off.
    List().GetDayTasks(today, &out, FALSE, TRUE, TRUE, FALSE, nullptr, CATFILTER_NONE);
    EXPECT_EQ(Subjects(out), (std::vector<std::u16string>{u"Overdue and starting today", u"Due today", u"Undated"}));
    // Both completed tasks were completed today.
    List().GetDayTasks(today, &out, TRUE, FALSE, FALSE, TRUE, nullptr, CATFILTER_NONE);
    // "Done" is due on the 5th but is listed on the 4th, the day it was completed. "Running" is in
    // because of the last flag, and the overdue and undated tasks are gone with the middle ones.
    // The query empties the list it is given, so nothing from the first call remains.
    EXPECT_EQ(Subjects(out), (std::vector<std::u16string>{u"Due today", u"Undated, complete", u"Running", u"Done"}));
    const DWORD friday = DayNumber(Ole(2026, 3, 6));
    List().GetDayTasks(friday, &out, FALSE, TRUE, TRUE, FALSE, nullptr, CATFILTER_NONE);
    // "Running" is here because it is due on this day. The middle flags are on again but add
    // nothing: overdue and undated tasks belong to today's list, not to that of another day, so
    // even "Work", due a day earlier, stays out.
    EXPECT_EQ(Subjects(out), (std::vector<std::u16string>{u"Running"}));
    const DWORD thursday = DayNumber(Ole(2026, 3, 5));
    List().GetDayTasks(thursday, &out, FALSE, FALSE, FALSE, FALSE, nullptr, CATFILTER_NONE);
    EXPECT_EQ(Subjects(out), (std::vector<std::u16string>{u"Work"}));
    // The completed one shows on its due day only when completed tasks are asked for.
    List().GetDayTasks(thursday, &out, TRUE, FALSE, FALSE, FALSE, nullptr, CATFILTER_NONE);
    EXPECT_EQ(Subjects(out), (std::vector<std::u16string>{u"Work", u"Done"}));

    CCategoryItemsVariable work, empty;
    work.Parse(u"WORK");
    struct Case {
        const char* edge;
        const CCategoryItemsBase* filter;
        int mode;
        int count;
    };
    // Five of the seven tasks are not complete, and one of them is in Work, which leaves 4 for
    // both "all but Work" and "uncategorised". "WORK" matches the stored "Work" regardless of
    // case. An empty filter excludes nothing, while an unknown mode selects nothing.
    const Case cases[] = {
        {"any of an empty filter: all not complete", &empty, CATFILTER_ANY, 5},
        {"any of Work", &work, CATFILTER_ANY, 1},
        {"all but Work", &work, CATFILTER_EXCLUDE, 4},
        {"uncategorised", &work, CATFILTER_UNCATEGORIZED, 4},
        {"mode 3: none", &work, 3, 0},
    };
    // With no list to fill, the query just returns the count.
    for (const Case& c : cases) EXPECT_EQ(List().GetFiltered(nullptr, FALSE, c.filter, c.mode), c.count) << c.edge;
    // The second argument lets the two completed tasks in, which makes 5 + 2 = 7.
    EXPECT_EQ(List().GetFiltered(nullptr, TRUE, nullptr, CATFILTER_NONE), 7);
}

TEST_F(TaskStoreTest, ADayQueryBeforeTheLoadEmptiesTheListItIsGiven) {
    CPtrList out;
    out.Reserve(4);
    // Stands for a leftover of an earlier query. A caller that drew from the list without looking
    // at the return value would otherwise show it.
    COutlookMobileTask stale;
    out.Add(&stale);
    EXPECT_EQ(List().GetDayTasks(DayNumber(Ole(2026, 3, 4)), &out, TRUE, TRUE, TRUE, TRUE, nullptr, CATFILTER_NONE), 0);
    EXPECT_EQ(out.GetCount(), 0);
}

TEST_F(TaskStoreTest, SavingKeepsNotesAndCategoriesTheUserDidNotTouch) {
    const CEOID oid = NewTask(u"Pack", Ole(2026, 3, 6), u"a, b, c, d, e, f, g", u"1\r\n2");
    COutlookMobileTask task;
    // This load fetches everything, including notes and all seven categories, so the save below
    // could overwrite any of them.
    ASSERT_TRUE(task.LoadByOid(&session, nullptr, oid, 0, nullptr));
    EXPECT_EQ(task.categories.GetCount(), 7);
    EXPECT_EQ(std::u16string(task.GetNotes()), u"1\r\n2");
    task.SetSubject(u"Pack the bags");
    ASSERT_EQ(task.Save(&session, nullptr, FALSE), S_OK);
    // Read back through a separate store object, so the checks see what was stored and not what
    // the wrapper remembers.
    auto stored = Task(oid);
    CBstr body, categories, subject;
    stored->get_Body(body.Out());
    stored->get_Categories(categories.Out());
    stored->get_Subject(subject.Out());
    EXPECT_EQ(std::u16string(subject.Text()), u"Pack the bags");
    EXPECT_EQ(std::u16string(body.Text()), u"1\r\n2");
    EXPECT_EQ(std::u16string(categories.Text()), u"a, b, c, d, e, f, g");

    // A wrapper from the list (no notes loaded) saved: the notes stay.
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 1);
    auto* listed = static_cast<COutlookMobileTask*>(List().FindByOid(oid));
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->GetNotes()[0] == 0);
    COutlookMobileTask copy;
    // Loads the same set of properties as the list does, so the copy is in the state of a listed
    // task: its notes are empty because they were never fetched. Save must tell that from notes
    // the user has emptied.
    ASSERT_TRUE(
        copy.LoadPropsByOid(&session, COutlookMobileTaskList::kListProps, COutlookMobileTaskList::kListPropCount, oid));
    copy.importance = IMPORTANCE_HIGH;
    ASSERT_EQ(copy.Save(&session, nullptr, FALSE), S_OK);
    stored = Task(oid);
    stored->get_Body(body.Out());
    EXPECT_EQ(std::u16string(body.Text()), u"1\r\n2");

    // A start date without a due date is not written.
    COutlookMobileTask fresh;
    fresh.SetSubject(u"No due");
    SYSTEMTIME start = SystemTimeOf(2026, 3, 9);
    fresh.SetStartDate(&start);
    // TRUE creates a new item, while the saves above used FALSE to update an existing one.
    // Afterwards the wrapper knows its oid, which the next lines use to find the item.
    ASSERT_EQ(fresh.Save(&session, nullptr, TRUE), S_OK);
    // Starts at 0, so the expected DATE_NONE can only come from the store.
    DATE stored_start = 0;
    Task(fresh.oid)->get_StartDate(&stored_start);
    EXPECT_EQ(stored_start, DATE_NONE);
}

TEST_F(TaskStoreTest, ATaskWithoutDatesBecomesAnAppointmentAtNoonToday) {
    const CEOID oid = NewTask(u"Call back");
    COutlookMobileTask task;
    ASSERT_TRUE(task.LoadByOid(&session, nullptr, oid, 0, nullptr));
    const CEOID appointment = task.CopyToOtherKind();
    // Stops here on 0, since there would be no appointment to open.
    ASSERT_NE(appointment, 0u);
    auto a = Appointment(appointment);
    DATE start = 0, end = 0;
    a->get_Start(&start);
    a->get_End(&end);
    EXPECT_DOUBLE_EQ(start, Ole(2026, 3, 4, 12));
    // The task has no length, so the appointment ends when it starts.
    EXPECT_DOUBLE_EQ(end, start);
    const CEOID dated = NewTask(u"Trip", Ole(2026, 3, 12), nullptr, nullptr, false, Ole(2026, 3, 10));
    COutlookMobileTask trip;
    ASSERT_TRUE(trip.LoadByOid(&session, nullptr, dated, 0, nullptr));
    a = Appointment(trip.CopyToOtherKind());
    a->get_Start(&start);
    a->get_End(&end);
    // With both dates present the appointment runs from noon on the start day to noon on the due
    // day, 10 to 12 March.
    EXPECT_DOUBLE_EQ(start, Ole(2026, 3, 10, 12));
    EXPECT_DOUBLE_EQ(end, Ole(2026, 3, 12, 12));
}

TEST_F(TaskStoreTest, ChangesReloadIntoNewWrappersAndDeletionsAreMarked) {
    const CEOID oid = NewTask(u"Old", Ole(2026, 3, 6));
    ASSERT_EQ(List().Load(FALSE, nullptr, 0), 1);
    // Kept across the change on purpose: it stands for a view that still points to the old
    // wrapper.
    COutlookMobilePIMItem* before = List().FindByOid(oid);
    auto t = Task(oid);
    CBstr s(u"New");
    t->put_Subject(s.Get());
    ASSERT_EQ(t->Save(), S_OK);
    // The test reports the change itself. The list answers by loading the item into a new wrapper
    // and marking the old one deleted, so pointers handed out earlier stay readable.
    List().OnItemChanged(oid, PIMCHANGE_CHANGED_REMOTE);
    auto* after = static_cast<COutlookMobileTask*>(List().FindByOid(oid));
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(std::u16string(after->subject), u"New");
    // The old wrapper is intact for a view that still holds it.
    EXPECT_TRUE(before->IsDeleted());
    EXPECT_EQ(std::u16string(static_cast<COutlookMobileTask*>(before)->subject), u"Old");

    List().OnItemChanged(oid, PIMCHANGE_DELETED_REMOTE);
    EXPECT_EQ(List().FindByOid(oid), nullptr);
    // The wrapper is no longer found by its oid and no longer counted as live, but its memory and
    // subject must still be there.
    EXPECT_EQ(std::u16string(after->subject), u"New");
    EXPECT_EQ(List().GetLiveCount(), 0);

    const CEOID created = NewTask(u"Created", Ole(2026, 3, 7));
    List().OnItemChanged(created, PIMCHANGE_CREATED_LOCAL);
    EXPECT_NE(List().FindByOid(created), nullptr);
    // A change of an item that is gone leaves the list as it was.
    List().OnItemChanged(0xC0FFFFF0, PIMCHANGE_CHANGED_LOCAL);
    EXPECT_EQ(List().GetLiveCount(), 1);
}

TEST_F(TaskStoreTest, TextSearch) {
    const CEOID oid = NewTask(u"Buy milk", Ole(2026, 3, 6), u"Home", u"Two litres");
    CComRef<IDispatch> item;
    app_->GetItemFromOid(oid, item.Out());
    BYTE buffer[20480];
    COutlookMobileTask task;
    EXPECT_TRUE(task.MatchText(item.Get(), u"buy", TRUE, buffer, sizeof buffer));
    // "milk" is in the subject but not at its start. TRUE accepts a match only at the start, while
    // FALSE in the next lines finds the text anywhere, and in notes and categories too, ignoring
    // case.
    EXPECT_FALSE(task.MatchText(item.Get(), u"milk", TRUE, buffer, sizeof buffer));
    EXPECT_TRUE(task.MatchText(item.Get(), u"LITRES", FALSE, buffer, sizeof buffer));
    EXPECT_TRUE(task.MatchText(item.Get(), u"HOME", FALSE, buffer, sizeof buffer));
    // The notes were searched through the buffer. They must not stay in the wrapper, where they
    // would look like loaded notes.
    EXPECT_TRUE(task.GetNotes()[0] == 0);
    // A small buffer, counted in bytes: the copy stays inside it.
    BYTE small[64];
    task.SetSubject(std::u16string(100, u'x').c_str());
    // 64 bytes hold 32 characters, less than the subject's 100. Taking the size for a character
    // count would write up to 128 bytes. The part that fits is still searched, so "XXX" is found
    // below.
    EXPECT_FALSE(task.TestText(u"Y", FALSE, small, sizeof small));
    EXPECT_TRUE(task.TestText(u"XXX", FALSE, small, sizeof small));
}

}  // namespace
