/*
 * Serves a recurrence pattern to COM callers straight from the item's shared draft, with no copy
 * of its own kept between calls. The pattern's fields go through ReadRule and ChangeRule, which
 * lock the state and fail when the draft has no recurrence. The times of day and the duration are
 * properties of the item instead, so they are read and set on the draft directly and do not check
 * for a recurrence. Exceptions and single occurrences are handed out as further objects over the
 * same state, created after the lock is let go.
 */
#include "pim/poom/RecurrencePattern.h"

#include "pim/poom/Appointment.h"
#include "pim/poom/Exceptions.h"
#include "pim/poom/PropsBuffer.h"
#include "pim/store/Occurrences.h"
#include "pim/store/PimTime.h"

namespace pal::pim {

namespace {

// A count given when a pattern without end gets one.
constexpr int kDefaultOccurrences = 10;

bool IsAppointment(const ItemDraft& d) { return d.Kind() == ItemKind::Appointment; }

HRESULT OutLong(long* out, long v) {
    if (!out) return E_POINTER;
    *out = v;
    return S_OK;
}

}  // namespace

HRESULT RecurrencePattern::Create(const ComRef<Application>& app, ItemStateRef state, IRecurrencePattern** out) {
    return HandOut<IRecurrencePattern>(new RecurrencePattern(app, std::move(state)), out);
}

// Both ids are answered with the same IRecurrencePattern pointer; null tells the caller that the
// id is not one of these.
IUnknown* RecurrencePattern::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IRecurrencePattern) return static_cast<IRecurrencePattern*>(this);
    return nullptr;
}

// The callback runs with the lock still held, because the rule it gets is a reference into the
// draft and not a copy.
template <typename F>
HRESULT RecurrencePattern::ReadRule(F read) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const auto& rule = state_->draft.Recurrence();
    if (!rule) return E_FAIL;
    return read(*rule);
}

// The change works on a copy, so a callback that fails leaves the draft as it was. The whole rule
// is then set at once, and a refusal by SetRecurrence comes back as the put's result. Fields the
// callback does not touch keep their values.
template <typename F>
HRESULT RecurrencePattern::ChangeRule(F change) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const auto& current = state_->draft.Recurrence();
    if (!current) return E_FAIL;
    RecurrenceRule rule = *current;
    HRESULT hr = change(rule);
    if (FAILED(hr)) return hr;
    return state_->draft.SetRecurrence(rule).hresult();
}

HRESULT RecurrencePattern::get_RecurrenceType(long* v) {
    return ReadRule([&](const RecurrenceRule& r) { return OutLong(v, static_cast<long>(r.type)); });
}
// Only the type changes here; interval, masks and days stay as they were and go to SetRecurrence
// together with the new type.
HRESULT RecurrencePattern::put_RecurrenceType(long v) {
    if (!IsValidRecurrenceType(static_cast<int>(v)) || v < 0) return E_INVALIDARG;
    return ChangeRule([&](RecurrenceRule& r) {
        r.type = static_cast<RecurrenceType>(v);
        return S_OK;
    });
}

