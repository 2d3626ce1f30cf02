// The recurrence pattern of an appointment or task, over the item's draft:
// every put changes the draft's pattern (kept until the item's Save).
#pragma once

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"

namespace pal::pim {

// A view of the recurrence held in an item's draft, with nothing stored beyond references to the
// application and the shared state. Several such objects over one state see each other's changes
// at once, since each call reads the draft again under its lock. If the item's recurrence is
// cleared while a caller still holds this object, the pattern members fail with E_FAIL rather than
// show old values.
class RecurrencePattern : public ComBase<IRecurrencePattern> {
public:
    // The new object shares the state with the item, so it can outlive the item object it came
    // from.
    static HRESULT Create(const ComRef<Application>& app, ItemStateRef state, IRecurrencePattern** out);

    HRESULT STDMETHODCALLTYPE get_RecurrenceType(long* v) override;
    HRESULT STDMETHODCALLTYPE put_RecurrenceType(long v) override;
    HRESULT STDMETHODCALLTYPE get_StartTime(DATE* v) override;
    // Tasks have no times of day to set: this, put_EndTime and both Duration members return
    // E_NOTIMPL for them.
    HRESULT STDMETHODCALLTYPE put_StartTime(DATE v) override;
    HRESULT STDMETHODCALLTYPE get_EndTime(DATE* v) override;
    HRESULT STDMETHODCALLTYPE put_EndTime(DATE v) override;
    HRESULT STDMETHODCALLTYPE get_PatternStartDate(DATE* v) override;
    HRESULT STDMETHODCALLTYPE put_PatternStartDate(DATE v) override;
    HRESULT STDMETHODCALLTYPE get_NoEndDate(VARIANT_BOOL* v) override;
    // The ways to end a pattern exclude each other, so this put, put_PatternEndDate and
    // put_Occurrences can each replace what another one set.
    HRESULT STDMETHODCALLTYPE put_NoEndDate(VARIANT_BOOL v) override;
    HRESULT STDMETHODCALLTYPE get_PatternEndDate(DATE* v) override;
    HRESULT STDMETHODCALLTYPE put_PatternEndDate(DATE v) override;
    HRESULT STDMETHODCALLTYPE get_Interval(long* v) override;
    HRESULT STDMETHODCALLTYPE put_Interval(long v) override;
    HRESULT STDMETHODCALLTYPE get_DayOfWeekMask(long* v) override;
    HRESULT STDMETHODCALLTYPE put_DayOfWeekMask(long v) override;
    HRESULT STDMETHODCALLTYPE get_DayOfMonth(long* v) override;
    HRESULT STDMETHODCALLTYPE put_DayOfMonth(long v) override;
    HRESULT STDMETHODCALLTYPE get_Instance(long* v) override;
    HRESULT STDMETHODCALLTYPE put_Instance(long v) override;
    HRESULT STDMETHODCALLTYPE get_Duration(long* v) override;
    HRESULT STDMETHODCALLTYPE put_Duration(long v) override;
    HRESULT STDMETHODCALLTYPE get_MonthOfYear(long* v) override;
    HRESULT STDMETHODCALLTYPE put_MonthOfYear(long v) override;
    HRESULT STDMETHODCALLTYPE get_Occurrences(long* v) override;
    HRESULT STDMETHODCALLTYPE put_Occurrences(long v) override;
    HRESULT STDMETHODCALLTYPE get_Exceptions(IExceptions** exceptions) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;
    // For appointments only; a day without an occurrence gives ERROR_NOT_FOUND as an HRESULT.
    HRESULT STDMETHODCALLTYPE GetOccurrence(DATE date, IAppointment** occurrence) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    RecurrencePattern(ComRef<Application> app, ItemStateRef state) : app_(std::move(app)), state_(std::move(state)) {}
    // Reads the pattern (state locked); E_FAIL when the item recurs no more.
    template <typename F>
    HRESULT ReadRule(F read);
    // Changes a copy of the pattern and sets it on the draft.
    template <typename F>
    HRESULT ChangeRule(F change);

    ComRef<Application> app_;
    // Its lock guards the draft and is recursive, so a thread that already holds it can take it
    // again.
    ItemStateRef state_;
};

}  // namespace pal::pim
