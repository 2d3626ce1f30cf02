#include "pim/poom/Contact.h"

#include "pim/poom/ContactCard.h"
#include "pim/poom/ContactForm.h"

namespace pal::pim {

HRESULT Contact::Create(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object) {
    auto* c = new Contact(app, std::move(state));
    HRESULT hr = c->QueryInterface(iid, object);
    c->Release();
    return hr;
}

// The card copies what it shows before its modal loop, so nothing the loop
// runs can change or release this object under it.
HRESULT Contact::Display() { return Display(GetActiveWindow()); }

HRESULT Contact::Display(HWND owner) {
    ContactCard card(*this);
    return card.Run(owner);
}

// The form, like the card, copies the fields before its modal loop and
// writes them back only after it.
HRESULT Contact::Edit(HWND owner) {
    ContactForm form(*this);
    return form.Run(owner);
}

}  // namespace pal::pim
