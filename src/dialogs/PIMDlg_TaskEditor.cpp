/*
 * Runs the modal page that creates or edits one task. A new or loaded task wrapper is handed to
 * the editor, its values are copied into option rows, and accepted changes go from the rows or
 * their editors back into the wrapper. The recurrence choice is the exception: it stays in its row
 * until saving turns it into a pattern. The start, due and reminder rows move each other, and
 * their handlers work out the shift by comparing the new row value with the old day still in the
 * wrapper, so a row has to change before the wrapper does. Done saves the wrapper; leaving any
 * other way drops it with the editor.
 */
#include "dialogs/PIMDlg_TaskEditor.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

#include "dialogs/CategoryMgrDlg.h"
#include "dialogs/SubjectLocationEditorDlg.h"
#include "dialogs/TextEditDlg.h"
#include "dialogs/UserDatePicker.h"
#include "options/AppOptions.h"
#include "pim/CategoryItemsBase.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "ui/DatePickerDlg.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"

namespace {

const WCHAR* Text(UINT stringId) { return LoadModuleString(UiServices().languageModule, stringId); }

// A DATE counts in days, so minutes divided by this give its fraction: 540 / 1440 = 0.375, which
// is 09:00.
constexpr DWORD kMinutesPerDay = 24 * 60;
// The fallback reminder time, 720 minutes after midnight, for when the options give no usable one.
constexpr DWORD kNoon = 12 * 60;
// The label of a time row that belongs to the date row above it.
constexpr WCHAR kTimeRowLabel[] = u"@";

// The values are cast straight to and from task->importance, so they must be the ones the task
// itself stores.
const COptionChoice kImportanceChoices[] = {
    {IMPORTANCE_LOW, IDS_PRIORITY_LOW, nullptr},
    {IMPORTANCE_NORMAL, IDS_PRIORITY_NORMAL, nullptr},
    {IMPORTANCE_HIGH, IDS_PRIORITY_HIGH, nullptr},
};
// The status row holds 1 for complete and 0 for not; OnOptionChanged tests for the 1.
const COptionChoice kStatusChoices[] = {
    {1, IDS_LABEL_COMPLETED, nullptr},
    {0, IDS_STATUS_NOT_COMPLETED, nullptr},
};
// As with importance, these numbers go into task->sensitivity unchanged.
const COptionChoice kSensitivityChoices[] = {
    {0, IDS_SENSITIVITY_NORMAL, nullptr},
    {1, IDS_SENSITIVITY_PERSONAL, nullptr},
    {2, IDS_SENSITIVITY_PRIVATE, nullptr},
    {3, IDS_SENSITIVITY_CONFIDENTIAL, nullptr},
};

// The day of a date, DATE_NONE kept.
DATE DayOf(DATE date) { return date == DATE_NONE ? DATE_NONE : std::floor(date); }

// The time of day is cut off so that the result compares equal to other whole days.
DATE Today() { return std::floor(Now()); }

// The first of the dates that is set.
DATE FirstSet(std::initializer_list<DATE> dates) {
    // The order of the arguments is the order of preference.
    for (DATE d : dates)
        if (d != DATE_NONE) return d;
    return DATE_NONE;
}

// A row's text, or `emptyText` for an empty one.
void ShowText(COptionText& row, const WCHAR* text) {
    // The placeholder becomes the row's real text, which is why EditableText has to turn it back
    // into an empty string before an editor opens.
    row.SetText(text != nullptr && text[0] != 0 ? text : Text(IDS_FIELD_EMPTY));
}

// What the editor starts from for a text row: nothing when the row shows
// the empty-field text.
CeString EditableText(const COptionText& row) {
    CeString text = row.GetText();
    if (_wcsicmp(text, Text(IDS_FIELD_EMPTY)) == 0) return CeString();
    return text;
}

// A text editor's starting text: the row's, and a character typed on the
// row after a blank.
CeString WithTyped(const CeString& text, WCHAR typed) {
    CeString out = text;
    if (typed == 0) return out;
    // "Milk" and a typed x give "Milk x"; an empty text gives just "x", without a leading blank.
    if (!out.IsEmpty()) out.Append(u" ");
    const WCHAR typedText[2] = {typed, 0};
    out.Append(typedText);
    return out;
}

// Hands a day to whichever date setter of the task is passed in. A null SYSTEMTIME is how a date
// is cleared, and a day that cannot be converted is cleared in the same way as DATE_NONE.
void SetTaskDay(COutlookMobileTask& task, void (COutlookMobileTask::*setter)(const SYSTEMTIME*), DATE day) {
    SYSTEMTIME time{};
    if (day == DATE_NONE || !DateToSystemTime(day, time)) {
        (task.*setter)(nullptr);
        return;
    }
    (task.*setter)(&time);
}

}  // namespace

