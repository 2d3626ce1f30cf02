// The task editor through its real dialog over a real PIM store: what a new
// task starts with, what an edited task shows, how the start, due and
// reminder dates follow each other as the user picks dates in the date
// picker, the rows a recurrence makes read-only, and what Done, Cancel and
// Back leave in the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreWriteRefusal.h"
#include "TaskEditorTesting.h"
#include "dialogs/SubjectLocationEditorDlg.h"
#include "dialogs/TextEditDlg.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/PimDefs.h"
#include "pim/PimPrompt.h"

namespace {

using namespace taskeditortest;

// A DATE counts whole days with the time of day as the fraction, so these are midnights. 4 March
// 2026 is a Wednesday, which the recurrence tests rely on, and it also serves as today in the
// EditTask calls.
const DATE kMarch4 = Day(2026, 3, 4);
const DATE kMarch6 = Day(2026, 3, 6);

// NewTask and EditTask return only once the editor has closed, so each test hands its steps to
// Then beforehand and they run in that order while the call is in progress. The last step has to
// close the editor. Rows are read inside a step into locals captured by reference, and checked
// after the call, when the dialog is gone.
class TaskEditorTest : public TaskEditorFixture {
protected:
    // Chooses a recurrence as the row's own choice list does: the value,
    // then the row's change.
    static void ChooseRecurrence(DWORD choice) {
        // The value has to be in place before the message, because the dialog reacts to the change
        // by looking at the row. The message names the row twice, by id and by position in the
        // list.
        ChoiceRow(ROWID_TASK_RECURRENCE).SetCurrent(choice);
        SendMessageW(Dialog(), APPMSG_ROW_STEPPED, ROWID_TASK_RECURRENCE, kRecurrenceRow);
    }
};

TEST_F(TaskEditorTest, ANewTaskStartsOnItsDaysWithTheReminderOfTheOptions) {
    // Times of day are minutes after midnight in the options and in the reminder time row: 9:15 is
    // 9 * 60 + 15 = 555.
    options->rmd.task.SetCurrent(9 * 60 + 15);
    std::u16string title;
    DATE start = 0, due = 0, reminderDay = 0;
    DWORD reminderMinutes = 0;
    // Starts as TRUE because the check wants FALSE, so a step that never ran cannot pass for a
    // reminder that is set.
    BOOL reminderNone = TRUE;
    Then([&] {
        WCHAR text[64] = {};
        GetWindowTextW(Editor()->GetTitleBar(), text, 64);
        title = text;
        start = DateRow(ROWID_TASK_START).GetCurrent();
        due = DateRow(ROWID_TASK_DUE).GetCurrent();
        reminderDay = DateRow(ROWID_TASK_REMINDER_DATE).GetCurrent();
        reminderMinutes = ReminderTimeRow().GetCurrent();
        reminderNone = ReminderTimeRow().IsNoneSet();
        Command(CMD_DONE);
    });
    // The times of day given do not count.
    EXPECT_EQ(CPIMDlg_TaskEditor::NewTask(owner, kMarch4 + 0.75, kMarch6 + 0.25, nullptr), 1);
    EXPECT_EQ(title, u"New Task");
    EXPECT_EQ(start, kMarch4);
    EXPECT_EQ(due, kMarch6);
    // With both days given, the reminder falls on the start day, not on the due day.
    EXPECT_EQ(reminderDay, kMarch4);
    EXPECT_EQ(reminderMinutes, 9u * 60 + 15);
    EXPECT_FALSE(reminderNone);

    const auto stored = StoredTasks();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->startDate, kMarch4);
    EXPECT_EQ(stored[0]->dueDate, kMarch6);
    ASSERT_TRUE(stored[0]->HasFlag(ITEMFLAG_REMINDER));
    // The stored reminder is one DATE: the day plus the minutes as a fraction of the 1440 in a
    // day, here 555 / 1440, about 0.385.
    EXPECT_DOUBLE_EQ(stored[0]->reminderTime, kMarch4 + (9 * 60 + 15) / 1440.0);
}

// The start and due handed to NewTask, the reminder switch of the options, and what the store must
// hold after Done with nothing touched.
struct NewTaskRow {
    const char* edge;
    DATE start;
    DATE due;
    BOOL remindersOn;
    DATE storedStart;
    DATE storedDue;
    DATE storedReminder;  // DATE_NONE: no reminder
};

