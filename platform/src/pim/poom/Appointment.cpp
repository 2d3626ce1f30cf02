/*
 * Serves a whole appointment and a single occurrence of a series with one class. A whole
 * appointment reads, writes, saves and deletes through the shared draft. An occurrence shares the
 * series' state but keeps its own changes in edits_, and Merged lays them over the stored
 * exception to give what Read shows and SaveItem writes. An occurrence is identified by its
 * original start, which stays the same when it is moved. The state's recursive lock guards the
 * draft.
 */
#include "pim/poom/Appointment.h"

#include "pim/poom/Recipients.h"
#include "pim/poom/RecurrencePattern.h"
#include "pim/store/PimTime.h"

namespace pal::pim {

HRESULT Appointment::Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object) {
    auto* a = new Appointment(app, std::move(state));
    HRESULT hr = a->QueryInterface(iid, object);
    a->Release();
    return hr;
}

HRESULT Appointment::CreateOccurrence(const ComRef<Application>& app, ItemStateRef series, LocalTicks originalStart,
                                      IAppointment** out) {
    if (!out) return E_POINTER;
    auto* a = new Appointment(app, std::move(series));
    a->occurrence_ = true;
    a->originalStart_ = originalStart;
    a->edits_.originalStart = originalStart;
    return HandOut<IAppointment>(a, out);
}

// Starts from the stored exception for this original start, if there is one, then lets unsaved
// edits win field by field; a field set in neither stays empty and means the series' value. The
// caller must hold the state's lock.
AppointmentException Appointment::Merged() {
    AppointmentException e;
    for (const AppointmentException& stored : state_->draft.Exceptions()) {
        if (stored.originalStart == originalStart_) e = stored;
    }
    e.originalStart = originalStart_;
    // Clears a stored deletion, so saving an occurrence that was deleted writes it back as a live
    // one.
    e.deleted = false;
    if (edits_.subject) e.subject = edits_.subject;
    if (edits_.location) e.location = edits_.location;
    if (edits_.start) e.start = edits_.start;
    if (edits_.end) e.end = edits_.end;
    if (edits_.allDay) e.allDay = edits_.allDay;
    if (edits_.busyStatus) e.busyStatus = edits_.busyStatus;
    if (edits_.reminderSet) e.reminderSet = edits_.reminderSet;
    if (edits_.reminderMinutes) e.reminderMinutes = edits_.reminderMinutes;
    if (edits_.bodyText) e.bodyText = edits_.bodyText;
    return e;
}

PropValue Appointment::Read(CEPROPID id) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    ItemDraft& series = state_->draft;
    if (!occurrence_) return series.Get(id);
    const AppointmentException e = Merged();
    const LocalTicks start = e.start.value_or(originalStart_);
    // Without an end of its own the occurrence keeps the series' length: moved to 10:00 in a
    // one-hour series, it ends at 11:00.
    const LocalTicks end = e.end.value_or(start + series.SeriesDuration());
    switch (id) {
        case PIMPR_START: return PropValue::Number(start);
        case PIMPR_END: return PropValue::Number(end);
        case PIMPR_DURATION: return PropValue::Number((end - start) / kTicksPerMinute);
        case PIMPR_IS_RECURRING: return PropValue::Number(1);
        case PIMPR_SUBJECT: return e.subject ? PropValue::Text(*e.subject) : series.Get(id);
        case PIMPR_LOCATION: return e.location ? PropValue::Text(*e.location) : series.Get(id);
        case PIMPR_ALL_DAY_EVENT: return e.allDay ? PropValue::Number(*e.allDay) : series.Get(id);
        case PIMPR_BUSY_STATUS: return e.busyStatus ? PropValue::Number(*e.busyStatus) : series.Get(id);
        case PIMPR_REMINDER_SET: return e.reminderSet ? PropValue::Number(*e.reminderSet) : series.Get(id);
        case PIMPR_REMINDER_MINUTES_BEFORE_START:
            return e.reminderMinutes ? PropValue::Number(*e.reminderMinutes) : series.Get(id);
        case PIMPR_BODY_TEXT: return e.bodyText ? PropValue::Text(*e.bodyText) : series.Get(id);
        case PIMPR_BODY_BINARY:
            if (!e.bodyText) return series.Get(id);
            // The binary notes are made from the occurrence's text so that both forms agree; an
            // emptied text reads as no notes instead of falling back to the series'.
            return e.bodyText->empty() ? PropValue::Missing() : PropValue::Blob(BodyStreamOfText(*e.bodyText));
        default: return series.Get(id);
    }
}

