// The item actions: deleting with the questions the kind and the device
// ask, completing, importance, categories, and the store's error box.
#include <gtest/gtest.h>

#include "PoomFixture.h"
#include "StoreRefusal.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "pim/PimDevice.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"

namespace {

using namespace pimtest;

// Runs the item actions and the store's error box, checking both what they return and what the
// store holds afterwards. Questions are answered from a ScriptedAnswers list, which also records
// the text, buttons and icon asked for. A test makes its items, keeps their ids, calls an action
// and then fetches the item again by id, so the outcome is read from the store and not from an
// object held since before. The device facts are set outside the fixture's own members, so the
// teardown clears them after each test.
class ActionsTest : public PoomFixture {
protected:
    bool Exists(CEOID oid) {
        CComRef<IDispatch> item;
        return SUCCEEDED(app_->GetItemFromOid(oid, item.Out()));
    }
    // False both when the pattern cannot be had and when the day has no occurrence. The series
    // itself must still exist, as the fetched appointment is used without a check.
    bool OccurrenceOn(CEOID series, DATE day) {
        CComRef<IRecurrencePattern> p;
        if (FAILED(Appointment(series)->GetRecurrencePattern(p.Out()))) return false;
        CComRef<IAppointment> o;
        return SUCCEEDED(p->GetOccurrence(day, o.Out()));
    }
    // The recipient is what turns the appointment into a meeting. It is added to the item fetched
    // by its id, so the item has to be saved once more.
    CEOID Meeting(DATE start, DATE end, bool recurring) {
        const CEOID oid = recurring ? NewWeeklySeries(u"Sync", start, end, 5) : NewAppointment(u"Sync", start, end);
        auto a = Appointment(oid);
        CComRef<IRecipients> r;
        a->get_Recipients(r.Out());
        CComRef<IRecipient> one;
        CBstr who(u"a@example.org");
        r->Add(who.Get(), one.Out());
        one->put_Address(who.Get());
        EXPECT_EQ(a->Save(), S_OK);
        return oid;
    }
    // Facts set by a Smartphone case would otherwise still hold in the next test and change which
    // questions it is asked.
    void TearDown() override {
        SetPimDeviceFacts(FALSE, FALSE);
        PoomFixture::TearDown();
    }
};

TEST_F(ActionsTest, DeletingAppointmentsByTheAnswers) {
    struct Case {
        const char* edge;
        bool smartphone;
        bool recurring;
        bool meeting;
        DATE occurrenceDay;
        // Given in this order; their number is also the number of questions expected.
        std::vector<PimAnswer> answers;
        int result;
        bool seriesGone;
        // Read only for a series that is still there; with the series gone the value has no
        // effect.
        bool occurrenceGone;  // of 9 March
    };
    // The second occurrence of the weekly series, which starts on Monday 2 March.
    const DATE monday = Ole(2026, 3, 9);
    // For a series, one box with Yes, No and Cancel settles the matter, but the Smartphone cases
    // take two answers: No then Yes deletes the occurrence, while Yes then No deletes nothing. A
    // meeting's occurrence brings a second question, where No still deletes and Cancel does not.
    // In the last case 10 March is a Tuesday without an occurrence, so No finds nothing to delete
    // and the result is 1.
    const Case cases[] = {
        {"plain, confirmed", false, false, false, DATE_NONE, {PimAnswer::Yes}, 0, true, false},
        {"plain, declined", false, false, false, DATE_NONE, {PimAnswer::No}, 1, false, false},
        {"series: Yes", false, true, false, monday, {PimAnswer::Yes}, 0, true, true},
        {"series: No deletes the occurrence", false, true, false, monday, {PimAnswer::No}, 0, false, true},
        {"series: Cancel", false, true, false, monday, {PimAnswer::Cancel}, 1, false, false},
        {"Smartphone: No, then No", true, true, false, monday, {PimAnswer::No, PimAnswer::No}, 1, false, false},
        {"Smartphone: No, then Yes", true, true, false, monday, {PimAnswer::No, PimAnswer::Yes}, 0, false, true},
        {"Smartphone: Yes, then No", true, true, false, monday, {PimAnswer::Yes, PimAnswer::No}, 1, false, false},
        {"meeting occurrence: Cancel to the meeting question",
         false,
         true,
         true,
         monday,
         {PimAnswer::No, PimAnswer::Cancel},
         1,
         false,
         false},
        {"meeting occurrence: No, delete without notice",
         false,
         true,
         true,
         monday,
         {PimAnswer::No, PimAnswer::No},
         0,
         false,
         true},
        {"no day shown: only the series is offered", false, true, false, DATE_NONE, {PimAnswer::Yes}, 0, true, true},
        {"an occurrence day without one", false, true, false, Ole(2026, 3, 10), {PimAnswer::No}, 1, false, false},
    };
    for (const Case& c : cases) {
        SetPimDeviceFacts(c.smartphone, FALSE);
        // A new item for each case, because the case before may have deleted its own or taken an
        // occurrence out of it.
        const CEOID oid = c.meeting     ? Meeting(Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 10), c.recurring)
                          : c.recurring ? NewWeeklySeries(u"Series", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 10), 5)
                                        : NewAppointment(u"Plain", Ole(2026, 3, 9, 9), Ole(2026, 3, 9, 10));
        {
            ScriptedAnswers scripted(c.answers);
            EXPECT_EQ(DeleteItemWithConfirm(oid, nullptr, TRUE, c.occurrenceDay), c.result) << c.edge;
            // Catches a question too many as well as one that was never asked, which the result
            // alone would not show.
            EXPECT_EQ(scripted.asked.size(), c.answers.size()) << c.edge;
        }
        EXPECT_EQ(!Exists(oid), c.seriesGone) << c.edge;
        // A deleted series has no pattern left to ask, so the occurrences are looked at only while
        // it exists.
        if (c.recurring && !c.seriesGone) {
            EXPECT_EQ(!OccurrenceOn(oid, monday), c.occurrenceGone) << c.edge;
            // The following Monday must survive in each of these cases: deleting one occurrence
            // may not end the series.
            EXPECT_TRUE(OccurrenceOn(oid, Ole(2026, 3, 16))) << c.edge;
        }
    }
}