// The series' times of day: the start's, and the end's (the date part of
// both is 0).
HRESULT RecurrencePattern::get_StartTime(DATE* v) {
    if (!v) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    // A task has no time properties of this kind, so its start date stands in. The result is built
    // on 30 December 1899, day 0 of an OLE date, which leaves just the fraction: a start at 18:00
    // gives 0.75.
    const CEPROPID id = IsAppointment(state_->draft) ? PIMPR_START : PIMPR_START_DATE;
    *v = OleDateOf(StartOfDay(DayOfCivil(1899, 12, 30)) + TimeOfDay(state_->draft.Get(id).number));
    return S_OK;
}
HRESULT RecurrencePattern::put_StartTime(DATE v) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (!IsAppointment(state_->draft)) return E_NOTIMPL;
    auto t = TicksOfOleDate(v);
    if (!t) return E_INVALIDARG;
    const LocalTicks start = state_->draft.Get(PIMPR_START).number;
    // The start keeps its day and takes only the time from v: Monday 09:30 with a v of 14:00
    // becomes Monday 14:00. The date part of v is ignored.
    return state_->draft.Set(PIMPR_START, PropValue::Number(start - TimeOfDay(start) + TimeOfDay(*t))).hresult();
}
HRESULT RecurrencePattern::get_EndTime(DATE* v) {
    if (!v) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const CEPROPID id = IsAppointment(state_->draft) ? PIMPR_END : PIMPR_DUE_DATE;
    *v = OleDateOf(StartOfDay(DayOfCivil(1899, 12, 30)) + TimeOfDay(state_->draft.Get(id).number));
    return S_OK;
}
HRESULT RecurrencePattern::put_EndTime(DATE v) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (!IsAppointment(state_->draft)) return E_NOTIMPL;
    auto t = TicksOfOleDate(v);
    if (!t) return E_INVALIDARG;
    // The end on the start's day, or the next day when that time comes
    // before the start's.
    const LocalTicks start = state_->draft.Get(PIMPR_START).number;
    // With a start on Monday 22:00 and a v of 01:00 this first gives Monday 01:00, which is before
    // the start, so a day is added and the end is Tuesday 01:00. A time equal to the start's stays
    // on the same day and gives a length of zero.
    LocalTicks end = start - TimeOfDay(start) + TimeOfDay(*t);
    if (end < start) end += kTicksPerDay;
    return state_->draft.Set(PIMPR_END, PropValue::Number(end)).hresult();
}
HRESULT RecurrencePattern::get_Duration(long* v) {
    if (!v) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (!IsAppointment(state_->draft)) return E_NOTIMPL;
    *v = static_cast<long>(state_->draft.Get(PIMPR_DURATION).number);
    return S_OK;
}
HRESULT RecurrencePattern::put_Duration(long v) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (!IsAppointment(state_->draft)) return E_NOTIMPL;
    return state_->draft.Set(PIMPR_DURATION, PropValue::Number(v)).hresult();
}

// The recurrence is checked before the pointer, so a null v on an item without one gives E_FAIL
// and not E_POINTER.
HRESULT RecurrencePattern::get_PatternStartDate(DATE* v) {
    return ReadRule([&](const RecurrenceRule& r) {
        if (!v) return E_POINTER;
        *v = OleDateOf(StartOfDay(r.startDay));
        return S_OK;
    });
}
HRESULT RecurrencePattern::put_PatternStartDate(DATE v) {
    PropValue day;
    HRESULT hr = DateIn(v, &day);
    // A pattern must start on some day, so an absent date is refused here, while
    // put_PatternEndDate takes it to mean no end.
    if (FAILED(hr) || !day.present) return E_INVALIDARG;
    return ChangeRule([&](RecurrenceRule& r) {
        r.startDay = DayOf(day.number);
        return S_OK;
    });
}

