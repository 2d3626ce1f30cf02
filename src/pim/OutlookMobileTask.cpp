/*
 * Holds one task in memory, fills it from a store record or a POOM item, and writes it back or
 * copies it to an appointment. Dates live twice, as a SYSTEMTIME and as a DATE, and the setters
 * and loaders change both together; DATE_NONE marks a missing date. Loaded properties pass through
 * ApplyProp, while edits go through setters that also keep the completion and reminder flags in
 * step. The day tests, formatters and comparisons work on the DATE form, nearly always by whole
 * day numbers. The change marks for notes and categories decide whether Save writes those fields
 * at all.
 */
#include "pim/OutlookMobileTask.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pim/ComRef.h"
#include "pim/ItemCopy.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "pim/PtrList.h"
#include "pim/Recurrence.h"
#include "pim/SessionFor.h"
#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"

// Categories are not in this list; LoadFromTypedItem reads them from the task object itself. An
// array with fewer entries than its declared count is filled up with zero ids, so the count has to
// change along with the list.
const CEPROPID COutlookMobileTask::kTypedProps[kTypedPropCount] = {
    PIMPR_SUBJECT,
    PIMPR_BODY_TEXT,
    PIMPR_SENSITIVITY,
    PIMPR_IS_RECURRING,
    PIMPR_RECURRING_REGENERATING,
    PIMPR_REMINDER_SET,
    PIMPR_REMINDER_TIME,
    PIMPR_REMINDER_OPTIONS,
    PIMPR_REMINDER_SOUND_FILE,
    PIMPR_IMPORTANCE,
    PIMPR_TEAM_TASK,
    PIMPR_START_DATE,
    PIMPR_DUE_DATE,
    PIMPR_DATE_COMPLETED,
    PIMPR_COMPLETE,
};

// What MatchText loads: the texts that TestText searches, plus a few state fields. Importance,
// start date and reminder stay at their cleared values after such a load.
const CEPROPID COutlookMobileTask::kSearchProps[kSearchPropCount] = {
    PIMPR_SUBJECT,      PIMPR_BODY_TEXT, PIMPR_CATEGORIES,     PIMPR_SENSITIVITY,
    PIMPR_IS_RECURRING, PIMPR_DUE_DATE,  PIMPR_DATE_COMPLETED,
};

namespace {

// Or-ed onto a record's own id to make the wrapper's oid: record 0x2A becomes 0xC000002A.
constexpr CEOID kTaskKind = 0xC0000000u;

void NoDate(SYSTEMTIME& time, DATE& date) {
    SetNoDate(time);
    date = DATE_NONE;
}

// A file time that cannot be converted becomes a missing date rather than a half-filled one. No
// time zone shift is made here.
void FromFileTime(const FILETIME& value, SYSTEMTIME& time, DATE& date) {
    time = SYSTEMTIME{};
    if (!FileTimeToSystemTime(&value, &time)) {
        NoDate(time, date);
        return;
    }
    date = SystemTimeToDate(time);
}

// A date without its time of day.
void DayOf(const SYSTEMTIME* in, SYSTEMTIME& time, DATE& date) {
    // A null pointer is how callers of the date setters take a date away.
    if (!in) {
        NoDate(time, date);
        return;
    }
    time = *in;
    time.wHour = time.wMinute = time.wSecond = time.wMilliseconds = 0;
    date = SystemTimeToDate(time);
}

// Reduces a difference to -1, 0 or 1 without a cast to int, which would turn a gap of 0.25 day
// into 0, that is, equal.
int Sign(double value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// A missing date ranks below every real one. The two DATE_NONE tests must come before the
// subtraction, since DATE_NONE is itself a number and would otherwise be ranked by its value.
int CompareDates(DATE mine, DATE theirs) {
    if (mine == theirs) return 0;
    if (mine == DATE_NONE) return -1;
    if (theirs == DATE_NONE) return 1;
    return Sign(mine - theirs);
}

// The result is an empty string when the date cannot be converted or the formatted text does not
// fit, so callers can always show it.
void FormatShort(DATE date, WCHAR* out, int size) {
    SYSTEMTIME st{};
    if (!DateToSystemTime(date, st)) {
        out[0] = 0;
        return;
    }
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, out, size) == 0) out[0] = 0;
}

}  // namespace

