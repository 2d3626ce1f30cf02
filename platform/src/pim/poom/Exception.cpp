/*
 * Answers for one exception of a series from the record copied in at construction, and builds the
 * changed occurrence on request from the shared series state.
 */
#include "pim/poom/Exception.h"

#include "pim/poom/Appointment.h"
#include "pim/store/PimTime.h"

namespace pal::pim {

IUnknown* Exception::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IException) return static_cast<IException*>(this);
    return nullptr;
}

HRESULT Exception::get_OriginalDate(DATE* date) {
    if (!date) return E_POINTER;
    *date = OleDateOf(exception_.originalStart);
    return S_OK;
}

HRESULT Exception::get_Deleted(VARIANT_BOOL* deleted) {
    if (!deleted) return E_POINTER;
    *deleted = exception_.deleted ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT Exception::get_AppointmentItem(IAppointment** appointment) {
    if (!appointment) return E_POINTER;
    *appointment = nullptr;
    // A deleted occurrence has no appointment to show; the out pointer is already null by then.
    if (exception_.deleted) return E_FAIL;
    return Appointment::CreateOccurrence(app_, series_, exception_.originalStart, appointment);
}

// Detaching a copy gives the caller a reference of its own to release, while app_ keeps the
// object's.
HRESULT Exception::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

}  // namespace pal::pim
