/*
 * Deletes single store items and changes their completion, importance or categories, and turns
 * store errors into readable text. An action given an object id opens its own session, fetches the
 * item as a plain IDispatch and learns its kind by asking for the appointment, task or contact
 * interface. Deletions then run through a function for that kind, which asks its questions first;
 * the store's answers are folded into the PIMDELETE results in one place. The other changes set a
 * property and then save the item, and the save's outcome is part of what the caller gets.
 */
#include "pim/PimActions.h"

#include "pim/ComRef.h"
#include "pim/PimDefs.h"
#include "pim/PimPost.h"
#include "pim/PimPrompt.h"
#include "pim/PimText.h"
#include "pim/PoomSession.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"

namespace {

PimAnswer Ask(HWND owner, UINT textId, PimButtons buttons, PimIcon icon) {
    PimPromptRequest request;
    request.owner = owner;
    request.text = PimText(textId);
    request.buttons = buttons;
    request.icon = icon;
    return PimPrompt(request);
}

PimAnswer AskQuestion(HWND owner, UINT textId) { return Ask(owner, textId, PimQuestionButtons(), PimIcon::Question); }

// Any answer other than Yes counts as a refusal, so a box dismissed in another way deletes
// nothing.
BOOL Confirm(HWND owner, UINT textId) {
    return Ask(owner, textId, PimButtons::YesNo, PimIcon::Exclamation) == PimAnswer::Yes;
}

// The order of the tests matters: S_FALSE is itself a success code, so it has to be caught before
// SUCCEEDED would report it as a deletion. Errors pass through unchanged; being negative, they
// cannot be confused with the results 0 and 1.
int DeleteResult(HRESULT hr) {
    if (hr == S_FALSE) return PIMDELETE_NOTHING;
    // Deleted meanwhile by another program: gone, as the user asked.
    if (hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) return PIMDELETE_DONE;
    if (SUCCEEDED(hr)) return PIMDELETE_DONE;
    return hr;
}

BOOL IsMeeting(IAppointment* appointment) {
    // Starting from 0 makes an appointment whose status is not filled in count as no meeting, so
    // no attendee question is asked for it.
    long status = 0;
    appointment->get_MeetingStatus(&status);
    return status == olMeeting || status == olMeetingReceived;
}

// Deletes a meeting (asking whether its attendees hear of it) or a plain
// appointment, or one occurrence of either.
int DeleteOne(IAppointment* target, BOOL meeting, HWND owner) {
    if (meeting) {
        // Yes cancels the meeting; No only leaves the switch and goes on to the plain delete
        // below. Any other answer keeps the item.
        switch (AskQuestion(owner, IDS_MEETING_NOTIFY)) {
            case PimAnswer::Yes: return DeleteResult(target->Cancel());
            case PimAnswer::No: break;
            default: return PIMDELETE_NOTHING;
        }
    }
    return DeleteResult(target->Delete());
}

}  // namespace

BOOL IsPimItemType(int kind) { return kind >= ITEMKIND_APPOINTMENT && kind <= ITEMKIND_TASK; }

int DeleteItemWithConfirm(CEOID oid, HWND owner, BOOL confirm, DATE occurrenceDay) {
    // Settled before a session is opened, so an empty id costs no logon.
    if (oid == 0) return PIMDELETE_DONE;
    CPoomSession session(owner);
    if (!session.EnsureLoggedOn(FALSE)) return E_FAIL;
    CComRef<IDispatch> item;
    const HRESULT hr = session.GetItemFromOid(oid, item.Out());
    // Only an item the store does not have counts as gone.
    if (hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) return PIMDELETE_DONE;
    // A success code that came without an object becomes E_FAIL; returned as it is, S_OK would
    // read as PIMDELETE_DONE.
    if (FAILED(hr) || !item) return FAILED(hr) ? hr : E_FAIL;
    if (auto appointment = item.As<IAppointment>(IID_IAppointment))
        return DeleteAppointmentWithConfirm(appointment.Get(), owner, confirm, occurrenceDay, IDS_DELETE_RECURRING);
    if (auto task = item.As<ITask>(IID_ITask))
        return DeleteTaskWithConfirm(task.Get(), owner, confirm, IDS_DELETE_RECURRING);
    if (auto contact = item.As<IContact>(IID_IContact)) return DeleteContactWithConfirm(contact.Get(), owner, confirm);
    return PIMDELETE_DONE;
}