// Runs each row as its own new task, confirmed at once. The second row, for example, has 8:00 as
// the option, 480 minutes, and no start, so the reminder is the due day plus 480 / 1440, the same
// third of a day as 8 / 24.
TEST_F(TaskEditorTest, WhatANewTaskIsSavedWith) {
    const NewTaskRow cases[] = {
        {"a start without a due date gives no dates and no reminder", kMarch4, DATE_NONE, TRUE, DATE_NONE, DATE_NONE,
         DATE_NONE},
        {"a due date alone reminds on the due day", DATE_NONE, kMarch6, TRUE, DATE_NONE, kMarch6, kMarch6 + 8 / 24.0},
        {"reminders off", kMarch4, kMarch6, FALSE, kMarch4, kMarch6, DATE_NONE},
    };
    for (const NewTaskRow& c : cases) {
        SCOPED_TRACE(c.edge);
        // Set again for every row, since the options outlive a loop pass and the last row switches
        // reminders off.
        options->rmd.taskOn.SetCurrent(c.remindersOn);
        options->rmd.task.SetCurrent(8 * 60);
        // The tasks of earlier rows stay in the store, so a row checks that the count grew by one
        // and then takes the last task as its own.
        const size_t before = StoredTasks().size();
        Then([] { Command(CMD_DONE); });
        EXPECT_EQ(CPIMDlg_TaskEditor::NewTask(owner, c.start, c.due, nullptr), 1);
        const auto stored = StoredTasks();
        ASSERT_EQ(stored.size(), before + 1);
        const COutlookMobileTask& task = *stored.back();
        EXPECT_EQ(task.startDate, c.storedStart);
        EXPECT_EQ(task.dueDate, c.storedDue);
        EXPECT_EQ(task.HasFlag(ITEMFLAG_REMINDER) != FALSE, c.storedReminder != DATE_NONE);
        // The reminder time is compared only when a reminder is expected; without the flag the
        // field is not looked at.
        if (c.storedReminder != DATE_NONE) {
            EXPECT_DOUBLE_EQ(task.reminderTime, c.storedReminder);
        }
    }
}

// The filter goes in as parsed categories and comes back as the stored task's text, in the order
// given.
TEST_F(TaskEditorTest, ANewTaskTakesTheCategoriesGiven) {
    CCategoryItemsVariable filter;
    filter.Parse(u"Business, Holiday");
    Then([] { Command(CMD_DONE); });
    EXPECT_EQ(CPIMDlg_TaskEditor::NewTask(owner, kMarch4, kMarch4, &filter), 1);
    const auto stored = StoredTasks();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::u16string(stored[0]->GetCategoriesText().c_str()), u"Business, Holiday");
}

