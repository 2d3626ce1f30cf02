// The texts a preview shows of an appointment or a task: the time line's
// forms (one time or a range, today, tomorrow, yesterday, all-day events of
// one or several days, appointments over midnight), the subject and
// location lines, the status words, and a task's dates.
#include <gtest/gtest.h>

#include <string>

#include "FrozenClock.h"
#include "LanguageModule.h"
#include "TempDevice.h"
#include "Utf8.h"
#include "html/PreviewTexts.h"
#include "options/Option.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"

namespace {

using pal::testing::ToUtf8;

// The tests build appointments and tasks from dates in 2026, turn them into display texts with
// FormatPreviewTimeLine or From, and compare UTF-8 copies with the expected English words. Info
// then gives the form with labels that the page builders take. The results rest on two things the
// fixture sets up: the language module that supplies the words and a clock frozen on 4 March 2026.
// So At(3, 5, 9), which is 9:00 on 5 March, reads as tomorrow, and At without a time is midnight.
DATE At(int month, int day, int hour = 0, int minute = 0) { return MakeDate(month, day, 2026, hour, minute); }

class PreviewTexts : public ::testing::Test {
protected:
    // The device member already exists when this runs, so the language module can be installed on
    // it. The same module is registered twice because the interface texts and the option texts
    // look it up separately.
    void SetUp() override {
        CUiServices services;
        services.languageModule = programtest::InstallLanguageModule(device);
        SetUiServices(services);
        // The reminder's duration is written with the options' texts.
        SetOptionLanguageModule(services.languageModule);
    }
    // Runs before the fixture's members are destroyed, so both registrations are cleared while the
    // device still exists and none carries over into the next test.
    void TearDown() override {
        SetOptionLanguageModule(nullptr);
        SetUiServices(CUiServices());
    }

