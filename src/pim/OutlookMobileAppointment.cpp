/*
 * Carries an appointment between the wrapper's fields and the store's POOM objects, and asks the
 * user where a series or a meeting leaves a choice. LoadByOid settles on the series or one
 * occurrence and remembers which, and SaveExisting relies on that to write to the same one.
 * Loading reads the recurrence and attendees apart from the plain properties, which ApplyProp
 * turns into fields. Save chooses between SaveNew and SaveExisting by the object id. The prompt
 * texts are shared by all wrappers behind one lock.
 */
#include "pim/OutlookMobileAppointment.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "pim/ItemCopy.h"
#include "pim/PimDefs.h"
#include "pim/PimPrompt.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "pim/Recurrence.h"
#include "pim/SessionFor.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"

// PIMPR_START stands before PIMPR_REMINDER_MINUTES_BEFORE_START because ApplyProp works out the
// reminder time from start. Keep that order when adding properties.
const CEPROPID COutlookMobileAppointment::kFullProps[kFullPropCount] = {
    PIMPR_SUBJECT,
    PIMPR_LOCATION,
    PIMPR_MEETING_ORGANIZER_NAME,
    PIMPR_BODY_TEXT,
    PIMPR_CATEGORIES,
    PIMPR_SENSITIVITY,
    PIMPR_IS_RECURRING,
    PIMPR_REMINDER_SET,
    PIMPR_DURATION,
    PIMPR_START,
    PIMPR_END,
    PIMPR_ALL_DAY_EVENT,
    PIMPR_BUSY_STATUS,
    PIMPR_REMINDER_MINUTES_BEFORE_START,
    PIMPR_MEETING_STATUS,
};

// The end, duration and busy status are not asked for, so a wrapper used by MatchText does not
// hold the whole appointment.
const CEPROPID COutlookMobileAppointment::kSearchProps[kSearchPropCount] = {
    PIMPR_SUBJECT,       PIMPR_LOCATION,    PIMPR_BODY_TEXT,    PIMPR_CATEGORIES,     PIMPR_START,
    PIMPR_ALL_DAY_EVENT, PIMPR_SENSITIVITY, PIMPR_IS_RECURRING, PIMPR_MEETING_STATUS,
};

namespace {

std::mutex gPromptLock;
CRecurrencePromptStrings gRecurrencePrompt;
CMeetingPromptStrings gMeetingPrompt;

// Returns a copy, so that the lock is not held while a prompt waits for the user.
CRecurrencePromptStrings RecurrencePrompt() {
    std::lock_guard<std::mutex> guard(gPromptLock);
    return gRecurrencePrompt;
}
CMeetingPromptStrings MeetingPrompt() {
    std::lock_guard<std::mutex> guard(gPromptLock);
    return gMeetingPrompt;
}

DATE DateFromFileTime(const FILETIME& time) {
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&time, &st)) return DATE_NONE;
    return SystemTimeToDate(st);
}

// A null reference always comes with a failure code in *result: that of the lookup, or
// E_NOINTERFACE when the id belongs to an item of another kind.
CComRef<IAppointment> AppointmentById(CPoomSession& session, CEOID oid, HRESULT* result) {
    CComRef<IDispatch> item;
    HRESULT hr = session.GetItemFromOid(oid, item.Out());
    CComRef<IAppointment> appointment;
    if (SUCCEEDED(hr)) {
        appointment = item.As<IAppointment>(IID_IAppointment);
        if (!appointment) hr = E_NOINTERFACE;
    }
    if (result) *result = hr;
    return appointment;
}

// Copies `text` upper-cased into the scratch buffer and looks for `upper`.
BOOL ContainsUpper(const WCHAR* candidate, const WCHAR* upper, WCHAR* scratch, size_t scratchChars) {
    if (scratchChars == 0) return FALSE;
    // wcsncpy leaves no terminator when the text fills the buffer, hence the zero written after
    // it. Text beyond scratchChars - 1 characters is not searched.
    wcsncpy(scratch, candidate, scratchChars - 1);
    scratch[scratchChars - 1] = 0;
    CharUpperBuffW(scratch, static_cast<DWORD>(wcslen(scratch)));
    return wcsstr(scratch, upper) != nullptr;
}

}  // namespace

