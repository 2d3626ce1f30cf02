// The application object (CLSID_Application): logs on and off, hands out the
// default folders and items. Its folders' notification flags are its own:
// logging on with a window registers it with the store's notifications, and
// logging off or going unregisters it.
#pragma once

#include <cstdint>
#include <mutex>

#include "pim/poom/ComBase.h"
#include "pim/store/PropertyCatalog.h"
#include "platform/poom.h"

namespace pal::pim {

class Application : public ComBase<IPOutlookApp2> {
public:
    static HRESULT Create(REFIID iid, void** object);

    HRESULT STDMETHODCALLTYPE Logon(long hWnd) override;
    HRESULT STDMETHODCALLTYPE Logoff() override;
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) override;
    HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) override;
    HRESULT STDMETHODCALLTYPE CreateItem(int itemType, IDispatch** item) override;
    HRESULT STDMETHODCALLTYPE GetItemFromOid(CEOID oid, IDispatch** item) override;
    HRESULT STDMETHODCALLTYPE GetItemFromOidEx(CEOID oid, DWORD flags, IItem** item) override;

    bool LoggedOn();
    // The registration with the notifications (0 without a window).
    std::uint64_t Registration();

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    Application() = default;
    ~Application() override;

    std::mutex lock_;
    bool loggedOn_ = false;
    std::uint64_t registration_ = 0;
};

// Registers CLSID_Application with the device's COM classes.
void RegisterPimStoreClasses();

}  // namespace pal::pim
