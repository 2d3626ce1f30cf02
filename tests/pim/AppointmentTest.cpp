// The appointment wrapper: the days it covers, its reminder, loading it (as
// an occurrence or the series) and saving it without losing what the user
// did not change.
#include <gtest/gtest.h>

#include <memory>

#include "PoomFixture.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

// The start, end and reminder time begin as DATE_NONE and not as a real date, and the 60 minutes
// and 15 minutes stand on their own, without being worked out from those dates.
TEST(AppointmentWrapper, ANewWrapperHasItsDefaults) {
    COutlookMobileAppointment a;
    EXPECT_EQ(a.start, DATE_NONE);
    EXPECT_EQ(a.end, DATE_NONE);
    EXPECT_EQ(a.reminderTime, DATE_NONE);
    EXPECT_EQ(a.busyStatus, BUSY_BUSY);
    EXPECT_EQ(a.duration, 60);
    EXPECT_EQ(a.reminderMinutes, 15);
    EXPECT_EQ(a.openFlags, APPTOPEN_ASK);
    EXPECT_TRUE(a.subject.IsEmpty());
    a.SetSubject(u"First");
    a.SetSubject(u"Second");
    EXPECT_EQ(std::u16string(a.subject), u"Second");
    // Null means "no new value" to ReplaceString, so an empty field stays empty here and "Ann"
    // survives the null below. Only an empty string clears the field. SetNotes differs: a null
    // there empties the notes.
    COutlookMobileAppointment::ReplaceString(a.organizer, nullptr);
    EXPECT_TRUE(a.organizer.IsEmpty());
    COutlookMobileAppointment::ReplaceString(a.organizer, u"Ann");
    COutlookMobileAppointment::ReplaceString(a.organizer, nullptr);
    EXPECT_EQ(std::u16string(a.organizer), u"Ann");
    COutlookMobileAppointment::ReplaceString(a.organizer, u"");
    EXPECT_TRUE(a.organizer.IsEmpty());
}

// The end is exclusive: a day counts only if some of the time between start and end falls in it.
// That keeps an all-day item, which ends at 00:00 of the next day, from showing up on two days.
TEST(AppointmentWrapper, TheDaysItCovers) {
    // A whole number is 00:00 of that day and the fraction is the time of day, so d + 0.375 is
    // 09:00 and d + 1.1 is 02:24 of the day after.
    const DWORD d = 46085;  // a day number
    struct Case {
        const char* edge;
        DATE start, end;
        // Only the four days the loop below tries can appear here, in ascending order, since the
        // vectors are compared element by element.
        std::vector<DWORD> covered;  // of d - 1 .. d + 2
    };
    const Case cases[] = {
        {"00:00 to 00:00 of the next day covers the first day only", d + 0.0, d + 1.0, {d}},
        {"zero length at 00:00 covers no day", d + 0.0, d + 0.0, {}},
        {"09:00 to 10:00", d + 0.375, d + 0.4166, {d}},
        {"over midnight", d + 0.9, d + 1.1, {d, d + 1}},
        {"three days ending at 00:00", d - 1.0, d + 2.0, {d - 1, d, d + 1}},
    };
    for (const Case& c : cases) {
        COutlookMobileAppointment a;
        a.start = c.start;
        a.end = c.end;
        std::vector<DWORD> covered;
        for (DWORD day = d - 1; day <= d + 2; ++day)
            if (a.CoversDay(day)) covered.push_back(day);
        EXPECT_EQ(covered, c.covered) << c.edge;
    }
}

TEST(AppointmentWrapper, Reminders) {
    COutlookMobileAppointment a;
    a.start = 46085 + 10.0 / 24;
    // 0.1 of a day is 2 hours 24 minutes after the 10:00 start. A reminder can't come after the
    // start, so the time is pulled back to the start itself.
    a.SetReminderTime(a.start + 0.1);
    EXPECT_EQ(a.reminderTime, a.start);
    EXPECT_TRUE(a.HasFlag(ITEMFLAG_REMINDER));
    // Zero stands for "no reminder": the time becomes DATE_NONE, not day 0, and the flag is
    // cleared with it. Time and flag must change together.
    a.SetReminderTime(0.0);
    EXPECT_EQ(a.reminderTime, DATE_NONE);
    EXPECT_FALSE(a.HasFlag(ITEMFLAG_REMINDER));
    // The reminder time is worked out from the start, which has to be set first: 10:00 less 30
    // minutes is 09:30.
    a.SetReminder(TRUE, 30);
    SYSTEMTIME t{};
    DateToSystemTime(a.reminderTime, t);
    EXPECT_EQ(t.wHour, 9);
    EXPECT_EQ(t.wMinute, 30);
    // Switching the reminder off outranks the minutes passed along with it: the 30 is dropped and
    // 0 is kept.
    a.SetReminder(FALSE, 30);
    EXPECT_EQ(a.reminderMinutes, 0);
    EXPECT_EQ(a.reminderTime, DATE_NONE);
}

