// One exception of a series (IException): the occurrence it changed or
// deleted.
#pragma once

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"
#include "pim/poom/ItemState.h"
#include "pim/store/AppointmentParts.h"

namespace pal::pim {

// Holds a copy of one exception record together with references to the application and the series,
// so it stays usable after the list that made it is gone. The series state is passed on when the
// changed occurrence is asked for.
class Exception : public ComBase<IException> {
public:
    HRESULT STDMETHODCALLTYPE get_OriginalDate(DATE* date) override;
    HRESULT STDMETHODCALLTYPE get_Deleted(VARIANT_BOOL* deleted) override;
    HRESULT STDMETHODCALLTYPE get_AppointmentItem(IAppointment** appointment) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    // The constructor is private, and Exceptions::Item is where these objects are made.
    friend class Exceptions;
    Exception(ComRef<Application> app, ItemStateRef series, AppointmentException e)
        : app_(std::move(app)), series_(std::move(series)), exception_(std::move(e)) {}
    ComRef<Application> app_;
    ItemStateRef series_;
    AppointmentException exception_;
};

}  // namespace pal::pim