COutlookMobileTask::COutlookMobileTask() { Clear(); }

COutlookMobileTask::~COutlookMobileTask() = default;

// Resets the task's own fields after the base's. The loaders rely on it so that a reused wrapper
// keeps nothing of the item it held before.
void COutlookMobileTask::Clear() {
    recordId = 0;
    ClearBase();
    subject = CeString();
    NoDate(start, startDate);
    NoDate(due, dueDate);
    NoDate(reminder, reminderTime);
    NoDate(completed, completionDate);
    importance = IMPORTANCE_NORMAL;
    sensitivity = 0;
    reminderOptions = 0;
}

// The date and the flag move together: a date marks the task complete, null makes it open again.
void COutlookMobileTask::SetCompleteDate(const SYSTEMTIME* date) {
    if (date) {
        completed = *date;
        completionDate = SystemTimeToDate(completed);
        SetFlag(ITEMFLAG_COMPLETE, TRUE);
    } else {
        NoDate(completed, completionDate);
        SetFlag(ITEMFLAG_COMPLETE, FALSE);
    }
}

// Switching the flag on leaves the completion date as it is, so a task can be complete without
// one; switching it off drops the date.
void COutlookMobileTask::SetCompleteFlag(BOOL on) {
    SetFlag(ITEMFLAG_COMPLETE, on);
    if (!on) NoDate(completed, completionDate);
}

void COutlookMobileTask::SetStartDate(const SYSTEMTIME* date) { DayOf(date, start, startDate); }

// Without a due date a task keeps neither start date nor reminder. The test is on the resulting
// day, not on the pointer, so passing the no-date value explicitly has the same effect as passing
// null.
void COutlookMobileTask::SetDueDate(const SYSTEMTIME* date) {
    DayOf(date, due, dueDate);
    if (DayNumber(dueDate) == DayNumber(DATE_NONE)) {
        NoDate(start, startDate);
        SetNoDate(reminder);
        reminderTime = 0.0;
        SetFlag(ITEMFLAG_REMINDER, FALSE);
    }
}

void COutlookMobileTask::SetReminderTime(const SYSTEMTIME* time) {
    if (!time) {
        reminderTime = 0.0;
        SetNoDate(reminder);
        SetFlag(ITEMFLAG_REMINDER, FALSE);
        return;
    }
    reminder = *time;
    reminderTime = SystemTimeToDate(reminder);
    // Read back from the DATE, so that both forms name the same moment even when the caller
    // changed only some fields of the SYSTEMTIME.
    DateToSystemTime(reminderTime, reminder);
    SetFlag(ITEMFLAG_REMINDER, TRUE);
}

// Only year, month and day are replaced; the time of day stays. With a reminder on 3 May at 9:15
// and a date of 7 May, the result is 7 May at 9:15. Setting it also switches the reminder on.
void COutlookMobileTask::SetReminderDate(const SYSTEMTIME* date) {
    if (!date) {
        SetReminderTime(nullptr);
        return;
    }
    SYSTEMTIME time = reminder;
    time.wYear = date->wYear;
    time.wMonth = date->wMonth;
    time.wDay = date->wDay;
    SetReminderTime(&time);
}

// The counterpart for the clock: hour and minute are replaced, while the day and the seconds stay.
void COutlookMobileTask::SetReminderTimeOfDay(const SYSTEMTIME* time) {
    if (!time) {
        SetReminderTime(nullptr);
        return;
    }
    SYSTEMTIME when = reminder;
    when.wHour = time->wHour;
    when.wMinute = time->wMinute;
    SetReminderTime(&when);
}

BOOL COutlookMobileTask::IsOverdueOn(DWORD day) const { return !IsComplete() && DayNumber(dueDate) < day; }