// The importance is changed before Cancel, so the editor has something to discard. NewTask returns
// 0 when nothing was saved and 1 after Done.
TEST_F(TaskEditorTest, CancelSavesNothing) {
    Then([] {
        Step(kImportanceRow, VK_RIGHT);
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::NewTask(owner, kMarch4, kMarch6, nullptr), 0);
    EXPECT_TRUE(StoredTasks().empty());
}

// Back reaches the dialog as a hot key message, with the modifiers in the low word of lParam and
// the key in the high word. The first half sends press and release to an edited task, the second
// only the release to a new one, and either way the caller gets 0.
TEST_F(TaskEditorTest, BackSavesNothingAndTellsTheCallerSo) {
    const auto oids = Import(R"([{"Subject": "Report", "DueDate": "2026-03-05T00:00"}])");
    ASSERT_EQ(oids.size(), 1u);
    // An unsaved change is made first; the importance still being normal afterwards shows that
    // Back dropped it.
    Then([] { Step(kImportanceRow, VK_RIGHT); });
    Then([] {
        SendMessageW(Dialog(), WM_HOTKEY, VK_ESCAPE, MAKELPARAM(0, VK_ESCAPE));
        SendMessageW(Dialog(), WM_HOTKEY, VK_ESCAPE, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 0);
    const auto task = StoredTask(oids[0]);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->importance, IMPORTANCE_NORMAL);

    Then([] { SendMessageW(Dialog(), WM_HOTKEY, VK_ESCAPE, MAKELPARAM(MOD_KEYUP, VK_ESCAPE)); });
    EXPECT_EQ(CPIMDlg_TaskEditor::NewTask(owner, kMarch4, kMarch6, nullptr), 0);
    // The one task counted is the imported report.
    EXPECT_EQ(StoredTasks().size(), 1u) << "no new task";
}

// Types a character on a text row; in the editor that opens, reads what it
// starts with and replaces it with `typed`, then confirms.
struct TextRowCase {
    // The row is given twice because the list focuses by position while the option is looked up by
    // id. The editId tells which text editor must have opened.
    const char* edge;
    int row;
    UINT rowId;
    int editId;
    std::u16string startsWith;
    std::u16string confirmed;  // empty: Done at once
};

// Two dialogs are open in turn, so Done is sent twice: the first closes the text editor and hands
// its text to the row, the second saves the task. The result is checked in the row and again in
// the store.
TEST_F(TaskEditorTest, TextRowsOpenTheirEditorsWithTheTypedCharacter) {
    const TextRowCase cases[] = {
        {"subject", kSubjectRow, ROWID_TASK_SUBJECT, CSubjectLocationEditorDlg::kEditId, u"Report x", u"Report in"},
        {"a typed letter confirmed at once is kept", kSubjectRow, ROWID_TASK_SUBJECT,
         CSubjectLocationEditorDlg::kEditId, u"Report x", u""},
        {"notes", kNotesRow, ROWID_TASK_NOTES, CTextEditDlg::kEditId, u"x", u"By Friday"},
        {"a letter typed into the notes and confirmed at once is kept", kNotesRow, ROWID_TASK_NOTES,
         CTextEditDlg::kEditId, u"x", u""},
    };
    for (const TextRowCase& c : cases) {
        SCOPED_TRACE(c.edge);
        const auto oids = Import(R"([{"Subject": "Report", "DueDate": "2026-03-05T00:00"}])");
        ASSERT_EQ(oids.size(), 1u);
        std::u16string started, shown;
        Then([&] {
            CPIMDlg_TaskEditor* editor = Editor();
            // WM_CHAR goes to the list and carries no row, so the row must have the focus first.
            editor->GetList().SelectAndFocus(c.row);
            SendMessageW(editor->GetList().GetHandle(), WM_CHAR, u'x', 0);
        });
        Then([&] {
            // The topmost dialog is now the text editor, so Dialog() no longer means the task
            // editor here. Looking up the edit control by the expected id also proves that the
            // right editor opened.
            const HWND edit = GetDlgItem(Dialog(), c.editId);
            ASSERT_NE(edit, nullptr) << "no text editor";
            WCHAR text[128] = {};
            GetWindowTextW(edit, text, 128);
            started = text;
            // When nothing is to replace it, the text stays as the typed character left it. For
            // the subject that is "Report x", the old text, a space and the character; the notes
            // were empty, so it is just "x".
            if (!c.confirmed.empty()) SetWindowTextW(edit, c.confirmed.c_str());
            Command(CMD_DONE);
        });
        Then([&] {
            shown = static_cast<COptionText*>(Editor()->GetRowOption(c.rowId))->GetText().c_str();
            Command(CMD_DONE);
        });
        EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
        EXPECT_EQ(started, c.startsWith);
        // Without a replacement the row and the store must hold exactly what the text editor
        // started with.
        const std::u16string expected = c.confirmed.empty() ? c.startsWith : c.confirmed;
        EXPECT_EQ(shown, expected);
        const auto task = StoredTask(oids[0]);
        ASSERT_TRUE(task);
        EXPECT_EQ(std::u16string(c.rowId == ROWID_TASK_SUBJECT ? task->subject.c_str() : task->GetNotes()), expected);
    }
}

// The first Done meets a store that refuses writes, the second one comes after the refusal has
// ended. EditTask returns once, with 1, so the failed save must not have ended the dialog.
TEST_F(TaskEditorTest, ASaveTheStoreRefusesShowsItsErrorAndKeepsTheEditorOpen) {
    const auto oids = Import(R"([{"Subject": "Report", "DueDate": "2026-03-05T00:00"}])");
    ASSERT_EQ(oids.size(), 1u);
    std::vector<std::u16string> errors;
    // The handler records each message and answers Ok itself, so no prompt waits for a user.
    // SetPimPromptHandler returns the handler in place until then, which is put back below.
    const PimPromptHandler before = SetPimPromptHandler([&](const PimPromptRequest& request) {
        errors.emplace_back(request.text);
        return PimAnswer::Ok;
    });
    // Created after the import, which has to write to the store. It is held by pointer so that a
    // step can end the refusal while the editor is still open.
    auto refusal = std::make_unique<pal::testing::StoreRefusesWrites>();
    ASSERT_TRUE(refusal->Active());
    bool stillOpen = false;
    DWORD importance = 0;
    Then([] { Step(kImportanceRow, VK_RIGHT); });
    Then([] { Command(CMD_DONE); });
    Then([&] {
        stillOpen = Editor() != nullptr;
        // Read before the second Done, to show that the refused save did not reset the row.
        importance = ChoiceRow(ROWID_TASK_IMPORTANCE).GetCurrent();
        refusal.reset();
        Command(CMD_DONE);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
    // The handler writes into the local errors vector, so it is replaced as soon as the editor has
    // returned and before the checks that may leave the test early.
    SetPimPromptHandler(before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].empty());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(importance, static_cast<DWORD>(IMPORTANCE_HIGH)) << "the change is still there";
    const auto task = StoredTask(oids[0]);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->importance, IMPORTANCE_HIGH) << "saved by the second Done";
}

// Each field of the imported task differs from a blank one where it can, and the editor is
// cancelled, so this covers only loading and showing.
TEST_F(TaskEditorTest, AnEditedTaskShowsWhatItHolds) {
    const auto oids = Import(R"([{"Subject": "Pay the rent", "StartDate": "2026-03-02T00:00",
        "DueDate": "2026-03-05T00:00", "Importance": 2, "Sensitivity": 2, "ReminderSet": true,
        "ReminderTime": "2026-03-03T17:45", "Categories": "Personal", "Body": "Before noon"}])");
    ASSERT_EQ(oids.size(), 1u);
    std::u16string title, subject, categories, notes;
    DATE start = 0, due = 0, reminderDay = 0;
    // Status starts at 9 because the expected value is 0, which an untouched variable would match.
    DWORD importance = 0, sensitivity = 0, status = 9, minutes = 0, recurrence = 9;
    bool timeReadOnly = true;
    Then([&] {
        WCHAR text[64] = {};
        GetWindowTextW(Editor()->GetTitleBar(), text, 64);
        title = text;
        CPIMDlg_TaskEditor* editor = Editor();
        subject = static_cast<COptionText*>(editor->GetRowOption(ROWID_TASK_SUBJECT))->GetText().c_str();
        categories = static_cast<COptionText*>(editor->GetRowOption(ROWID_TASK_CATEGORIES))->GetText().c_str();
        notes = static_cast<COptionText*>(editor->GetRowOption(ROWID_TASK_NOTES))->GetText().c_str();
        start = DateRow(ROWID_TASK_START).GetCurrent();
        due = DateRow(ROWID_TASK_DUE).GetCurrent();
        reminderDay = DateRow(ROWID_TASK_REMINDER_DATE).GetCurrent();
        minutes = ReminderTimeRow().GetCurrent();
        timeReadOnly = IsReadOnly(ROWID_TASK_REMINDER_TIME);
        importance = ChoiceRow(ROWID_TASK_IMPORTANCE).GetCurrent();
        sensitivity = ChoiceRow(ROWID_TASK_SENSITIVITY).GetCurrent();
        status = ChoiceRow(ROWID_TASK_STATUS).GetCurrent();
        recurrence = ChoiceRow(ROWID_TASK_RECURRENCE).GetCurrent();
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 0);
    EXPECT_EQ(title, u"Edit Task");
    EXPECT_EQ(subject, u"Pay the rent");
    EXPECT_EQ(categories, u"Personal");
    EXPECT_EQ(notes, u"Before noon");
    EXPECT_EQ(start, Day(2026, 3, 2));
    EXPECT_EQ(due, Day(2026, 3, 5));
    EXPECT_EQ(reminderDay, Day(2026, 3, 3));
    // 17:45 is 17 * 60 + 45 = 1065 minutes, split off from the reminder's day, which has its own
    // row.
    EXPECT_EQ(minutes, 17u * 60 + 45);
    EXPECT_FALSE(timeReadOnly);
    EXPECT_EQ(importance, static_cast<DWORD>(IMPORTANCE_HIGH));
    EXPECT_EQ(sensitivity, 2u);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(recurrence, RECURCHOICE_NONE);
}

// An empty subject and missing categories show placeholder texts, and they are two different ones.
// They are compared with the module's own strings, so the test does not depend on their wording.
TEST_F(TaskEditorTest, AnUndatedTaskShowsTheEmptyTextsAndNoDates) {
    const auto oids = Import(R"([{"Subject": ""}])");
    ASSERT_EQ(oids.size(), 1u);
    std::u16string subject, categories;
    bool startNone = false, dueNone = false, reminderNone = false, timeNone = false, timeReadOnly = false;
    Then([&] {
        CPIMDlg_TaskEditor* editor = Editor();
        subject = static_cast<COptionText*>(editor->GetRowOption(ROWID_TASK_SUBJECT))->GetText().c_str();
        categories = static_cast<COptionText*>(editor->GetRowOption(ROWID_TASK_CATEGORIES))->GetText().c_str();
        startNone = DateRow(ROWID_TASK_START).IsNone();
        dueNone = DateRow(ROWID_TASK_DUE).IsNone();
        reminderNone = DateRow(ROWID_TASK_REMINDER_DATE).IsNone();
        timeNone = ReminderTimeRow().IsNoneSet();
        timeReadOnly = IsReadOnly(ROWID_TASK_REMINDER_TIME);
        Command(CMD_CANCEL);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 0);
    EXPECT_EQ(subject, LoadModuleString(texts, IDS_FIELD_EMPTY));
    EXPECT_EQ(categories, LoadModuleString(texts, IDS_FIELD_NONE));
    EXPECT_TRUE(startNone);
    EXPECT_TRUE(dueNone);
    EXPECT_TRUE(reminderNone);
    EXPECT_TRUE(timeNone);
    // Without a reminder day there is nothing for a time to belong to, so the time row is locked.
    EXPECT_TRUE(timeReadOnly);
}

TEST_F(TaskEditorTest, ATaskThatCannotBeLoadedOpensNoEditor) {
    const auto oids = Import(R"([{"Subject": "Gone"}])");
    ASSERT_EQ(oids.size(), 1u);
    // The store was given a single task, so an id 1000 higher belongs to none. No step is queued,
    // because no dialog may come up to run it.
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0] + 1000, kMarch4), 0);
    // The owner must still be the active window, which shows that no dialog was left in front of
    // it.
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(TaskEditorTest, ChoicesAreSavedWithDone) {
    const auto oids = Import(R"([{"Subject": "Report", "DueDate": "2026-03-05T00:00"}])");
    ASSERT_EQ(oids.size(), 1u);
    // The three rows are changed in one step and Done follows in its own, so a single save has to
    // carry all of them.
    Then([] {
        Step(kImportanceRow, VK_RIGHT);   // normal -> high
        Step(kSensitivityRow, VK_RIGHT);  // normal -> personal
        Step(kStatusRow, VK_LEFT);        // not completed -> completed, the first choice
    });
    Then([] { Command(CMD_DONE); });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
    const auto task = StoredTask(oids[0]);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->importance, IMPORTANCE_HIGH);
    EXPECT_EQ(task->sensitivity, 1);
    EXPECT_TRUE(task->IsComplete());
}

