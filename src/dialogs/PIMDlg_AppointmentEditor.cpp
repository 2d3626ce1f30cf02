/*
 * Runs the full-screen page that creates or edits one appointment. NewAppointment and
 * EditAppointment prepare the appointment, then RunPage shows the dialog, whose InitPage copies
 * the appointment's fields into option rows. Changes flow back through OnOptionChanged, and
 * through OnRowActivate for the rows with an editor of their own. Most fields are written to the
 * appointment at once, but the recurrence and the whole-day dates are settled only in Save. The
 * dates as loaded are kept beside the appointment, to tell at the end whether the start day moved
 * and to restore a pattern the list cannot express.
 */
#include "dialogs/PIMDlg_AppointmentEditor.h"

#include "dialogs/AttendeesPickerDlg.h"
#include "dialogs/CategoryMgrDlg.h"
#include "dialogs/RecurrenceChoices.h"
#include "dialogs/SoftKeyMenu.h"
#include "dialogs/SubjectLocationEditorDlg.h"
#include "dialogs/TextEditDlg.h"
#include "options/AppOptions.h"
#include "pim/CategoryItemsBase.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "ui/DialogCommands.h"
#include "ui/UiServices.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

const WCHAR* Text(UINT stringId) { return LoadModuleString(UiServices().languageModule, stringId); }

// The hot key's modifiers carry this bit on the key's release.
constexpr UINT kKeyUp = 0x1000;
constexpr DWORD kReminderMaximum = 44640;  // minutes: 31 days
constexpr int kDefaultMinutes = 60;

// The store's busy statuses and sensitivities, in the order of their values.
const COptionChoice kStatusChoices[] = {
    {0, IDS_STATUS_FREE, nullptr},
    {1, IDS_STATUS_TENTATIVE, nullptr},
    {2, IDS_STATUS_BUSY, nullptr},
    {3, IDS_STATUS_OUT_OF_OFFICE, nullptr},
};
const COptionChoice kSensitivityChoices[] = {
    {0, IDS_SENSITIVITY_NORMAL, nullptr},
    {1, IDS_SENSITIVITY_PERSONAL, nullptr},
    {2, IDS_SENSITIVITY_PRIVATE, nullptr},
    {3, IDS_SENSITIVITY_CONFIDENTIAL, nullptr},
};

DATE DayOf(DATE date) { return static_cast<DATE>(DayNumber(date)); }

// Drops any time of day before adding the minutes, so a date that already has a time gives the
// right result: 15:00 on a day with 720 minutes gives 12:00 on that day.
DATE AtMinutes(DATE day, int minutes) {
    DATE at = DayOf(day);
    AddMinutes(at, minutes);
    return at;
}

}  // namespace

CPIMDlg_AppointmentEditor::CPIMDlg_AppointmentEditor() = default;

CPIMDlg_AppointmentEditor::~CPIMDlg_AppointmentEditor() = default;

// Without a start, the appointment runs from 12:00 to 13:00 today and a given end is ignored. With
// a start but no end, it ends 60 minutes after the start. The page's result is 1 when saved and 0
// otherwise.
INT_PTR CPIMDlg_AppointmentEditor::NewAppointment(HWND parent, DATE start, DATE end,
                                                  const CCategoryItemsBase* categories) {
    appointment = std::make_unique<COutlookMobileAppointment>();
    if (start == DATE_NONE) {
        start = AtMinutes(TodayPlusDays(0), 12 * 60);
        end = start;
        AddMinutes(end, kDefaultMinutes);
    } else if (end == DATE_NONE) {
        end = start;
        AddMinutes(end, kDefaultMinutes);
    }
    appointment->start = start;
    appointment->end = end;
    appointment->duration = kDefaultMinutes;
    const CAppOptions* options = UiServices().options;
    if (options != nullptr && options->rmd.apptOn.IsOn())
        appointment->SetReminder(TRUE, static_cast<LONG>(options->rmd.appt.GetCurrent()));
    else
        appointment->SetReminder(FALSE, 0);
    if (categories != nullptr && categories->GetCount() > 0) appointment->categories.Assign(categories);
    singleOccurrence = FALSE;
    allDayAtOpen = FALSE;
    // No loaded dates: this keeps the recurrence code from comparing with, or going back to, days
    // that do not exist for a new appointment.
    loadedStart = DATE_NONE;
    loadedEnd = DATE_NONE;
    return RunPage(parent, IDS_MENU_NEW_APPOINTMENT);
}