// Remembers the dates as loaded, before any row can change them; ApplyRecurrenceOnSave and
// OnRecurrenceChanged compare with them or go back to them. For a new task they stay DATE_NONE
// even when NewTask has set dates. The body must read the member, because the parameter has been
// moved from.
CPIMDlg_TaskEditor::CPIMDlg_TaskEditor(std::unique_ptr<COutlookMobileTask> wrapper, Kind editorKind)
    : task(std::move(wrapper)),
      kind(editorKind),
      loadedStart(DATE_NONE),
      loadedDue(DATE_NONE),
      loadedReminder(DATE_NONE) {
    if (kind == Kind::Edit) {
        loadedStart = task->startDate;
        loadedDue = task->dueDate;
        if (task->HasFlag(ITEMFLAG_REMINDER)) loadedReminder = task->reminderTime;
    }
}

// Defined here, where COutlookMobileTask is a complete type, as deleting it through a unique_ptr
// requires.
CPIMDlg_TaskEditor::~CPIMDlg_TaskEditor() = default;

// The dates count only when a due date is given: a start alone is ignored, and no default reminder
// is set either. Returns 1 after a save, otherwise 0.
INT_PTR CPIMDlg_TaskEditor::NewTask(HWND parent, DATE start, DATE due, const CCategoryItemsBase* categories) {
    auto task = std::make_unique<COutlookMobileTask>();
    start = DayOf(start);
    due = DayOf(due);
    if (due != DATE_NONE) {
        SetTaskDay(*task, &COutlookMobileTask::SetStartDate, start);
        SetTaskDay(*task, &COutlookMobileTask::SetDueDate, due);
        const CAppOptions* options = UiServices().options;
        if (options != nullptr && options->rmd.taskOn.IsOn()) {
            const DATE day = start != DATE_NONE ? start : due;
            SYSTEMTIME when{};
            // The reminder falls on the start day, or on the due day without a start. Day 45000
            // with a default of 540 minutes becomes 45000.375, 09:00 on that day.
            if (DateToSystemTime(day + static_cast<double>(DefaultReminderMinutes()) / kMinutesPerDay, when))
                task->SetReminderTime(&when);
        }
    }
    if (categories != nullptr && categories->GetCount() > 0) task->categories.Assign(categories);
    CPIMDlg_TaskEditor editor(std::move(task), Kind::New);
    return editor.RunEditor(parent);
}

// Returns 0 without showing a page when the task cannot be loaded. Loading has to come before the
// editor is built, since the constructor copies the loaded dates.
INT_PTR CPIMDlg_TaskEditor::EditTask(HWND parent, CEOID oid, DATE day) {
    auto task = std::make_unique<COutlookMobileTask>();
    if (!task->LoadByOid(nullptr, parent, oid, 0, &day)) return 0;
    CPIMDlg_TaskEditor editor(std::move(task), Kind::Edit);
    return editor.RunEditor(parent);
}

INT_PTR CPIMDlg_TaskEditor::RunEditor(HWND parent) {
    const WCHAR* titleText = Text(kind == Kind::New ? IDS_MENU_NEW_TASK : IDS_TITLE_EDIT_TASK);
    const INT_PTR result = DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, titleText, TRUE, IDI_TASK);
    // Only the 1 that Save passes to EndModal counts as saved; every other dialog result, failures
    // included, becomes 0.
    return result == 1 ? 1 : 0;
}

