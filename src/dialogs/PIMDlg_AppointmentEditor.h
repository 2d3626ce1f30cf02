// CPIMDlg_AppointmentEditor: creates or edits one appointment as a page of
// option rows (subject, location, start and end, all day, reminder,
// recurrence, categories, attendees, status, sensitivity, notes). Each row
// is written into the appointment wrapper as soon as it changes; Done saves
// the wrapper into the store, Cancel and Back drop it.
//
// Lifecycle: a local object of its caller. NewAppointment or
// EditAppointment makes the wrapper, runs the page modally and deletes the
// wrapper when it returns; nothing reaches the store before Done.
#pragma once

#include <memory>

#include "dialogs/SettingsDlg_Base.h"
#include "options/OptionDate.h"
#include "options/OptionDuration.h"
#include "options/OptionDword.h"
#include "options/OptionText.h"
#include "options/OptionTime.h"
#include "options/OptionYesNo.h"
#include "pim/OutlookMobileAppointment.h"
#include "utilities/DateTime.h"

class CCategoryItemsBase;

// The editor's row ids, in the order the rows are shown but for ids.
enum : UINT {
    APPTROW_SUBJECT = 100,
    APPTROW_LOCATION = 101,
    APPTROW_START_DATE = 102,
    APPTROW_START_TIME = 103,
    APPTROW_END_DATE = 104,
    APPTROW_END_TIME = 105,
    APPTROW_ALL_DAY = 106,
    APPTROW_REMINDER = 107,
    APPTROW_RECURRENCE = 108,
    APPTROW_STATUS = 109,
    APPTROW_SENSITIVITY = 110,
    APPTROW_CATEGORIES = 111,
    APPTROW_NOTES = 112,
    APPTROW_ATTENDEES = 113,
};

class CPIMDlg_AppointmentEditor : public CSettingsDlg_Base {
public:
    CPIMDlg_AppointmentEditor();
    ~CPIMDlg_AppointmentEditor() override;

    // A new appointment from `start` to `end` (DATE_NONE: today 12:00 to
    // 13:00; an end of DATE_NONE: an hour after the start), with the
    // categories when given and not empty. 1 after Done saved it; 0 after
    // Cancel or Back (nothing saved) or when no wrapper could be made.
    INT_PTR NewAppointment(HWND parent, DATE start, DATE end, const CCategoryItemsBase* categories);
    // Edits the appointment `oid`; for a series the user is asked whether
    // the occurrence at `day` or the whole series is meant. 0 without a
    // dialog when it cannot be loaded or the question is cancelled; else
    // as NewAppointment.
    INT_PTR EditAppointment(HWND parent, CEOID oid, DATE day);

    // The appointment being edited while the page runs; null otherwise.
    COutlookMobileAppointment* GetAppointment() const { return appointment.get(); }

protected:
    void InitPage(HWND dialog) override;
    BOOL OnRowActivate(int index, UINT rowId, WCHAR typed) override;
    void OnOptionChanged(int index, UINT rowId) override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    void OnHotKey(HWND dialog, int id, UINT modifiers, UINT virtualKey) override;

private:
    INT_PTR RunPage(HWND parent, UINT titleId);
    void InitOptions();
    void AddRows();
    void ApplyReadOnlyRules();
    void CreateSoftKeys(HWND dialog);

    // The rows' start and end, each the date row's day plus the time row's
    // time of day.
    DATE RowStart() const;
    DATE RowEnd() const;
    void SetStartRows(DATE start);
    void SetEndRows(DATE end);
    void TakeDatesFromRows();
    void RebuildRecurrenceChoices(DATE day, BOOL withAsLoaded);

    CeString StartingText(const COptionText& row) const;
    static CeString WithTyped(const CeString& text, WCHAR typed);
    void EditSubjectOrLocation(UINT rowId, WCHAR typed);
    void EditNotes(WCHAR typed);
    void EditAttendees();
    void EditCategories();
    void ShowRowText(COptionText& row, const CeString& text, UINT emptyId);
    void ShowAttendees();
    void Save(HWND dialog);
    void ApplyRecurrenceOnSave();

protected:
    BOOL singleOccurrence = FALSE;  // one occurrence of a series is edited
    BOOL allDayAtOpen = FALSE;
    DATE loadedStart = DATE_NONE;  // as loaded; DATE_NONE for a new appointment
    DATE loadedEnd = DATE_NONE;

    // The rows' options, one per row, not registered with any option set.
    COptionText subjectRow;
    COptionText locationRow;
    COptionDate startDateRow;
    COptionTime startTimeRow;
    COptionDate endDateRow;
    COptionTime endTimeRow;
    COptionYesNo allDayRow;
    COptionDuration reminderRow;
    COptionDword recurrenceRow;
    COptionText categoriesRow;
    COptionText attendeesRow;
    COptionDword statusRow;
    COptionDword sensitivityRow;
    COptionText notesRow;

private:
    std::unique_ptr<COutlookMobileAppointment> appointment;  // while the page runs
    DWORD loadedChoice = 0;                                  // RECURCHOICE_* of the pattern as loaded
};