INT_PTR CPIMDlg_AppointmentEditor::EditAppointment(HWND parent, CEOID oid, DATE day) {
    appointment = std::make_unique<COutlookMobileAppointment>();
    appointment->openFlags = APPTOPEN_ASK;
    // Both DATE_NONE and 0.0 count as no particular day, and the load then gets a null pointer for
    // it.
    const BOOL hasDay = day != DATE_NONE && day != 0.0;
    if (!appointment->LoadByOid(nullptr, parent, oid, 0, hasDay ? &day : nullptr)) {
        appointment.reset();
        return 0;
    }
    // Taken before the page can change anything; OnOptionChanged and ApplyRecurrenceOnSave compare
    // with these later.
    loadedStart = appointment->start;
    loadedEnd = appointment->end;
    allDayAtOpen = appointment->IsAllDay();
    // Read after the load, since it describes what was loaded: one occurrence or the whole item.
    // It stays the same while the page runs.
    singleOccurrence = appointment->isOccurrence;
    return RunPage(parent, IDS_EDIT_APPOINTMENT);
}

INT_PTR CPIMDlg_AppointmentEditor::RunPage(HWND parent, UINT titleId) {
    const INT_PTR result = DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, Text(titleId), TRUE, IDI_CALENDAR);
    // The appointment lives only as long as the dialog, which is why the row and command handlers
    // test it first. Any dialog result other than 1 is reported as 0, not saved.
    appointment.reset();
    return result == 1 ? 1 : 0;
}

// The order matters: the options need their ids and values before AddRows reads them, and the
// read-only rules look at the all-day and recurrence rows' values. ShowAttendees sets the text of
// a row that InitOptions has set up.
void CPIMDlg_AppointmentEditor::InitPage(HWND dialog) {
    CreateSoftKeys(dialog);
    InitOptions();
    AddRows();
    ShowRows(dialog);
    ShowAttendees();
    ApplyReadOnlyRules();
}

void CPIMDlg_AppointmentEditor::CreateSoftKeys(HWND dialog) {
    ScopedMenu menu(BuildDialogMenu(DIALOGMENU_DONE_CANCEL));
    if (!menu) {
        // Without the application's menus (tests): the same two keys.
        menu.Reset(CreateMenu());
        AppendCommand(menu.Get(), CMD_DONE, IDS_SOFTKEY_DONE);
        AppendCommand(menu.Get(), CMD_CANCEL, IDS_SOFTKEY_CANCEL);
    }
    if (CDialogWnd::CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), TRUE, SHCMBF_HMENU) !=
        nullptr)
        menu.Release();
}

