// The exceptions of a series (IExceptions): a list taken when it is asked
// for.
#pragma once

#include <vector>

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"
#include "pim/store/AppointmentParts.h"

namespace pal::pim {

// Keeps the exception records it was given at creation and hands them out as separate objects.
// Nothing here changes the list afterwards, so the count and the positions stay the same for the
// object's lifetime, whatever happens to the series.
class Exceptions : public ComBase<IExceptions> {
public:
    static HRESULT Create(const ComRef<Application>& app, ItemStateRef series, std::vector<AppointmentException> list,
                          IExceptions** out);

    HRESULT STDMETHODCALLTYPE get_Count(int* count) override;
    HRESULT STDMETHODCALLTYPE Item(int index, IException** exception) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    // Private, so that objects come from Create, which passes the new object straight to HandOut.
    Exceptions(ComRef<Application> app, ItemStateRef series, std::vector<AppointmentException> list)
        : app_(std::move(app)), series_(std::move(series)), list_(std::move(list)) {}
    ComRef<Application> app_;
    ItemStateRef series_;
    std::vector<AppointmentException> list_;
};

}  // namespace pal::pim