Status Appointment::Write(CEPROPID id, const PropValue& v) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (!occurrence_) return state_->draft.Set(id, v);
    const AppointmentException e = Merged();
    const LocalTicks start = e.start.value_or(originalStart_);
    const LocalTicks end = e.end.value_or(start + state_->draft.SeriesDuration());
    // An absent value is kept as an empty string, not as an unset field, because unset would bring
    // the series' text back.
    auto text = [&](std::optional<std::u16string>* slot, std::uint32_t max) {
        if (v.text.size() > max) return Status::Error(ERROR_INVALID_PARAMETER);
        *slot = v.present ? v.text : std::u16string();
        return Status::Ok();
    };
    switch (id) {
        case PIMPR_START:
            // Moving the start carries the end along: 09:00-10:00 moved to 11:00 becomes
            // 11:00-12:00. Both ends are checked first, so a refused value changes neither.
            if (!v.present || !IsStorableDate(v.number) || !IsStorableDate(v.number + (end - start))) {
                return Status::Error(ERROR_INVALID_PARAMETER);
            }
            edits_.start = v.number;
            edits_.end = v.number + (end - start);
            return Status::Ok();
        case PIMPR_END:
            if (!v.present || !IsStorableDate(v.number)) return Status::Error(ERROR_INVALID_PARAMETER);
            // The start is stored together with the end, so the two stay a pair. An end before the
            // start is raised to it: 08:30 against a 09:00 start gives 09:00, a length of zero.
            edits_.start = start;
            edits_.end = std::max(v.number, start);
            return Status::Ok();
        case PIMPR_DURATION:
            // Keeps the start and moves the end: 45 minutes from 09:00 gives 09:45.
            if (v.number < 0 || !IsStorableDate(start + v.number * kTicksPerMinute)) {
                return Status::Error(ERROR_INVALID_PARAMETER);
            }
            edits_.start = start;
            edits_.end = start + v.number * kTicksPerMinute;
            return Status::Ok();
        case PIMPR_SUBJECT: return text(&edits_.subject, kMaxTextLength);
        case PIMPR_LOCATION: return text(&edits_.location, kMaxTextLength);
        case PIMPR_BODY_TEXT: return text(&edits_.bodyText, kMaxBodyLength);
        case PIMPR_ALL_DAY_EVENT: edits_.allDay = v.number != 0; return Status::Ok();
        case PIMPR_REMINDER_SET: edits_.reminderSet = v.number != 0; return Status::Ok();
        case PIMPR_BUSY_STATUS:
            if (v.number < 0 || v.number > 3) return Status::Error(ERROR_INVALID_PARAMETER);
            edits_.busyStatus = static_cast<int>(v.number);
            return Status::Ok();
        case PIMPR_REMINDER_MINUTES_BEFORE_START:
            if (v.number < 0 || v.number > 0x7fffffff) return Status::Error(ERROR_INVALID_PARAMETER);
            edits_.reminderMinutes = static_cast<int>(v.number);
            return Status::Ok();
        default:
            // The series' own properties are changed through the series.
            return Status::Error(ERROR_ACCESS_DENIED);
    }
}

std::function<void()> Appointment::Checkpoint() {
    if (!occurrence_) return PimItem<IAppointment>::Checkpoint();
    // Copying the edits is enough, as an occurrence's Write does not touch the shared draft. The
    // returned function uses this object, so it must run while the object is alive.
    auto saved = std::make_shared<AppointmentException>(edits_);
    return [this, saved] { edits_ = *saved; };
}

HRESULT Appointment::SaveItem() {
    if (!occurrence_) return PimItem<IAppointment>::SaveItem();
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    // Saving the merged exception, not the bare edits, keeps fields from an earlier save, such as
    // a location, when only the subject changed now.
    const AppointmentException e = Merged();
    Status s = SaveOccurrence(*session, state_->draft.Oid(), e);
    if (!s) return s.hresult();
    // Reached only after the store took the exception; on failure the edits stay for another
    // attempt. Once it is noted, Merged finds the values in the draft, so the edits can be
    // emptied.
    state_->draft.NoteException(e);
    edits_ = AppointmentException{};
    edits_.originalStart = originalStart_;
    return S_OK;
}

HRESULT Appointment::DeleteItem() {
    if (!occurrence_) return PimItem<IAppointment>::DeleteItem();
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    // A fresh exception with just the original start and the deleted mark, so unsaved edits are
    // not written with it.
    AppointmentException e;
    e.originalStart = originalStart_;
    e.deleted = true;
    Status s = SaveOccurrence(*session, state_->draft.Oid(), e);
    if (!s) return s.hresult();
    state_->draft.NoteException(e);
    return S_OK;
}

// An occurrence passes the series' state here, so its recipients are those of the series.
HRESULT Appointment::get_Recipients(IRecipients** recipients) { return Recipients::Create(app_, state_, recipients); }

HRESULT Appointment::GetRecurrencePattern(IRecurrencePattern** pattern) {
    if (!pattern) return E_POINTER;
    {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        // An appointment that does not recur starts recurring (weekly on its
        // start's weekday) when its pattern is asked for.
        if (!state_->draft.Recurrence()) {
            Status s = state_->draft.SetRecurrence(state_->draft.DefaultRecurrence());
            if (!s) return s.hresult();
        }
    }
    return RecurrencePattern::Create(app_, state_, pattern);
}

HRESULT Appointment::ClearRecurrencePattern() {
    // The draft belongs to the whole series, so clearing it through one occurrence would end the
    // recurrence for the others too.
    if (occurrence_) return E_ACCESSDENIED;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    state_->draft.ClearRecurrence();
    return S_OK;
}

// A meeting request leaves through the device's outbox once the device has
// mail; until then sending is saving.
HRESULT Appointment::Send() { return SaveItem(); }

// Cancelling a meeting deletes it; the cancellation goes out with the
// device's mail, as a request does.
HRESULT Appointment::Cancel() { return DeleteItem(); }

}  // namespace pal::pim