void CPIMDlg_AppointmentEditor::InitOptions() {
    COutlookMobileAppointment& a = *appointment;
    subjectRow.Init(nullptr, FALSE, APPTROW_SUBJECT, u"Appt.Subject", OptionString(IDS_FIELD_SUBJECT), nullptr, FALSE,
                    FALSE);
    ShowRowText(subjectRow, a.subject, IDS_FIELD_EMPTY);
    locationRow.Init(nullptr, FALSE, APPTROW_LOCATION, u"Appt.Location", OptionString(IDS_LABEL_LOCATION), nullptr,
                     FALSE, FALSE);
    ShowRowText(locationRow, a.location, IDS_FIELD_EMPTY);

    // An all-day event ends at 00:00 of the day after its last one, which
    // the end-date row shows.
    DATE shownEnd = a.end;
    // An all-day event on 3 June is stored as 3 June 00:00 to 4 June 00:00, and the row shows 3
    // June. The day comparison leaves an event that starts and ends on the same day alone, as its
    // end would otherwise be shown before its start. Save adds the day back.
    if (a.IsAllDay() && DayNumber(a.end) > DayNumber(a.start) && MinutesOfDay(a.end) == 0) shownEnd = a.end - 1.0;
    startDateRow.Init(nullptr, FALSE, APPTROW_START_DATE, u"Appt.StartDate", IDS_LABEL_START, DayOf(a.start), nullptr,
                      FALSE, nullptr, nullptr);
    // Time rows hold minutes since midnight: 14:30 is 870.
    startTimeRow.Init(nullptr, FALSE, APPTROW_START_TIME, u"Appt.StartTime", u"@",
                      static_cast<DWORD>(MinutesOfDay(a.start)), nullptr, FALSE, OptionString(IDS_LABEL_START_TIME));
    endDateRow.Init(nullptr, FALSE, APPTROW_END_DATE, u"Appt.EndDate", IDS_LABEL_END, DayOf(shownEnd), nullptr, FALSE,
                    nullptr, nullptr);
    endTimeRow.Init(nullptr, FALSE, APPTROW_END_TIME, u"Appt.EndTime", u"@", static_cast<DWORD>(MinutesOfDay(a.end)),
                    nullptr, FALSE, OptionString(IDS_LABEL_END_TIME));
    allDayRow.Init(nullptr, FALSE, APPTROW_ALL_DAY, u"Appt.AllDay", OptionString(IDS_ALL_DAY), a.IsAllDay() ? 1 : 0,
                   TRUE);
    allDayRow.inlineAlways = TRUE;

    const BOOL reminder = a.HasFlag(ITEMFLAG_REMINDER);
    // Without a reminder the row is still given 15 minutes, then set to none just below, so a
    // valid lead time lies behind the none state.
    reminderRow.Init(nullptr, FALSE, APPTROW_REMINDER, u"Appt.Reminder", IDS_LABEL_REMINDER,
                     static_cast<DWORD>(reminder ? a.reminderMinutes : 15), nullptr, TRUE,
                     OptionString(IDS_LABEL_REMINDER), kReminderMaximum);
    reminderRow.SetNone(reminder ? FALSE : TRUE);

    loadedChoice = MapRecurrenceToChoice(a.recurrence);
    // The list offers the one nth weekday that the start's day is in its
    // month; "the last Monday" starting on the 28th of February is another
    // pattern than "the fourth Monday", and is kept as it is.
    if (loadedChoice >= RECURCHOICE_MONTH_NTH && loadedChoice < RECURCHOICE_YEARLY &&
        loadedChoice != MonthNthChoiceFor(a.start))
        loadedChoice = RECURCHOICE_AS_LOADED;
    // The row starts with no choices, because they depend on the start day;
    // RebuildRecurrenceChoices supplies them.
    recurrenceRow.Init(nullptr, FALSE, APPTROW_RECURRENCE, u"Appt.Recurrence", OptionString(IDS_LABEL_OCCURS), 0,
                       nullptr, 0, TRUE);
    RebuildRecurrenceChoices(a.start, loadedChoice == RECURCHOICE_AS_LOADED);
    // Set after the rebuild, which ends by putting back the value the row had before, and that is
    // not yet the loaded one.
    recurrenceRow.SetCurrent(loadedChoice);
    recurrenceRow.inlineAlways = TRUE;

    // The chosen categories show in the row where they fit.
    categoriesRow.Init(nullptr, FALSE, APPTROW_CATEGORIES, u"Appt.Categories", OptionString(IDS_FIELD_CATEGORY),
                       nullptr, TRUE, TRUE);
    ShowRowText(categoriesRow, a.GetCategoriesText(), IDS_FIELD_NONE);
    attendeesRow.Init(nullptr, FALSE, APPTROW_ATTENDEES, u"Appt.Attendees", OptionString(IDS_LABEL_ATTENDEES), nullptr,
                      TRUE, FALSE);
    statusRow.Init(nullptr, FALSE, APPTROW_STATUS, u"Appt.Status", OptionString(IDS_LABEL_STATUS), 4, kStatusChoices,
                   static_cast<DWORD>(a.busyStatus), FALSE);
    statusRow.SetCurrent(static_cast<DWORD>(a.busyStatus));
    sensitivityRow.Init(nullptr, FALSE, APPTROW_SENSITIVITY, u"Appt.Sensitivity", OptionString(IDS_FIELD_SENSITIVITY),
                        4, kSensitivityChoices, static_cast<DWORD>(a.sensitivity), FALSE);
    sensitivityRow.SetCurrent(static_cast<DWORD>(a.sensitivity));
    notesRow.Init(nullptr, FALSE, APPTROW_NOTES, u"Appt.Notes", OptionString(IDS_LABEL_NOTES), nullptr, TRUE, FALSE);
    ShowRowText(notesRow, CeString(a.GetNotes()), IDS_FIELD_EMPTY);

    // These are the five rows for which OnRowActivate opens an editor; a row added to one place
    // needs adding to the other.
    for (COptionText* own : {&subjectRow, &locationRow, &categoriesRow, &notesRow, &attendeesRow})
        own->ownEditor = TRUE;
}