// A date picked on one of the date rows, and where the dates stand after it.
struct DateRowCase {
    const char* edge;
    const char* task;  // JSON
    int row;
    // Counted from the day the picker opens on: the row's date if it has one. An undated start
    // opens on today, so 2 gives 6 March, and an unset reminder opens on the due date, so 0 gives
    // 5 March.
    int days;  // moved in the picker
    // Picks "none" in place of a day; days is then 0 and plays no part.
    bool none;
    DATE start;
    DATE due;
    DATE reminderDay;  // DATE_NONE: none
    // Checked only when a reminder day is expected; otherwise the 0 is a filler.
    DWORD reminderMinutes;
};

// Moving the start shifts the due date and the reminder by the same number of days, so the task
// keeps its length and the reminder its time of day. The due date may never end up before the
// start, and a start cannot stand without a due date.
TEST_F(TaskEditorTest, TheDatesFollowEachOther) {
    // Case b moves the start from 2 to 5 March, so the due date goes from 5 to 8 and the reminder
    // from 3 to 6, still at 17:45. In case d the due date goes from 5 to 2 March, before the start
    // on the 4th, so the start becomes the 2nd too.
    const DateRowCase cases[] = {
        {"a start for an undated task gives the due date the same day", R"({"Subject": "a"})", kStartRow, 2, false,
         Day(2026, 3, 6), Day(2026, 3, 6), DATE_NONE, 0},
        {"moving the start by three days moves the due date and the reminder",
         R"({"Subject": "b", "StartDate": "2026-03-02T00:00", "DueDate": "2026-03-05T00:00", "ReminderSet": true,
             "ReminderTime": "2026-03-03T17:45"})",
         kStartRow, 3, false, Day(2026, 3, 5), Day(2026, 3, 8), Day(2026, 3, 6), 17 * 60 + 45},
        {"clearing the due date clears the start", R"({"Subject": "c", "StartDate": "2026-03-02T00:00",
             "DueDate": "2026-03-05T00:00"})",
         kDueRow, 0, true, DATE_NONE, DATE_NONE, DATE_NONE, 0},
        {"a due date before the start takes the start along", R"({"Subject": "d", "StartDate": "2026-03-04T00:00",
             "DueDate": "2026-03-05T00:00"})",
         kDueRow, -3, false, Day(2026, 3, 2), Day(2026, 3, 2), DATE_NONE, 0},
        {"moving the due date of a task without a start moves the reminder",
         R"({"Subject": "e", "DueDate": "2026-03-05T00:00", "ReminderSet": true,
             "ReminderTime": "2026-03-05T09:00"})",
         kDueRow, 2, false, DATE_NONE, Day(2026, 3, 7), Day(2026, 3, 7), 9 * 60},
        {"moving the start over the year end moves the due date into the new year",
         R"({"Subject": "h", "StartDate": "2026-12-30T00:00", "DueDate": "2026-12-31T00:00"})", kStartRow, 3, false,
         Day(2027, 1, 2), Day(2027, 1, 3), DATE_NONE, 0},
        {"moving the start onto the leap day moves the due date into March",
         R"({"Subject": "i", "StartDate": "2028-02-27T00:00", "DueDate": "2028-02-28T00:00"})", kStartRow, 2, false,
         Day(2028, 2, 29), Day(2028, 3, 1), DATE_NONE, 0},
        {"a reminder date for a task without one starts at the options' time",
         R"({"Subject": "f", "DueDate": "2026-03-05T00:00"})", kReminderDateRow, 0, false, DATE_NONE, Day(2026, 3, 5),
         Day(2026, 3, 5), 7 * 60 + 20},
        {"clearing the reminder date clears the reminder",
         R"({"Subject": "g", "DueDate": "2026-03-05T00:00", "ReminderSet": true,
             "ReminderTime": "2026-03-05T09:00"})",
         kReminderDateRow, 0, true, DATE_NONE, Day(2026, 3, 5), DATE_NONE, 0},
    };
    // 440 minutes, a time no imported reminder has, so the case that takes it from the options
    // cannot be mistaken for one that kept its own.
    options->rmd.task.SetCurrent(7 * 60 + 20);
    for (const DateRowCase& c : cases) {
        SCOPED_TRACE(c.edge);
        // Import takes a JSON array, so the single task is wrapped in one.
        const auto oids = Import(std::string("[") + c.task + "]");
        ASSERT_EQ(oids.size(), 1u);
        DATE start = 0, due = 0, reminderDay = 0;
        DWORD minutes = 0;
        bool timeReadOnly = false;
        // Comes before the reading step, so the rows are read after the picked date has taken
        // effect.
        PickDate(c.row, c.days, c.none);
        Then([&] {
            start = DateRow(ROWID_TASK_START).GetCurrent();
            due = DateRow(ROWID_TASK_DUE).GetCurrent();
            reminderDay = DateRow(ROWID_TASK_REMINDER_DATE).GetCurrent();
            minutes = ReminderTimeRow().GetCurrent();
            timeReadOnly = IsReadOnly(ROWID_TASK_REMINDER_TIME);
            Command(CMD_DONE);
        });
        EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(due, c.due);
        EXPECT_EQ(reminderDay, c.reminderDay);
        // The time row is read-only exactly when there is no reminder day.
        EXPECT_EQ(timeReadOnly, c.reminderDay == DATE_NONE);
        if (c.reminderDay != DATE_NONE) {
            EXPECT_EQ(minutes, c.reminderMinutes);
        }

        const auto task = StoredTask(oids[0]);
        ASSERT_TRUE(task);
        // The store must agree with the rows just read, so a date that followed only on screen
        // would fail here.
        EXPECT_EQ(task->startDate, c.start);
        EXPECT_EQ(task->dueDate, c.due);
        ASSERT_EQ(task->HasFlag(ITEMFLAG_REMINDER) != FALSE, c.reminderDay != DATE_NONE);
        if (c.reminderDay != DATE_NONE) {
            // The tolerance is a millionth of a day, under a tenth of a second, which leaves room
            // for rounding of the fraction but not for a wrong minute.
            EXPECT_NEAR(task->reminderTime, c.reminderDay + c.reminderMinutes / 1440.0, 1e-6);
        }
    }
}