void COutlookMobileAppointment::SetRecurrencePromptStrings(const CRecurrencePromptStrings& strings) {
    std::lock_guard<std::mutex> guard(gPromptLock);
    gRecurrencePrompt = strings;
}

void COutlookMobileAppointment::SetMeetingPromptStrings(const CMeetingPromptStrings& strings) {
    std::lock_guard<std::mutex> guard(gPromptLock);
    gMeetingPrompt = strings;
}

COutlookMobileAppointment::COutlookMobileAppointment() {
    // The defaults are set here directly: a new wrapper has no id yet.
    Clear();
}

COutlookMobileAppointment::~COutlookMobileAppointment() = default;

void COutlookMobileAppointment::Clear() {
    ClearBase();
    subject = CeString();
    location = CeString();
    reminderSound = CeString();
    organizer = CeString();
    start = DATE_NONE;
    end = DATE_NONE;
    reminderTime = DATE_NONE;
    busyStatus = BUSY_BUSY;
    duration = 60;
    reminderMinutes = 15;
    conflict.store(FALSE, std::memory_order_relaxed);
    meetingStatus = 0;
    sensitivity = 0;
    reminderOptions = 0;
}

// Null keeps the old text; an empty string replaces it.
void COutlookMobileAppointment::ReplaceString(CeString& slot, const WCHAR* text) {
    if (!text) return;
    slot = text;
}

void COutlookMobileAppointment::SetReminderTime(DATE date) {
    if (date == 0.0 || date == DATE_NONE) {
        reminderTime = DATE_NONE;
        SetFlag(ITEMFLAG_REMINDER, FALSE);
        return;
    }
    // A reminder cannot come after the start, so a later time is pulled back to it. Set start
    // first.
    reminderTime = date > start ? start : date;
    SetFlag(ITEMFLAG_REMINDER, TRUE);
}

// Start 10:00 with 15 minutes gives a reminder time of 9:45. The time is worked out once, so a
// later change of start needs another call.
void COutlookMobileAppointment::SetReminder(BOOL on, LONG minutes) {
    SetFlag(ITEMFLAG_REMINDER, on);
    if (!on) {
        reminderMinutes = 0;
        reminderTime = DATE_NONE;
        return;
    }
    reminderMinutes = minutes;
    reminderTime = start;
    AddMinutes(reminderTime, -static_cast<int>(minutes));
}

BOOL COutlookMobileAppointment::CoversDay(DWORD day) const {
    // An end at exactly 00:00 does not reach into that day: 22:00 on day 100 until 101.0 covers
    // day 100 but not day 101.
    return DayNumber(start) <= day && DayNumber(end) >= day && end != static_cast<DATE>(day);
}

void COutlookMobileAppointment::ApplyProp(const CEPROPVAL& v) {
    // Properties that the shared helper handles end here; the switch sees the rest.
    if (ApplyScheduleProp(v, subject, sensitivity, reminderOptions)) return;
    switch (v.propid) {
        case PIMPR_REMINDER_SOUND_FILE: ReplaceString(reminderSound, v.val.lpwstr); break;
        case PIMPR_LOCATION: SetLocation(v.val.lpwstr); break;
        case PIMPR_ALL_DAY_EVENT: SetFlag(ITEMFLAG_ALLDAY, v.val.boolVal ? TRUE : FALSE); break;
        case PIMPR_BUSY_STATUS: busyStatus = static_cast<LONG>(v.val.ulVal); break;
        case PIMPR_REMINDER_MINUTES_BEFORE_START:
            reminderMinutes = static_cast<LONG>(v.val.ulVal);
            // Without a known start there is nothing to count back from; the minutes are kept and
            // the reminder time stays as it was.
            if (start > 0 && start != DATE_NONE) {
                reminderTime = start;
                AddMinutes(reminderTime, -static_cast<int>(reminderMinutes));
            }
            break;
        case PIMPR_MEETING_STATUS: meetingStatus = static_cast<LONG>(v.val.ulVal); break;
        case PIMPR_MEETING_ORGANIZER_NAME: ReplaceString(organizer, v.val.lpwstr); break;
        case PIMPR_DURATION: duration = static_cast<LONG>(v.val.ulVal); break;
        case PIMPR_START: start = DateFromFileTime(v.val.filetime); break;
        case PIMPR_END: end = DateFromFileTime(v.val.filetime); break;
        default: break;
    }
}