// Finds the option behind a row id, or null for an id that is not one of these rows. The pointer
// refers to a member and is good only as long as the editor lives.
COption* CPIMDlg_TaskEditor::GetRowOption(UINT rowId) {
    switch (rowId) {
        case ROWID_TASK_SUBJECT: return &subject;
        case ROWID_TASK_IMPORTANCE: return &importance;
        case ROWID_TASK_STATUS: return &status;
        case ROWID_TASK_START: return &startDate;
        case ROWID_TASK_DUE: return &dueDate;
        case ROWID_TASK_RECURRENCE: return &recurrence;
        case ROWID_TASK_REMINDER_DATE: return &reminderDate;
        case ROWID_TASK_REMINDER_TIME: return &reminderTime;
        case ROWID_TASK_CATEGORIES: return &categories;
        case ROWID_TASK_SENSITIVITY: return &sensitivity;
        case ROWID_TASK_NOTES: return &notes;
        default: return nullptr;
    }
}

void CPIMDlg_TaskEditor::InitPage(HWND dialog) {
    ScopedMenu menu(BuildDialogMenu(DIALOGMENU_DONE_CANCEL));
    // Once the menu bar has been created the menu is no longer ours to destroy, so it is released;
    // if creation fails, ScopedMenu still cleans it up.
    if (menu && CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), TRUE, SHCMBF_HMENU) != nullptr)
        menu.Release();
    // The order matters: AddRows reads the ids that InitOptions gives the options, and
    // ApplyRowDependencies reads the recurrence choice set there.
    InitOptions();
    AddRows();
    ShowRows(dialog);
    ApplyRowDependencies();
}

