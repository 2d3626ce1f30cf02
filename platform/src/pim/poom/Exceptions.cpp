/*
 * Serves a fixed list of exceptions by count and position. Create takes over the vector, and Item
 * wraps a copy of the chosen record in a new Exception that shares the application and the series.
 */
#include "pim/poom/Exceptions.h"

#include "pim/poom/Exception.h"
#include "pim/store/PimTime.h"

namespace pal::pim {

HRESULT Exceptions::Create(const ComRef<Application>& app, ItemStateRef series, std::vector<AppointmentException> list,
                           IExceptions** out) {
    return HandOut<IExceptions>(new Exceptions(app, std::move(series), std::move(list)), out);
}

IUnknown* Exceptions::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IExceptions) return static_cast<IExceptions*>(this);
    return nullptr;
}

HRESULT Exceptions::get_Count(int* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int>(list_.size());
    return S_OK;
}

HRESULT Exceptions::Item(int index, IException** exception) {
    if (!exception) return E_POINTER;
    *exception = nullptr;
    // Positions count from 1: in a list of three, 1 to 3 are valid and 0 or 4 is refused. The
    // lower bound is tested first, so the cast never sees a negative number.
    if (index < 1 || static_cast<std::size_t>(index) > list_.size()) return E_INVALIDARG;
    return HandOut<IException>(new Exception(app_, series_, list_[static_cast<std::size_t>(index - 1)]), exception);
}

HRESULT Exceptions::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

}  // namespace pal::pim