// The start date decides if there is one, else the due date. A task without a due date is not
// counted as future, even if it has a start date.
BOOL COutlookMobileTask::IsFutureOn(DWORD day) const {
    if (HasNoDueDate()) return FALSE;
    const DATE first = startDate != DATE_NONE ? startDate : dueDate;
    return DayNumber(first) > day;
}

// Looks at the year of the SYSTEMTIME form, so it depends on due and dueDate being set together.
BOOL COutlookMobileTask::HasNoDueDate() const { return due.wYear == 4501; }
BOOL COutlookMobileTask::IsDueOn(DWORD day) const { return DayNumber(dueDate) == day; }
BOOL COutlookMobileTask::StartsOn(DWORD day) const { return DayNumber(startDate) == day; }
BOOL COutlookMobileTask::IsCompletedOn(DWORD day) const { return IsComplete() && DayNumber(completionDate) == day; }

// The due day or the start day alone is enough; the days between count only when both dates exist.
// Start on the 10th and due on the 12th gives active on the 10th, 11th and 12th.
BOOL COutlookMobileTask::IsActiveOn(DWORD day) const {
    if (IsDueOn(day) || StartsOn(day)) return TRUE;
    return startDate != DATE_NONE && dueDate != DATE_NONE && DayNumber(startDate) <= day && day <= DayNumber(dueDate);
}

// Writes the completion date, or sameDayText when that is the shown day. The output stays empty
// for a task without a completion date or when no same-day text is given.
void COutlookMobileTask::FormatCompletedDate(DATE shownDay, WCHAR* out, int size, BOOL,
                                             const WCHAR* sameDayText) const {
    if (!out || size < 1) return;
    out[0] = 0;
    if (DayNumber(completionDate) != DayNumber(shownDay)) {
        if (completionDate != DATE_NONE) FormatShort(completionDate, out, size);
    } else if (sameDayText) {
        // wcsncpy adds no terminator when the text fills the space, hence the explicit zero after
        // it. With size 4, "Today" becomes "Tod".
        wcsncpy(out, sameDayText, static_cast<size_t>(size) - 1);
        out[size - 1] = 0;
    }
}

// Three cases: no due date gives noDateText, another day gives the short date, the shown day gives
// sameDayText. A null text leaves the output empty.
void COutlookMobileTask::FormatDueDate(DATE shownDay, WCHAR* out, int size, BOOL, const WCHAR* noDateText,
                                       const WCHAR* sameDayText) const {
    if (!out || size < 1) return;
    out[0] = 0;
    const WCHAR* text = nullptr;
    if (HasNoDueDate()) {
        text = noDateText;
    } else if (DayNumber(dueDate) != DayNumber(shownDay)) {
        FormatShort(dueDate, out, size);
        return;
    } else {
        text = sameDayText;
    }
    if (text) {
        wcsncpy(out, text, static_cast<size_t>(size) - 1);
        out[size - 1] = 0;
    }
}