void CPIMDlg_TaskEditor::InitOptions() {
    subject.Init(nullptr, FALSE, ROWID_TASK_SUBJECT, u"Task.Subject", OptionString(IDS_FIELD_SUBJECT), nullptr, FALSE,
                 TRUE);
    ShowText(subject, task->subject);
    // ownEditor is set on the same rows for which OnRowActivate opens an editor or picker itself.
    subject.ownEditor = TRUE;

    importance.Init(nullptr, FALSE, ROWID_TASK_IMPORTANCE, u"Task.Importance", OptionString(IDS_MENU_PRIORITY),
                    static_cast<int>(std::size(kImportanceChoices)), kImportanceChoices,
                    static_cast<DWORD>(task->importance), TRUE);
    status.Init(nullptr, FALSE, ROWID_TASK_STATUS, u"Task.Status", OptionString(IDS_LABEL_STATUS),
                static_cast<int>(std::size(kStatusChoices)), kStatusChoices, task->IsComplete() ? 1 : 0, TRUE);

    // A start is shown only together with a due date; a task loaded with a start alone shows none
    // in both rows.
    const BOOL hasDue = task->dueDate != DATE_NONE;
    startDate.Init(nullptr, FALSE, ROWID_TASK_START, u"Task.Start", IDS_LABEL_START,
                   hasDue ? DayOf(task->startDate) : DATE_NONE, OptionString(IDS_NONE), TRUE, nullptr, nullptr);
    startDate.ownEditor = TRUE;
    dueDate.Init(nullptr, FALSE, ROWID_TASK_DUE, u"Task.Due", IDS_LABEL_DUE, DayOf(task->dueDate),
                 OptionString(IDS_NONE), TRUE, nullptr, nullptr);
    dueDate.ownEditor = TRUE;

    recurrence.Init(nullptr, FALSE, ROWID_TASK_RECURRENCE, u"Task.Recurrence", OptionString(IDS_LABEL_OCCURS), 0,
                    nullptr, RECURCHOICE_NONE, TRUE);
    recurrence.inlineAlways = TRUE;
    if (task->HasFlag(ITEMFLAG_RECURRING)) {
        // A copy is marked as recurring for the mapping, so the item's flag decides and the
        // wrapper's own pattern stays untouched.
        CRecurrenceInfo loaded = task->recurrence;
        loaded.recurring = TRUE;
        loadedChoice = MapRecurrenceToChoice(loaded);
    }
    // Settled once, so that the loaded pattern stays on offer when the list is rebuilt for another
    // day.
    offersLoadedPattern = loadedChoice == RECURCHOICE_AS_LOADED;
    // This needs the start and due rows filled above, because RecurrenceDay reads the rows and not
    // the task.
    BuildRecurrenceChoices(loadedChoice);

    const BOOL hasReminder = task->HasFlag(ITEMFLAG_REMINDER);
    reminderDate.Init(nullptr, FALSE, ROWID_TASK_REMINDER_DATE, u"Task.ReminderDate", IDS_LABEL_REMINDER,
                      hasReminder ? DayOf(task->reminderTime) : DATE_NONE, OptionString(IDS_NONE), TRUE, nullptr,
                      nullptr);
    reminderDate.ownEditor = TRUE;
    // Without a reminder the time row starts at noon, but it shows none and is locked until a
    // reminder date is picked.
    const DWORD minutes = hasReminder ? static_cast<DWORD>(MinutesOfDay(task->reminderTime)) : kNoon;
    reminderTime.Init(nullptr, FALSE, ROWID_TASK_REMINDER_TIME, u"Task.ReminderTime", kTimeRowLabel, minutes, u" ",
                      FALSE, OptionString(IDS_LABEL_REMINDER_TIME));
    reminderTime.SetNone(!hasReminder);
    reminderTime.readOnly = !hasReminder;

    categories.Init(nullptr, FALSE, ROWID_TASK_CATEGORIES, u"Task.Categories", OptionString(IDS_FIELD_CATEGORY),
                    nullptr, TRUE, TRUE);
    const CeString joined = task->GetCategoriesText();
    // This row can show its own "none" text because EditCategories works on task->categories and
    // never reads the row's text back.
    categories.SetText(joined.IsEmpty() ? Text(IDS_FIELD_NONE) : joined.c_str());
    categories.ownEditor = TRUE;

    sensitivity.Init(nullptr, FALSE, ROWID_TASK_SENSITIVITY, u"Task.Sensitivity", OptionString(IDS_FIELD_SENSITIVITY),
                     static_cast<int>(std::size(kSensitivityChoices)), kSensitivityChoices,
                     static_cast<DWORD>(task->sensitivity), TRUE);

    notes.Init(nullptr, FALSE, ROWID_TASK_NOTES, u"Task.Notes", OptionString(IDS_LABEL_NOTES), nullptr, TRUE, TRUE);
    ShowText(notes, task->GetNotes());
    notes.ownEditor = TRUE;
}

void CPIMDlg_TaskEditor::AddRows() {
    // The order here is the order on the page.
    COption* const shown[] = {&subject,      &importance,   &status,     &startDate,   &dueDate, &recurrence,
                              &reminderDate, &reminderTime, &categories, &sensitivity, &notes};
    for (COption* option : shown) {
        rows->AddRow(OptionRowKind::Option, option, static_cast<UINT>(option->GetId()), nullptr, nullptr, FALSE, 0,
                     FALSE, FALSE, 0);
    }
}

// The day that the recurrence choices are worded for: the start, else the due date, else today. It
// is never DATE_NONE.
DATE CPIMDlg_TaskEditor::RecurrenceDay() const {
    const DATE day = FirstSet({startDate.GetCurrent(), dueDate.GetCurrent()});
    return day != DATE_NONE ? day : Today();
}

void CPIMDlg_TaskEditor::BuildRecurrenceChoices(DWORD selected) {
    const DATE day = RecurrenceDay();
    // When the day moves from the 8th to the 15th of a month, a chosen "second weekday" is no
    // longer in the list, so the selection moves on to the "third".
    const CRecurrenceChoiceList choices(day, offersLoadedPattern);
    // The list holds only the nth weekday that fits the day.
    if (selected >= RECURCHOICE_MONTH_NTH && selected < RECURCHOICE_YEARLY) selected = MonthNthChoiceFor(day);
    recurrence.SetChoices(choices.GetCount(), choices.Table().data(), -1);
    recurrence.SetCurrent(selected);
}

