// The appointment editor through its real dialog on a device with a PIM
// store: a new appointment's defaults, how the start and end rows move each
// other, all-day events, the recurrence row against the stored pattern,
// one occurrence against the series, and the ways out (Done saves; Cancel
// and Back save nothing and say so).
#include "dialogs/PIMDlg_AppointmentEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogsTesting.h"
#include "FrozenClock.h"
#include "PimImport.h"
#include "dialogs/RecurrenceChoices.h"
#include "options/AppOptions.h"
#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "pim/PimPrompt.h"
#include "pim/PoomSession.h"
#include "platform/poom.h"
#include "utilities/AppMessages.h"
#include "utilities/DateTime.h"

namespace {

// Weekdays are one bit each, with Sunday the lowest, so Tuesday is 4 and Wednesday 8. Days add up:
// the mask 20 used further down is 4 + 16, Tuesday and Thursday.
constexpr LONG kTuesday = 0x04;
constexpr LONG kWednesday = 0x08;
// Goes in the modifier half of WM_HOTKEY's lParam; see Back().
constexpr UINT kKeyUp = 0x1000;

// The editor with its rows in reach, changed as a picker changes them.
class EditorUnderTest : public CPIMDlg_AppointmentEditor {
public:
    // The accessors return references, so a test's SetCurrent changes the very row the dialog
    // reads at Done.
    COptionDate& StartDate() { return startDateRow; }
    COptionTime& StartTime() { return startTimeRow; }
    COptionDate& EndDate() { return endDateRow; }
    COptionTime& EndTime() { return endTimeRow; }
    COptionYesNo& AllDay() { return allDayRow; }
    COptionDuration& Reminder() { return reminderRow; }
    COptionDword& Recurrence() { return recurrenceRow; }
    COptionDword& Sensitivity() { return sensitivityRow; }
    COptionText& Notes() { return notesRow; }
    // Reaches a row by its id, for rows without an accessor here. An id that the row list does not
    // hold gives null.
    COption* RowOption(UINT rowId) {
        COptionRow* row = GetRows().Find(rowId);
        return row != nullptr ? row->GetOption() : nullptr;
    }
    // Runs the editor's own change handler. The tests put the new value in the row first and call
    // this second, because the handler works from what the row then holds.
    void Changed(UINT rowId) { OnOptionChanged(0, rowId); }
};

// Answers the store's questions in order; Cancel once they run out.
class Answers {
public:
    // The handler captures this object, so it has to stay alive and in place while the dialog may
    // still ask. Declare it before the call that opens the editor.
    explicit Answers(std::initializer_list<PimAnswer> answers) : queue(answers) {
        previous = SetPimPromptHandler([this](const PimPromptRequest&) {
            // Counted before the queue is looked at, so a question that finds no answer left is
            // counted too.
            ++asked;
            if (queue.empty()) return PimAnswer::Cancel;
            const PimAnswer a = queue.front();
            queue.erase(queue.begin());
            return a;
        });
    }
    // Puts back the handler that was found at construction. Two of these alive at once have to end
    // in reverse order, or a handler of a dead object would be installed again.
    ~Answers() { SetPimPromptHandler(previous); }
    int asked = 0;

private:
    std::vector<PimAnswer> queue;
    PimPromptHandler previous;
};

class AppointmentEditorTest : public dlgtest::DialogFixture {
protected:
    void SetUp() override {
        Open();
        SetOptionLanguageModule(texts);
        // Fixes "now" at 08:00 on Wednesday 1 March 2028, the day that the defaults of a new
        // appointment are checked against.
        clock = std::make_unique<pal::testing::FrozenClock>("2028-03-01T08:00");
    }
    // Undoes SetUp in reverse: the clock first, then the language module, then the dialog fixture
    // beneath them.
    void TearDown() override {
        clock.reset();
        SetOptionLanguageModule(nullptr);
        dlgtest::DialogFixture::TearDown();
    }

    // Takes the JSON object of one appointment and returns the oid the import gave it, or 0 if
    // nothing came in. It uses EXPECT because the fatal ASSERT macros cannot be used in a function
    // that returns a value.
    CEOID Import(const std::string& appointmentJson) {
        const auto imported = pal::testing::ImportPimJson("{\"appointments\": [" + appointmentJson + "]}");
        EXPECT_TRUE(imported.ok) << imported.error;
        return imported.oids.empty() ? 0 : imported.oids.front();
    }