// Every third day matches none of the offered recurrences, so the row shows the pattern as loaded.
// Done with nothing changed must then leave the pattern alone and not rebuild it from a choice.
TEST_F(TaskEditorTest, ARecurringTaskKeepsItsDatesAndPatternAndItsRowsAreReadOnly) {
    const auto oids = Import(R"([{"Subject": "Water the plants", "StartDate": "2026-03-02T00:00",
        "DueDate": "2026-03-02T00:00", "RecurrencePattern": {"RecurrenceType": 0, "Interval": 3,
        "PatternStartDate": "2026-03-02T00:00", "NoEndDate": true}}])");
    ASSERT_EQ(oids.size(), 1u);
    DWORD recurrence = 0;
    // Each flag starts as the opposite of what is expected, so all three must really have been
    // read.
    bool startReadOnly = false, dueReadOnly = false, statusReadOnly = true;
    Then([&] {
        recurrence = ChoiceRow(ROWID_TASK_RECURRENCE).GetCurrent();
        startReadOnly = IsReadOnly(ROWID_TASK_START);
        dueReadOnly = IsReadOnly(ROWID_TASK_DUE);
        statusReadOnly = IsReadOnly(ROWID_TASK_STATUS);
        Command(CMD_DONE);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
    EXPECT_EQ(recurrence, RECURCHOICE_AS_LOADED);
    EXPECT_TRUE(startReadOnly);
    EXPECT_TRUE(dueReadOnly);
    // The status stays open for a series loaded from the store, unlike for a recurrence just
    // chosen, as the next test shows.
    EXPECT_FALSE(statusReadOnly);
    const auto task = StoredTask(oids[0]);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->HasFlag(ITEMFLAG_RECURRING));
    EXPECT_EQ(task->recurrence.type, 0);
    EXPECT_EQ(task->recurrence.interval, 3);
    EXPECT_EQ(task->startDate, Day(2026, 3, 2));
}

