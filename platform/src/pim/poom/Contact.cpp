#include "pim/poom/Contact.h"

namespace pal::pim {

HRESULT Contact::Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object) {
    auto* c = new Contact(app, std::move(state));
    HRESULT hr = c->QueryInterface(iid, object);
    c->Release();
    return hr;
}

}  // namespace pal::pim