void CPIMDlg_AppointmentEditor::AddRows() {
    COption* const order[] = {&subjectRow,   &locationRow, &startDateRow,   &startTimeRow,  &endDateRow,
                              &endTimeRow,   &allDayRow,   &reminderRow,    &recurrenceRow, &categoriesRow,
                              &attendeesRow, &statusRow,   &sensitivityRow, &notesRow};
    // The option's id doubles as the row id, so the APPTROW_ values given in InitOptions are what
    // the handlers switch on. The array order is the display order.
    for (COption* option : order)
        rows->AddRow(OptionRowKind::Option, option, static_cast<UINT>(option->GetId()), nullptr, nullptr, FALSE, 0,
                     FALSE, FALSE, 0);
}

// Called at the start and again after the all-day or recurrence row changes. The time and date
// rows are set both ways, so they unlock again; the series rows are only ever locked, since
// singleOccurrence cannot change while the page is open.
void CPIMDlg_AppointmentEditor::ApplyReadOnlyRules() {
    const BOOL allDay = allDayRow.IsOn();
    startTimeRow.readOnly = allDay;
    endTimeRow.readOnly = allDay;
    if (singleOccurrence) {
        // What belongs to the series cannot differ for one occurrence.
        for (COption* seriesOnly : std::initializer_list<COption*>{&recurrenceRow, &reminderRow, &categoriesRow,
                                                                   &attendeesRow, &sensitivityRow})
            seriesOnly->readOnly = TRUE;
    }
    // A pattern the list cannot write is kept as loaded, and with it the
    // days it falls on.
    const BOOL keptPattern = !singleOccurrence && recurrenceRow.GetCurrent() == RECURCHOICE_AS_LOADED;
    startDateRow.readOnly = keptPattern;
    endDateRow.readOnly = keptPattern;
}

DATE CPIMDlg_AppointmentEditor::RowStart() const {
    return AtMinutes(startDateRow.GetCurrent(), static_cast<int>(startTimeRow.GetCurrent()));
}

DATE CPIMDlg_AppointmentEditor::RowEnd() const {
    return AtMinutes(endDateRow.GetCurrent(), static_cast<int>(endTimeRow.GetCurrent()));
}

// Changes the two rows only; the appointment keeps its old start until the caller updates it.
void CPIMDlg_AppointmentEditor::SetStartRows(DATE start) {
    startDateRow.SetCurrent(DayOf(start));
    startTimeRow.SetCurrent(static_cast<DWORD>(MinutesOfDay(start)));
}

void CPIMDlg_AppointmentEditor::SetEndRows(DATE end) {
    endDateRow.SetCurrent(DayOf(end));
    endTimeRow.SetCurrent(static_cast<DWORD>(MinutesOfDay(end)));
}

// Copies the four date and time rows into the appointment. A handler that works out how far a row
// moved compares it with the appointment's old dates, so it must call this last.
void CPIMDlg_AppointmentEditor::TakeDatesFromRows() {
    appointment->start = RowStart();
    appointment->end = RowEnd();
    // The reminder stays the same lead time before the moved start.
    if (appointment->HasFlag(ITEMFLAG_REMINDER)) appointment->SetReminder(TRUE, appointment->reminderMinutes);
}

// Refills the list for a new start day while keeping the user's choice. The current value is read
// before the choices are replaced and set again afterwards. A monthly choice for the second
// Monday, with the start moved to a third Tuesday, becomes the one for the third Tuesday; choices
// outside that range are kept unchanged.
void CPIMDlg_AppointmentEditor::RebuildRecurrenceChoices(DATE day, BOOL withAsLoaded) {
    const CRecurrenceChoiceList choices(day, withAsLoaded);
    DWORD current = recurrenceRow.GetCurrent();
    // The nth weekday of the month follows the day: the list holds only
    // the one that fits it.
    if (current >= RECURCHOICE_MONTH_NTH && current < RECURCHOICE_YEARLY) current = MonthNthChoiceFor(day);
    recurrenceRow.SetChoices(choices.GetCount(), choices.Table().data(), -1);
    recurrenceRow.SetCurrent(current);
}