    // The series (or the one appointment) as the store has it now.
    std::unique_ptr<COutlookMobileAppointment> Stored(CEOID oid) {
        auto a = std::make_unique<COutlookMobileAppointment>();
        // The flags are set before the load, which reads the item as a whole here. A fresh object
        // is used so that the checks see what was saved and not what the editor still holds in
        // memory.
        a->openFlags = 0;
        EXPECT_TRUE(a->LoadByOid(nullptr, nullptr, oid, 0, nullptr));
        return a;
    }
    // The occurrence that falls on `day`, as the store has it now.
    std::unique_ptr<COutlookMobileAppointment> StoredOccurrence(CEOID oid, DATE day) {
        auto a = std::make_unique<COutlookMobileAppointment>();
        a->openFlags = APPTOPEN_OCCURRENCE;
        // The tests pass midnight of the day and get back the real times: 21 March 00:00 finds the
        // occurrence whose start is 21 March 11:00.
        EXPECT_TRUE(a->LoadByOid(nullptr, nullptr, oid, 0, &day));
        return a;
    }
    // Asks the store's own COM objects for the number of changed occurrences in a series. A step
    // that fails gives -1, so a failure cannot pass for a series without exceptions.
    int ExceptionCount(CEOID oid) {
        // Declared first so that it is destroyed last, after the references below have let go of
        // their objects.
        CPoomSession session;
        CComRef<IDispatch> item;
        if (FAILED(session.GetItemFromOid(oid, item.Out())) || !item) return -1;
        CComRef<IAppointment> appointment;
        item->QueryInterface(IID_IAppointment, appointment.OutVoid());
        CComRef<IRecurrencePattern> pattern;
        if (!appointment || FAILED(appointment->GetRecurrencePattern(pattern.Out())) || !pattern) return -1;
        CComRef<IExceptions> exceptions;
        int count = -1;
        if (SUCCEEDED(pattern->get_Exceptions(exceptions.Out())) && exceptions) exceptions->get_Count(&count);
        return count;
    }
    // Counts the items of the calendar folder, with -1 for a failure so that it differs from an
    // empty calendar.
    int AppointmentCount() {
        CPoomSession session;
        IFolder* folder = session.GetCalendarFolder();
        if (folder == nullptr) return -1;
        CComRef<IPOutlookItemCollection> items;
        int count = -1;
        if (SUCCEEDED(folder->get_Items(items.Out())) && items) items->get_Count(&count);
        return count;
    }

    // Sends the release of the Back key as a hotkey message: modifiers in the low word, the key in
    // the high word. SendMessageW returns only after the dialog has handled it.
    static void Back() { SendMessageW(Dialog(), WM_HOTKEY, 0, MAKELPARAM(kKeyUp, VK_ESCAPE)); }

    // Held by pointer so that TearDown can end the frozen time before the rest of the fixture
    // goes.
    std::unique_ptr<pal::testing::FrozenClock> clock;
    // Each test gets its own fixture and so its own editor, but some tests open this one several
    // times. Nothing of one run may leak into the next.
    EditorUnderTest editor;
};

// 14 March 2028 is a Tuesday. The meeting lasts 90 minutes and does not recur; the row tests rely
// on that length.
constexpr const char* kTuesdayMeeting = R"({"Subject": "Review", "Location": "Room 4",
    "Start": "2028-03-14T09:00:00", "End": "2028-03-14T10:30:00"})";

// Ten Tuesdays, from 14 March to 16 May 2028. The 21st and 28th of March, used below, are the
// second and third occurrence.
constexpr const char* kWeeklyOnTuesday = R"({"Subject": "Standup",
    "Start": "2028-03-14T09:00:00", "End": "2028-03-14T09:15:00",
    "RecurrencePattern": {"RecurrenceType": 1, "Interval": 1, "DayOfWeekMask": 4,
                          "PatternStartDate": "2028-03-14", "Occurrences": 10}})";