    pal::testing::TempDevice device;
    // Wednesday 4 March 2026.
    pal::testing::FrozenClock clock{"2026-03-04T08:00:00"};
};

TEST_F(PreviewTexts, TheTimeLineByTheAppointmentsDays) {
    // The edge text names the row in a failure message; line is the complete expected result,
    // including its line break.
    struct Case {
        const char* edge;
        DATE start;
        DATE end;
        BOOL allDay;
        const char* line;
    };
    // The end of an all-day event is exclusive: 4 March to 7 March at midnight covers three days
    // and prints Mar 04 to Mar 06, and an end of 5 March leaves a single date. All-day rows print
    // the date even when the event starts today. The timed row from 22:00 to 1:00 lasts only three
    // hours, yet each end gets its own date because the day changes between them.
    const Case cases[] = {
        {"a start equal to its end shows one time", At(3, 4, 9), At(3, 4, 9), FALSE, "9:00 AM\r\nToday"},
        {"a range of today", At(3, 4, 9), At(3, 4, 10, 30), FALSE, "9:00 AM-10:30 AM\r\nToday"},
        {"tomorrow", At(3, 5, 9), At(3, 5, 10), FALSE, "9:00 AM-10:00 AM\r\nTomorrow"},
        {"yesterday", At(3, 3, 9), At(3, 3, 10), FALSE, "9:00 AM-10:00 AM\r\nYesterday"},
        {"another day shows its date", At(3, 9, 9), At(3, 9, 10), FALSE, "9:00 AM-10:00 AM\r\nMon, Mar 09, 2026"},
        {"over midnight: both ends with their dates", At(3, 6, 22), At(3, 7, 1), FALSE,
         "10:00 PM Fri, Mar 06, 2026 to\r\n1:00 AM Sat, Mar 07, 2026"},
        {"an all-day event of one day shows its date alone", At(3, 4), At(3, 5), TRUE,
         "All Day Event\r\nWed, Mar 04, 2026"},
        {"an all-day event of three days shows its first and last day", At(3, 4), At(3, 7), TRUE,
         "All Day Event\r\nWed, Mar 04, 2026-Fri, Mar 06, 2026"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(FormatPreviewTimeLine(c.start, c.end, c.allDay)), c.line) << c.edge;
}

// The first pass leaves the subject unset to get the placeholder, and passes a recurrence sentence
// without the recurring flag, so the sentence must be dropped. The second pass changes the same
// appointment and calls From again.
TEST_F(PreviewTexts, AnAppointmentsLinesAndRows) {
    COutlookMobileAppointment appointment;
    appointment.start = At(3, 4, 9);
    appointment.end = At(3, 4, 10);
    appointment.location = u"Room 4";
    appointment.busyStatus = BUSY_TENTATIVE;
    appointment.reminderMinutes = 15;
    // The flag decides whether the reminder is shown, not the minutes: reminderMinutes is still 15
    // after the flag is cleared below, and the reminder is then absent.
    appointment.SetFlag(ITEMFLAG_REMINDER, TRUE);
    appointment.categories.Parse(u"Work, Health");
    appointment.SetLoadedNotes(u"Bring the figures.");
    // A recurrence sentence is shown only for an appointment that recurs.
    CApptPreviewTexts texts = CApptPreviewTexts::From(appointment, u"Every day");
    EXPECT_EQ(ToUtf8(texts.subject), "(No Subject)");
    EXPECT_EQ(ToUtf8(texts.location), "(Room 4)");
    EXPECT_EQ(ToUtf8(texts.reminder), "15 minutes");
    EXPECT_EQ(ToUtf8(texts.categories), "Work, Health");
    EXPECT_EQ(ToUtf8(texts.status), "Tentative");
    EXPECT_EQ(ToUtf8(texts.recurrence), "");
    EXPECT_EQ(ToUtf8(texts.notes), "Bring the figures.");

    appointment.subject = u"Dentist";
    appointment.location = u"";
    appointment.SetFlag(ITEMFLAG_REMINDER, FALSE);
    appointment.SetFlag(ITEMFLAG_RECURRING, TRUE);
    texts = CApptPreviewTexts::From(appointment, u"Every day");
    EXPECT_EQ(ToUtf8(texts.subject), "Dentist");
    EXPECT_EQ(ToUtf8(texts.recurrence), "Every day");
    // Info turns an empty text into a null pointer, which is how a row is left out; the texts
    // object itself uses empty strings.
    const CApptPreviewInfo info = texts.Info();
    EXPECT_EQ(info.location, nullptr) << "an absent location leaves its line out";
    EXPECT_EQ(info.reminder, nullptr);
    EXPECT_EQ(ToUtf8(info.recurrenceLabel), "Occurs");
    EXPECT_EQ(ToUtf8(info.statusLabel), "Status");
    EXPECT_EQ(ToUtf8(info.categoriesLabel), "Category");
}

// The last row uses 7, a status without a word of its own. It must give an empty text and not
// borrow one of the four words.
TEST_F(PreviewTexts, TheStatusWords) {
    const struct {
        LONG status;
        const char* text;
    } cases[] = {{BUSY_FREE, "Free"},
                 {BUSY_TENTATIVE, "Tentative"},
                 {BUSY_BUSY, "Busy"},
                 {BUSY_OUTOFOFFICE, "Out of office"},
                 {7, ""}};
    for (const auto& c : cases) {
        COutlookMobileAppointment appointment;
        appointment.start = appointment.end = At(3, 4, 9);
        appointment.busyStatus = c.status;
        EXPECT_EQ(ToUtf8(CApptPreviewTexts::From(appointment, u"").status), c.text) << c.status;
    }
}

// Missing dates are not all treated alike: a start that was never set reads "None", while a
// missing completion date gives an empty text.
TEST_F(PreviewTexts, ATasksDatesAndItsMissingOnes) {
    COutlookMobileTask task;
    task.subject = u"File taxes";
    SYSTEMTIME due{};
    DateToSystemTime(At(3, 7), due);
    task.SetDueDate(&due);
    CTaskPreviewTexts texts = CTaskPreviewTexts::From(task);
    EXPECT_EQ(ToUtf8(texts.subject), "File taxes");
    EXPECT_EQ(ToUtf8(texts.start), "None");
    EXPECT_EQ(ToUtf8(texts.due), "Sat, Mar 07, 2026");
    EXPECT_EQ(ToUtf8(texts.completed), "") << "an open task has no completion row";

    SYSTEMTIME done{};
    DateToSystemTime(At(3, 5), done);
    // Setting the completion date is all the test does to complete the task; From is then called
    // again to read the changed task.
    task.SetCompleteDate(&done);
    texts = CTaskPreviewTexts::From(task);
    EXPECT_EQ(ToUtf8(texts.completed), "Thu, Mar 05, 2026");
    const CTaskPreviewInfo info = texts.Info();
    EXPECT_EQ(ToUtf8(info.completedLabel), "Completed");
    EXPECT_EQ(ToUtf8(info.startLabel), "Start");
    EXPECT_EQ(ToUtf8(info.dueLabel), "Due");
}

}  // namespace