std::u16string ChoiceText(COptionDword& row, int index) {
    // Zeroed first, so a call that writes nothing gives an empty string.
    WCHAR text[128] = {};
    row.GetChoiceText(index, text, 128);
    return text;
}

// The status is set to completed before the recurrence is chosen. Finding it back at 0 therefore
// shows that the choice reset it, not that it was never changed.
TEST_F(TaskEditorTest, TheRecurrenceChoicesAreTheDaysAndAChosenOneMakesTheDatesAndStatusReadOnly) {
    int count = 0;
    std::u16string weekly;
    bool startReadOnly = false, dueReadOnly = false, statusReadOnly = false;
    DWORD status = 9;
    Then([] { Step(kStatusRow, VK_RIGHT); });  // completed
    Then([] { Step(kRecurrenceRow, VK_RIGHT); });
    Then([&] {
        COptionDword& row = ChoiceRow(ROWID_TASK_RECURRENCE);
        count = row.GetChoiceCount();
        weekly = ChoiceText(row, -1);
        startReadOnly = IsReadOnly(ROWID_TASK_START);
        dueReadOnly = IsReadOnly(ROWID_TASK_DUE);
        statusReadOnly = IsReadOnly(ROWID_TASK_STATUS);
        status = ChoiceRow(ROWID_TASK_STATUS).GetCurrent();
        Command(CMD_CANCEL);
    });
    // Wednesday 4 March.
    EXPECT_EQ(CPIMDlg_TaskEditor::NewTask(owner, kMarch4, kMarch6, nullptr), 0);
    EXPECT_EQ(count, 11) << "no choice for the pattern as loaded";
    // The text is made from the start day, 4 March, not from the due date on Friday.
    EXPECT_EQ(weekly, u"Every Wednesday");
    EXPECT_TRUE(startReadOnly);
    EXPECT_TRUE(dueReadOnly);
    EXPECT_TRUE(statusReadOnly);
    EXPECT_EQ(status, 0u) << "a series is never completed as a whole";
}

