// A default folder of the object model: its item collection, and (through
// IItem) its notification flags, which belong to the application object
// that handed the folder out, and the categories its items bear.
#pragma once

#include "pim/poom/Application.h"
#include "pim/poom/ComBase.h"

namespace pal::pim {

class Folder : public ComBase<IFolder, IItem> {
public:
    static HRESULT Create(const ComRef<Application>& app, int folder, IFolder** out);

    // IFolder
    HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) override;
    HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* itemType) override;
    HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) override;
    HRESULT STDMETHODCALLTYPE AddItemToInfraredFolder(int itemType, IDispatch* item) override;
    HRESULT STDMETHODCALLTYPE SendToInfrared() override;

    // IItem
    HRESULT STDMETHODCALLTYPE GetProps(const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values, ULONG* size,
                                       HANDLE heap) override;
    HRESULT STDMETHODCALLTYPE SetProps(ULONG flags, WORD count, CEPROPVAL* values) override;
    HRESULT STDMETHODCALLTYPE Save() override { return S_OK; }  // the flags took effect when set
    HRESULT STDMETHODCALLTYPE Delete() override { return E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE Display(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Edit(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Oid(CEOID* oid) override;
    HRESULT STDMETHODCALLTYPE Copy(IItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenProperty(CEPROPID, DWORD, IStream**) override { return E_NOTIMPL; }

protected:
    IUnknown* FindInterface(REFIID iid) override;

private:
    Folder(ComRef<Application> app, int folder) : app_(std::move(app)), folder_(folder) {}
    bool HasItems() const { return folder_ != olFolderInfrared; }
    ItemKind Kind() const;

    ComRef<Application> app_;
    const int folder_;  // olFolder*
};

}  // namespace pal::pim
