// The recipients of an appointment (IRecipients), over the appointment's
// draft: changes are kept until the appointment's Save.
#pragma once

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

}  // namespace pal::pim
