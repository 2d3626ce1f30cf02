// COM start-up, class creation and task memory.
#include <cstdlib>

#include "ole/ComClassRegistry.h"
#include "platform/ole.h"

namespace {

// Successful CoInitializeEx calls of this thread not yet undone.
thread_local unsigned t_comInitCount = 0;

}  // namespace

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
    if (reserved) return E_INVALIDARG;
    // The device has a single threading model: every thread may call every
    // object, so the model asked for never conflicts with an earlier call.
    return t_comInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (t_comInitCount > 0) --t_comInitCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if ((context & CLSCTX_INPROC) == 0) return REGDB_E_CLASSNOTREG;
    pal::ComClassFactory factory = pal::FindComClass(clsid);
    if (!factory) return REGDB_E_CLASSNOTREG;
    HRESULT hr = factory(iid, object);
    if (FAILED(hr)) *object = nullptr;
    return hr;
}

LPVOID CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes ? bytes : 1); }

LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T bytes) {
    if (!memory) return CoTaskMemAlloc(bytes);
    if (bytes == 0) {
        std::free(memory);
        return nullptr;
    }
    return std::realloc(memory, bytes);
}

void CoTaskMemFree(LPVOID memory) { std::free(memory); }