void CPIMDlg_AppointmentEditor::ShowRowText(COptionText& row, const CeString& text, UINT emptyId) {
    row.SetText(text.IsEmpty() ? Text(emptyId) : text.c_str());
}

void CPIMDlg_AppointmentEditor::ShowAttendees() {
    int count = 0;
    const CAttendee* current = appointment->attendees.GetCurrent(&count);
    if (count <= 0 || current == nullptr) {
        attendeesRow.SetText(Text(IDS_FIELD_NONE));
    } else if (count == 1) {
        // A single attendee is shown by name, or by address when the name is empty; two or more
        // are shown as a count.
        attendeesRow.SetText(current->name.IsEmpty() ? current->address.c_str() : current->name.c_str());
    } else {
        CeString summary;
        summary.Format(Text(IDS_ATTENDEES_COUNT), count);
        attendeesRow.SetText(summary.c_str());
    }
}

CeString CPIMDlg_AppointmentEditor::StartingText(const COptionText& row) const {
    CeString text = row.GetText();
    if (_wcsicmp(text.c_str(), Text(IDS_FIELD_EMPTY)) == 0) text = CeString();
    return text;
}

// A typed x turns "Lunch" into "Lunch x" and an empty text into "x". A typed value of 0 means no
// letter, and the text comes back unchanged.
CeString CPIMDlg_AppointmentEditor::WithTyped(const CeString& text, WCHAR typed) {
    CeString seeded = text;
    if (typed != 0) {
        if (!seeded.IsEmpty()) seeded.Append(u" ");
        const WCHAR letter[2] = {typed, 0};
        seeded.Append(letter);
    }
    return seeded;
}

// The editors are started with the typed letter already added, and told the
// text from before it: confirming at once must keep the letter.
void CPIMDlg_AppointmentEditor::EditSubjectOrLocation(UINT rowId, WCHAR typed) {
    const BOOL subject = rowId == APPTROW_SUBJECT;
    COptionText& row = subject ? subjectRow : locationRow;
    const CeString unchanged = StartingText(row);
    CeString text = WithTyped(unchanged, typed);
    CSubjectLocationEditorDlg editor;
    // Any result but 1 leaves both the row and the appointment as they were. The editor runs a
    // message loop of its own, so the appointment is tested again before it is written to.
    if (editor.Run(GetHandle(), text, Text(subject ? IDS_FIELD_SUBJECT : IDS_LABEL_LOCATION),
                   subject ? CSubjectLocationEditorDlg::MODE_APPT_SUBJECT : CSubjectLocationEditorDlg::MODE_LOCATION,
                   unchanged.c_str()) != 1 ||
        !appointment)
        return;
    ShowRowText(row, text, IDS_FIELD_EMPTY);
    if (subject)
        appointment->SetSubject(text.c_str());
    else
        appointment->SetLocation(text.c_str());
}

void CPIMDlg_AppointmentEditor::EditNotes(WCHAR typed) {
    const CeString unchanged = StartingText(notesRow);
    CeString text = WithTyped(unchanged, typed);
    CTextEditDlg editor;
    if (editor.Run(GetHandle(), text, Text(IDS_LABEL_NOTES), TRUE, unchanged.c_str()) != 1 || !appointment) return;
    ShowRowText(notesRow, text, IDS_FIELD_EMPTY);
    appointment->SetNotes(text.c_str());
}

void CPIMDlg_AppointmentEditor::EditCategories() {
    // The picker works directly on the appointment's categories, so on success only the row's text
    // has to be brought up to date.
    if (!CCategoryMgrDlg::ChooseItemCategories(GetHandle(), appointment->categories) || !appointment) return;
    ShowRowText(categoriesRow, appointment->GetCategoriesText(), IDS_FIELD_NONE);
    // Whether the new text fits the row is measured again.
    list.MeasureRows();
    list.RedrawAll();
}

void CPIMDlg_AppointmentEditor::EditAttendees() {
    CAttendeesPickerDlg picker;
    // The picker gets the appointment's own attendee list, so there is nothing to copy back here;
    // the row's summary is rebuilt from it.
    if (picker.Show(GetHandle(), &appointment->attendees) != 1 || !appointment) return;
    ShowAttendees();
}