// A null task or an unknown key counts as equal, so Compare goes on to its next key.
int COutlookMobileTask::CompareBy(const COutlookMobileTask* other, int key) const {
    if (!other) return 0;
    switch (key) {
        case TASKSORT_SUBJECT: {
            const int c = _wcsicmp(subject, other->subject);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        case TASKSORT_DUEDATE: return CompareDates(dueDate, other->dueDate);
        case TASKSORT_STARTDATE: return CompareDates(startDate, other->startDate);
        case TASKSORT_COMPLETE:
            if (IsComplete() == other->IsComplete()) return 0;
            return IsComplete() ? 1 : -1;
        case TASKSORT_PRIORITY: return importance < other->importance ? -1 : importance > other->importance ? 1 : 0;
        default: return 0;
    }
}

// The first key that tells the tasks apart decides, and a nonzero order turns that key's result
// round. For equal due dates under key1, key2 is asked, and so on; 0 means equal under all three.
int COutlookMobileTask::Compare(const COutlookMobileTask* other, int key1, int order1, int key2, int order2, int key3,
                                int order3) const {
    if (key1 == 0 && key2 == 0 && key3 == 0) return 0;
    const int keys[3] = {key1, key2, key3};
    const int orders[3] = {order1, order2, order3};
    for (int i = 0; i < 3; ++i) {
        const int c = CompareBy(other, keys[i]);
        if (c != 0) return orders[i] ? -c : c;
    }
    return 0;
}

// Null entries keep their places: in A, null, B only slots 0 and 2 are sorted, and the null stays
// in slot 1.
void SortTasks(CPtrList& list, int key1, int order1, int key2, int order2, int key3, int order3) {
    std::vector<COutlookMobileTask*> tasks;
    std::vector<int> slots;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (auto* task = static_cast<COutlookMobileTask*>(list.GetAt(i))) {
            tasks.push_back(task);
            slots.push_back(i);
        }
    }
    // An earlier task stays before a later one unless it compares below it.
    std::stable_sort(tasks.begin(), tasks.end(), [=](const COutlookMobileTask* a, const COutlookMobileTask* b) {
        // Greater comes first, so order 0 sorts downwards and a nonzero order upwards. With order
        // 0, tasks without a due date therefore end up after the dated ones.
        return a->Compare(b, key1, order1, key2, order2, key3, order3) > 0;
    });
    for (size_t i = 0; i < tasks.size(); ++i) list.Data()[slots[i]] = tasks[i];
}

void COutlookMobileTask::ApplyProp(const CEPROPVAL& v) {
    // The schedule properties common to the item kinds are tried first; the switch sees only what
    // that call did not take.
    if (ApplyScheduleProp(v, subject, sensitivity, reminderOptions)) return;
    switch (v.propid) {
        case PIMPR_IMPORTANCE: importance = static_cast<LONG>(v.val.ulVal); break;
        // The team task mark is kept in ITEMFLAG_ALLDAY; Save reads the same flag for
        // put_TeamTask.
        case PIMPR_TEAM_TASK: SetFlag(ITEMFLAG_ALLDAY, v.val.boolVal ? TRUE : FALSE); break;
        case PIMPR_START_DATE: FromFileTime(v.val.filetime, start, startDate); break;
        case PIMPR_DUE_DATE: FromFileTime(v.val.filetime, due, dueDate); break;
        case PIMPR_DATE_COMPLETED:
            FromFileTime(v.val.filetime, completed, completionDate);
            // A completion date in this range implies completion. PIMPR_COMPLETE sets the same
            // flag outright, so whichever of the two is applied later wins.
            if (completionDate >= 0.0 && completionDate <= static_cast<DATE>(DATE_LAST_DAY))
                SetFlag(ITEMFLAG_COMPLETE, TRUE);
            break;
        case PIMPR_OID: recordId = v.val.ulVal; break;
        case PIMPR_COMPLETE: SetFlag(ITEMFLAG_COMPLETE, v.val.boolVal ? TRUE : FALSE); break;
        case PIMPR_REMINDER_TIME: FromFileTime(v.val.filetime, reminder, reminderTime); break;
        case PIMPR_RECURRING_REGENERATING: SetFlag(ITEMFLAG_ALTRECURRENCE, v.val.boolVal ? TRUE : FALSE); break;
        default: break;
    }
}

void COutlookMobileTask::LoadFromRecord(void*, const CEPROPVAL* values, int count) {
    if (!values || count <= 0) return;
    // A wrapper already loaded is emptied first, because a record may lack properties that the old
    // one had.
    if (oid != 0) Clear();
    ApplyProps(values, count);
    // Must follow ApplyProps, which is what sets recordId from PIMPR_OID.
    oid = recordId | kTaskKind;
}

