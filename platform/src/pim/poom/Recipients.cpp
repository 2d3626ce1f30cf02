/*
 * Edits an appointment's recipient list in its draft and hands out objects for the entries. The
 * draft's list and recipientIds must keep the same length and order, so Add and Remove change both
 * under the state's lock. Callers count from 1. Nothing here saves the item.
 */
#include "pim/poom/Recipients.h"

#include "pim/poom/PropsBuffer.h"
#include "pim/poom/RecipientObject.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

HRESULT Recipients::Create(const ComRef<Application>& app, ItemStateRef state, IRecipients** out) {
    {
        std::lock_guard<std::recursive_mutex> guard(state->lock);
        if (state->draft.Kind() != ItemKind::Appointment) return E_NOTIMPL;
    }
    return HandOut<IRecipients>(new Recipients(app, std::move(state)), out);
}

IUnknown* Recipients::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IRecipients) return static_cast<IRecipients*>(this);
    return nullptr;
}

HRESULT Recipients::Add(BSTR name, IRecipient** recipient) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    PropValue text = TextIn(name);
    if (text.text.size() > kMaxTextLength) return E_INVALIDARG;
    // Must run before the list grows. Were the ids shorter than the list, the next check would
    // renumber them all and cut off the objects already handed out.
    EnsureRecipientIds(*state_);
    std::vector<pim::Recipient> list = state_->draft.Recipients();
    list.push_back(pim::Recipient{text.text, u"", 1});
    state_->draft.SetRecipients(std::move(list));
    const std::uint32_t id = state_->nextRecipientId++;
    state_->recipientIds.push_back(id);
    // A caller may pass null and still have the recipient added.
    if (!recipient) return S_OK;
    return HandOut<IRecipient>(new RecipientObject(app_, state_, id), recipient);
}

HRESULT Recipients::Item(int index, IRecipient** recipient) {
    if (!recipient) return E_POINTER;
    *recipient = nullptr;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    EnsureRecipientIds(*state_);
    // The test for less than 1 comes first, so the cast never sees a negative index.
    if (index < 1 || static_cast<std::size_t>(index) > state_->recipientIds.size()) return E_INVALIDARG;
    return HandOut<IRecipient>(new RecipientObject(app_, state_, state_->recipientIds[index - 1]), recipient);
}

HRESULT Recipients::Remove(int index) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    EnsureRecipientIds(*state_);
    if (index < 1 || static_cast<std::size_t>(index) > state_->recipientIds.size()) return E_INVALIDARG;
    std::vector<pim::Recipient> list = state_->draft.Recipients();
    list.erase(list.begin() + (index - 1));
    // With ids 1, 2 and 3, Remove(2) leaves 1 and 3: the object with id 3 now finds itself at
    // index 1, and one with id 2 fails.
    state_->recipientIds.erase(state_->recipientIds.begin() + (index - 1));
    state_->draft.SetRecipients(std::move(list));
    return S_OK;
}

HRESULT Recipients::get_Count(int* count) {
    if (!count) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    *count = static_cast<int>(state_->draft.Recipients().size());
    return S_OK;
}

HRESULT Recipients::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

}  // namespace pal::pim
