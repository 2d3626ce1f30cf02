// RegistryNotifyWindow and RegistryCloseNotification: the state and
// notification broker's calls for windows.
#include "platform/registry.h"
#include "platform/user.h"
#include "registry/DeviceStateKeeper.h"
#include "registry/RegistryKeyTable.h"
#include "registry/RegistryWatches.h"

using namespace pal;

HRESULT RegistryNotifyWindow(HKEY key, LPCWSTR subKey, LPCWSTR valueName, HWND window, UINT message, DWORD userData,
                             NOTIFICATIONCONDITION* condition, HREGNOTIFY* notify) {
    if (!notify) return E_INVALIDARG;
    *notify = nullptr;
    if (condition) return E_NOTIMPL;
    if (!RegistryKeyTable::IsRootKey(key) || !IsWindow(window)) return E_INVALIDARG;
    // The values the device keeps exist, and are kept, from the first watch.
    DeviceStateKeeper::Start();
    HREGNOTIFY handle = RegistryWatches::Instance().Add(key, subKey, valueName, window, message, userData);
    if (!handle) return E_INVALIDARG;
    *notify = handle;
    return S_OK;
}

HRESULT RegistryCloseNotification(HREGNOTIFY notify) {
    return RegistryWatches::Instance().Remove(notify) ? S_OK : E_INVALIDARG;
}
