/*
 * Creates tasks and handles their recurrence, which lives in the shared draft and is edited
 * through a RecurrencePattern object over the same state.
 */
#include "pim/poom/Task.h"

#include "pim/poom/RecurrencePattern.h"

namespace pal::pim {

HRESULT Task::Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object) {
    auto* t = new Task(app, std::move(state));
    HRESULT hr = t->QueryInterface(iid, object);
    // Drops the creator's reference; the caller's, if QueryInterface gave one, keeps the task
    // alive.
    t->Release();
    return hr;
}

HRESULT Task::GetRecurrencePattern(IRecurrencePattern** pattern) {
    if (!pattern) return E_POINTER;
    {
        std::lock_guard<std::recursive_mutex> guard(state_->lock);
        // Asking for the pattern makes a task recurring: a default rule is set on the draft when
        // it has none.
        if (!state_->draft.Recurrence()) {
            Status s = state_->draft.SetRecurrence(state_->draft.DefaultRecurrence());
            if (!s) return s.hresult();
        }
    }
    return RecurrencePattern::Create(app_, state_, pattern);
}

HRESULT Task::ClearRecurrencePattern() {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    state_->draft.ClearRecurrence();
    return S_OK;
}

HRESULT Task::SkipRecurrence() {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    if (!state_->draft.Recurrence()) return E_FAIL;
    // S_FALSE, when the task could not be advanced, still passes SUCCEEDED.
    return state_->draft.AdvanceTaskOccurrence() ? S_OK : S_FALSE;
}

}  // namespace pal::pim