BOOL COutlookMobileAppointment::LoadFromTypedItem(IDispatch* item, HWND, BOOL clearFirst, BOOL readRecurrence,
                                                  UINT flags) {
    if (!item) return FALSE;
    CComRef<IAppointment> appointment;
    item->QueryInterface(IID_IAppointment, appointment.OutVoid());
    if (!appointment) return FALSE;
    if (clearFirst) Clear();
    appointment->get_Oid(&oid);
    VARIANT_BOOL recurring = VARIANT_FALSE;
    // LoadByOid passes FALSE for readRecurrence, as it has by then read the recurrence from the
    // series, which an occurrence would not give.
    if (readRecurrence && SUCCEEDED(appointment->get_IsRecurring(&recurring)) && recurring) {
        CComRef<IRecurrencePattern> pattern;
        if (SUCCEEDED(appointment->GetRecurrencePattern(pattern.Out())) && pattern)
            ReadRecurrence(recurrence, pattern.Get());
    }
    attendees.Clear();
    // The attendee list borrows the pointer for the length of Load. It is set back to null because
    // the reference behind it is released when this method returns.
    attendees.item = appointment.Get();
    attendees.Load();
    attendees.item = nullptr;
    return LoadFromItem(item, kFullProps, kFullPropCount, FALSE, nullptr, 0, FALSE, flags, nullptr);
}

BOOL COutlookMobileAppointment::LoadByOid(CPoomSession* session, HWND owner, CEOID objectId, UINT flags,
                                          const DATE* day) {
    // An objectId of 0 means the wrapper's own id, so the same call also reloads an appointment;
    // with neither there is nothing to load.
    const CEOID id = objectId ? objectId : oid;
    if (!id) return FALSE;
    oid = id;
    SessionFor s(session);
    CComRef<IAppointment> series = AppointmentById(*s, id, nullptr);
    if (!series) return FALSE;

    CComRef<IAppointment> chosen;
    VARIANT_BOOL recurring = VARIANT_FALSE;
    series->get_IsRecurring(&recurring);
    occurrenceFound = FALSE;
    if (recurring) {
        DATE when = 0;
        SYSTEMTIME asked{};
        // A day that does not convert, or whose year is out of range, is treated as if none had
        // been given.
        if (day && DateToSystemTime(*day, asked) && IsValidYear(asked)) {
            when = *day;
        } else {
            // Today at the series' time of day.
            DATE seriesStart = 0;
            series->get_Start(&seriesStart);
            when = TodayPlusDays(0);
            // GetOccurrence is asked for a moment, not just a day: a series at 9:30 asks for
            // today's 00:00 plus 570 minutes.
            AddMinutes(when, MinutesOfDay(seriesStart));
        }
        CComRef<IRecurrencePattern> pattern;
        if (SUCCEEDED(series->GetRecurrencePattern(pattern.Out())) && pattern) {
            CComRef<IAppointment> occurrence;
            if (SUCCEEDED(pattern->GetOccurrence(when, occurrence.Out())) && occurrence) {
                // Noted even when the series is opened in the end, so that the caller can tell
                // which occurrence was found. SaveExisting later uses the start to find it again.
                occurrence->get_Start(&occurrenceStart);
                occurrence->get_End(&occurrenceEnd);
                occurrenceFound = TRUE;
                BOOL takeOccurrence = FALSE;
                if (openFlags & APPTOPEN_ASK) {
                    const CRecurrencePromptStrings strings = RecurrencePrompt();
                    PimPromptRequest request;
                    request.owner = owner;
                    request.text = PimText(strings.textId);
                    request.caption = PimText(strings.captionId);
                    request.buttons = PimQuestionButtons();
                    request.icon = PimIcon::Question;
                    request.foreground = TRUE;
                    const PimAnswer answer = PimPrompt(request);
                    // Cancel gives up the load, but oid and the occurrence times have been set by
                    // then. Yes takes the occurrence, No the series.
                    if (answer == PimAnswer::Cancel) return FALSE;
                    takeOccurrence = answer == PimAnswer::Yes;
                } else {
                    takeOccurrence = (openFlags & APPTOPEN_OCCURRENCE) != 0;
                }
                if (takeOccurrence) chosen = std::move(occurrence);
            }
            // Read for the occurrence as well, from the series' pattern; the block below then
            // corrects the recurring flag.
            ReadRecurrence(recurrence, pattern.Get());
        }
    }
    isOccurrence = chosen ? TRUE : FALSE;
    IAppointment* target = chosen ? chosen.Get() : series.Get();
    if (isOccurrence) {
        // From here the wrapper stands for the occurrence: its own id and its own recurring state
        // replace those of the series.
        target->get_Oid(&oid);
        VARIANT_BOOL occurrenceRecurs = VARIANT_FALSE;
        target->get_IsRecurring(&occurrenceRecurs);
        SetFlag(ITEMFLAG_RECURRING, occurrenceRecurs ? TRUE : FALSE);
        recurrence.recurring = occurrenceRecurs ? TRUE : FALSE;
    }
    return LoadFromTypedItem(target, owner, FALSE, FALSE, flags);
}