class AppointmentStoreItems : public PoomFixture {
protected:
    // Loads an item into a new wrapper that the caller owns. The default flag picks the occurrence
    // without a question; a wrapper left at its own default, APPTOPEN_ASK, would ask for a series.
    // A failed load is reported as a test failure, but the wrapper is still returned, because a
    // function with a result can't use ASSERT_TRUE.
    std::unique_ptr<COutlookMobileAppointment> Load(CEOID oid, UINT openFlags = APPTOPEN_OCCURRENCE,
                                                    const DATE* day = nullptr) {
        auto a = std::make_unique<COutlookMobileAppointment>();
        // The flags must be set before the load, which reads them to choose between the
        // occurrence, the series and the question.
        a->openFlags = openFlags;
        EXPECT_TRUE(a->LoadByOid(&session, nullptr, oid, 0, day));
        return a;
    }
    CPoomSession session;
};

TEST_F(AppointmentStoreItems, AFullLoadFillsEveryField) {
    const CEOID oid = NewAppointment(u"Review", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10, 30), false, u"Work, Travel",
                                     u"Bring the slides", olTentative);
    COutlookMobileAppointment a;
    ASSERT_TRUE(a.LoadByOid(&session, nullptr, oid, 0, nullptr));
    EXPECT_EQ(a.oid, oid);
    EXPECT_EQ(std::u16string(a.subject), u"Review");
    EXPECT_EQ(a.busyStatus, olTentative);
    // 09:00 to 10:30 gives 90 minutes, in place of the default 60.
    EXPECT_EQ(a.duration, 90);
    EXPECT_EQ(std::u16string(a.GetCategoriesText()), u"Work, Travel");
    EXPECT_EQ(std::u16string(a.GetNotes()), u"Bring the slides");
    // Filling the wrapper from the store must not count as an edit, so both change marks are still
    // clear after a load.
    EXPECT_FALSE(a.notesChanged);
    EXPECT_FALSE(a.CategoriesChanged());
    EXPECT_DOUBLE_EQ(a.start, Ole(2026, 3, 5, 9));
}

TEST_F(AppointmentStoreItems, AnOccurrenceOrTheSeriesAsAskedOrAnswered) {
    const CEOID series = NewWeeklySeries(u"Standup", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 9, 15), 10);
    // With APPTOPEN_OCCURRENCE on a day without an occurrence: the series.
    const DATE tuesday = Ole(2026, 3, 3, 9);
    // A day without an occurrence is no failure: the load still succeeds, and occurrenceFound
    // tells the caller that it got the series instead.
    auto none = Load(series, APPTOPEN_OCCURRENCE, &tuesday);
    EXPECT_FALSE(none->occurrenceFound);
    EXPECT_FALSE(none->isOccurrence);
    EXPECT_TRUE(none->HasFlag(ITEMFLAG_RECURRING));
    EXPECT_EQ(none->recurrence.type, olRecursWeekly);
    // On a Monday: the occurrence.
    const DATE monday = Ole(2026, 3, 9, 9);
    auto one = Load(series, APPTOPEN_OCCURRENCE, &monday);
    EXPECT_TRUE(one->occurrenceFound);
    EXPECT_TRUE(one->isOccurrence);
    // The start is that of the chosen Monday, 9 March, not that of the series, which began on 2
    // March.
    EXPECT_DOUBLE_EQ(one->start, Ole(2026, 3, 9, 9));
    EXPECT_DOUBLE_EQ(one->occurrenceStart, Ole(2026, 3, 9, 9));

    // Asked: Yes the occurrence, No the series, Cancel nothing.
    struct Case {
        PimAnswer answer;
        bool loads;
        bool occurrence;
    };
    for (const Case& c :
         {Case{PimAnswer::Yes, true, true}, Case{PimAnswer::No, true, false}, Case{PimAnswer::Cancel, false, false}}) {
        // The scripted answer has to be in place before the load asks. It is made anew for each
        // case, so the count of one question below covers this load alone.
        ScriptedAnswers answers{c.answer};
        COutlookMobileAppointment a;
        // This wrapper is made without the Load helper and keeps APPTOPEN_ASK, which is why the
        // question comes. Cancel makes the load return FALSE and leaves the wrapper unfilled, as
        // the empty subject shows.
        EXPECT_EQ(a.LoadByOid(&session, nullptr, series, 0, &monday) != FALSE, c.loads);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].text, std::u16string(PimText(5001)));
        EXPECT_EQ(answers.asked[0].buttons, PimButtons::YesNoCancel);
        if (c.loads) {
            EXPECT_EQ(a.isOccurrence != FALSE, c.occurrence);
        } else {
            EXPECT_TRUE(a.subject.IsEmpty());
        }
    }
}