TEST_F(ActionsTest, TheQuestionsAndTheirButtons) {
    const CEOID series = NewWeeklySeries(u"Series", Ole(2026, 3, 2, 9), Ole(2026, 3, 2, 10), 5);
    ScriptedAnswers answers{PimAnswer::Cancel};
    DeleteItemWithConfirm(series, nullptr, TRUE, Ole(2026, 3, 9));
    ASSERT_EQ(answers.asked.size(), 1u);
    // Compared through PimText, so the test fixes which text is asked and not its wording.
    EXPECT_EQ(answers.asked[0].text, std::u16string(PimText(IDS_DELETE_RECURRING)));
    EXPECT_EQ(answers.asked[0].buttons, PimButtons::YesNoCancel);
    EXPECT_EQ(answers.asked[0].icon, PimIcon::Question);
    const CEOID plain = NewAppointment(u"Plain", Ole(2026, 3, 9, 9), Ole(2026, 3, 9, 10));
    ScriptedAnswers confirm{PimAnswer::No};
    DeleteItemWithConfirm(plain, nullptr, TRUE, DATE_NONE);
    ASSERT_EQ(confirm.asked.size(), 1u);
    EXPECT_EQ(confirm.asked[0].text, std::u16string(PimText(IDS_DELETE_APPOINTMENT)));
    EXPECT_EQ(confirm.asked[0].buttons, PimButtons::YesNo);
    EXPECT_EQ(confirm.asked[0].icon, PimIcon::Exclamation);
    // Without confirmation nothing is asked of a plain appointment.
    ScriptedAnswers silent;
    EXPECT_EQ(DeleteItemWithConfirm(plain, nullptr, FALSE, DATE_NONE), 0);
    EXPECT_TRUE(silent.asked.empty());
    EXPECT_FALSE(Exists(plain));
}

TEST_F(ActionsTest, DeletingTasksContactsAndWhatIsNotThere) {
    const CEOID task = NewTask(u"Task", Ole(2026, 3, 6));
    const CEOID contact = NewContact(u"Ann");
    {
        // The declined delete comes first and leaves the task in place for the block below.
        ScriptedAnswers no{PimAnswer::No};
        EXPECT_EQ(DeleteItemWithConfirm(task, nullptr, TRUE, DATE_NONE), 1);
        EXPECT_EQ(no.asked[0].text, std::u16string(PimText(IDS_DELETE_TASK)));
    }
    {
        // One script serves both deletes: asked[0] is the task's question and asked[1] the
        // contact's.
        ScriptedAnswers yes{PimAnswer::Yes, PimAnswer::Yes};
        EXPECT_EQ(DeleteItemWithConfirm(task, nullptr, TRUE, DATE_NONE), 0);
        EXPECT_EQ(DeleteItemWithConfirm(contact, nullptr, TRUE, DATE_NONE), 0);
        EXPECT_EQ(yes.asked[1].text, std::u16string(PimText(IDS_DELETE_CONTACT)));
    }
    EXPECT_FALSE(Exists(task));
    EXPECT_FALSE(Exists(contact));
    // Gone already, or no item at all: 0.
    EXPECT_EQ(DeleteItemWithConfirm(task, nullptr, FALSE, DATE_NONE), 0);
    EXPECT_EQ(DeleteItemWithConfirm(0, nullptr, TRUE, DATE_NONE), 0);
}