// Opens the page's own editor for a row and returns TRUE, or returns FALSE for a row without one.
// A nonzero typed value is the letter that started the edit, and it is passed on to the text
// editors.
BOOL CPIMDlg_AppointmentEditor::OnRowActivate(int /*index*/, UINT rowId, WCHAR typed) {
    if (!appointment) return FALSE;
    switch (rowId) {
        case APPTROW_SUBJECT:
        case APPTROW_LOCATION: EditSubjectOrLocation(rowId, typed); return TRUE;
        case APPTROW_NOTES: EditNotes(typed); return TRUE;
        case APPTROW_ATTENDEES:
            // A letter has no text to join here, so it opens nothing, but the row still counts as
            // handled.
            if (typed == 0) EditAttendees();
            return TRUE;
        case APPTROW_CATEGORIES:
            if (typed == 0) EditCategories();
            return TRUE;
        default: return FALSE;
    }
}

// When this runs, the changed row holds the new value and the appointment still holds the old one;
// the difference is how far the user moved it. The other end is shifted where needed, and then the
// appointment is brought into line with the rows.
void CPIMDlg_AppointmentEditor::OnOptionChanged(int /*index*/, UINT rowId) {
    if (!appointment) return;
    COutlookMobileAppointment& a = *appointment;
    switch (rowId) {
        case APPTROW_START_DATE: {
            const int moved =
                static_cast<int>(DayNumber(startDateRow.GetCurrent())) - static_cast<int>(DayNumber(a.start));
            if (moved != 0) {
                // The end moves by the same number of days, keeping the length: with 3 to 4 June
                // and the start set to 5 June, moved is 2 and the end becomes 6 June.
                endDateRow.SetCurrent(endDateRow.GetCurrent() + moved);
                if (!singleOccurrence) RebuildRecurrenceChoices(startDateRow.GetCurrent(), TRUE);
            }
            TakeDatesFromRows();
            break;
        }
        case APPTROW_START_TIME: {
            // For 9:00 to 10:00 with the start set to 10:30, moved is 630 - 540 = 90 and the end
            // becomes 11:30. The minutes are added to the full end date, so an end pushed past
            // midnight takes the end-date row to the next day as well.
            const int moved = static_cast<int>(startTimeRow.GetCurrent()) - MinutesOfDay(a.start);
            if (moved != 0) {
                DATE end = a.end;
                AddMinutes(end, moved);
                SetEndRows(end);
            }
            TakeDatesFromRows();
            break;
        }
        case APPTROW_END_DATE: {
            const int moved = static_cast<int>(DayNumber(endDateRow.GetCurrent())) - static_cast<int>(DayNumber(a.end));
            // The start follows only when the new end day lies before it. For a timed event from
            // 10 to 12 June with the end set to 8 June, moved is -4 and the start becomes 6 June,
            // still two days earlier. An end on or after the start day just changes the length.
            if (moved != 0 && endDateRow.GetCurrent() < startDateRow.GetCurrent()) {
                startDateRow.SetCurrent(startDateRow.GetCurrent() + moved);
                if (!singleOccurrence) RebuildRecurrenceChoices(startDateRow.GetCurrent(), TRUE);
            }
            TakeDatesFromRows();
            break;
        }
        case APPTROW_END_TIME: TakeDatesFromRows(); break;
        case APPTROW_ALL_DAY:
            // Only the flag and the locks on the time rows change here. The dates keep their times
            // until Save turns them into whole days, so switching all-day off again before saving
            // brings the times back into use.
            a.SetFlag(ITEMFLAG_ALLDAY, allDayRow.IsOn());
            ApplyReadOnlyRules();
            break;
        case APPTROW_REMINDER:
            if (reminderRow.IsNoneSet()) {
                // The reminder is cleared only if one is set; a none row on an appointment without
                // a reminder changes nothing.
                if (a.HasFlag(ITEMFLAG_REMINDER)) a.SetReminder(FALSE, 0);
            } else {
                a.SetReminder(TRUE, static_cast<LONG>(reminderRow.GetCurrent()));
            }
            break;
        case APPTROW_RECURRENCE:
            // Choosing another pattern unlocks the date rows, and going back to the loaded one
            // locks them again.
            ApplyReadOnlyRules();
            if (loadedChoice == RECURCHOICE_AS_LOADED && recurrenceRow.GetCurrent() == RECURCHOICE_AS_LOADED &&
                loadedStart != DATE_NONE) {
                // The kept pattern falls on the loaded days.
                SetStartRows(loadedStart);
                SetEndRows(a.IsAllDay() && DayNumber(loadedEnd) > DayNumber(loadedStart) && MinutesOfDay(loadedEnd) == 0
                               ? loadedEnd - 1.0
                               : loadedEnd);
                // Taken from the loaded values and not from the rows, because the end row of an
                // all-day event can show a day earlier than the stored end.
                a.start = loadedStart;
                a.end = loadedEnd;
            }
            break;
        case APPTROW_STATUS: a.busyStatus = static_cast<LONG>(statusRow.GetCurrent()); break;
        case APPTROW_SENSITIVITY: a.sensitivity = static_cast<LONG>(sensitivityRow.GetCurrent()); break;
        default: return;
    }
    // A change in one row can alter the value or read-only state of others, so the whole list is
    // redrawn. Rows not handled above return before this.
    list.RedrawAll();
}