// A recurrence chosen for a task without a start date: the pattern and the
// task start on the day the choices were shown for.
struct StartlessRow {
    const char* edge;
    const char* task;
    DATE day;  // the choices' day: the due date, else today
    // The day's bit in the pattern's mask, counted from Sunday as bit 0: Thursday 5 March is 1 <<
    // 4 = 16, Wednesday 4 March is 1 << 3 = 8.
    LONG weekdayBit;
};

// Weekly needs a weekday and a first day, and neither task has a start to take them from. The
// chosen day must therefore appear in the mask, the pattern start and both task dates, even for
// the task that had no due date.
TEST_F(TaskEditorTest, ARecurringTaskStartsOnARealDay) {
    const StartlessRow cases[] = {
        {"a due date alone: its day", R"({"Subject": "a", "DueDate": "2026-03-05T00:00"})", Day(2026, 3, 5), 1 << 4},
        {"no dates: today", R"({"Subject": "b"})", kMarch4, 1 << 3},
    };
    for (const StartlessRow& c : cases) {
        SCOPED_TRACE(c.edge);
        const auto oids = Import(std::string("[") + c.task + "]");
        ASSERT_EQ(oids.size(), 1u);
        Then([] { ChooseRecurrence(RECURCHOICE_WEEKLY); });
        Then([] { Command(CMD_DONE); });
        EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
        const auto task = StoredTask(oids[0]);
        ASSERT_TRUE(task);
        ASSERT_TRUE(task->HasFlag(ITEMFLAG_RECURRING));
        EXPECT_EQ(task->recurrence.type, 1) << "weekly";
        EXPECT_EQ(task->recurrence.interval, 1);
        EXPECT_EQ(task->recurrence.dayOfWeekMask, c.weekdayBit);
        EXPECT_EQ(SystemTimeToDate(task->recurrence.patternStart), c.day);
        EXPECT_EQ(task->startDate, c.day);
        EXPECT_EQ(task->dueDate, c.day);
    }
}

