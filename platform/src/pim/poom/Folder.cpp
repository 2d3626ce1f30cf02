/*
 * Presents one default folder both as a source of item collections and as an item with properties.
 * The folder number decides the item kind, and the kind in turn selects the table behind the
 * collection, the oid and the categories. Notification flags are kept under the application's
 * registration instead of in this object, so reading and setting them both go through app_.
 */
#include "pim/poom/Folder.h"

#include "pim/notify/FolderNotifications.h"
#include "pim/poom/ItemCollection.h"
#include "pim/poom/PimItem.h"
#include "pim/poom/PropsBuffer.h"
#include "pim/store/CategoryStore.h"

namespace pal::pim {

HRESULT Folder::Create(const ComRef<Application>& app, int folder, IFolder** out) {
    return HandOut<IFolder>(new Folder(app, folder), out);
}

IUnknown* Folder::FindInterface(REFIID iid) {
    if (iid == IID_IDispatch || iid == IID_IFolder) return static_cast<IFolder*>(this);
    if (iid == IID_IItem) return static_cast<IItem*>(this);
    return nullptr;
}

// Every number other than contacts and tasks falls to Appointment, the infrared folder included.
// Callers that go on to a table therefore check HasItems first.
ItemKind Folder::Kind() const {
    switch (folder_) {
        case olFolderContacts: return ItemKind::Contact;
        case olFolderTasks: return ItemKind::Task;
        default: return ItemKind::Appointment;
    }
}

HRESULT Folder::get_Items(IPOutlookItemCollection** items) {
    if (!items) return E_POINTER;
    *items = nullptr;
    if (!HasItems()) return E_NOTIMPL;
    return ItemCollection::Create(app_, Kind(), items);
}

HRESULT Folder::get_DefaultItemType(int* itemType) {
    if (!itemType) return E_POINTER;
    *itemType = static_cast<int>(Kind());
    return S_OK;
}

HRESULT Folder::get_Application(IPOutlookApp** application) {
    if (!application) return E_POINTER;
    *application = ComRef<Application>(app_).Detach();
    return S_OK;
}

// The device has no infrared port to send items through, so a beam can only
// fail. It fails at the first step, adding the item, so that a caller that
// sends only after a successful add never reaches the send; E_NOTIMPL is what
// the platform answers where a transport is missing.
HRESULT Folder::AddItemToInfraredFolder(int, IDispatch* item) {
    if (!item) return E_POINTER;
    return E_NOTIMPL;
}
HRESULT Folder::SendToInfrared() { return E_NOTIMPL; }

HRESULT Folder::get_Oid(CEOID* oid) {
    if (!oid) return E_POINTER;
    *oid = HasItems() ? Table(TableOf(Kind())).databaseOid : 0;
    return S_OK;
}

HRESULT Folder::GetProps(const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values, ULONG* size, HANDLE heap) {
    // FillPropsBuffer gets its values from this callback by property id. An unknown id, a folder
    // without items and a failure to reach the store all come out as a missing value, not as an
    // error of their own.
    return FillPropsBuffer(nullptr, ids, flags, count, values, size, heap, {}, [&](CEPROPID id) -> PropValue {
        if (!HasItems()) return PropValue::Missing();
        if (id == PIMPR_FOLDERNOTIFICATIONS) {
            return PropValue::Number(FolderNotifications::Flags(app_->Registration(), folder_));
        }
        if (id == PIMPR_FOLDER_CATEGORIES) {
            Status s;
            StoreSession* session = StoreSession::ForThread(&s);
            if (!session) return PropValue::Missing();
            auto names = CategoryStore::NamesUsedBy(*session, TableOf(Kind()));
            return names ? PropValue::Text(JoinCategories(*names)) : PropValue::Missing();
        }
        return PropValue::Missing();
    });
}

// Checks the whole list before setting anything: a valid notification entry followed by a
// categories entry returns E_ACCESSDENIED with the flags unchanged. A null list is accepted when
// the count is 0.
HRESULT Folder::SetProps(ULONG, WORD count, CEPROPVAL* values) {
    if (count && !values) return E_POINTER;
    for (WORD i = 0; i < count; ++i) {
        if (values[i].propid == PIMPR_FOLDER_CATEGORIES) return E_ACCESSDENIED;
        if (values[i].propid != PIMPR_FOLDERNOTIFICATIONS || !HasItems()) return E_INVALIDARG;
        if (values[i].val.ulVal & ~PIMFOLDERNOTIFICATION_ALL) return E_INVALIDARG;
    }
    // Tested after the arguments, so a bad list gets its own error even when nobody is logged on.
    if (!app_->LoggedOn()) return E_FAIL;
    for (WORD i = 0; i < count; ++i) {
        // Entries are applied in order, so with duplicates the last value is set last; a failure
        // leaves the earlier ones in force.
        if (!FolderNotifications::SetFlags(app_->Registration(), folder_, values[i].val.ulVal)) return E_FAIL;
    }
    return S_OK;
}

}  // namespace pal::pim