// Writes the recurrence only when it has to change. With the same choice and the same start day,
// the loaded pattern is left untouched; with the same choice on another day, the rule is made
// again for that day and the series keeps its end. A different choice makes a new rule without an
// end. A single occurrence leaves the series alone.
void CPIMDlg_AppointmentEditor::ApplyRecurrenceOnSave() {
    if (singleOccurrence) return;
    COutlookMobileAppointment& a = *appointment;
    const DWORD choice = recurrenceRow.GetCurrent();
    RecurrenceEnd end = RecurrenceEnd::Never;
    if (choice == loadedChoice) {
        // The same choice for a start on another day: the row already shows
        // the new day's rule, and the store must keep the same one.
        const BOOL startMoved = loadedStart != DATE_NONE && DayNumber(a.start) != DayNumber(loadedStart);
        if (!startMoved || choice == RECURCHOICE_NONE) return;
        end = RecurrenceEnd::Keep;
    }
    if (!ApplyRecurrenceChoice(choice, a.start, end, a.recurrence)) return;
    // The flag follows the pattern just written; if no pattern could be applied, both stay as they
    // were.
    a.SetFlag(ITEMFLAG_RECURRING, a.recurrence.recurring);
}

void CPIMDlg_AppointmentEditor::Save(HWND dialog) {
    COutlookMobileAppointment& a = *appointment;
    if (a.IsAllDay()) {
        a.start = DayOf(startDateRow.GetCurrent());
        // The row shows the last day, while the stored end is 00:00 of the day after: 3 June
        // becomes 4 June 00:00. This reverses the shift made in InitOptions.
        a.end = DayOf(endDateRow.GetCurrent()) + 1.0;
        // The start may just have moved to 00:00, so the reminder is set again with the same lead
        // time.
        if (a.HasFlag(ITEMFLAG_REMINDER)) a.SetReminder(TRUE, a.reminderMinutes);
    }
    // Must follow the all-day adjustment, as the rule is built from the appointment's final start,
    // and come before the store is written.
    ApplyRecurrenceOnSave();
    const HRESULT hr = a.Save(nullptr, dialog, FALSE);
    // Only S_OK closes the page. A failure shows its error and leaves the page open, so the user
    // can change something and try again.
    if (hr == S_OK) {
        EndModal(1);
    } else if (FAILED(hr)) {
        ShowPoomError(hr, dialog);
    }
    // S_FALSE: the user called the save off at the store's question; the
    // page stays with every change.
}

void CPIMDlg_AppointmentEditor::OnCommand(HWND dialog, int id, HWND /*control*/, UINT /*code*/) {
    switch (id) {
        case IDOK:
        case CMD_DONE:
            if (appointment) Save(dialog);
            break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        default: break;
    }
}

void CPIMDlg_AppointmentEditor::OnHotKey(HWND /*dialog*/, int /*id*/, UINT modifiers, UINT virtualKey) {
    // Back leaves without saving, and says so: 0, as Cancel.
    if ((modifiers & kKeyUp) && virtualKey == VK_ESCAPE) EndModal(0);
}