TEST_F(AppointmentStoreItems, SavingKeepsNotesAndCategoriesTheUserDidNotTouch) {
    // The seven categories and the line break in the notes must come back exactly as they were
    // after a save that changes only the subject.
    const CEOID oid = NewAppointment(u"Plan", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10), false,
                                     u"One, Two, Three, Four, Five, Six, Seven", u"A\r\nB");
    auto a = Load(oid);
    // Every category is kept in the wrapper, the short note too.
    EXPECT_EQ(a->categories.GetCount(), 7);
    EXPECT_EQ(std::u16string(a->GetNotes()), u"A\r\nB");
    a->SetSubject(u"Plan B");
    ASSERT_EQ(a->Save(&session, nullptr, FALSE), S_OK);
    // The item is fetched again by its oid, so the checks see what was stored and not what the
    // wrapper holds.
    auto stored = Appointment(oid);
    CBstr body, categories, subject;
    stored->get_Body(body.Out());
    stored->get_Categories(categories.Out());
    stored->get_Subject(subject.Out());
    EXPECT_EQ(std::u16string(subject.Text()), u"Plan B");
    EXPECT_EQ(std::u16string(body.Text()), u"A\r\nB");
    EXPECT_EQ(std::u16string(categories.Text()), u"One, Two, Three, Four, Five, Six, Seven");

    // A category the user adds is written with all the others, and no
    // separator is ever left at the end.
    a->categories.Add(u"Eight");
    ASSERT_EQ(a->Save(&session, nullptr, FALSE), S_OK);
    stored = Appointment(oid);
    stored->get_Categories(categories.Out());
    EXPECT_EQ(std::u16string(categories.Text()), u"One, Two, Three, Four, Five, Six, Seven, Eight");
    // Notes the user empties are emptied.
    a->SetNotes(nullptr);
    ASSERT_EQ(a->Save(&session, nullptr, FALSE), S_OK);
    stored = Appointment(oid);
    stored->get_Body(body.Out());
    EXPECT_EQ(std::u16string(body.Text()), u"");
}

// The fixture's clock stands at 4 March 2026, 14:00, so 1 March is past and 10 March still ahead.
// The wrapper accepts a reminder for both; it is the save that leaves out the one for the past
// item.
TEST_F(AppointmentStoreItems, APastAppointmentIsSavedWithoutAReminder) {
    const CEOID oid = NewAppointment(u"Gone", Ole(2026, 3, 1, 9), Ole(2026, 3, 1, 10));
    auto a = Load(oid);
    a->SetReminder(TRUE, 15);
    ASSERT_EQ(a->Save(&session, nullptr, FALSE), S_OK);
    // Starts as true, so a read that fails and leaves it alone can't pass for a cleared reminder.
    VARIANT_BOOL set = VARIANT_TRUE;
    Appointment(oid)->get_ReminderSet(&set);
    EXPECT_FALSE(set);

    const CEOID future = NewAppointment(u"Ahead", Ole(2026, 3, 10, 9), Ole(2026, 3, 10, 10));
    auto b = Load(future);
    b->SetReminder(TRUE, 30);
    ASSERT_EQ(b->Save(&session, nullptr, FALSE), S_OK);
    long minutes = 0;
    Appointment(future)->get_ReminderSet(&set);
    Appointment(future)->get_ReminderMinutesBeforeStart(&minutes);
    EXPECT_TRUE(set);
    EXPECT_EQ(minutes, 30);
}

