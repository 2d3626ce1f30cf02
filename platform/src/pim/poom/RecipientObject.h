// One recipient of an appointment (IRecipient), named by its id in the
// appointment's state so that it stays itself when others are added or
// removed; once removed it fails.
#pragma once

#include <cstdint>

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"

namespace pal::pim {

class RecipientObject : public ComBase<IRecipient> {
public:
    HRESULT STDMETHODCALLTYPE get_Address(BSTR* address) override;
    HRESULT STDMETHODCALLTYPE put_Address(BSTR address) override;
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    friend class Recipients;
    RecipientObject(ComRef<Application> app, ItemStateRef state, std::uint32_t id)
        : app_(std::move(app)), state_(std::move(state)), id_(id) {}
    // The index of this recipient now (state locked), or -1 when it is gone.
    int Index();
    ComRef<Application> app_;
    ItemStateRef state_;
    std::uint32_t id_;
};

// Gives every recipient of the state's draft an id (state locked).
void EnsureRecipientIds(ItemState& state);

}  // namespace pal::pim