TEST_F(AppointmentEditorTest, ANewAppointmentWithoutStartIsTodayAtNoonForAnHour) {
    INT_PTR result = -1;
    // The steps are queued before the editor is opened, because NewAppointment and EditAppointment
    // return only once the dialog has closed. The queued steps therefore have to end by closing it
    // themselves.
    Later([&] {
        COutlookMobileAppointment* a = editor.GetAppointment();
        ASSERT_NE(a, nullptr);
        // The clock says 08:00, so noon comes from the default and not from the current time. A
        // DATE counts days with the time as a fraction; 13:00 is 0.54166..., which has no exact
        // binary form, hence the comparison with a small tolerance.
        EXPECT_DOUBLE_EQ(a->start, MakeDate(3, 1, 2028, 12, 0));
        EXPECT_DOUBLE_EQ(a->end, MakeDate(3, 1, 2028, 13, 0));
        // No application options: no reminder.
        EXPECT_TRUE(editor.Reminder().IsNoneSet());
        EXPECT_FALSE(a->HasFlag(ITEMFLAG_REMINDER));
        EXPECT_EQ(editor.Recurrence().GetCurrent(), RECURCHOICE_NONE);
        Command(CMD_DONE);
    });
    result = editor.NewAppointment(owner, DATE_NONE, DATE_NONE, nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(AppointmentCount(), 1);
}

TEST_F(AppointmentEditorTest, ANewAppointmentTakesTheReminderOfTheOptions) {
    CAppOptions options;
    options.rmd.apptOn.SetCurrent(1);
    options.rmd.appt.SetCurrent(30);
    CUiServices services = UiServices();
    // The services hold a pointer to the local options, which is why it is taken out again below
    // before the options go out of scope.
    services.options = &options;
    SetUiServices(services);
    // Filled in by the queued step after Done. A new appointment has no imported oid by which to
    // find it in the store afterwards.
    CEOID saved = 0;
    Later([&] {
        COutlookMobileAppointment* a = editor.GetAppointment();
        EXPECT_FALSE(editor.Reminder().IsNoneSet());
        EXPECT_EQ(editor.Reminder().GetCurrent(), 30u);
        EXPECT_TRUE(a->HasFlag(ITEMFLAG_REMINDER));
        Command(CMD_DONE);
        saved = a->oid;  // the save ran inside Done
    });
    const DATE start = MakeDate(3, 20, 2028, 14, 0);
    EXPECT_EQ(editor.NewAppointment(owner, start, DATE_NONE, nullptr), 1);
    // Has to happen before this test returns, or the services would keep pointing at a destroyed
    // object.
    services.options = nullptr;
    SetUiServices(services);
    ASSERT_NE(saved, 0u);
    const auto stored = Stored(saved);
    EXPECT_TRUE(stored->HasFlag(ITEMFLAG_REMINDER));
    EXPECT_EQ(stored->reminderMinutes, 30);
}

TEST_F(AppointmentEditorTest, TheReminderRowSetsAndClearsTheReminder) {
    Later([&] {
        COutlookMobileAppointment& a = *editor.GetAppointment();
        // The row takes its value as a VARIANT holding an unsigned number of minutes.
        VARIANT minutes{};
        minutes.vt = VT_UI4;
        minutes.ulVal = 45;
        editor.Reminder().SetValue(&minutes);
        editor.Changed(APPTROW_REMINDER);
        EXPECT_TRUE(a.HasFlag(ITEMFLAG_REMINDER));
        EXPECT_EQ(a.reminderMinutes, 45);
        // "None" is a state of its own beside the minutes. The handler has to turn it into a
        // cleared flag on the appointment.
        editor.Reminder().SetNone(TRUE);
        editor.Changed(APPTROW_REMINDER);
        EXPECT_FALSE(a.HasFlag(ITEMFLAG_REMINDER));
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(editor.NewAppointment(owner, MakeDate(3, 20, 2028, 14, 0), DATE_NONE, nullptr), 0);
}

TEST_F(AppointmentEditorTest, ANewAppointmentWithAStartOnlyLastsAnHour) {
    Later([&] {
        // 14:30 plus the default hour gives 15:30.
        EXPECT_DOUBLE_EQ(editor.GetAppointment()->end, MakeDate(3, 20, 2028, 15, 30));
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(editor.NewAppointment(owner, MakeDate(3, 20, 2028, 14, 30), DATE_NONE, nullptr), 0);
    EXPECT_EQ(AppointmentCount(), 0);
}

// Each step starts from the result of the one before, so their order matters. The first two keep
// the length of 90 minutes; the third takes the end from 16 to 13 March and the start three days
// back with it.
TEST_F(AppointmentEditorTest, StartAndEndRowsMoveEachOther) {
    Later([&] {
        COutlookMobileAppointment& a = *editor.GetAppointment();
        // Two days later: the end follows by two days.
        editor.StartDate().SetCurrent(MakeDate(3, 16, 2028, 0, 0));
        editor.Changed(APPTROW_START_DATE);
        EXPECT_DOUBLE_EQ(a.start, MakeDate(3, 16, 2028, 9, 0));
        EXPECT_DOUBLE_EQ(a.end, MakeDate(3, 16, 2028, 10, 30));
        // Thirty minutes later: the end follows by thirty minutes.
        editor.StartTime().SetCurrent(9 * 60 + 30);
        editor.Changed(APPTROW_START_TIME);
        EXPECT_DOUBLE_EQ(a.start, MakeDate(3, 16, 2028, 9, 30));
        EXPECT_DOUBLE_EQ(a.end, MakeDate(3, 16, 2028, 11, 0));
        // Time rows hold minutes since midnight, so 11:00 is 660.
        EXPECT_EQ(editor.EndTime().GetCurrent(), 11u * 60);
        // The end three days before the start: the start goes back as far.
        editor.EndDate().SetCurrent(MakeDate(3, 13, 2028, 0, 0));
        editor.Changed(APPTROW_END_DATE);
        // A date row holds midnight of its day; the time of 9:30 remains in the appointment and
        // its time row.
        EXPECT_DOUBLE_EQ(editor.StartDate().GetCurrent(), MakeDate(3, 13, 2028, 0, 0));
        EXPECT_DOUBLE_EQ(a.start, MakeDate(3, 13, 2028, 9, 30));
        // A later end day moves nothing else.
        editor.EndDate().SetCurrent(MakeDate(3, 15, 2028, 0, 0));
        editor.Changed(APPTROW_END_DATE);
        EXPECT_DOUBLE_EQ(a.start, MakeDate(3, 13, 2028, 9, 30));
        EXPECT_DOUBLE_EQ(a.end, MakeDate(3, 15, 2028, 11, 0));
        Command(CMD_DONE);
    });
    // Importing after queueing is fine, since the queued steps wait for the dialog.
    const CEOID oid = Import(kTuesdayMeeting);
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(3, 14, 2028, 0, 0)), 1);
    const auto stored = Stored(oid);
    EXPECT_DOUBLE_EQ(stored->start, MakeDate(3, 13, 2028, 9, 30));
    EXPECT_DOUBLE_EQ(stored->end, MakeDate(3, 15, 2028, 11, 0));
}

TEST_F(AppointmentEditorTest, AnAllDayEventShowsItsLastDayAndIsSavedToTheNextMidnight) {
    Later([&] {
        EXPECT_TRUE(editor.AllDay().IsOn());
        // The stored end is the midnight after the last day. 6 March 00:00 is therefore shown as 5
        // March, and Done has to add the day again; otherwise each save would shorten the event by
        // a day.
        EXPECT_DOUBLE_EQ(editor.EndDate().GetCurrent(), MakeDate(3, 5, 2028, 0, 0));
        EXPECT_TRUE(editor.StartTime().readOnly);
        EXPECT_TRUE(editor.EndTime().readOnly);
        Command(CMD_DONE);
    });
    const CEOID oid = Import(R"({"Subject": "Fair", "AllDayEvent": true,
        "Start": "2028-03-03T00:00:00", "End": "2028-03-06T00:00:00"})");
    EXPECT_EQ(editor.EditAppointment(owner, oid, DATE_NONE), 1);
    const auto stored = Stored(oid);
    EXPECT_DOUBLE_EQ(stored->start, MakeDate(3, 3, 2028, 0, 0));
    EXPECT_DOUBLE_EQ(stored->end, MakeDate(3, 6, 2028, 0, 0));
    EXPECT_TRUE(stored->IsAllDay());
}

TEST_F(AppointmentEditorTest, ChoosingAWeeklyPatternWritesIt) {
    Later([&] {
        // Choice 2 is every other week. The weekday is not chosen but comes from the start,
        // Tuesday 14 March, and the new series gets no end.
        editor.Recurrence().SetCurrent(2);
        editor.Changed(APPTROW_RECURRENCE);
        editor.Sensitivity().SetCurrent(2);
        editor.Changed(APPTROW_SENSITIVITY);
        Command(CMD_DONE);
    });
    const CEOID oid = Import(kTuesdayMeeting);
    EXPECT_EQ(editor.EditAppointment(owner, oid, DATE_NONE), 1);
    const auto stored = Stored(oid);
    EXPECT_TRUE(stored->HasFlag(ITEMFLAG_RECURRING));
    EXPECT_EQ(stored->recurrence.type, olRecursWeekly);
    EXPECT_EQ(stored->recurrence.interval, 2);
    EXPECT_EQ(stored->recurrence.dayOfWeekMask, kTuesday);
    EXPECT_NE(stored->recurrence.noEnd, 0);
    EXPECT_EQ(stored->sensitivity, 2);
}

// Moving a whole series to another weekday: the row reads "Every
// Wednesday", and so must the stored rule, from the new day on.
TEST_F(AppointmentEditorTest, MovingTheSeriesStartRewritesItsPattern) {
    Answers answers{PimAnswer::No};  // the whole series
    Later([&] {
        EXPECT_EQ(editor.Recurrence().GetCurrent(), 1u);
        editor.StartDate().SetCurrent(MakeDate(3, 15, 2028, 0, 0));
        editor.Changed(APPTROW_START_DATE);
        WCHAR text[128] = {};
        // With -1 in place of an index the row gives the text of its current choice. That text
        // follows the start date, so it changes although nobody touched the recurrence row.
        editor.Recurrence().GetChoiceText(-1, text, 128);
        EXPECT_EQ(std::u16string(text), u"Every Wednesday");
        Command(CMD_DONE);
    });
    const CEOID oid = Import(kWeeklyOnTuesday);
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(3, 14, 2028, 9, 0)), 1);
    const auto stored = Stored(oid);
    EXPECT_EQ(stored->recurrence.dayOfWeekMask, kWednesday);
    // The pattern has to begin on the new day as well; from 14 March on, the rule and the first
    // date would disagree.
    EXPECT_EQ(stored->recurrence.patternStart.wDay, 15);
    // How the series ends stays as it was.
    EXPECT_EQ(stored->recurrence.occurrences, 10);
    EXPECT_DOUBLE_EQ(stored->start, MakeDate(3, 15, 2028, 9, 0));
}