TEST_F(AppointmentStoreItems, SavingAnOccurrenceTouchesOnlyThatOccurrence) {
    const CEOID series = NewWeeklySeries(u"Standup", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 9, 15), 10);
    {
        // The series gets a category and a sensitivity that differ from those given to the
        // occurrence later, so that a value written to the wrong item would show.
        auto s = Appointment(series);
        CBstr c(u"Team");
        s->put_Categories(c.Get());
        s->put_Sensitivity(olPrivate);
        ASSERT_EQ(s->Save(), S_OK);
    }
    const DATE monday = Ole(2026, 3, 9, 9);
    auto a = Load(series, APPTOPEN_OCCURRENCE, &monday);
    ASSERT_TRUE(a->isOccurrence);
    a->SetSubject(u"Standup, moved");
    a->start = Ole(2026, 3, 9, 11);
    a->end = Ole(2026, 3, 9, 11, 15);
    // These two are changed on the occurrence's wrapper only. After the save the series must still
    // be private and in "Team".
    a->sensitivity = olNormal;
    a->categories.Parse(u"Other");
    ASSERT_EQ(a->Save(&session, nullptr, FALSE), S_OK);

    auto s = Appointment(series);
    CBstr subject, categories;
    long sensitivity = -1;
    s->get_Subject(subject.Out());
    s->get_Categories(categories.Out());
    s->get_Sensitivity(&sensitivity);
    EXPECT_EQ(std::u16string(subject.Text()), u"Standup");
    EXPECT_EQ(std::u16string(categories.Text()), u"Team");
    EXPECT_EQ(sensitivity, olPrivate);
    CComRef<IRecurrencePattern> p;
    s->GetRecurrencePattern(p.Out());
    CComRef<IAppointment> occurrence;
    // The occurrence is looked up by its day, 9 March. It was moved from 09:00 to 11:00 within
    // that day, so it is still found there, with its new subject and start.
    ASSERT_EQ(p->GetOccurrence(Ole(2026, 3, 9), occurrence.Out()), S_OK);
    occurrence->get_Subject(subject.Out());
    DATE start = 0;
    occurrence->get_Start(&start);
    EXPECT_EQ(std::u16string(subject.Text()), u"Standup, moved");
    EXPECT_DOUBLE_EQ(start, Ole(2026, 3, 9, 11));
}

TEST_F(AppointmentStoreItems, CancellingTheExceptionsQuestionSavesNothing) {
    const CEOID series = NewWeeklySeries(u"Standup", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 9, 15), 10);
    {
        // Renaming the occurrence of Monday 16 March gives the series exactly one exception, which
        // the count further down relies on.
        auto s = Appointment(series);
        CComRef<IRecurrencePattern> p;
        s->GetRecurrencePattern(p.Out());
        CComRef<IAppointment> o;
        ASSERT_EQ(p->GetOccurrence(Ole(2026, 3, 16), o.Out()), S_OK);
        CBstr x(u"Exception");
        o->put_Subject(x.Get());
        ASSERT_EQ(o->Save(), S_OK);
    }
    // 3 March is a Tuesday without an occurrence, so the wrapper holds the series and its pattern
    // can be edited.
    const DATE day = Ole(2026, 3, 3);
    auto a = Load(series, 0, &day);
    ASSERT_FALSE(a->isOccurrence);
    // A new interval changes the pattern of a series that has an exception, and the save asks
    // before it goes on. The subject is changed too, to show that Cancel holds back the plain
    // fields as well as the pattern.
    a->recurrence.interval = 2;
    a->SetSubject(u"Renamed");
    {
        ScriptedAnswers answers{PimAnswer::Cancel};
        // Not saved: S_FALSE, which the editor must not take for success.
        EXPECT_EQ(a->Save(&session, nullptr, FALSE), S_FALSE);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].text, std::u16string(PimText(5002)));
        EXPECT_EQ(answers.asked[0].buttons, PimButtons::OkCancel);
    }
    // Subject, interval and exception are each read back, because a save that wrote part of its
    // changes before asking would leave the series half changed.
    auto s = Appointment(series);
    CBstr subject;
    s->get_Subject(subject.Out());
    EXPECT_EQ(std::u16string(subject.Text()), u"Standup");
    CComRef<IRecurrencePattern> p;
    s->GetRecurrencePattern(p.Out());
    long interval = 0;
    p->get_Interval(&interval);
    EXPECT_EQ(interval, 1);
    CComRef<IExceptions> exceptions;
    p->get_Exceptions(exceptions.Out());
    int count = 0;
    exceptions->get_Count(&count);
    EXPECT_EQ(count, 1);

    // The wrapper keeps its edits after the cancelled save, so saving it again with Ok writes the
    // interval of 2 without setting it anew.
    ScriptedAnswers answers{PimAnswer::Ok};
    EXPECT_EQ(a->Save(&session, nullptr, FALSE), S_OK);
    s = Appointment(series);
    s->GetRecurrencePattern(p.Out());
    p->get_Interval(&interval);
    EXPECT_EQ(interval, 2);
}