// A delete the store refuses is no "nothing deleted": the caller gets the
// store's error, apart from both other results, and the item stays.
TEST_F(ActionsTest, ADeleteTheStoreRefusesGivesTheStoresError) {
    const CEOID appointment = NewAppointment(u"Plain", Ole(2026, 3, 9, 9), Ole(2026, 3, 9, 10));
    const CEOID task = NewTask(u"Task", Ole(2026, 3, 6));
    const CEOID contact = NewContact(u"Ann");
    {
        pal::testing::StoreRefusesDeletes refusing;
        // Without the refusal in force the deletes below would go through and the test would say
        // nothing about errors.
        ASSERT_TRUE(refusing.Active());
        for (const CEOID oid : {appointment, task, contact}) {
            const int result = DeleteItemWithConfirm(oid, nullptr, FALSE, DATE_NONE);
            // The sign tells an error apart: 0 means deleted, 1 nothing deleted, and a store error
            // is below zero.
            EXPECT_LT(result, 0) << std::hex << oid;
            EXPECT_NE(result, PIMDELETE_DONE);
            EXPECT_NE(result, PIMDELETE_NOTHING);
            EXPECT_TRUE(Exists(oid)) << std::hex << oid;
        }
    }
    // Once the store takes deletes again, the same items go.
    for (const CEOID oid : {appointment, task, contact})
        EXPECT_EQ(DeleteItemWithConfirm(oid, nullptr, FALSE, DATE_NONE), PIMDELETE_DONE);
}

// An item another program deleted while the question was up is gone, as
// the user wanted: no error.
TEST_F(ActionsTest, AnItemDeletedMeanwhileCountsAsDeleted) {
    const CEOID appointment = NewAppointment(u"Plain", Ole(2026, 3, 9, 9), Ole(2026, 3, 9, 10));
    const CEOID task = NewTask(u"Task", Ole(2026, 3, 6));
    // These objects are fetched before the items go and play the part of what the user has on
    // screen. The deletes below work through objects fetched separately, as another program would,
    // and the actions then get the outdated ones.
    CComRef<IAppointment> shownAppointment = Appointment(appointment);
    CComRef<ITask> shownTask = Task(task);
    ASSERT_TRUE(shownAppointment && shownTask);
    ASSERT_EQ(Appointment(appointment)->Delete(), S_OK);
    ASSERT_EQ(Task(task)->Delete(), S_OK);
    EXPECT_EQ(DeleteAppointmentWithConfirm(shownAppointment.Get(), nullptr, FALSE, DATE_NONE, IDS_DELETE_RECURRING),
              PIMDELETE_DONE);
    EXPECT_EQ(DeleteTaskWithConfirm(shownTask.Get(), nullptr, FALSE, IDS_DELETE_RECURRING), PIMDELETE_DONE);
}

TEST_F(ActionsTest, SkippingAnOccurrenceOfARecurringTask) {
    auto t = Create<ITask>(olTaskItem, IID_ITask);
    CBstr s(u"Water plants");
    t->put_Subject(s.Get());
    t->put_StartDate(Ole(2026, 3, 2));
    t->put_DueDate(Ole(2026, 3, 2));
    CComRef<IRecurrencePattern> p;
    ASSERT_EQ(t->GetRecurrencePattern(p.Out()), S_OK);
    // The type is set first, since the interval and the day mask have their meaning in terms of
    // it.
    p->put_RecurrenceType(olRecursWeekly);
    p->put_Interval(1);
    p->put_DayOfWeekMask(olMonday);
    p->put_PatternStartDate(Ole(2026, 3, 2));
    p->put_NoEndDate(VARIANT_TRUE);
    ASSERT_EQ(t->Save(), S_OK);
    CEOID oid = 0;
    t->get_Oid(&oid);
    // No skips only the current occurrence: the same task stays under its id and its due date
    // moves a week on, from 2 to 9 March.
    ScriptedAnswers answers{PimAnswer::No};
    EXPECT_EQ(DeleteItemWithConfirm(oid, nullptr, TRUE, DATE_NONE), 0);
    DATE due = 0;
    Task(oid)->get_DueDate(&due);
    // The casts drop any time of day, so whole days are compared.
    EXPECT_EQ(static_cast<long>(due), static_cast<long>(Ole(2026, 3, 9)));
}