// Goes away from the loaded pattern and back: the recurrence is cleared, the start is moved, a
// reminder is added, and then the pattern as loaded is chosen again. That choice has to undo all
// of it, including the reminder.
TEST_F(TaskEditorTest, ThePatternAsLoadedIsOfferedAndChosenAgainBringsBackItsDates) {
    const auto oids = Import(R"([{"Subject": "Water the plants", "StartDate": "2026-03-02T00:00",
        "DueDate": "2026-03-03T00:00", "RecurrencePattern": {"RecurrenceType": 0, "Interval": 3,
        "PatternStartDate": "2026-03-02T00:00", "NoEndDate": true}}])");
    ASSERT_EQ(oids.size(), 1u);
    int count = 0, countAfterMove = 0;
    DATE start = 0, due = 0;
    bool reminderNone = false, timeNone = false;
    // Has to come first, because the date rows are read-only while the task recurs and the pickers
    // below could not change them.
    Then([] { ChooseRecurrence(RECURCHOICE_NONE); });
    // Takes the start to 4 March and the due date along to the 5th, so the 2nd and 3rd found later
    // can only come from the loaded task.
    PickDate(kStartRow, 2);
    PickDate(kReminderDateRow, 0);
    Then([&] {
        // Read before the choice is made, while the row still stands on no recurrence and the
        // start has moved.
        countAfterMove = ChoiceRow(ROWID_TASK_RECURRENCE).GetChoiceCount();
        ChooseRecurrence(RECURCHOICE_AS_LOADED);
    });
    Then([&] {
        count = ChoiceRow(ROWID_TASK_RECURRENCE).GetChoiceCount();
        start = DateRow(ROWID_TASK_START).GetCurrent();
        due = DateRow(ROWID_TASK_DUE).GetCurrent();
        reminderNone = DateRow(ROWID_TASK_REMINDER_DATE).IsNone();
        timeNone = ReminderTimeRow().IsNoneSet();
        Command(CMD_DONE);
    });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
    EXPECT_TRUE(reminderNone) << "loaded without a reminder";
    EXPECT_TRUE(timeNone);
    // The usual 11 choices and one more for the loaded pattern, which none of them can express.
    EXPECT_EQ(count, 12);
    EXPECT_EQ(countAfterMove, 12) << "still offered after the start moved";
    EXPECT_EQ(start, Day(2026, 3, 2));
    EXPECT_EQ(due, Day(2026, 3, 3));
    const auto task = StoredTask(oids[0]);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->recurrence.type, 0) << "daily, kept";
    EXPECT_EQ(task->recurrence.interval, 3);
    EXPECT_EQ(task->startDate, Day(2026, 3, 2));
}

// Mask 2 is bit 1, Monday, and 2 March 2026 is a Monday. The pattern thus equals the weekly choice
// for the start day, so the row shows that choice and no twelfth one is added.
TEST_F(TaskEditorTest, NotRecurringAnyMoreClearsThePattern) {
    const auto oids = Import(R"([{"Subject": "Gym", "StartDate": "2026-03-02T00:00",
        "DueDate": "2026-03-02T00:00", "RecurrencePattern": {"RecurrenceType": 1, "Interval": 1,
        "DayOfWeekMask": 2, "PatternStartDate": "2026-03-02T00:00", "NoEndDate": true}}])");
    ASSERT_EQ(oids.size(), 1u);
    DWORD loaded = 99;
    int count = 0;
    Then([&] {
        // Read before the row is changed in the same step, so these are the values as loaded.
        loaded = ChoiceRow(ROWID_TASK_RECURRENCE).GetCurrent();
        count = ChoiceRow(ROWID_TASK_RECURRENCE).GetChoiceCount();
        ChooseRecurrence(RECURCHOICE_NONE);
    });
    Then([] { Command(CMD_DONE); });
    EXPECT_EQ(CPIMDlg_TaskEditor::EditTask(owner, oids[0], kMarch4), 1);
    EXPECT_EQ(loaded, RECURCHOICE_WEEKLY);
    EXPECT_EQ(count, 11);
    const auto task = StoredTask(oids[0]);
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->HasFlag(ITEMFLAG_RECURRING));
}

}  // namespace