// The second Tuesday of every other month is no entry of the short list:
// it shows as "other" and a save keeps its interval.
TEST_F(AppointmentEditorTest, AMonthNthPatternOfAnotherIntervalIsKept) {
    Answers answers{PimAnswer::No};
    Later([&] {
        EXPECT_EQ(editor.Recurrence().GetCurrent(), RECURCHOICE_AS_LOADED);
        // The loaded pattern cannot be worked out from another start day, so the date is locked
        // while the row stands on it. The time stays free, and changing it makes the save write a
        // real change around the kept pattern.
        EXPECT_TRUE(editor.StartDate().readOnly);
        editor.StartTime().SetCurrent(10 * 60);
        editor.Changed(APPTROW_START_TIME);
        Command(CMD_DONE);
    });
    const CEOID oid = Import(R"({"Subject": "Board", "Start": "2028-03-14T09:00:00", "End": "2028-03-14T10:00:00",
        "RecurrencePattern": {"RecurrenceType": 3, "Interval": 2, "DayOfWeekMask": 4, "Instance": 2,
                              "PatternStartDate": "2028-03-14", "NoEndDate": true}})");
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(3, 14, 2028, 9, 0)), 1);
    const auto stored = Stored(oid);
    EXPECT_EQ(stored->recurrence.type, olRecursMonthNth);
    EXPECT_EQ(stored->recurrence.interval, 2);
    EXPECT_EQ(stored->recurrence.instance, 2);
}

