// The recipients of an appointment (IRecipients) and one recipient
// (IRecipient, RecipientObject), over the appointment's draft: changes are kept until the
// appointment's Save. A recipient object keeps naming its recipient when
// others are added or removed; once its recipient is removed it fails.
#pragma once

#include <cstdint>

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"

namespace pal::pim {

class Recipients : public ComBase<IRecipients> {
public:
    static HRESULT Create(const ComRef<Application>& app, ItemStateRef state, IRecipients** out);

    HRESULT STDMETHODCALLTYPE Add(BSTR name, IRecipient** recipient) override;
    HRESULT STDMETHODCALLTYPE Item(int index, IRecipient** recipient) override;
    HRESULT STDMETHODCALLTYPE Remove(int index) override;
    HRESULT STDMETHODCALLTYPE get_Count(int* count) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    Recipients(ComRef<Application> app, ItemStateRef state) : app_(std::move(app)), state_(std::move(state)) {}
    ComRef<Application> app_;
    ItemStateRef state_;
};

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

}  // namespace pal::pim