// The return value reflects the property load alone; a recurrence pattern or categories that
// cannot be read do not make it fail.
BOOL COutlookMobileTask::LoadFromTypedItem(IDispatch* item, HWND, BOOL clearFirst, BOOL readRecurrence, UINT flags) {
    if (!item) return FALSE;
    CComRef<ITask> task;
    item->QueryInterface(IID_ITask, task.OutVoid());
    if (!task) return FALSE;
    if (clearFirst) Clear();
    task->get_Oid(&oid);
    const BOOL loaded = LoadFromItem(item, kTypedProps, kTypedPropCount, FALSE, nullptr, 0, FALSE, flags, nullptr);
    // The recurring flag is known only after the properties are loaded, so the pattern is fetched
    // in a second step.
    if (loaded && HasFlag(ITEMFLAG_RECURRING) && readRecurrence) {
        CComRef<IRecurrencePattern> pattern;
        if (SUCCEEDED(task->GetRecurrencePattern(pattern.Out())) && pattern) ReadRecurrence(recurrence, pattern.Get());
    }
    CBstr text;
    if (SUCCEEDED(task->get_Categories(text.Out()))) SetLoadedCategories(text.Text());
    return loaded;
}

HRESULT COutlookMobileTask::Save(CPoomSession* session, HWND, BOOL asNew) {
    SessionFor s(session);
    CComRef<ITask> task;
    // With asNew, a task that already has an oid is written as a second one, and the wrapper then
    // takes the new oid.
    const bool isNew = asNew || oid == 0;
    if (isNew) {
        task.Reset(s->CreateTask());
        if (!task) return E_FAIL;
    } else {
        CComRef<IDispatch> item;
        const HRESULT hr = s->GetItemFromOid(oid, item.Out());
        if (FAILED(hr)) return hr;
        task = item.As<ITask>(IID_ITask);
        if (!task) return E_FAIL;
    }
    // The notes are written only when the user changed them (a new task's
    // when it has any): a save never takes away notes, ink or formatted
    // notes included, that the wrapper did not load.
    if (notesChanged || (isNew && !notes.IsEmpty())) {
        CBstr body(notes);
        task->put_Body(body.Get());
    }
    CBstr subjectText(subject);
    task->put_Subject(subjectText.Get());
    task->put_TeamTask(HasFlag(ITEMFLAG_ALLDAY) ? VARIANT_TRUE : VARIANT_FALSE);
    // Every category, and only when they changed.
    if (isNew ? !GetCategoriesText().IsEmpty() : CategoriesChanged()) {
        CBstr value(GetCategoriesText());
        task->put_Categories(value.Get());
    }
    task->put_Complete(IsComplete() ? VARIANT_TRUE : VARIANT_FALSE);
    task->put_Importance(importance);
    task->put_Sensitivity(sensitivity);
    task->put_DueDate(dueDate);
    // A start date is never written without a due date, matching the rule in SetDueDate.
    task->put_StartDate(dueDate == DATE_NONE ? DATE_NONE : startDate);
    const BOOL reminderSet = HasFlag(ITEMFLAG_REMINDER);
    task->put_ReminderSet(reminderSet ? VARIANT_TRUE : VARIANT_FALSE);
    if (reminderSet) task->put_ReminderTime(reminderTime);
    if (!HasFlag(ITEMFLAG_RECURRING)) {
        VARIANT_BOOL recurring = VARIANT_FALSE;
        // Only a stored task that still recurs needs its pattern removed.
        if (SUCCEEDED(task->get_IsRecurring(&recurring)) && recurring) task->ClearRecurrencePattern();
    } else {
        CComRef<IRecurrencePattern> pattern;
        if (SUCCEEDED(task->GetRecurrencePattern(pattern.Out())) && pattern) WriteRecurrence(recurrence, pattern.Get());
    }
    const HRESULT hr = task->Save();
    // The change marks are cleared only on success, so after a failed save the next attempt still
    // writes the notes and categories.
    if (SUCCEEDED(hr)) {
        if (isNew) task->get_Oid(&oid);
        MarkCategoriesSaved();
        notesChanged = FALSE;
    }
    return hr;
}

