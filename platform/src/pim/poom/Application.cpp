/*
 * Implements the COM root object from which a program logs on, opens folders and gets items. Logon
 * checks that the thread can have a store session and registers the window for notifications;
 * folder and item requests fail until then. An item request builds or loads an ItemState and
 * passes it to MakeItemObject, which picks the class by the draft's kind. The logon flag and the
 * registration share one mutex.
 */
#include "pim/poom/Application.h"

#include "ole/ComClassRegistry.h"
#include "pim/notify/FolderNotifications.h"
#include "pim/poom/Appointment.h"
#include "pim/poom/Contact.h"
#include "pim/poom/Folder.h"
#include "pim/poom/PimItem.h"
#include "pim/poom/PropertyStream.h"
#include "pim/poom/Task.h"

namespace pal::pim {

// Returns the calling thread's session with S_OK in hr, or null with the store's error there.
// Callers ask again on each call because a session belongs to its thread.
StoreSession* SessionOrFail(HRESULT* hr) {
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    *hr = session ? S_OK : s.hresult();
    return session;
}

HRESULT MakeItemObject(const ComRef<Application>& app, ItemStateRef state, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    ItemKind kind;
    {
        // The guard ends before state is moved into a Create call, so the lock is not held while
        // the reference changes hands.
        std::lock_guard<std::recursive_mutex> guard(state->lock);
        kind = state->draft.Kind();
    }
    switch (kind) {
        case ItemKind::Appointment: return Appointment::Create(app, std::move(state), iid, object);
        case ItemKind::Task: return Task::Create(app, std::move(state), iid, object);
        case ItemKind::Contact: return Contact::Create(app, std::move(state), iid, object);
    }
    return E_FAIL;
}

HRESULT OpenPropertyStream(ItemStateRef state, CEPROPID id, DWORD mode, IStream** stream) {
    return PropertyStream::Create(std::move(state), id, mode, stream);
}

HRESULT Application::Create(REFIID iid, void** object) {
    auto* app = new Application();
    HRESULT hr = app->QueryInterface(iid, object);
    // Drops the creating reference: on success the caller's interface pointer keeps the object
    // alive, and on failure the object goes away here.
    app->Release();
    return hr;
}

Application::~Application() {
    if (registration_) FolderNotifications::Unregister(registration_);
}

IUnknown* Application::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IPOutlookApp || iid == IID_IPOutlookApp2) {
        return static_cast<IPOutlookApp2*>(this);
    }
    return nullptr;
}

bool Application::LoggedOn() {
    std::lock_guard<std::mutex> guard(lock_);
    return loggedOn_;
}

std::uint64_t Application::Registration() {
    std::lock_guard<std::mutex> guard(lock_);
    return registration_;
}

HRESULT Application::Logon(long hWnd) {
    std::lock_guard<std::mutex> guard(lock_);
    // A repeated logon changes nothing, even with a different window; switching windows takes a
    // Logoff first.
    if (loggedOn_) return S_OK;
    HRESULT hr;
    // Tried before registering, so a failed logon leaves no registration behind.
    if (!SessionOrFail(&hr)) return hr;
    // The window's handle travels in a long, which is pointer-sized here.
    registration_ = FolderNotifications::Register(reinterpret_cast<HWND>(static_cast<LONG_PTR>(hWnd)));
    loggedOn_ = true;
    return S_OK;
}

HRESULT Application::Logoff() {
    std::lock_guard<std::mutex> guard(lock_);
    if (registration_) FolderNotifications::Unregister(registration_);
    // Zero keeps a second Logoff or the destructor from unregistering the same id again.
    registration_ = 0;
    loggedOn_ = false;
    return S_OK;
}

HRESULT Application::get_Version(BSTR* version) {
    if (!version) return E_POINTER;
    *version = SysAllocString(u"2.0");
    return *version ? S_OK : E_OUTOFMEMORY;
}

HRESULT Application::GetDefaultFolder(int folder, IFolder** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (!LoggedOn()) return E_FAIL;
    if (folder != olFolderCalendar && folder != olFolderContacts && folder != olFolderTasks &&
        folder != olFolderInfrared) {
        return E_INVALIDARG;
    }
    return Folder::Create(ComRef<Application>::Share(this), folder, result);
}

HRESULT Application::CreateItem(int itemType, IDispatch** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (!LoggedOn()) return E_FAIL;
    if (itemType != olAppointmentItem && itemType != olContactItem && itemType != olTaskItem) return E_INVALIDARG;
    // The item type is cast straight to ItemKind, so the two numberings must stay equal.
    auto state = std::make_shared<ItemState>(ItemDraft::New(static_cast<ItemKind>(itemType)));
    return MakeItemObject(ComRef<Application>::Share(this), std::move(state), IID_IDispatch,
                          reinterpret_cast<void**>(item));
}

HRESULT Application::GetItemFromOid(CEOID oid, IDispatch** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (!LoggedOn()) return E_FAIL;
    ItemKind kind;
    // An id of no item kind is refused before a session is asked for; an id that Load cannot serve
    // fails with Load's own status.
    if (!KindOfOid(oid, &kind)) return E_INVALIDARG;
    HRESULT hr;
    StoreSession* session = SessionOrFail(&hr);
    if (!session) return hr;
    auto draft = ItemDraft::Load(*session, oid);
    if (!draft) return draft.status().hresult();
    return MakeItemObject(ComRef<Application>::Share(this), std::make_shared<ItemState>(std::move(*draft)),
                          IID_IDispatch, reinterpret_cast<void**>(item));
}

HRESULT Application::GetItemFromOidEx(CEOID oid, DWORD flags, IItem** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (flags != 0) return E_INVALIDARG;
    IDispatch* dispatch = nullptr;
    HRESULT hr = GetItemFromOid(oid, &dispatch);
    if (FAILED(hr)) return hr;
    hr = dispatch->QueryInterface(IID_IItem, reinterpret_cast<void**>(item));
    // QueryInterface took its own reference if it succeeded, so this one is released either way.
    dispatch->Release();
    return hr;
}

void RegisterPimStoreClasses() {
    RegisterComClass(CLSID_Application, [](REFIID iid, void** object) { return Application::Create(iid, object); });
}

}  // namespace pal::pim