// Locks rows according to the recurrence choice. Any recurrence locks start and due. Without one,
// status and reminder date are open, and the time is open only when there is a reminder date. A
// newly chosen pattern also forces the status to not completed, while the loaded pattern leaves
// the status row as it is.
void CPIMDlg_TaskEditor::ApplyRowDependencies() {
    const DWORD choice = recurrence.GetCurrent();
    const BOOL recurs = choice != RECURCHOICE_NONE;
    startDate.readOnly = recurs;
    dueDate.readOnly = recurs;
    if (choice == RECURCHOICE_NONE) {
        status.readOnly = FALSE;
        reminderDate.readOnly = FALSE;
        reminderTime.readOnly = reminderDate.IsNone();
    } else if (choice != RECURCHOICE_AS_LOADED) {
        // Each occurrence is completed on its own, never the series.
        status.SetCurrent(0);
        status.readOnly = TRUE;
    }
}

// The reminder time from the options in minutes after midnight, always from 0 to 1439: a missing
// options object or a value of 1440 or more gives noon.
DWORD CPIMDlg_TaskEditor::DefaultReminderMinutes() {
    const CAppOptions* options = UiServices().options;
    if (options == nullptr) return kNoon;
    const COptionTime& time = options->rmd.task;
    const DWORD minutes = time.IsNoneSet() ? time.GetDefault() : time.GetCurrent();
    return minutes < kMinutesPerDay ? minutes : kNoon;
}

// TRUE means the row was dealt with here. Date and category rows swallow a typed character without
// opening anything, while subject and notes pass it on to their editor.
BOOL CPIMDlg_TaskEditor::OnRowActivate(int index, UINT rowId, WCHAR typed) {
    switch (rowId) {
        case ROWID_TASK_START:
        case ROWID_TASK_DUE:
        case ROWID_TASK_REMINDER_DATE:
            // PickDate changes only the row, so OnOptionChanged is called to carry the day into
            // the task. The window is checked first because the page may have gone while the
            // picker was open.
            if (typed == 0 && PickDate(rowId) && IsWindow(window)) OnOptionChanged(index, rowId);
            return TRUE;
        case ROWID_TASK_SUBJECT: EditSubject(typed); return TRUE;
        case ROWID_TASK_NOTES: EditNotes(typed); return TRUE;
        case ROWID_TASK_CATEGORIES:
            if (typed == 0) EditCategories();
            return TRUE;
        default: return FALSE;
    }
}

// Returns TRUE only when the row was given a value, so the caller knows whether to store it. The
// picker opens on the row's own date or the nearest substitute: with no reminder but a start on
// day 45000, the reminder picker opens on 45000.
BOOL CPIMDlg_TaskEditor::PickDate(UINT rowId) {
    const DATE start = startDate.GetCurrent();
    const DATE due = dueDate.GetCurrent();
    const DATE reminder = reminderDate.GetCurrent();
    COptionDate* row = nullptr;
    DATE from = DATE_NONE;
    switch (rowId) {
        case ROWID_TASK_START:
            row = &startDate;
            from = FirstSet({start, due, reminder, Today()});
            break;
        case ROWID_TASK_DUE:
            row = &dueDate;
            from = FirstSet({due, reminder, Today()});
            break;
        default:
            row = &reminderDate;
            from = FirstSet({reminder, start, due, Today()});
            break;
    }
    SYSTEMTIME picked{};
    if (!DateToSystemTime(std::floor(from), picked)) GetToday(picked);
    const int result = RunUserDatePicker(window, row->GetLabel(), &picked, row->AllowsNone());
    switch (result) {
        case DATEPICK_CHOSEN:
            // Tested before the new day is set, because IsNone would be false afterwards.
            if (row == &reminderDate && reminderDate.IsNone()) reminderTime.SetCurrent(DefaultReminderMinutes());
            row->SetCurrent(DayOf(SystemTimeToDate(picked)));
            return TRUE;
        case DATEPICK_NONE:
            // Choosing "none" where the task has no reminder changes nothing, so no change is
            // reported.
            if (row == &reminderDate && !task->HasFlag(ITEMFLAG_REMINDER)) return FALSE;
            row->SetCurrent(DATE_NONE);
            return TRUE;
        default: return FALSE;
    }
}