// `confirm` governs only the plain yes-or-no path. For a recurring appointment with a known day,
// the series-or-occurrence question is put even when `confirm` is off, because its answer decides
// what is deleted.
int DeleteAppointmentWithConfirm(IAppointment* appointment, HWND owner, BOOL confirm, DATE occurrenceDay,
                                 UINT questionId) {
    if (!appointment) return E_POINTER;
    VARIANT_BOOL recurring = VARIANT_FALSE;
    appointment->get_IsRecurring(&recurring);
    const BOOL meeting = IsMeeting(appointment);
    SYSTEMTIME day{};
    // The tests run left to right: the year is looked at only once the conversion has filled
    // `day`.
    const bool knownDay = occurrenceDay != DATE_NONE && DateToSystemTime(occurrenceDay, day) && IsValidYear(day);
    // Without the day shown there is no occurrence to offer: the series is
    // deleted as a single appointment is.
    if (!recurring || !knownDay) {
        if (confirm && !Confirm(owner, IDS_DELETE_APPOINTMENT)) return PIMDELETE_NOTHING;
        return DeleteOne(appointment, meeting, owner);
    }
    switch (AskQuestion(owner, questionId)) {
        // Yes means the whole series, No the one occurrence. On a smartphone either choice is
        // confirmed once more, whatever `confirm` says.
        case PimAnswer::Yes:
            if (IsPimSmartphone() && !Confirm(owner, IDS_DELETE_APPT_SERIES)) return PIMDELETE_NOTHING;
            return DeleteOne(appointment, meeting, owner);
        case PimAnswer::No: {
            if (IsPimSmartphone() && !Confirm(owner, IDS_DELETE_APPT_OCCURRENCE)) return PIMDELETE_NOTHING;
            CComRef<IRecurrencePattern> pattern;
            if (FAILED(appointment->GetRecurrencePattern(pattern.Out())) || !pattern) return PIMDELETE_NOTHING;
            CComRef<IAppointment> occurrence;
            if (FAILED(pattern->GetOccurrence(static_cast<DATE>(DayNumber(occurrenceDay)), occurrence.Out())) ||
                !occurrence)
                return PIMDELETE_NOTHING;
            // The occurrence takes the meeting flag read from the series; its own status is not
            // asked for.
            const int result = DeleteOne(occurrence.Get(), meeting, owner);
            // Anything but a completed deletion, such as a declined attendee question, returns
            // here, so the series is saved only after its occurrence has gone. The save's result
            // then decides the outcome.
            if (result != PIMDELETE_DONE) return result;
            return DeleteResult(appointment->Save());
        }
        default: return PIMDELETE_NOTHING;
    }
}

// A task that does not recur is deleted after at most one question. A recurring one is either
// deleted as a series or moved past its current occurrence, and that choice is offered regardless
// of `confirm`.
int DeleteTaskWithConfirm(ITask* task, HWND owner, BOOL confirm, UINT questionId) {
    if (!task) return E_POINTER;
    VARIANT_BOOL recurring = VARIANT_FALSE;
    task->get_IsRecurring(&recurring);
    CEOID oid = 0;
    // Read up front for the change message posted after a skip; the deleting paths do not use it.
    task->get_Oid(&oid);
    if (!recurring) {
        if (confirm && !Confirm(owner, IDS_DELETE_TASK)) return PIMDELETE_NOTHING;
        return DeleteResult(task->Delete());
    }
    switch (AskQuestion(owner, questionId)) {
        case PimAnswer::Yes:
            if (IsPimSmartphone() && !Confirm(owner, IDS_DELETE_TASK_SERIES)) return PIMDELETE_NOTHING;
            return DeleteResult(task->Delete());
        case PimAnswer::No: {
            if (IsPimSmartphone() && !Confirm(owner, IDS_SKIP_TASK_OCCURRENCE)) return PIMDELETE_NOTHING;
            HRESULT hr = task->SkipRecurrence();
            // Compared with S_OK rather than tested with SUCCEEDED, so S_FALSE from the skip
            // bypasses the save and ends below as PIMDELETE_NOTHING.
            if (hr == S_OK) hr = task->Save();
            if (FAILED(hr)) return hr;
            if (hr == S_FALSE) return PIMDELETE_NOTHING;
            // The application's session hears of the change at once; a
            // process without one (open, edit, new) relies on the store's own
            // notification.
            if (HWND window = CPoomSession::GetProcessNotificationWindow())
                PimPostMessage(window, PIMCHANGE_CHANGED_LOCAL, oid, PIMFOLDER_TASKS);
            return PIMDELETE_DONE;
        }
        default: return PIMDELETE_NOTHING;
    }
}

int DeleteContactWithConfirm(IContact* contact, HWND owner, BOOL confirm) {
    if (!contact) return E_POINTER;
    if (confirm && !Confirm(owner, IDS_DELETE_CONTACT)) return PIMDELETE_NOTHING;
    return DeleteResult(contact->Delete());
}