// Serves a series, a single appointment and an occurrence alike. What is written to the
// appointment itself but not to an occurrence stays in SaveExisting.
void COutlookMobileAppointment::WriteCommon(IAppointment* target) {
    CBstr subjectText(subject), locationText(location);
    target->put_Subject(subjectText.Get());
    target->put_Location(locationText.Get());
    target->put_BusyStatus(busyStatus);
    target->put_Start(start);
    target->put_End(end);
    target->put_AllDayEvent(IsAllDay() ? VARIANT_TRUE : VARIANT_FALSE);
    // Notes the user did not touch stay as the store has them (ink or
    // formatted notes included).
    if (notesChanged) {
        CBstr body(notes);
        target->put_Body(body.Get());
    }
}

void COutlookMobileAppointment::WriteReminder(IAppointment* target) {
    // A single appointment that has already started has no reminder left to give, so it is
    // switched off in the store; the wrapper's flag is not changed. A recurring one keeps its
    // reminder because later occurrences may still lie ahead.
    if (start >= Now() || HasFlag(ITEMFLAG_RECURRING)) {
        const BOOL set = HasFlag(ITEMFLAG_REMINDER);
        target->put_ReminderSet(set ? VARIANT_TRUE : VARIANT_FALSE);
        if (set) target->put_ReminderMinutesBeforeStart(reminderMinutes);
    } else {
        target->put_ReminderSet(VARIANT_FALSE);
    }
}

BOOL COutlookMobileAppointment::WriteCategories(IAppointment* target, BOOL always) {
    // Every category the item bears is written, and only when the user
    // changed them: a save never loses categories it did not show.
    if (!always && !CategoriesChanged()) return FALSE;
    const CeString text = GetCategoriesText();
    // A new item has no categories to remove, so empty text is skipped. For an existing item empty
    // text is written, otherwise removing the last category would not reach the store.
    if (always && text.IsEmpty()) return FALSE;
    CBstr value(text);
    return SUCCEEDED(target->put_Categories(value.Get()));
}

HRESULT COutlookMobileAppointment::Save(CPoomSession* session, HWND owner, BOOL asNew) {
    SessionFor s(session);
    const HRESULT hr = asNew || oid == 0 ? SaveNew(*s, owner) : SaveExisting(*s, owner);
    // S_FALSE, the user's Cancel, is a success code but not S_OK. The change marks then stay set
    // and the next save still writes the notes and categories.
    if (hr == S_OK) {
        MarkCategoriesSaved();
        notesChanged = FALSE;
    }
    return hr;
}

