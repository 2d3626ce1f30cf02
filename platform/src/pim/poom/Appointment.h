// An appointment of the object model: a plain appointment or a series, or
// one occurrence of a series.
//
// An occurrence shares its series' state (so that the series object and its
// pattern see what the occurrence saves) and keeps its own edits until its
// Save, which writes its exception at once; its Delete deletes it at once.
// Its subject, location, times, all-day flag, busy status, reminder and notes
// are its own (the exception's, else the series'); every other property is
// the series' and cannot be changed through the occurrence.
#pragma once

#include "pim/poom/PimItem.h"
#include "pim/store/AppointmentParts.h"

namespace pal::pim {

class Appointment : public PimItem<IAppointment> {
public:
    static HRESULT Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object);
    // The occurrence of `series` that the pattern starts at `originalStart`.
    static HRESULT CreateOccurrence(const ComRef<Application>& app, ItemStateRef series, LocalTicks originalStart,
                                    IAppointment** out);

    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* v) override { return GetText(PIMPR_SUBJECT, v); }
    HRESULT STDMETHODCALLTYPE put_Subject(BSTR v) override { return PutText(PIMPR_SUBJECT, v); }
    HRESULT STDMETHODCALLTYPE get_Location(BSTR* v) override { return GetText(PIMPR_LOCATION, v); }
    HRESULT STDMETHODCALLTYPE put_Location(BSTR v) override { return PutText(PIMPR_LOCATION, v); }
    HRESULT STDMETHODCALLTYPE get_Start(DATE* v) override { return GetDate(PIMPR_START, v); }
    HRESULT STDMETHODCALLTYPE put_Start(DATE v) override { return PutDate(PIMPR_START, v); }
    HRESULT STDMETHODCALLTYPE get_End(DATE* v) override { return GetDate(PIMPR_END, v); }
    HRESULT STDMETHODCALLTYPE put_End(DATE v) override { return PutDate(PIMPR_END, v); }
    HRESULT STDMETHODCALLTYPE get_Duration(long* v) override { return GetLong(PIMPR_DURATION, v); }
    HRESULT STDMETHODCALLTYPE put_Duration(long v) override { return PutLong(PIMPR_DURATION, v); }
    HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* v) override { return GetBool(PIMPR_ALL_DAY_EVENT, v); }
    HRESULT STDMETHODCALLTYPE put_AllDayEvent(VARIANT_BOOL v) override { return PutBool(PIMPR_ALL_DAY_EVENT, v); }
    HRESULT STDMETHODCALLTYPE get_BusyStatus(long* v) override { return GetLong(PIMPR_BUSY_STATUS, v); }
    HRESULT STDMETHODCALLTYPE put_BusyStatus(long v) override { return PutLong(PIMPR_BUSY_STATUS, v); }
    HRESULT STDMETHODCALLTYPE get_Sensitivity(long* v) override { return GetLong(PIMPR_SENSITIVITY, v); }
    HRESULT STDMETHODCALLTYPE put_Sensitivity(long v) override { return PutLong(PIMPR_SENSITIVITY, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* v) override { return GetBool(PIMPR_REMINDER_SET, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL v) override { return PutBool(PIMPR_REMINDER_SET, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderMinutesBeforeStart(long* v) override {
        return GetLong(PIMPR_REMINDER_MINUTES_BEFORE_START, v);
    }
    HRESULT STDMETHODCALLTYPE put_ReminderMinutesBeforeStart(long v) override {
        return PutLong(PIMPR_REMINDER_MINUTES_BEFORE_START, v);
    }
    HRESULT STDMETHODCALLTYPE get_ReminderOptions(long* v) override { return GetLong(PIMPR_REMINDER_OPTIONS, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderOptions(long v) override { return PutLong(PIMPR_REMINDER_OPTIONS, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderSoundFile(BSTR* v) override { return GetText(PIMPR_REMINDER_SOUND_FILE, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderSoundFile(BSTR v) override { return PutText(PIMPR_REMINDER_SOUND_FILE, v); }
    HRESULT STDMETHODCALLTYPE get_Body(BSTR* v) override { return GetText(PIMPR_BODY_TEXT, v); }
    HRESULT STDMETHODCALLTYPE put_Body(BSTR v) override { return PutText(PIMPR_BODY_TEXT, v); }
    HRESULT STDMETHODCALLTYPE get_Categories(BSTR* v) override { return GetText(PIMPR_CATEGORIES, v); }
    HRESULT STDMETHODCALLTYPE put_Categories(BSTR v) override { return PutText(PIMPR_CATEGORIES, v); }
    HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* v) override { return GetBool(PIMPR_IS_RECURRING, v); }
    HRESULT STDMETHODCALLTYPE get_MeetingStatus(long* v) override { return GetLong(PIMPR_MEETING_STATUS, v); }
    HRESULT STDMETHODCALLTYPE get_Recipients(IRecipients** recipients) override;
    HRESULT STDMETHODCALLTYPE GetRecurrencePattern(IRecurrencePattern** pattern) override;
    HRESULT STDMETHODCALLTYPE ClearRecurrencePattern() override;
    HRESULT STDMETHODCALLTYPE Send() override;
    HRESULT STDMETHODCALLTYPE Cancel() override;
    HRESULT STDMETHODCALLTYPE Copy(IAppointment** copy) override {
        return CopyAs(IID_IAppointment, reinterpret_cast<void**>(copy));
    }
    using PimItem<IAppointment>::Copy;
    // The platform's appointment card comes with the device's dialogs.
    HRESULT STDMETHODCALLTYPE Display() override { return E_NOTIMPL; }
    using PimItem<IAppointment>::Display;

protected:
    const IID& TypedIid() const override { return IID_IAppointment; }
    PropValue Read(CEPROPID id) override;
    Status Write(CEPROPID id, const PropValue& value) override;
    std::function<void()> Checkpoint() override;
    HRESULT SaveItem() override;
    HRESULT DeleteItem() override;

private:
    using PimItem<IAppointment>::PimItem;

    // The occurrence's exception as it would be saved now (state locked).
    AppointmentException Merged();

    bool occurrence_ = false;
    LocalTicks originalStart_ = 0;  // occurrences: the start the pattern gives it
    AppointmentException edits_;    // occurrences: the fields changed since its last Save
};

}  // namespace pal::pim