// Monday 28 February 2028 is the last Monday of its month and the fourth:
// the list offers "the fourth Monday" for it, which is not the stored rule.
TEST_F(AppointmentEditorTest, ALastWeekdayPatternOnTheFourthWeekIsKept) {
    Answers answers{PimAnswer::No};
    Later([&] {
        // Counted by its date, the 28th is the fourth Monday, while instance 5 means the last. In
        // May 2028, with Mondays on the 1st, 8th, 15th, 22nd and 29th, the fourth is the 22nd and
        // the last the 29th, so swapping the two would move occurrences.
        EXPECT_EQ(editor.Recurrence().GetCurrent(), RECURCHOICE_AS_LOADED);
        Command(CMD_DONE);
    });
    const CEOID oid = Import(R"({"Subject": "Rent", "Start": "2028-02-28T09:00:00", "End": "2028-02-28T09:30:00",
        "RecurrencePattern": {"RecurrenceType": 3, "Interval": 1, "DayOfWeekMask": 2, "Instance": 5,
                              "PatternStartDate": "2028-02-28", "NoEndDate": true}})");
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(2, 28, 2028, 9, 0)), 1);
    const auto stored = Stored(oid);
    EXPECT_EQ(stored->recurrence.type, olRecursMonthNth);
    EXPECT_EQ(stored->recurrence.instance, 5);
}