TEST_F(AppointmentStoreItems, ANewAppointmentAndItsTask) {
    COutlookMobileAppointment a;
    a.SetSubject(u"Lunch");
    a.SetLocation(u"Cafe");
    a.start = Ole(2026, 3, 6, 12);
    a.end = Ole(2026, 3, 6, 13);
    a.categories.Parse(u"Private");
    a.SetNotes(u"Table for two");
    // The save of a new item fills in the wrapper's oid, and the copy below needs it: a wrapper
    // that was never saved gets 0 back and no task.
    ASSERT_EQ(a.Save(&session, nullptr, TRUE), S_OK);
    ASSERT_NE(a.oid, 0u);
    const CEOID task = a.CopyToOtherKind();
    ASSERT_NE(task, 0u);
    auto t = Task(task);
    CBstr subject, categories, body;
    t->get_Subject(subject.Out());
    t->get_Categories(categories.Out());
    t->get_Body(body.Out());
    // The location is added to the task's subject in brackets. Without a location the brackets go
    // too, as the second copy shows.
    EXPECT_EQ(std::u16string(subject.Text()), u"Lunch (Cafe)");
    EXPECT_EQ(std::u16string(categories.Text()), u"Private");
    EXPECT_EQ(std::u16string(body.Text()), u"Table for two");
    // Nothing is saved between this change and the copy, so the copy follows the wrapper as it
    // stands now and not the stored item.
    a.SetLocation(nullptr);
    t = Task(a.CopyToOtherKind());
    t->get_Subject(subject.Out());
    EXPECT_EQ(std::u16string(subject.Text()), u"Lunch");
    COutlookMobileAppointment unsaved;
    EXPECT_EQ(unsaved.CopyToOtherKind(), 0u);
}

TEST_F(AppointmentStoreItems, MatchingASearchText) {
    const CEOID meeting = NewAppointment(u"Meeting with Bob", Ole(2026, 3, 5, 9), Ole(2026, 3, 5, 10));
    const CEOID team =
        NewAppointment(u"Team meeting", Ole(2026, 3, 5, 11), Ole(2026, 3, 5, 12), false, u"Work", u"Agenda: budget");
    BYTE scratch[20480];
    // Each call matches against the item itself with a fresh wrapper that was never loaded. The
    // scratch buffer belongs to the caller and is reused from call to call.
    auto matches = [&](CEOID oid, const WCHAR* text, BOOL prefix) {
        CComRef<IDispatch> item;
        app_->GetItemFromOid(oid, item.Out());
        COutlookMobileAppointment a;
        return a.MatchText(item.Get(), text, prefix, scratch, sizeof scratch) != FALSE;
    };
    EXPECT_TRUE(matches(meeting, u"MEE", TRUE));
    // A prefix has to begin the whole field, not just a word in it: "Team meeting" is no match for
    // "MEE", while "Meeting with Bob" is. Case makes no difference.
    EXPECT_FALSE(matches(team, u"MEE", TRUE));
    EXPECT_TRUE(matches(team, u"MEET", FALSE));
    // "budget" occurs only in the notes, and "wo" in the next check begins only the category
    // "Work", so the search goes beyond the subject.
    EXPECT_TRUE(matches(team, u"BUDGET", FALSE));
    EXPECT_TRUE(matches(team, u"wo", TRUE));
    EXPECT_FALSE(matches(team, u"BOB", FALSE));
}

}  // namespace
