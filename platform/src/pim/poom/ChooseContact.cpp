// ChooseContact: the device's contact chooser over the store's contacts.
#include "pim/poom/ContactChooserDialog.h"
#include "platform/kernel.h"

using namespace pal::pim;

// Checks the caller's request, reads the contacts that meet it and lets the user pick one in a
// dialog. The pick goes back into the same structure. The contact's name and the chosen value are
// returned as BSTRs for the caller to free, and only when dwFlags asks for them.
HRESULT ChooseContact(LPCHOOSECONTACT choose) {
    if (!choose) return E_POINTER;
    if (choose->cbSize != sizeof(CHOOSECONTACT) || choose->lpstrRestrictContacts) return E_INVALIDARG;
    if (choose->cRequiredProperties > 0 && !choose->rgpropidRequiredProperties) return E_INVALIDARG;
    std::vector<CEPROPID> required(choose->rgpropidRequiredProperties,
                                   choose->rgpropidRequiredProperties + choose->cRequiredProperties);
    // One id that expands to no property refuses the entire request, before any contact is read.
    for (CEPROPID id : required) {
        if (ExpandRequiredProperty(id).empty()) return E_INVALIDARG;
    }
    // Cleared only after the checks, so a request refused with E_INVALIDARG keeps its old field
    // values.
    choose->oidContactID = 0;
    choose->bstrContactName = nullptr;
    choose->propidSelected = 0;
    choose->bstrPropertyValueSelected = nullptr;

    std::vector<ContactChoice> choices;
    HRESULT hr = ReadContactChoices(required, &choices);
    if (FAILED(hr)) return hr;
    ContactChooserDialog dialog(*choose, std::move(choices));
    switch (dialog.Run()) {
        case ContactChooserDialog::Outcome::Cancelled: return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        case ContactChooserDialog::Outcome::Failed: return E_FAIL;
        case ContactChooserDialog::Outcome::Picked: break;
    }
    const ContactChooserDialog::Picked& picked = dialog.Result();
    choose->oidContactID = picked.oid;
    choose->propidSelected = picked.property;
    if (choose->dwFlags & CCF_RETURNCONTACTNAME) {
        choose->bstrContactName = SysAllocString(picked.name.c_str());
        if (!choose->bstrContactName) return E_OUTOFMEMORY;
    }
    // A zero property id means no property was picked, so the value stays null even with the flag
    // set.
    if ((choose->dwFlags & CCF_RETURNPROPERTYVALUE) && picked.property) {
        choose->bstrPropertyValueSelected = SysAllocString(picked.value.c_str());
        if (!choose->bstrPropertyValueSelected) {
            // Frees the name, so a failed call leaves the caller no string to release. It is null
            // if no name was asked for, which SysFreeString accepts.
            SysFreeString(choose->bstrContactName);
            choose->bstrContactName = nullptr;
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