int COutlookMobileTask::GetItemType() const { return ITEMKIND_TASK; }

BOOL COutlookMobileTask::GetTitle(CeString& out) const {
    out = subject;
    return TRUE;
}

// Makes an appointment from a saved task; a task without an oid gives 0.
CEOID COutlookMobileTask::CopyToOtherKind() {
    if (oid == 0) return 0;
    CPoomSession session;
    // Declared after the session, so it is released before the session ends.
    CComRef<IAppointment> appointment(session.CreateAppointment());
    if (!appointment) return 0;
    CBstr subjectText(subject);
    appointment->put_Subject(subjectText.Get());
    appointment->put_Sensitivity(sensitivity);
    CopyItemBody(*this, appointment.Get());
    // Noon of the start and due days; of the due day alone without a start
    // date (or a due date: the store keeps none without the other); of today
    // without either.
    DWORD firstDay, lastDay;
    if (startDate != DATE_NONE && dueDate != DATE_NONE) {
        firstDay = DayNumber(startDate);
        lastDay = DayNumber(dueDate);
    } else if (dueDate != DATE_NONE) {
        firstDay = lastDay = DayNumber(dueDate);
    } else if (startDate != DATE_NONE) {
        firstDay = lastDay = DayNumber(startDate);
    } else {
        firstDay = lastDay = DayNumber(Now());
    }
    // Half a day past midnight is noon: day 45000 gives 45000.5. A one-day task thus starts and
    // ends at the same moment.
    appointment->put_Start(firstDay + 0.5);
    appointment->put_End(lastDay + 0.5);
    return SaveItemCopy(*this, appointment.Get());
}

// Searches subject, notes and categories. The prefix test ignores case, but the other one
// upper-cases only the candidate, so its text must come in upper case already. An empty text
// matches.
BOOL COutlookMobileTask::TestText(const WCHAR* text, BOOL prefixOnly, BYTE* buffer, ULONG bufferBytes) const {
    if (!text || !buffer) return FALSE;
    const size_t length = wcslen(text);
    const CeString candidates[3] = {subject, notes, GetCategoriesText()};
    // The buffer's size is in bytes; the copy counts characters.
    WCHAR* chars = reinterpret_cast<WCHAR*>(buffer);
    const size_t charCount = bufferBytes / sizeof(WCHAR);
    for (const CeString& candidate : candidates) {
        if (static_cast<size_t>(candidate.GetLength()) < length) continue;
        if (prefixOnly) {
            if (_wcsnicmp(candidate, text, length) == 0) return TRUE;
            continue;
        }
        if (charCount == 0) continue;
        // Only the part that fits is searched: a buffer of 512 bytes holds 256 characters, so 255
        // of the candidate and the terminator.
        wcsncpy(chars, candidate, charCount - 1);
        chars[charCount - 1] = 0;
        CharUpperBuffW(chars, static_cast<DWORD>(wcslen(chars)));
        if (wcsstr(chars, text)) return TRUE;
    }
    return FALSE;
}

// Overwrites this wrapper with the item's search properties, so it must not be called on one whose
// contents are still needed.
BOOL COutlookMobileTask::MatchText(IDispatch* item, const WCHAR* text, BOOL prefixOnly, BYTE* buffer,
                                   ULONG bufferBytes) {
    if (!item || !text || !buffer) return FALSE;
    Clear();
    oid = 0;
    if (LoadFromItem(item, kSearchProps, kSearchPropCount, TRUE, buffer, bufferBytes, FALSE, 0, nullptr) != TRUE)
        return FALSE;
    // The load has finished with the buffer by now, so TestText may reuse it as its upper-case
    // workspace.
    const BOOL matched = TestText(text, prefixOnly, buffer, bufferBytes);
    // The notes and body served only the search. Dropping them keeps their memory from being held,
    // and the cleared mark keeps them from counting as an edit.
    notes = CeString();
    notesChanged = FALSE;
    bodyBytes.reset();
    bodySize = 0;
    return matched;
}