HRESULT SetTaskComplete(CEOID oid, int mode) {
    CPoomSession session;
    CComRef<IDispatch> item;
    HRESULT hr = session.GetItemFromOid(oid, item.Out());
    if (FAILED(hr)) return hr;
    auto task = item.As<ITask>(IID_ITask);
    if (!task) return E_INVALIDARG;
    VARIANT_BOOL complete = VARIANT_FALSE;
    switch (mode) {
        case TASKCOMPLETE_CLEAR: complete = VARIANT_FALSE; break;
        case TASKCOMPLETE_SET: complete = VARIANT_TRUE; break;
        // Every mode other than clear and set toggles. VARIANT_TRUE is -1, so the current value is
        // tested for non-zero: -1 becomes VARIANT_FALSE, 0 becomes VARIANT_TRUE.
        default: {
            VARIANT_BOOL now = VARIANT_FALSE;
            task->get_Complete(&now);
            complete = now ? VARIANT_FALSE : VARIANT_TRUE;
            break;
        }
    }
    hr = task->put_Complete(complete);
    if (FAILED(hr)) return hr;
    return task->Save();
}

BOOL SetTaskImportance(CEOID oid, LONG importance) {
    CPoomSession session;
    CComRef<IDispatch> item;
    if (FAILED(session.GetItemFromOid(oid, item.Out()))) return FALSE;
    auto task = item.As<ITask>(IID_ITask);
    if (!task) return FALSE;
    long current = -1;
    // Skips the write and the save when nothing would change. If the current value cannot be read,
    // the new one is written anyway.
    if (SUCCEEDED(task->get_Importance(&current)) && current == importance) return TRUE;
    return SUCCEEDED(task->put_Importance(importance)) && SUCCEEDED(task->Save());
}

// S_FALSE is a success code, so a caller testing only with FAILED would take an unreachable item
// for an updated one.
HRESULT SetItemCategories(CEOID oid, const WCHAR* categories) {
    CPoomSession session;
    CComRef<IDispatch> item;
    if (FAILED(session.GetItemFromOid(oid, item.Out())) || !item) return S_FALSE;
    CBstr text(categories ? categories : u"");
    if (auto appointment = item.As<IAppointment>(IID_IAppointment)) {
        const HRESULT hr = appointment->put_Categories(text.Get());
        return FAILED(hr) ? hr : appointment->Save();
    }
    if (auto task = item.As<ITask>(IID_ITask)) {
        const HRESULT hr = task->put_Categories(text.Get());
        return FAILED(hr) ? hr : task->Save();
    }
    if (auto contact = item.As<IContact>(IID_IContact)) {
        const HRESULT hr = contact->put_Categories(text.Get());
        return FAILED(hr) ? hr : contact->Save();
    }
    return S_FALSE;
}

void FormatPoomError(HRESULT code, WCHAR* out, int size) {
    if (!out || size < 1) return;
    struct Known {
        HRESULT code;
        UINT text;
    };
    // The codes of the store's errors, each with its explanation; the index
    // in the table is shown with it.
    static const Known kKnown[] = {
        {static_cast<HRESULT>(0x80040066u), IDS_STORE_ERROR_NOT_FOUND},
        {static_cast<HRESULT>(0x80040067u), IDS_STORE_ERROR_CHANGED_ELSEWHERE},
        {static_cast<HRESULT>(0x80040068u), IDS_STORE_ERROR_RECURRENCE},
        {static_cast<HRESULT>(0x80040069u), IDS_STORE_ERROR_INVALID_VALUE},
        {static_cast<HRESULT>(0x8004006Au), IDS_STORE_ERROR_RECURRENCE},
        {static_cast<HRESULT>(0x8004006Bu), IDS_STORE_ERROR_FULL},
        {static_cast<HRESULT>(0x8004006Cu), IDS_STORE_ERROR_RECURRENCE},
        {static_cast<HRESULT>(0x8004006Du), IDS_STORE_ERROR_BUSY},
        {E_OUTOFMEMORY, IDS_STORE_ERROR_OUT_OF_MEMORY},
    };
    // The row number is part of the shown text: 0x80040069 stands in row 3 and ends in "(03)".
    // Inserting or reordering rows changes the numbers users see.
    for (int i = 0; i < static_cast<int>(sizeof kKnown / sizeof kKnown[0]); ++i) {
        if (kKnown[i].code != code) continue;
        swprintf(out, static_cast<size_t>(size), u"%s:\n%s\n(%02d)", PimText(IDS_STORE_ERROR), PimText(kKnown[i].text),
                 i);
        return;
    }
    // A code not in the table is shown itself, as eight hex digits: E_FAIL ends in "(80004005)".
    swprintf(out, static_cast<size_t>(size), u"%s:\n%s (%08x)", PimText(IDS_STORE_ERROR),
             PimText(IDS_STORE_ERROR_UNKNOWN), static_cast<unsigned>(code));
}

void ShowPoomError(HRESULT code, HWND owner) {
    WCHAR text[1024];
    // The size is given in characters, not bytes.
    FormatPoomError(code, text, 1024);
    PimPromptRequest request;
    request.owner = owner;
    request.text = text;
    request.buttons = PimButtons::Ok;
    request.icon = PimIcon::Information;
    PimPrompt(request);
}
