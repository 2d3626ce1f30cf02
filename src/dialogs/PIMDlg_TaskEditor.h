// CPIMDlg_TaskEditor: creates or edits one task as a page of option rows.
// Each row is an option the editor holds; a change is written into the
// task's wrapper at once, and only Done takes the wrapper to the store.
// Cancel and Back drop it.
//
// The dates hang together: a task has no start without a due date, moving
// the start moves the due date and the reminder by as many days, a due date
// before the start takes the start along, and a recurring task's dates
// follow its pattern, so the date rows are read-only while one is chosen.
//
// Lifecycle: a local object of NewTask or EditTask, which make the wrapper,
// run the dialog and delete the wrapper when it returns. UI thread only.
#pragma once

#include <memory>

#include "dialogs/RecurrenceChoices.h"
#include "dialogs/SettingsDlg_Base.h"
#include "options/OptionDate.h"
#include "options/OptionDword.h"
#include "options/OptionText.h"
#include "options/OptionTime.h"

class CCategoryItemsBase;
class COutlookMobileTask;

// The editor's rows, in the order they are shown.
enum TaskEditorRow : UINT {
    ROWID_TASK_SUBJECT = 100,
    ROWID_TASK_IMPORTANCE = 101,
    ROWID_TASK_STATUS = 102,
    ROWID_TASK_START = 103,
    ROWID_TASK_DUE = 104,
    ROWID_TASK_RECURRENCE = 105,
    ROWID_TASK_REMINDER_DATE = 106,
    ROWID_TASK_REMINDER_TIME = 107,
    ROWID_TASK_CATEGORIES = 108,
    ROWID_TASK_SENSITIVITY = 109,
    ROWID_TASK_NOTES = 110,
};

class CPIMDlg_TaskEditor : public CSettingsDlg_Base {
public:
    // A new task over `parent` on the days of `start` and `due` (their times
    // of day do not count; no due date: no dates at all), with a copy of
    // `categories` when given. 1 after Done saved it; 0 after Cancel or Back
    // (nothing saved) or when no task could be made.
    static INT_PTR NewTask(HWND parent, DATE start, DATE due, const CCategoryItemsBase* categories);
    // Edits the task `oid` over `parent`; `day` is the day it was shown on.
    // The results of NewTask; 0 too when the task cannot be loaded.
    static INT_PTR EditTask(HWND parent, CEOID oid, DATE day);

    // The option a row shows (TaskEditorRow); null for another id.
    COption* GetRowOption(UINT rowId);

protected:
    enum class Kind { New, Edit };
    CPIMDlg_TaskEditor(std::unique_ptr<COutlookMobileTask> task, Kind kind);
    ~CPIMDlg_TaskEditor() override;

    INT_PTR RunEditor(HWND parent);

    void InitPage(HWND dialog) override;
    BOOL OnRowActivate(int index, UINT rowId, WCHAR typed) override;
    void OnOptionChanged(int index, UINT rowId) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;

private:
    void InitOptions();
    void AddRows();
    // The read-only states that follow the recurrence choice.
    void ApplyRowDependencies();
    // The choices of the recurrence row for the day it is built for.
    void BuildRecurrenceChoices(DWORD selected);
    // The start, else the due date, else today: the day the recurrence
    // choices describe and a new pattern starts on.
    DATE RecurrenceDay() const;

    void OnStartChanged();
    void OnDueChanged();
    void OnRecurrenceChanged();
    void OnReminderDateChanged();
    void OnReminderTimeChanged();
    // Start and due of the wrapper from the rows.
    void StoreDates();
    // No reminder in the rows: the wrapper dropped its reminder with its due
    // date.
    void ClearReminderRows();

    // The date picker for a date row; whether the row changed.
    BOOL PickDate(UINT rowId);
    // The text rows' editors; `typed` is a character typed on the row, 0 for
    // Enter.
    void EditSubject(WCHAR typed);
    void EditNotes(WCHAR typed);
    void EditCategories();
    // The minutes of "Rmd.Task" for a reminder that starts now.
    static DWORD DefaultReminderMinutes();
    // The chosen recurrence into the wrapper, unless it is the loaded one.
    void ApplyRecurrenceOnSave();
    void Save();
    void RedrawRows();

    std::unique_ptr<COutlookMobileTask> task;
    Kind kind;
    // As loaded; DATE_NONE when absent (and for a new task).
    DATE loadedStart;
    DATE loadedDue;
    DATE loadedReminder;

    COptionText subject;
    COptionDword importance;  // IMPORTANCE_*
    COptionDword status;      // 1 complete
    COptionDate startDate;
    COptionDate dueDate;
    COptionDword recurrence;  // RECURCHOICE_*
    COptionDate reminderDate;
    COptionTime reminderTime;  // minutes since midnight; none flag: no reminder
    COptionText categories;
    COptionDword sensitivity;
    COptionText notes;

    DWORD loadedChoice = RECURCHOICE_NONE;
    BOOL offersLoadedPattern = FALSE;  // the recurrence row holds RECURCHOICE_AS_LOADED
};