// The series runs on Tuesdays and Thursdays (mask 20). Choosing no recurrence unlocks the start
// date, which is moved to 20 March; going back to the loaded pattern has to bring back 14 March
// too, since the pattern belongs to that date.
TEST_F(AppointmentEditorTest, ChoosingOtherAgainPutsTheLoadedDatesBack) {
    Answers answers{PimAnswer::No};
    Later([&] {
        COutlookMobileAppointment& a = *editor.GetAppointment();
        editor.Recurrence().SetCurrent(RECURCHOICE_NONE);
        editor.Changed(APPTROW_RECURRENCE);
        EXPECT_FALSE(editor.StartDate().readOnly);
        editor.StartDate().SetCurrent(MakeDate(3, 20, 2028, 0, 0));
        editor.Changed(APPTROW_START_DATE);
        editor.Recurrence().SetCurrent(RECURCHOICE_AS_LOADED);
        editor.Changed(APPTROW_RECURRENCE);
        EXPECT_DOUBLE_EQ(a.start, MakeDate(3, 14, 2028, 18, 0));
        EXPECT_DOUBLE_EQ(editor.StartDate().GetCurrent(), MakeDate(3, 14, 2028, 0, 0));
        EXPECT_TRUE(editor.StartDate().readOnly);
        Command(CMD_DONE);
    });
    const CEOID oid = Import(R"({"Subject": "Gym", "Start": "2028-03-14T18:00:00", "End": "2028-03-14T19:00:00",
        "RecurrencePattern": {"RecurrenceType": 1, "Interval": 1, "DayOfWeekMask": 20,
                              "PatternStartDate": "2028-03-14", "NoEndDate": true}})");
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(3, 14, 2028, 18, 0)), 1);
    const auto stored = Stored(oid);
    EXPECT_EQ(stored->recurrence.dayOfWeekMask, 20);
    EXPECT_DOUBLE_EQ(stored->start, MakeDate(3, 14, 2028, 18, 0));
}

TEST_F(AppointmentEditorTest, EditingOneOccurrenceMakesAnExceptionAndLeavesTheRest) {
    Answers answers{PimAnswer::Yes};  // this occurrence
    Later([&] {
        // These rows are locked while a single occurrence is open. The row id is printed on
        // failure because the loop shares one check.
        for (UINT rowId :
             {APPTROW_RECURRENCE, APPTROW_REMINDER, APPTROW_CATEGORIES, APPTROW_ATTENDEES, APPTROW_SENSITIVITY})
            EXPECT_TRUE(editor.RowOption(rowId)->readOnly) << rowId;
        EXPECT_FALSE(editor.StartTime().readOnly);
        editor.StartTime().SetCurrent(11 * 60);
        editor.Changed(APPTROW_START_TIME);
        Command(CMD_DONE);
    });
    const CEOID oid = Import(kWeeklyOnTuesday);
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(3, 21, 2028, 9, 0)), 1);
    // One question at load and none at save: the choice made on opening holds until Done.
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(ExceptionCount(oid), 1);
    EXPECT_DOUBLE_EQ(StoredOccurrence(oid, MakeDate(3, 21, 2028, 0, 0))->start, MakeDate(3, 21, 2028, 11, 0));
    // The Tuesday after the changed one keeps 9:00, which shows that the change went into an
    // exception and not into the series.
    EXPECT_DOUBLE_EQ(StoredOccurrence(oid, MakeDate(3, 28, 2028, 0, 0))->start, MakeDate(3, 28, 2028, 9, 0));
    const auto series = Stored(oid);
    EXPECT_EQ(series->recurrence.dayOfWeekMask, kTuesday);
    EXPECT_EQ(series->recurrence.occurrences, 10);
}

// Nothing is queued here, because no dialog should open; if one did, no step would close it. The
// second call uses an oid that the store does not have.
TEST_F(AppointmentEditorTest, ALoadThatIsCalledOffShowsNoEditor) {
    Answers answers{};  // Cancel
    const CEOID oid = Import(kWeeklyOnTuesday);
    EXPECT_EQ(editor.EditAppointment(owner, oid, MakeDate(3, 21, 2028, 9, 0)), 0);
    EXPECT_EQ(editor.EditAppointment(owner, oid + 1000, DATE_NONE), 0);
}

// A letter typed on a text row opens its editor with the row's text, a
// blank and the letter; Done at once keeps the letter.
struct TypedRow {
    const char* name;
    UINT rowId;
    // The row's place in the list, which the typed-letter message carries along with the row id.
    int index;
    std::u16string expected;
};

