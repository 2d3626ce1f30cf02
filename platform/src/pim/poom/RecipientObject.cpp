/*
 * Gives access to one recipient through an id instead of an index. Each address or name call locks
 * the state, looks the id up again with Index and works on the draft's list at that place, so the
 * index is good only while the lock is held. A new address goes to the draft, not to the store.
 */
#include "pim/poom/RecipientObject.h"

#include "pim/poom/PropsBuffer.h"
#include "pim/store/PropertyCatalog.h"

namespace pal::pim {

void EnsureRecipientIds(ItemState& s) {
    const std::size_t n = s.draft.Recipients().size();
    // Equal sizes count as still matching. Otherwise all are renumbered: ids 1 and 2 with three
    // recipients in the draft become 3, 4 and 5, and objects holding 1 or 2 then fail.
    if (s.recipientIds.size() == n) return;
    s.recipientIds.clear();
    for (std::size_t i = 0; i < n; ++i) s.recipientIds.push_back(s.nextRecipientId++);
}

IUnknown* RecipientObject::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IRecipient) return static_cast<IRecipient*>(this);
    return nullptr;
}

int RecipientObject::Index() {
    EnsureRecipientIds(*state_);
    for (std::size_t i = 0; i < state_->recipientIds.size(); ++i) {
        if (state_->recipientIds[i] == id_) return static_cast<int>(i);
    }
    return -1;
}

HRESULT RecipientObject::get_Address(BSTR* address) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const int i = Index();
    if (i < 0) return E_FAIL;
    return TextOut(PropValue::Text(state_->draft.Recipients()[i].address), address);
}

HRESULT RecipientObject::put_Address(BSTR address) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const int i = Index();
    if (i < 0) return E_FAIL;
    PropValue text = TextIn(address);
    if (text.text.size() > kMaxTextLength) return E_INVALIDARG;
    // The list is replaced as a whole with one address changed, so its length and order still
    // match the ids.
    std::vector<pim::Recipient> list = state_->draft.Recipients();
    list[i].address = text.text;
    state_->draft.SetRecipients(std::move(list));
    return S_OK;
}

HRESULT RecipientObject::get_Name(BSTR* name) {
    std::lock_guard<std::recursive_mutex> guard(state_->lock);
    const int i = Index();
    if (i < 0) return E_FAIL;
    return TextOut(PropValue::Text(state_->draft.Recipients()[i].name), name);
}

HRESULT RecipientObject::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

}  // namespace pal::pim