HRESULT RecurrencePattern::get_NoEndDate(VARIANT_BOOL* v) {
    return ReadRule([&](const RecurrenceRule& r) {
        if (!v) return E_POINTER;
        *v = r.end == RecurrenceEnd::Never ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}
HRESULT RecurrencePattern::put_NoEndDate(VARIANT_BOOL v) {
    return ChangeRule([&](RecurrenceRule& r) {
        if (v) {
            r.end = RecurrenceEnd::Never;
        } else if (r.end == RecurrenceEnd::Never) {
            r.end = RecurrenceEnd::AfterCount;
            r.occurrences = kDefaultOccurrences;
        }
        return S_OK;
    });
}

// An end day is given for patterns that end after a count too, so endDay counts there as well and
// not just for ByDate.
HRESULT RecurrencePattern::get_PatternEndDate(DATE* v) {
    return ReadRule([&](const RecurrenceRule& r) {
        if (!v) return E_POINTER;
        *v = r.end == RecurrenceEnd::Never ? kDateNone : OleDateOf(StartOfDay(r.endDay));
        return S_OK;
    });
}
HRESULT RecurrencePattern::put_PatternEndDate(DATE v) {
    PropValue day;
    HRESULT hr = DateIn(v, &day);
    if (FAILED(hr)) return hr;
    // Giving an end date replaces an end by count, and an absent date makes the pattern endless.
    // The occurrences field is not touched in either case.
    return ChangeRule([&](RecurrenceRule& r) {
        if (!day.present) {
            r.end = RecurrenceEnd::Never;
        } else {
            r.end = RecurrenceEnd::ByDate;
            r.endDay = DayOf(day.number);
        }
        return S_OK;
    });
}

HRESULT RecurrencePattern::get_Occurrences(long* v) {
    return ReadRule([&](const RecurrenceRule& r) { return OutLong(v, r.occurrences); });
}
// Setting a count also switches the pattern to end after that count, whatever end it had before.
HRESULT RecurrencePattern::put_Occurrences(long v) {
    if (v < 1 || v > kMaxOccurrences) return E_INVALIDARG;
    return ChangeRule([&](RecurrenceRule& r) {
        r.end = RecurrenceEnd::AfterCount;
        r.occurrences = static_cast<int>(v);
        return S_OK;
    });
}

// Makes the get and put of a plain number field. The range is inclusive and checked before the
// lock is taken; whether the value suits the pattern's type is not checked here, and SetRecurrence
// gets the rule as it stands.
#define PALVERO_PATTERN_FIELD(Name, field, low, high)                                  \
    HRESULT RecurrencePattern::get_##Name(long* v) {                                   \
        return ReadRule([&](const RecurrenceRule& r) { return OutLong(v, r.field); }); \
    }                                                                                  \
    HRESULT RecurrencePattern::put_##Name(long v) {                                    \
        if (v < (low) || v > (high)) return E_INVALIDARG;                              \
        return ChangeRule([&](RecurrenceRule& r) {                                     \
            r.field = static_cast<int>(v);                                             \
            return S_OK;                                                               \
        });                                                                            \
    }
// Zero is accepted for each of these fields. The mask's limit of 127 is seven bits, one for each
// day of the week.
PALVERO_PATTERN_FIELD(Interval, interval, 0, 999)
PALVERO_PATTERN_FIELD(DayOfWeekMask, dayOfWeekMask, 0, 127)
PALVERO_PATTERN_FIELD(DayOfMonth, dayOfMonth, 0, 31)
PALVERO_PATTERN_FIELD(Instance, instance, 0, 5)
PALVERO_PATTERN_FIELD(MonthOfYear, monthOfYear, 0, 12)
#undef PALVERO_PATTERN_FIELD

HRESULT RecurrencePattern::get_Exceptions(IExceptions** exceptions) {
    // The list is copied under the lock and handed over afterwards, so the new object starts from
    // a snapshot of the exceptions.
    std::vector<AppointmentException> list;
    {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        if (!state_->draft.Recurrence()) return E_FAIL;
        list = state_->draft.Exceptions();
    }
    return Exceptions::Create(app_, state_, std::move(list), exceptions);
}

// The temporary ComRef takes a reference of its own and Detach passes it to the caller, who must
// release it; app_ keeps its own.
HRESULT RecurrencePattern::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

// Finds the occurrence by the day of date alone, so its time of day does not matter. The out
// pointer is cleared first and stays null on the failures found here.
HRESULT RecurrencePattern::GetOccurrence(DATE date, IAppointment** occurrence) {
    if (!occurrence) return E_POINTER;
    *occurrence = nullptr;
    auto ticks = TicksOfOleDate(date);
    if (!ticks) return E_INVALIDARG;
    LocalTicks original;
    {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        ItemDraft& d = state_->draft;
        if (!IsAppointment(d)) return E_NOTIMPL;
        // A series that is still new has no occurrences to hand out yet, so it is answered like
        // one that does not recur.
        if (!d.Recurrence() || d.IsNew()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        // A negative series length is raised to 0 before the search.
        SeriesTimes series{*d.Recurrence(), d.Get(PIMPR_START).number, std::max<LocalTicks>(0, d.SeriesDuration())};
        auto found = OccurrenceOnDay(series, d.Exceptions(), DayOf(*ticks));
        if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        // The occurrence is named by its start in the pattern, not by the day asked for, as
        // exceptions are.
        original = found->originalStart;
    }
    return Appointment::CreateOccurrence(app_, state_, original, occurrence);
}

}  // namespace pal::pim