HRESULT COutlookMobileAppointment::SaveExisting(CPoomSession& session, HWND owner) {
    if (oid == 0) return E_FAIL;
    HRESULT hr = S_OK;
    CComRef<IAppointment> item = AppointmentById(session, oid, &hr);
    if (!item) return FAILED(hr) ? hr : E_FAIL;

    CComRef<IAppointment> occurrence;
    VARIANT_BOOL storeRecurring = VARIANT_FALSE;
    item->get_IsRecurring(&storeRecurring);
    const BOOL wrapperRecurring = HasFlag(ITEMFLAG_RECURRING);
    // Either side being recurring is enough: the wrapper may have gained a pattern that the store
    // lacks, or lost one that the store still has and that must be cleared.
    if (wrapperRecurring || storeRecurring) {
        CComRef<IRecurrencePattern> pattern;
        if (SUCCEEDED(item->GetRecurrencePattern(pattern.Out())) && pattern) {
            if (isOccurrence) {
                // Looked up by the start noted at loading, not by `start`, which may have been
                // moved since.
                pattern->GetOccurrence(occurrenceStart, occurrence.Out());
            } else {
                // The exceptions are counted before the pattern changes: a
                // change of the pattern drops them.
                int exceptions = 0;
                CComRef<IExceptions> list;
                if (SUCCEEDED(pattern->get_Exceptions(list.Out())) && list) list->get_Count(&exceptions);
                BOOL changed = FALSE;
                if (wrapperRecurring) {
                    changed = WriteRecurrence(recurrence, pattern.Get());
                } else {
                    changed = SUCCEEDED(item->ClearRecurrencePattern());
                }
                // The warning appears only when something is lost: an unchanged pattern, or a
                // series without exceptions, is saved without asking.
                if (changed && exceptions > 0) {
                    const CMeetingPromptStrings strings = MeetingPrompt();
                    PimPromptRequest request;
                    request.owner = owner;
                    request.text = PimText(strings.exceptionsTextId);
                    request.caption = PimText(strings.captionId);
                    request.buttons = PimButtons::OkCancel;
                    request.icon = PimIcon::Information;
                    // Releasing the item unsaved drops every edit made to it.
                    if (PimPrompt(request) == PimAnswer::Cancel) return S_FALSE;
                }
            }
        }
    }

    IAppointment* target = occurrence ? occurrence.Get() : item.Get();
    WriteCommon(target);
    BOOL send = FALSE;
    // Sensitivity, categories and attendees are written to the appointment itself; saving an
    // occurrence leaves them alone.
    if (!occurrence) {
        item->put_Sensitivity(sensitivity);
        WriteCategories(item.Get(), FALSE);
        attendees.item = item.Get();
        send = attendees.Save();
        attendees.item = nullptr;
    }
    WriteReminder(target);

    long status = 0;
    // The status is read from the item found by id, even when an occurrence is being written.
    item->get_MeetingStatus(&status);
    if (status != 0) {
        const CMeetingPromptStrings strings = MeetingPrompt();
        PimPromptRequest request;
        request.owner = strings.owner;
        request.text = PimText(strings.updateTextId);
        request.caption = PimText(strings.captionId);
        request.buttons = PimButtons::YesNo;
        request.icon = PimIcon::Information;
        // For a meeting the user's answer replaces what attendees.Save returned, in both
        // directions: No saves the changes without sending them.
        send = PimPrompt(request) == PimAnswer::Yes;
    }
    if (occurrence) return send ? occurrence->Send() : occurrence->Save();
    return send ? item->Send() : item->Save();
}

HRESULT COutlookMobileAppointment::SaveNew(CPoomSession& session, HWND) {
    CComRef<IAppointment> item(session.CreateAppointment());
    if (!item) return E_FAIL;
    CBstr subjectText(subject), locationText(location);
    item->put_Subject(subjectText.Get());
    item->put_Location(locationText.Get());
    item->put_BusyStatus(busyStatus);
    item->put_Duration(0);
    item->put_Start(start);
    item->put_End(end);
    item->put_AllDayEvent(IsAllDay() ? VARIANT_TRUE : VARIANT_FALSE);
    // The pattern is asked for only when the flag is set, so that a plain appointment stays plain.
    if (HasFlag(ITEMFLAG_RECURRING)) {
        CComRef<IRecurrencePattern> pattern;
        if (SUCCEEDED(item->GetRecurrencePattern(pattern.Out())) && pattern) WriteRecurrence(recurrence, pattern.Get());
    }
    item->put_Sensitivity(sensitivity);
    WriteCategories(item.Get(), TRUE);
    attendees.item = item.Get();
    const BOOL send = attendees.Save();
    attendees.item = nullptr;
    // Unlike WriteCommon, this does not look at notesChanged: a new item has no notes yet, so
    // whatever the wrapper holds has to be written, also when an existing appointment is saved as
    // new.
    if (!notes.IsEmpty()) {
        CBstr body(notes);
        item->put_Body(body.Get());
    }
    WriteReminder(item.Get());
    const HRESULT hr = send ? item->Send() : item->Save();
    // With the new id in place, the next Save goes to SaveExisting instead of making a second
    // appointment.
    if (SUCCEEDED(hr)) item->get_Oid(&oid);
    return hr;
}