// Stores the result in the row and the task directly, as OnOptionChanged has no case for this row.
// Any result but 1 leaves both as they were.
void CPIMDlg_TaskEditor::EditSubject(WCHAR typed) {
    const CeString before = EditableText(subject);
    CeString text = WithTyped(before, typed);
    CSubjectLocationEditorDlg editor;
    // Compared with the row's own text, so that a typed character confirmed
    // at once is kept.
    if (editor.Run(window, text, Text(IDS_FIELD_SUBJECT), CSubjectLocationEditorDlg::MODE_TASK_SUBJECT, before) != 1)
        return;
    ShowText(subject, text);
    task->SetSubject(text);
}

void CPIMDlg_TaskEditor::EditNotes(WCHAR typed) {
    const CeString before = EditableText(notes);
    CeString text = WithTyped(before, typed);
    CTextEditDlg editor;
    // As the subject's: a typed character confirmed at once is a change.
    if (editor.Run(window, text, Text(IDS_LABEL_NOTES), TRUE, before) != 1) return;
    // For emptied notes the row shows the placeholder, while the task gets the empty text itself.
    ShowText(notes, text);
    task->SetNotes(text);
}

void CPIMDlg_TaskEditor::EditCategories() {
    // The chooser works on the task's own categories, so afterwards only the row's text has to
    // follow.
    if (!CCategoryMgrDlg::ChooseItemCategories(window, task->categories) || !IsWindow(window)) return;
    const CeString joined = task->GetCategoriesText();
    categories.SetText(joined.IsEmpty() ? Text(IDS_FIELD_NONE) : joined.c_str());
    // Whether the new text fits the row is measured again.
    list.MeasureRows();
    list.RedrawAll();
}

// Carries a changed row into the task. All rows are then redrawn, since one date may have moved
// others.
void CPIMDlg_TaskEditor::OnOptionChanged(int /*index*/, UINT rowId) {
    switch (rowId) {
        case ROWID_TASK_IMPORTANCE:
            if (task->importance != static_cast<LONG>(importance.GetCurrent()))
                task->importance = static_cast<LONG>(importance.GetCurrent());
            break;
        case ROWID_TASK_SENSITIVITY:
            if (task->sensitivity != static_cast<LONG>(sensitivity.GetCurrent()))
                task->sensitivity = static_cast<LONG>(sensitivity.GetCurrent());
            break;
        case ROWID_TASK_STATUS: {
            const BOOL complete = status.GetCurrent() == 1;
            // Set only on a real change, so picking the current status again does not touch the
            // task's completion.
            if (complete != task->IsComplete()) task->SetCompleteFlag(complete);
            break;
        }
        case ROWID_TASK_START: OnStartChanged(); break;
        case ROWID_TASK_DUE: OnDueChanged(); break;
        // Adjusts only rows and dates; the pattern itself is written by ApplyRecurrenceOnSave.
        case ROWID_TASK_RECURRENCE: OnRecurrenceChanged(); break;
        case ROWID_TASK_REMINDER_DATE: OnReminderDateChanged(); break;
        case ROWID_TASK_REMINDER_TIME: OnReminderTimeChanged(); break;
        default: return;
    }
    RedrawRows();
}

// Moves the due date and reminder along with the start, keeping their distances. Clearing the
// start leaves both where they are.
void CPIMDlg_TaskEditor::OnStartChanged() {
    const DATE start = startDate.GetCurrent();
    if (start == DATE_NONE) {
        SetTaskDay(*task, &COutlookMobileTask::SetStartDate, DATE_NONE);
        BuildRecurrenceChoices(recurrence.GetCurrent());
        return;
    }
    const DATE due = dueDate.GetCurrent();
    // Still the old day, because StoreDates runs only at the end; storing earlier would make every
    // shift zero.
    const DATE before = DayOf(task->startDate);
    if (before == DATE_NONE) {
        // With no earlier start there is no distance to keep, so the due date is only filled in or
        // raised: start 10 with due 8 gives due 10.
        if (due == DATE_NONE || due < start) dueDate.SetCurrent(start);
    } else if (start != before) {
        // Start 10 to 13 is a shift of 3: due 12 becomes 15 and a reminder on 9 moves to 12.
        const DATE shift = start - before;
        dueDate.SetCurrent(due == DATE_NONE ? start : due + shift);
        if (!reminderDate.IsNone()) {
            reminderDate.SetCurrent(reminderDate.GetCurrent() + shift);
            SetTaskDay(*task, &COutlookMobileTask::SetReminderDate, reminderDate.GetCurrent());
        }
    }
    StoreDates();
    BuildRecurrenceChoices(recurrence.GetCurrent());
}