TEST_F(AppointmentEditorTest, ALetterTypedOnATextRowIsKept) {
    // The meeting has no notes, so the letter stands there alone, without a blank before it.
    const TypedRow rows[] = {
        {"Subject", APPTROW_SUBJECT, 0, u"Review x"},
        {"Location", APPTROW_LOCATION, 1, u"Room 4 x"},
        {"Notes", APPTROW_NOTES, 13, u"x"},
    };
    const CEOID oid = Import(kTuesdayMeeting);
    for (const TypedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Reads the field under test from either appointment, the editor's or the stored one, so
        // that both are held to the same expectation.
        auto field = [&](const COutlookMobileAppointment& a) {
            if (row.rowId == APPTROW_SUBJECT) return std::u16string(a.subject.c_str());
            if (row.rowId == APPTROW_LOCATION) return std::u16string(a.location.c_str());
            return std::u16string(a.GetNotes());
        };
        Later([&] {
            // The message below names the row by id and by position. If rows are added or
            // reordered, this fails first and points at the index to correct.
            ASSERT_EQ(editor.GetRows().GetAt(row.index)->GetRowId(), row.rowId);
            // Posted and not sent: handling it opens the row's own editor, and a sent message
            // would not return until that had closed, before the step that closes it was queued.
            PostMessageW(Dialog(), APPMSG_ROW_CHARTYPED, row.rowId, MAKELPARAM(row.index, u'x'));
            Later([&] {
                // In the row's editor.
                Command(CMD_DONE);
                // Runs once the row's editor has closed, when Dialog() is the appointment editor
                // again. The outer Done then saves.
                Later([&] {
                    EXPECT_EQ(field(*editor.GetAppointment()), row.expected);
                    Command(CMD_DONE);
                });
            });
        });
        EXPECT_EQ(editor.EditAppointment(owner, oid, DATE_NONE), 1);
        EXPECT_EQ(field(*Stored(oid)), row.expected);
    }
}

TEST_F(AppointmentEditorTest, BackLeavesWithoutSavingAndSaysSo) {
    Later([&] {
        editor.StartTime().SetCurrent(15 * 60);
        editor.Changed(APPTROW_START_TIME);
        Back();
    });
    const CEOID oid = Import(kTuesdayMeeting);
    EXPECT_EQ(editor.EditAppointment(owner, oid, DATE_NONE), 0);
    EXPECT_DOUBLE_EQ(Stored(oid)->start, MakeDate(3, 14, 2028, 9, 0));

    // The same editor is opened again for a new appointment, and the count of 1 below is only the
    // imported meeting.
    Later([&] { Back(); });
    EXPECT_EQ(editor.NewAppointment(owner, DATE_NONE, DATE_NONE, nullptr), 0);
    EXPECT_EQ(AppointmentCount(), 1);
}

}  // namespace