int COutlookMobileAppointment::GetItemType() const { return ITEMKIND_APPOINTMENT; }

BOOL COutlookMobileAppointment::GetTitle(CeString& out) const {
    out = subject;
    return TRUE;
}

// Works from a saved appointment only, and returns the new task's id, or 0 when there is none. The
// appointment itself stays as it is.
CEOID COutlookMobileAppointment::CopyToOtherKind() {
    if (oid == 0) return 0;
    // Declared before the task, so that the task is released before the session goes.
    CPoomSession session;
    CComRef<ITask> task(session.CreateTask());
    if (!task) return 0;
    CeString title = subject;
    // Subject "Lunch" with location "Cafe" gives "Lunch (Cafe)". Without a subject the location is
    // left out as well.
    if (!subject.IsEmpty() && !location.IsEmpty()) {
        title.Append(u" (");
        title.Append(location);
        title.Append(u")");
    }
    CBstr titleText(title);
    task->put_Subject(titleText.Get());
    task->put_Sensitivity(sensitivity);
    task->put_Importance(IMPORTANCE_NORMAL);
    CopyItemBody(*this, task.Get());
    task->put_StartDate(start);
    task->put_DueDate(end);
    return SaveItemCopy(*this, task.Get());
}

// Loads the candidate into this wrapper, so whatever it held is lost. Unless prefixOnly is set,
// `text` must already be upper-case: "LUNCH" is found in "Team lunch", "lunch" is not.
BOOL COutlookMobileAppointment::MatchText(IDispatch* item, const WCHAR* text, BOOL prefixOnly, BYTE* scratch,
                                          ULONG scratchBytes) {
    if (!item || !text || !scratch) return FALSE;
    Clear();
    oid = 0;
    if (!LoadFromItem(item, kSearchProps, kSearchPropCount, TRUE, scratch, scratchBytes, FALSE, 0, nullptr))
        return FALSE;
    // Attendees are read, and below compared by name and address, only when the item is a meeting.
    if (meetingStatus != 0) {
        CComRef<IAppointment> appointment;
        item->QueryInterface(IID_IAppointment, appointment.OutVoid());
        attendees.Clear();
        attendees.item = appointment.Get();
        attendees.Load();
        attendees.item = nullptr;
    }
    // The candidates are copied out of the scratch buffer (which the load
    // used) before it is used to upper-case them.
    std::vector<CeString> candidates = {subject, location, organizer, notes, GetCategoriesText()};
    if (meetingStatus != 0) {
        for (int i = 0; i < attendees.GetLoadedCount(); ++i) {
            candidates.push_back(attendees.GetAt(i)->name);
            candidates.push_back(attendees.GetAt(i)->address);
        }
    }
    const size_t length = wcslen(text);
    // The scratch size is in bytes; the copy counts characters.
    WCHAR* chars = reinterpret_cast<WCHAR*>(scratch);
    // 512 bytes hold 256 characters, of which ContainsUpper fills at most 255 and keeps one for
    // the terminator.
    const size_t charCount = scratchBytes / sizeof(WCHAR);
    BOOL matched = FALSE;
    for (const CeString& candidate : candidates) {
        if (static_cast<size_t>(candidate.GetLength()) < length) continue;
        if (prefixOnly ? _wcsnicmp(candidate, text, length) == 0 : ContainsUpper(candidate, text, chars, charCount)) {
            matched = TRUE;
            break;
        }
    }
    // Notes and body are dropped whether or not the text matched, so that a wrapper kept as a
    // result does not hold on to them. Clearing notesChanged keeps the emptied notes from counting
    // as an edit.
    notes = CeString();
    notesChanged = FALSE;
    bodyBytes.reset();
    bodySize = 0;
    return matched;
}