// Keeps the start from standing without a due date or after it: clearing the due date clears the
// start, and due 5 with start 8 pulls the start back to 5. The reminder follows the due date only
// when there is no start: due 10 to 14 moves a reminder from 9 to 13.
void CPIMDlg_TaskEditor::OnDueChanged() {
    const DATE due = dueDate.GetCurrent();
    const DATE start = startDate.GetCurrent();
    if (due == DATE_NONE) {
        startDate.SetCurrent(DATE_NONE);
    } else if (start != DATE_NONE) {
        if (due < start) startDate.SetCurrent(due);
    } else {
        const DATE before = DayOf(task->dueDate);
        if (before != DATE_NONE && !reminderDate.IsNone()) {
            reminderDate.SetCurrent(reminderDate.GetCurrent() + (due - before));
            SetTaskDay(*task, &COutlookMobileTask::SetReminderDate, reminderDate.GetCurrent());
        }
    }
    StoreDates();
    BuildRecurrenceChoices(recurrence.GetCurrent());
}

// Run this after the handlers have compared old and new days, since it overwrites the old ones.
// The reminder flag is read after both setters, so the rows follow whatever state the task is then
// in.
void CPIMDlg_TaskEditor::StoreDates() {
    SetTaskDay(*task, &COutlookMobileTask::SetStartDate, startDate.GetCurrent());
    SetTaskDay(*task, &COutlookMobileTask::SetDueDate, dueDate.GetCurrent());
    // A task without a due date keeps no reminder: the rows say so too.
    if (!task->HasFlag(ITEMFLAG_REMINDER) && !reminderDate.IsNone()) ClearReminderRows();
}

// Changes the rows only; the reminder in the task is not touched here.
void CPIMDlg_TaskEditor::ClearReminderRows() {
    reminderDate.SetCurrent(DATE_NONE);
    reminderTime.SetNone(TRUE);
    reminderTime.ResetToDefault();
    reminderTime.readOnly = TRUE;
}

void CPIMDlg_TaskEditor::OnRecurrenceChanged() {
    ApplyRowDependencies();
    // The rest applies only on returning to the loaded pattern. Start and due are open while no
    // recurrence is chosen, so they may have been moved in between.
    if (loadedChoice != RECURCHOICE_AS_LOADED || recurrence.GetCurrent() != RECURCHOICE_AS_LOADED) return;
    // The loaded pattern again: with the dates it was loaded with.
    startDate.SetCurrent(DayOf(loadedStart));
    dueDate.SetCurrent(DayOf(loadedDue));
    if (loadedReminder != DATE_NONE) {
        reminderDate.SetCurrent(DayOf(loadedReminder));
        reminderTime.SetNone(FALSE);
        reminderTime.SetCurrent(static_cast<DWORD>(MinutesOfDay(loadedReminder)));
    } else {
        ClearReminderRows();
    }
    SetTaskDay(*task, &COutlookMobileTask::SetStartDate, startDate.GetCurrent());
    SetTaskDay(*task, &COutlookMobileTask::SetDueDate, dueDate.GetCurrent());
}

