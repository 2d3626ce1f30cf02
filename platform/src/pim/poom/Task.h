// A task of the object model.
#pragma once

#include "pim/poom/PimItem.h"

namespace pal::pim {

// Maps the properties of ITask onto the draft's property ids through the typed helpers of PimItem,
// so the plain members hold no state or logic of their own. Each get and put pair must name the
// same id and use helpers of the same type, or a value written through one would not be read back
// by the other. Only recurrence needs more than one property and is written out in the source
// file.
class Task : public PimItem<ITask> {
public:
    // Hands out the interface named by iid, so object must point to a pointer of that interface's
    // type.
    static HRESULT Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object);

    HRESULT STDMETHODCALLTYPE get_Subject(BSTR* v) override { return GetText(PIMPR_SUBJECT, v); }
    HRESULT STDMETHODCALLTYPE put_Subject(BSTR v) override { return PutText(PIMPR_SUBJECT, v); }
    HRESULT STDMETHODCALLTYPE get_Body(BSTR* v) override { return GetText(PIMPR_BODY_TEXT, v); }
    HRESULT STDMETHODCALLTYPE put_Body(BSTR v) override { return PutText(PIMPR_BODY_TEXT, v); }
    HRESULT STDMETHODCALLTYPE get_Categories(BSTR* v) override { return GetText(PIMPR_CATEGORIES, v); }
    HRESULT STDMETHODCALLTYPE put_Categories(BSTR v) override { return PutText(PIMPR_CATEGORIES, v); }
    // RecurrencePattern reads this property and the due date for a task's start and end times, as
    // a task has no properties for them.
    HRESULT STDMETHODCALLTYPE get_StartDate(DATE* v) override { return GetDate(PIMPR_START_DATE, v); }
    HRESULT STDMETHODCALLTYPE put_StartDate(DATE v) override { return PutDate(PIMPR_START_DATE, v); }
    HRESULT STDMETHODCALLTYPE get_DueDate(DATE* v) override { return GetDate(PIMPR_DUE_DATE, v); }
    HRESULT STDMETHODCALLTYPE put_DueDate(DATE v) override { return PutDate(PIMPR_DUE_DATE, v); }
    HRESULT STDMETHODCALLTYPE get_DateCompleted(DATE* v) override { return GetDate(PIMPR_DATE_COMPLETED, v); }
    HRESULT STDMETHODCALLTYPE put_DateCompleted(DATE v) override { return PutDate(PIMPR_DATE_COMPLETED, v); }
    HRESULT STDMETHODCALLTYPE get_Complete(VARIANT_BOOL* v) override { return GetBool(PIMPR_COMPLETE, v); }
    HRESULT STDMETHODCALLTYPE put_Complete(VARIANT_BOOL v) override { return PutBool(PIMPR_COMPLETE, v); }
    HRESULT STDMETHODCALLTYPE get_Importance(long* v) override { return GetLong(PIMPR_IMPORTANCE, v); }
    HRESULT STDMETHODCALLTYPE put_Importance(long v) override { return PutLong(PIMPR_IMPORTANCE, v); }
    HRESULT STDMETHODCALLTYPE get_Sensitivity(long* v) override { return GetLong(PIMPR_SENSITIVITY, v); }
    HRESULT STDMETHODCALLTYPE put_Sensitivity(long v) override { return PutLong(PIMPR_SENSITIVITY, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* v) override { return GetBool(PIMPR_REMINDER_SET, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL v) override { return PutBool(PIMPR_REMINDER_SET, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderTime(DATE* v) override { return GetDate(PIMPR_REMINDER_TIME, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderTime(DATE v) override { return PutDate(PIMPR_REMINDER_TIME, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderOptions(long* v) override { return GetLong(PIMPR_REMINDER_OPTIONS, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderOptions(long v) override { return PutLong(PIMPR_REMINDER_OPTIONS, v); }
    HRESULT STDMETHODCALLTYPE get_ReminderSoundFile(BSTR* v) override { return GetText(PIMPR_REMINDER_SOUND_FILE, v); }
    HRESULT STDMETHODCALLTYPE put_ReminderSoundFile(BSTR v) override { return PutText(PIMPR_REMINDER_SOUND_FILE, v); }
    HRESULT STDMETHODCALLTYPE get_TeamTask(VARIANT_BOOL* v) override { return GetBool(PIMPR_TEAM_TASK, v); }
    HRESULT STDMETHODCALLTYPE put_TeamTask(VARIANT_BOOL v) override { return PutBool(PIMPR_TEAM_TASK, v); }
    // Read only: a task starts to recur through GetRecurrencePattern and stops through
    // ClearRecurrencePattern.
    HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* v) override { return GetBool(PIMPR_IS_RECURRING, v); }
    // Not a plain read, since it gives a task without a pattern a default one. Check
    // get_IsRecurring first when the task must stay as it is.
    HRESULT STDMETHODCALLTYPE GetRecurrencePattern(IRecurrencePattern** pattern) override;
    HRESULT STDMETHODCALLTYPE ClearRecurrencePattern() override;
    // Fails with E_FAIL on a task that does not recur.
    HRESULT STDMETHODCALLTYPE SkipRecurrence() override;
    // The cast holds only because the id asked for is that of ITask, the type copy points to; the
    // two must change together.
    HRESULT STDMETHODCALLTYPE Copy(ITask** copy) override { return CopyAs(IID_ITask, reinterpret_cast<void**>(copy)); }
    using PimItem<ITask>::Copy;
    // The platform's task card comes with the device's dialogs.
    HRESULT STDMETHODCALLTYPE Display() override { return E_NOTIMPL; }
    using PimItem<ITask>::Display;

protected:
    // Must name the same interface as the template argument of PimItem above.
    const IID& TypedIid() const override { return IID_ITask; }

private:
    using PimItem<ITask>::PimItem;
};

}  // namespace pal::pim