TEST_F(ActionsTest, CompletionImportanceAndCategoriesReportTheStoresResult) {
    const CEOID task = NewTask(u"Task", Ole(2026, 3, 6));
    EXPECT_EQ(SetTaskComplete(task, TASKCOMPLETE_TOGGLE), S_OK);
    VARIANT_BOOL complete = VARIANT_FALSE;
    Task(task)->get_Complete(&complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(SetTaskComplete(task, TASKCOMPLETE_TOGGLE), S_OK);
    Task(task)->get_Complete(&complete);
    EXPECT_FALSE(complete);
    // Clearing a task that is already open is a success too, not an error.
    EXPECT_EQ(SetTaskComplete(task, TASKCOMPLETE_CLEAR), S_OK);
    EXPECT_TRUE(FAILED(SetTaskComplete(0xC0FFFFFF, TASKCOMPLETE_SET)));

    EXPECT_TRUE(SetTaskImportance(task, IMPORTANCE_NORMAL));  // already so
    EXPECT_TRUE(SetTaskImportance(task, IMPORTANCE_HIGH));
    long importance = 0;
    Task(task)->get_Importance(&importance);
    EXPECT_EQ(importance, IMPORTANCE_HIGH);
    EXPECT_FALSE(SetTaskImportance(task, 7));
    EXPECT_FALSE(SetTaskImportance(0xC0FFFFFF, IMPORTANCE_LOW));

    EXPECT_EQ(SetItemCategories(task, u"Home, Errands"), S_OK);
    CBstr categories;
    Task(task)->get_Categories(categories.Out());
    EXPECT_EQ(std::u16string(categories.Text()), u"Home, Errands");
    // A null text clears the categories, which then read back as an empty string.
    EXPECT_EQ(SetItemCategories(task, nullptr), S_OK);
    Task(task)->get_Categories(categories.Out());
    EXPECT_EQ(std::u16string(categories.Text()), u"");
    // A name the store refuses is a failure, not a success.
    const std::u16string tooLong(PIM_CATEGORY_NAME_MAX + 1, u'x');
    EXPECT_TRUE(FAILED(SetItemCategories(task, tooLong.c_str())));
    // S_FALSE is a success code, so a caller testing with FAILED does not notice that the item is
    // missing. For the same id SetTaskComplete gives a failure and SetTaskImportance gives FALSE.
    EXPECT_EQ(SetItemCategories(0xC0FFFFFF, u"X"), S_FALSE);
    EXPECT_TRUE(IsPimItemType(ITEMKIND_CONTACT));
    EXPECT_FALSE(IsPimItemType(4));
}

TEST_F(ActionsTest, TheErrorBoxNamesTheError) {
    WCHAR text[512];
    const std::u16string heading = PimText(IDS_STORE_ERROR);
    // The size is in characters, not bytes. A code with no text of its own is shown whole, as
    // eight hex digits on the same line; a known one gets its own text and a two-digit number on
    // the next line.
    FormatPoomError(static_cast<HRESULT>(0x80004005u), text, 512);
    EXPECT_EQ(std::u16string(text), heading + u":\n" + PimText(IDS_STORE_ERROR_UNKNOWN) + u" (80004005)");
    FormatPoomError(E_OUTOFMEMORY, text, 512);
    EXPECT_EQ(std::u16string(text), heading + u":\n" + PimText(5022) + u"\n(08)");
    // The codes about the recurrence have a text of their own, not the
    // exceptions question.
    for (unsigned code : {0x80040068u, 0x8004006Au, 0x8004006Cu}) {
        FormatPoomError(static_cast<HRESULT>(code), text, 512);
        EXPECT_EQ(std::u16string(text).find(PimText(5002)), std::u16string::npos);
        EXPECT_NE(std::u16string(text).find(PimText(IDS_STORE_ERROR_RECURRENCE)), std::u16string::npos);
    }
    ScriptedAnswers ok{PimAnswer::Ok};
    // The box shows a message of the same form as FormatPoomError gives, and its single Ok button
    // still takes one answer from the script.
    ShowPoomError(static_cast<HRESULT>(0x80040066u), Window(1));
    ASSERT_EQ(ok.asked.size(), 1u);
    EXPECT_EQ(ok.asked[0].text, heading + u":\n" + PimText(5019) + u"\n(00)");
    EXPECT_EQ(ok.asked[0].buttons, PimButtons::Ok);
    EXPECT_EQ(ok.asked[0].icon, PimIcon::Information);
}

}  // namespace