void CPIMDlg_TaskEditor::OnReminderDateChanged() {
    if (reminderDate.IsNone()) {
        ClearReminderRows();
        task->SetReminderTime(nullptr);
        return;
    }
    reminderTime.SetNone(FALSE);
    reminderTime.readOnly = FALSE;
    // The flag still tells whether there was a reminder before this change. If so, its time of day
    // is kept: one at 15:00 gives 900 minutes, stored as the new day plus 0.625. A first reminder
    // gets the default time.
    const DWORD minutes = task->HasFlag(ITEMFLAG_REMINDER) ? static_cast<DWORD>(MinutesOfDay(task->reminderTime))
                                                           : DefaultReminderMinutes();
    reminderTime.SetCurrent(minutes);
    SYSTEMTIME when{};
    if (DateToSystemTime(reminderDate.GetCurrent() + static_cast<double>(minutes) / kMinutesPerDay, when))
        task->SetReminderTime(&when);
}

// Only the hour and minute are filled in, as the day is not being changed: 870 minutes give 14:30.
void CPIMDlg_TaskEditor::OnReminderTimeChanged() {
    const DWORD minutes = reminderTime.IsNoneSet() ? reminderTime.GetDefault() : reminderTime.GetCurrent();
    SYSTEMTIME time{};
    time.wHour = static_cast<WORD>(minutes / 60);
    time.wMinute = static_cast<WORD>(minutes % 60);
    task->SetReminderTimeOfDay(&time);
}

void CPIMDlg_TaskEditor::RedrawRows() {
    if (window == nullptr || !IsWindow(window)) return;
    list.RedrawAll();
}

// Writes the chosen recurrence into the task just before saving. If neither the choice nor the
// start day has changed, the pattern is left alone. The same choice on a moved start is written
// again for the new day with its end kept; a different choice is written without an end.
void CPIMDlg_TaskEditor::ApplyRecurrenceOnSave() {
    const DWORD choice = recurrence.GetCurrent();
    RecurrenceEnd end = RecurrenceEnd::Never;
    if (choice == loadedChoice) {
        // The same choice for a start on another day: the row shows the new
        // day's rule, and the store must keep that one.
        const BOOL startMoved = loadedStart != DATE_NONE && DayOf(task->startDate) != DayOf(loadedStart);
        if (!startMoved || !IsWritableRecurrenceChoice(choice) || choice == RECURCHOICE_NONE) return;
        end = RecurrenceEnd::Keep;
    }
    if (!IsWritableRecurrenceChoice(choice)) return;
    if (choice != RECURCHOICE_NONE && task->startDate == DATE_NONE) {
        // A pattern starts on a real day: the one its choices were shown
        // for, which the task then starts on (and is due on, without a due
        // date), never the "no date" of an undated task.
        const DATE day = RecurrenceDay();
        // The day comes from the rows, so a task with only a due date starts on that date, and an
        // undated one starts and is due today.
        if (task->dueDate == DATE_NONE) SetTaskDay(*task, &COutlookMobileTask::SetDueDate, day);
        SetTaskDay(*task, &COutlookMobileTask::SetStartDate, day);
    }
    if (!ApplyRecurrenceChoice(choice, task->startDate, end, task->recurrence)) return;
    // The flag is copied from the pattern so that the two agree; when the choice could not be
    // applied, the flag stays as it was.
    task->SetFlag(ITEMFLAG_RECURRING, task->recurrence.recurring);
}

void CPIMDlg_TaskEditor::Save() {
    // Must come before the save, as until now the choice exists only in its row.
    ApplyRecurrenceOnSave();
    const HRESULT hr = task->Save(nullptr, window, FALSE);
    // After a failure the page stays open with its edits, so the user can try again or cancel.
    if (FAILED(hr)) {
        ShowPoomError(hr, window);
        return;
    }
    EndModal(1);
}

void CPIMDlg_TaskEditor::OnCommand(HWND /*dialog*/, int id, HWND /*control*/, UINT /*code*/) {
    switch (static_cast<UINT>(id)) {
        case IDOK:
        case CMD_DONE: Save(); break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        default: break;
    }
}

void CPIMDlg_TaskEditor::OnHotKey(HWND /*dialog*/, int /*id*/, UINT modifiers, UINT virtualKey) {
    // Back leaves as Cancel does: the edits are dropped, and the caller must
    // not take that for a save.
    if ((modifiers & MOD_KEYUP) != 0 && virtualKey == VK_ESCAPE) EndModal(0);
}