// The start and end rows across midnight, month ends, a leap day and a year
// end: one row changed on a stored appointment, then Done.
struct RowChangeCase {
    const char* name;
    const char* start;  // as stored, "YYYY-MM-DDTHH:MM:SS"
    const char* end;
    // Decides which of the two values below is used; the cases give 0 for the other.
    UINT row;
    DATE dayValue;       // for the date rows
    DWORD minutesValue;  // for the time rows
    // The expected times are checked twice, in the rows before Done and in the store after it.
    DATE savedStart;
    DATE savedEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowChangeCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const RowChangeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class AppointmentEditorRowChangeTest : public AppointmentEditorTest,
                                       public ::testing::WithParamInterface<RowChangeCase> {};

TEST_P(AppointmentEditorRowChangeTest, TheSavedTimesFollowTheCalendar) {
    const RowChangeCase& c = GetParam();
    Later([&] {
        switch (c.row) {
            case APPTROW_START_DATE: editor.StartDate().SetCurrent(c.dayValue); break;
            case APPTROW_END_DATE: editor.EndDate().SetCurrent(c.dayValue); break;
            case APPTROW_START_TIME: editor.StartTime().SetCurrent(c.minutesValue); break;
            default: editor.EndTime().SetCurrent(c.minutesValue); break;
        }
        editor.Changed(c.row);
        // The rows show what will be saved.
        EXPECT_DOUBLE_EQ(editor.StartDate().GetCurrent(), static_cast<DATE>(DayNumber(c.savedStart)));
        // The expected moment is split as the rows split it: 1 February 01:00 becomes midnight of
        // 1 February in the date row and 60 in the time row.
        EXPECT_EQ(editor.StartTime().GetCurrent(), static_cast<DWORD>(MinutesOfDay(c.savedStart)));
        EXPECT_DOUBLE_EQ(editor.EndDate().GetCurrent(), static_cast<DATE>(DayNumber(c.savedEnd)));
        EXPECT_EQ(editor.EndTime().GetCurrent(), static_cast<DWORD>(MinutesOfDay(c.savedEnd)));
        Command(CMD_DONE);
    });
    const CEOID oid =
        Import(std::string(R"({"Subject": "Late shift", "Start": ")") + c.start + R"(", "End": ")" + c.end + R"("})");
    // Fatal, since comparing the stored times means nothing if the editor did not save.
    ASSERT_EQ(editor.EditAppointment(owner, oid, DATE_NONE), 1);
    const auto stored = Stored(oid);
    EXPECT_DOUBLE_EQ(stored->start, c.savedStart);
    EXPECT_DOUBLE_EQ(stored->end, c.savedEnd);
}

// A moved start carries the end by the same distance: 22:00 to 23:30 is 90 minutes, so an end of
// 23:30 becomes 01:00 on 1 February, and 31 January to 29 February is 29 days. An end date put
// before the start pulls the start back equally: 2 March to 27 February is four days over the leap
// day, so 1 March becomes 26 February. A new end time keeps the end's own day, so 00:00 on 1 May
// becomes 02:00 on 1 May.
INSTANTIATE_TEST_SUITE_P(
    AcrossDayAndMonthEnds, AppointmentEditorRowChangeTest,
    ::testing::Values(
        RowChangeCase{"StartTimeLaterPushesTheEndIntoNextMonth", "2028-01-31T22:00:00", "2028-01-31T23:30:00",
                      APPTROW_START_TIME, 0, 23 * 60 + 30, MakeDate(1, 31, 2028, 23, 30), MakeDate(2, 1, 2028, 1, 0)},
        RowChangeCase{"StartTimeEarlierPullsAnOvernightEndBackIntoTheDay", "2028-03-31T23:00:00", "2028-04-01T01:00:00",
                      APPTROW_START_TIME, 0, 20 * 60, MakeDate(3, 31, 2028, 20, 0), MakeDate(3, 31, 2028, 22, 0)},
        RowChangeCase{"StartDateOntoTheLeapDayCarriesAnOvernightEnd", "2028-01-31T23:00:00", "2028-02-01T01:00:00",
                      APPTROW_START_DATE, MakeDate(2, 29, 2028, 0, 0), 0, MakeDate(2, 29, 2028, 23, 0),
                      MakeDate(3, 1, 2028, 1, 0)},
        RowChangeCase{"StartDateOntoNewYearsEveEndsNextYear", "2028-06-15T22:30:00", "2028-06-16T00:30:00",
                      APPTROW_START_DATE, MakeDate(12, 31, 2028, 0, 0), 0, MakeDate(12, 31, 2028, 22, 30),
                      MakeDate(1, 1, 2029, 0, 30)},
        RowChangeCase{"EndDateBeforeTheStartMovesTheStartBackOverTheLeapDay", "2028-03-01T09:00:00",
                      "2028-03-02T10:00:00", APPTROW_END_DATE, MakeDate(2, 27, 2028, 0, 0), 0,
                      MakeDate(2, 26, 2028, 9, 0), MakeDate(2, 27, 2028, 10, 0)},
        RowChangeCase{"EndTimeAfterMidnightOfTheNextDayStaysThere", "2028-04-30T21:00:00", "2028-05-01T00:00:00",
                      APPTROW_END_TIME, 0, 2 * 60, MakeDate(4, 30, 2028, 21, 0), MakeDate(5, 1, 2028, 2, 0)}),
    [](const ::testing::TestParamInfo<RowChangeCase>& info) { return std::string(info.param.name); });

TEST_F(AppointmentEditorTest, AnAllDayEventOverTheLeapDayEndsAtTheFirstOfMarch) {
    Later([&] {
        // Two days, 28 and 29 February, stored with an end of 1 March 00:00. Moving the start on
        // by one day makes the last day 1 March, which is saved as 2 March 00:00.
        EXPECT_DOUBLE_EQ(editor.EndDate().GetCurrent(), MakeDate(2, 29, 2028, 0, 0));
        // Moved over the month end by its start: it keeps its two days.
        editor.StartDate().SetCurrent(MakeDate(2, 29, 2028, 0, 0));
        editor.Changed(APPTROW_START_DATE);
        EXPECT_DOUBLE_EQ(editor.EndDate().GetCurrent(), MakeDate(3, 1, 2028, 0, 0));
        Command(CMD_DONE);
    });
    const CEOID oid = Import(R"({"Subject": "Conference", "AllDayEvent": true,
        "Start": "2028-02-28T00:00:00", "End": "2028-03-01T00:00:00"})");
    ASSERT_EQ(editor.EditAppointment(owner, oid, DATE_NONE), 1);
    const auto stored = Stored(oid);
    EXPECT_DOUBLE_EQ(stored->start, MakeDate(2, 29, 2028, 0, 0));
    EXPECT_DOUBLE_EQ(stored->end, MakeDate(3, 2, 2028, 0, 0));
    EXPECT_TRUE(stored->IsAllDay());
}
