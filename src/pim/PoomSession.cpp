/*
 * Holds the log-on to the Outlook Mobile object model and everything that depends on it: the
 * folders, the cached lists and the queue of store changes. Folders and lists are made on first
 * use, logging on when needed. A change message updates the matching cache first, is then queued,
 * and a message is posted so that the receiver can collect it. Three locks divide the state:
 * logonLock guards the application object, folders and hidden window, ownedLock the creation and
 * removal of the lists, and queueLock the queue, the skips and the notification target.
 */
#include "pim/PoomSession.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "options/AppOptions.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryItemsVariable.h"
#include "pim/CategoryTable.h"
#include "pim/DayItems.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileContactList.h"
#include "pim/OutlookMobilePIMItem.h"
#include "pim/OutlookMobileTaskList.h"
#include "pim/PimDefs.h"
#include "pim/PimPost.h"
#include "pim/PoomNotifyWindow.h"
#include "platform/crt.h"
#include "utilities/Check.h"

namespace {

// A skip that finds no message within this time lapses, so it can never
// swallow a later, unrelated change.
constexpr DWORD kSkipLifetimeMs = 5000;

// Gives the place of a folder in notifyFlags. -1 marks a folder without a place there, such as the
// infrared one, and SetFolderNotifications refuses it.
int FolderIndex(int folderId) {
    switch (folderId) {
        case PIMFOLDER_CONTACTS: return 0;
        case PIMFOLDER_CALENDAR: return 1;
        case PIMFOLDER_TASKS: return 2;
        default: return -1;
    }
}

// Unlike the std::mutex locks of this class, a critical section may be entered again by the thread
// that holds it. Logoff relies on this when it reaches FolderSlot with the lock held.
struct LogonGuard {
    explicit LogonGuard(CRITICAL_SECTION& c) : cs(c) { EnterCriticalSection(&cs); }
    ~LogonGuard() { LeaveCriticalSection(&cs); }
    CRITICAL_SECTION& cs;
};

}  // namespace

CPoomSession::CPoomSession() { InitializeCriticalSection(&logonLock); }

// The result of the log-on is not reported here; after a failure the next call that needs the
// application tries again.
CPoomSession::CPoomSession(HWND owner) : CPoomSession() { Logon(owner); }

CPoomSession::~CPoomSession() {
    // Must come before the critical section is deleted, since logging off enters it.
    Logoff();
    DeleteCriticalSection(&logonLock);
}

void CPoomSession::CheckLogonStateLocked() const {
    PV_CHECK(!loggedOn.load() || app, "a logged-on session holds an application object");
    PV_CHECK(!ownsWindow || hiddenWindow, "a session that owns the hidden window holds its handle");
}

// Creates the application object, then the hidden window if asked for, and logs on with that
// window as target. If the window cannot be made, or no instance is given, the log-on goes on with
// the owner and without a window. A failed log-on undoes both, so the session is left as it was
// before the call.
BOOL CPoomSession::Logon(HWND owner, BOOL createWindow, HINSTANCE instance, UINT childId, const WCHAR* titlePrefix) {
    LogonGuard guard(logonLock);
    CheckLogonStateLocked();
    // Checked again under the lock: of two threads that both saw no log-on, the second one ends
    // here.
    if (loggedOn.load()) return TRUE;
    // The process has one hidden window at most, so a second session that wants one is turned away
    // before anything is created.
    if (createWindow && PimNotifyWindowExists()) return FALSE;
    const HRESULT init = CoInitializeEx(nullptr, 0);
    if (FAILED(init)) return FALSE;
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app.OutVoid())) ||
        !app) {
        app.Reset();
        return FALSE;
    }
    HWND target = owner;
    if (createWindow && instance) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        WCHAR title[128];
        swprintf(title, 128, u"%s%d.%02d.%02d %02d:%02d:%02d", titlePrefix ? titlePrefix : u"", now.wYear, now.wDay,
                 now.wMonth, now.wHour, now.wMinute, now.wSecond);
        // The window has to exist before app->Logon, which is given its handle.
        HWND window = CreatePimNotifyWindow(this, owner, instance, childId, title);
        if (window) {
            hiddenWindow = window;
            ownsWindow = TRUE;
            target = window;
        }
    }
    if (SUCCEEDED(app->Logon(reinterpret_cast<long>(target)))) {
        loggedOn.store(TRUE);
        GetLocalTime(&logonTime);
        return TRUE;
    }
    app.Reset();
    if (ownsWindow) {
        DestroyPimNotifyWindow(hiddenWindow);
        hiddenWindow = nullptr;
        ownsWindow = FALSE;
    }
    return FALSE;
}

// With FALSE it only reports the state. Logon takes the lock itself, so it is called before the
// guard. The answer rests on the application object, which a failed log-on has released again.
BOOL CPoomSession::EnsureLoggedOn(BOOL logOnIfNeeded) {
    if (!loggedOn.load() && logOnIfNeeded) Logon(nullptr);
    LogonGuard guard(logonLock);
    return app ? TRUE : FALSE;
}

// The pointer is lent: callers do not release it, and it must not be used after Logoff.
IPOutlookApp2* CPoomSession::GetApplication() {
    if (!EnsureLoggedOn(TRUE)) return nullptr;
    LogonGuard guard(logonLock);
    return app.Get();
}

void CPoomSession::Logoff() {
    // The owned objects go first, outside the log-on lock: their loaders and
    // their change handling call back into the session (folders, items by
    // id) while holding their own locks, and each joins its loader before it
    // goes; holding the log-on lock here would deadlock with them.
    COutlookMobileTaskList* tasks;
    COutlookMobileContactList* contacts;
    CAppointmentStore* store;
    {
        // Only the pointers are taken out under ownedLock. The deletes follow after its release,
        // because a loader that asks for one of the lists needs this lock while the destructor
        // waits for that loader.
        std::lock_guard<std::mutex> owned(ownedLock);
        tasks = taskList.exchange(nullptr);
        contacts = contactList.exchange(nullptr);
        store = appointmentStore.exchange(nullptr);
    }
    delete tasks;
    delete contacts;
    delete store;

    LogonGuard guard(logonLock);
    CheckLogonStateLocked();
    if (ownsWindow) {
        // Has to happen while loggedOn is still TRUE: the folders are fetched through
        // EnsureLoggedOn, which would otherwise start a new log-on in the middle of logging off.
        for (int folder : {PIMFOLDER_CALENDAR, PIMFOLDER_CONTACTS, PIMFOLDER_TASKS}) SetFolderNotifications(folder, 0);
        DestroyPimNotifyWindow(hiddenWindow);
        hiddenWindow = nullptr;
        ownsWindow = FALSE;
    }
    loggedOn.store(FALSE);
    // The folders belong to the application object and are released before it logs off and goes.
    if (app) {
        tasksFolder.Reset();
        calendarFolder.Reset();
        contactsFolder.Reset();
        infraredFolder.Reset();
        app->Logoff();
        app.Reset();
    }
    logonTime = SYSTEMTIME{};
}

// Fetches a default folder once and keeps it in its slot until Logoff. The pointer is lent, not
// handed over. If the fetch fails the slot stays empty, the result is null and the next call tries
// again.
IFolder* CPoomSession::FolderSlot(CComRef<IFolder>& slot, int folderId) {
    if (!EnsureLoggedOn(TRUE)) return nullptr;
    LogonGuard guard(logonLock);
    if (!slot && app) app->GetDefaultFolder(folderId, slot.Out());
    return slot.Get();
}

IFolder* CPoomSession::GetCalendarFolder() { return FolderSlot(calendarFolder, olFolderCalendar); }
IFolder* CPoomSession::GetContactsFolder() { return FolderSlot(contactsFolder, olFolderContacts); }
IFolder* CPoomSession::GetTasksFolder() { return FolderSlot(tasksFolder, olFolderTasks); }
IFolder* CPoomSession::GetInfraredFolder() { return FolderSlot(infraredFolder, olFolderInfrared); }

// SetFolderNotifications passes PIMFOLDER_ numbers here, so those must stay equal to the olFolder
// values.
IFolder* CPoomSession::GetFolder(int folderId) {
    switch (folderId) {
        case olFolderCalendar: return GetCalendarFolder();
        case olFolderContacts: return GetContactsFolder();
        case olFolderTasks: return GetTasksFolder();
        case olFolderInfrared: return GetInfraredFolder();
        default: return nullptr;
    }
}

namespace {

// Creates an item and asks it for its typed interface; the untyped reference is released on
// return. Null when there is no application or the item lacks the interface, otherwise the caller
// has to release the result.
template <typename T>
T* CreateTyped(IPOutlookApp2* app, int kind, REFIID iid) {
    if (!app) return nullptr;
    CComRef<IDispatch> item;
    if (FAILED(app->CreateItem(kind, item.Out())) || !item) return nullptr;
    // The caller takes the typed reference over.
    return item.As<T>(iid).Detach();
}

}  // namespace

IAppointment* CPoomSession::CreateAppointment() {
    return CreateTyped<IAppointment>(GetApplication(), olAppointmentItem, IID_IAppointment);
}
IContact* CPoomSession::CreateContact() { return CreateTyped<IContact>(GetApplication(), olContactItem, IID_IContact); }
ITask* CPoomSession::CreateTask() { return CreateTyped<ITask>(GetApplication(), olTaskItem, IID_ITask); }

// The output is set to null before anything can fail, so a caller may test it whatever the result
// is. On success the caller owns the reference.
HRESULT CPoomSession::GetItemFromOid(CEOID oid, IDispatch** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    IPOutlookApp2* application = GetApplication();
    if (!application) return E_FAIL;
    return application->GetItemFromOid(oid, item);
}

HRESULT CPoomSession::GetItemFromOidEx(CEOID oid, DWORD flags, IItem** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    IPOutlookApp2* application = GetApplication();
    if (!application) return E_FAIL;
    return application->GetItemFromOidEx(oid, flags, item);
}

// Translates the store's item type into an ITEMKIND_ number. 0 stands for an item that cannot be
// opened as well as for a type without a kind here.
int CPoomSession::GetItemType(CEOID oid) {
    CComRef<IItem> item;
    if (FAILED(GetItemFromOidEx(oid, 0, item.Out())) || !item) return 0;
    int type = 0;
    if (FAILED(item->get_DefaultItemType(&type))) return 0;
    switch (type) {
        case olAppointmentItem: return ITEMKIND_APPOINTMENT;
        case olContactItem: return ITEMKIND_CONTACT;
        case olTaskItem: return ITEMKIND_TASK;
        default: return 0;
    }
}

BOOL CPoomSession::HasNotes(CEOID oid) {
    CComRef<IItem> item;
    if (FAILED(GetItemFromOidEx(oid, 0, item.Out())) || !item) return FALSE;
    return COutlookMobilePIMItem::ItemHasNotes(item.Get());
}

// Copies and saves the item, then carries its notes over. 0 means that no usable copy was made.
// Once the copy is saved its id is returned even if the notes could not be transferred.
CEOID CPoomSession::DuplicateItem(CEOID oid) {
    const int kind = GetItemType(oid);
    // The range test works because appointment, contact and task are the consecutive numbers 1 to
    // 3.
    if (kind < ITEMKIND_APPOINTMENT || kind > ITEMKIND_TASK) return 0;
    CComRef<IItem> source;
    if (FAILED(GetItemFromOidEx(oid, 0, source.Out())) || !source) return 0;
    CComRef<IItem> copy;
    if (FAILED(source->Copy(copy.Out())) || !copy || FAILED(copy->Save())) return 0;
    CEOID copied = 0;
    // Read after Save, as the copy's own id is needed to open it again for the notes.
    if (FAILED(copy->get_Oid(&copied)) || copied == 0) return 0;
    if (kind == ITEMKIND_CONTACT) return copied;
    // The notes go along explicitly for appointments and tasks.
    CComRef<IDispatch> from, to;
    if (FAILED(GetItemFromOid(oid, from.Out())) || FAILED(GetItemFromOid(copied, to.Out()))) return copied;
    CBstr body;
    if (kind == ITEMKIND_APPOINTMENT) {
        auto a = from.As<IAppointment>(IID_IAppointment), b = to.As<IAppointment>(IID_IAppointment);
        // Empty notes are not written, which spares the copy a second Save and the change message
        // that may follow it.
        if (a && b && SUCCEEDED(a->get_Body(body.Out())) && *body.Text()) {
            b->put_Body(body.Get());
            b->Save();
        }
    } else {
        auto a = from.As<ITask>(IID_ITask), b = to.As<ITask>(IID_ITask);
        if (a && b && SUCCEEDED(a->get_Body(body.Out())) && *body.Text()) {
            b->put_Body(body.Get());
            b->Save();
        }
    }
    return copied;
}

// Puts the item into the infrared folder and then sends that folder's content. Anything but S_OK
// from the first step, even another success code, ends it with E_FAIL before sending.
HRESULT CPoomSession::BeamItem(CEOID oid) {
    IFolder* infrared = GetInfraredFolder();
    CComRef<IDispatch> item;
    if (!infrared || FAILED(GetItemFromOid(oid, item.Out()))) return E_FAIL;
    const int kind = GetItemType(oid);
    if (infrared->AddItemToInfraredFolder(kind, item.Get()) != S_OK) return E_FAIL;
    return infrared->SendToInfrared();
}

// A null or empty property leaves the items in store order. A failed sort gives null instead of an
// unsorted collection. The caller has to release the result.
IPOutlookItemCollection* CPoomSession::GetSortedItems(int folderId, const WCHAR* property, BOOL descending) {
    IFolder* folder = GetFolder(folderId);
    if (!folder) return nullptr;
    CComRef<IPOutlookItemCollection> items;
    if (FAILED(folder->get_Items(items.Out())) || !items) return nullptr;
    if (property && *property) {
        CBstr name(property);
        if (FAILED(items->Sort(name.Get(), descending ? VARIANT_TRUE : VARIANT_FALSE))) return nullptr;
    }
    return items.Detach();
}

// Each output may be null when it is not wanted. The count is written before the properties are
// read, so it can be valid although the result is FALSE. The categories object is left untouched
// when the folder has no category text, so old content stays in it.
BOOL CPoomSession::GetFolderInfo(int folderId, CCategoryItemsBase* categories, int* count, DWORD* notifyFlagsOut) {
    IFolder* folder = GetFolder(folderId);
    if (!folder) return FALSE;
    if (count) {
        CComRef<IPOutlookItemCollection> items;
        *count = 0;
        if (SUCCEEDED(folder->get_Items(items.Out())) && items) items->get_Count(count);
    }
    CComRef<IItem> props;
    folder->QueryInterface(IID_IItem, props.OutVoid());
    if (!props) return FALSE;
    const CEPROPID ids[2] = {PIMPR_FOLDER_CATEGORIES, PIMPR_FOLDERNOTIFICATIONS};
    ULONG size = 0;
    CEPROPVAL* probe = nullptr;
    // The first call passes no buffer and only asks for the size; its result is not checked, as
    // the second call decides.
    props->GetProps(ids, 0, 2, &probe, &size, nullptr);
    // Holds the values and the strings they point to, so the category text has to be parsed before
    // the buffer goes.
    std::vector<BYTE> buffer(size + 32);
    CEPROPVAL* values = reinterpret_cast<CEPROPVAL*>(buffer.data());
    ULONG used = static_cast<ULONG>(buffer.size());
    if (FAILED(props->GetProps(ids, 0, 2, &values, &used, nullptr))) return FALSE;
    if (categories && !(values[0].wFlags & CEDB_PROPNOTFOUND) && values[0].val.lpwstr && *values[0].val.lpwstr)
        categories->Parse(values[0].val.lpwstr);
    // The values come back in the order of ids: 0 the categories, 1 the notification flags. A
    // folder that never had flags set reports 0.
    if (notifyFlagsOut) *notifyFlagsOut = (values[1].wFlags & CEDB_PROPNOTFOUND) ? 0 : values[1].val.ulVal;
    return TRUE;
}

// The first load avoids the lock once the list exists. Under the lock the pointer is tested again,
// so two threads cannot both create a list. The release store pairs with the acquire load, so a
// reader that sees the pointer also sees a fully built list. The other two getters work the same
// way.
COutlookMobileTaskList* CPoomSession::GetTaskList() {
    if (auto* list = taskList.load(std::memory_order_acquire)) return list;
    if (!EnsureLoggedOn(TRUE)) return nullptr;
    std::lock_guard<std::mutex> guard(ownedLock);
    // The log-on was ensured before ownedLock was taken, so this lock is not held while a log-on
    // runs.
    if (!taskList.load()) taskList.store(new COutlookMobileTaskList(this), std::memory_order_release);
    return taskList.load();
}

COutlookMobileContactList* CPoomSession::GetContactList() {
    if (auto* list = contactList.load(std::memory_order_acquire)) return list;
    if (!EnsureLoggedOn(TRUE)) return nullptr;
    std::lock_guard<std::mutex> guard(ownedLock);
    if (!contactList.load()) {
        // These flags hold for a session without options. With options, smart search and events
        // follow the settings as they are now; a later change does not reach a list that already
        // exists.
        DWORD flags = CONTACTLOAD_ALWAYS | CONTACTLOAD_EVENTS;
        std::vector<CEPROPID> extras;
        if (options) {
            flags = CONTACTLOAD_ALWAYS;
            if (options->contacts.smartSearch.GetCurrent()) flags |= CONTACTLOAD_SMARTSEARCH;
            if (options->cal.showEvents.GetCurrent()) flags |= CONTACTLOAD_EVENTS;
            // A field number of 0 means that no field is chosen: the choices 0, 5 and 7 give two
            // extra fields.
            for (int which = 0; which < 3; ++which)
                if (const DWORD id = options->GetExtraSearchField(which)) extras.push_back(id);
        }
        auto* list = new COutlookMobileContactList(this, flags);
        // The search fields are set before the pointer is published, so no other thread sees the
        // list without them.
        list->SetExtraSearchFields(extras.data(), static_cast<int>(extras.size()));
        contactList.store(list, std::memory_order_release);
    }
    return contactList.load();
}

CAppointmentStore* CPoomSession::GetAppointmentStore() {
    if (auto* store = appointmentStore.load(std::memory_order_acquire)) return store;
    if (!EnsureLoggedOn(TRUE)) return nullptr;
    std::lock_guard<std::mutex> guard(ownedLock);
    if (!appointmentStore.load()) appointmentStore.store(new CAppointmentStore(this), std::memory_order_release);
    return appointmentStore.load();
}

COutlookMobileAppointment* CPoomSession::FindCachedAppointment(CEOID oid, DATE date, BOOL next) {
    CAppointmentStore* store = GetAppointmentStore();
    return store ? store->FindAppointment(oid, date, next) : nullptr;
}

void CPoomSession::MarkNotes(COutlookMobilePIMItem* item) {
    // Asking the store opens the item, so it is done only while the flag is unset. The flag is
    // only ever set here, not cleared. Relaxed order is enough because no other data depends on
    // it.
    if (!item->HasNotes() && HasNotes(item->oid)) item->hasNotes.store(TRUE, std::memory_order_relaxed);
}

void CPoomSession::MarkNotes(const CPtrList& list) {
    for (int i = 0; i < list.GetCount(); ++i) MarkNotes(list.GetAt(i));
}

// Collects one day's items from the three caches as the query asks and returns their number: 2
// appointments, 3 tasks and 1 contact give 6. The day is reset and dated first, so it is valid
// even when no kind is chosen or a cache is not available. The caches are created here if they do
// not exist yet.
int CPoomSession::FillDay(DWORD day, CDayItems* items, const CDayQuery* query) {
    if (!items || !query) return 0;
    items->Reset();
    items->SetDay(day);
    items->headingDate = static_cast<DATE>(day);
    items->filledDay = static_cast<DATE>(day);
    int appointments = 0, tasks = 0, contacts = 0;
    if (query->kinds & DAYKIND_APPOINTMENTS) {
        if (CAppointmentStore* store = GetAppointmentStore()) {
            appointments = store->GetDayAppointments(day, items, query->includeEndedToday, query->markBusy,
                                                     query->filterList, query->filterMode);
            if (appointments > 0) {
                if (query->markNotes)
                    for (COutlookMobileAppointment* a : items->appointments) MarkNotes(a);
                // Conflicts are marked once the whole day is filled, as they can be found only
                // between its appointments.
                if (query->markConflicts) items->MarkConflicts();
            }
        }
    }
    if (query->kinds & DAYKIND_TASKS) {
        if (COutlookMobileTaskList* list = GetTaskList()) {
            tasks =
                list->GetDayTasks(day, &items->tasks, query->includeCompleted, query->includeUndated,
                                  query->includeOverdue, query->tasksWholeSpan, query->filterList, query->filterMode);
            // The six sort values are three keys, each with its own order.
            if (tasks > 0)
                SortTasks(items->tasks, static_cast<int>(query->sort1), static_cast<int>(query->order1),
                          static_cast<int>(query->sort2), static_cast<int>(query->order2),
                          static_cast<int>(query->sort3), static_cast<int>(query->order3));
            if (tasks > 0 && query->markNotes) MarkNotes(items->tasks);
        }
    }
    if (query->kinds & DAYKIND_CONTACTS) {
        if (COutlookMobileContactList* list = GetContactList()) {
            contacts = list->GetDayEvents(day, &items->contacts);
            if (query->markNotes) MarkNotes(items->contacts);
        }
    }
    return tasks + contacts + appointments;
}

// Window, message and table change together under the lock, so a change message does not see a mix
// of old and new. The table is not owned: it has to outlive its use here, or be replaced by null
// first.
void CPoomSession::SetNotifyTarget(HWND window, UINT message, CCategoryTable* table) {
    std::lock_guard<std::mutex> guard(queueLock);
    notifyWindow = window;
    notifyMessage = message;
    categoryTable = table;
}

// Writes the flags into the folder's own properties in the store. The local copy follows only
// after the store has accepted them, so the two agree after a failure too.
BOOL CPoomSession::SetFolderNotifications(int folderId, DWORD flags) {
    const int index = FolderIndex(folderId);
    if (index < 0) return FALSE;
    IFolder* folder = GetFolder(folderId);
    if (!folder) return FALSE;
    CComRef<IItem> props;
    folder->QueryInterface(IID_IItem, props.OutVoid());
    if (!props) return FALSE;
    CEPROPVAL value{};
    value.propid = PIMPR_FOLDERNOTIFICATIONS;
    value.val.ulVal = flags;
    if (FAILED(props->SetProps(0, 1, &value))) return FALSE;
    notifyFlags[index] = flags;
    return TRUE;
}

// Goes through all three folders even after one has failed; FALSE means that at least one was not
// set.
BOOL CPoomSession::EnableNotifications(DWORD flags) {
    BOOL all = TRUE;
    for (int folder : {PIMFOLDER_CALENDAR, PIMFOLDER_CONTACTS, PIMFOLDER_TASKS})
        if (!SetFolderNotifications(folder, flags)) all = FALSE;
    return all;
}

// Changes are still queued and the caches still updated while paused; only the posting stops.
void CPoomSession::PauseNotifications() { paused.store(TRUE); }

void CPoomSession::ResumeNotifications() {
    // Cleared before the queue is looked at, while OnChangeMessage queues first and then tests the
    // flag. A change that arrives in between is therefore seen by at least one of the two, and its
    // message is not lost.
    paused.store(FALSE);
    HWND window;
    UINT message;
    bool pending;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        window = notifyWindow;
        message = notifyMessage;
        pending = !queue.empty();
    }
    // One message stands for everything queued during the pause, so the receiver has to take the
    // whole queue. It is posted after the lock is released, so an installed poster may call back
    // into the queue.
    if (pending && window && message) PimPostMessage(window, message, 0, 0);
}

// Announces that this program has already applied a change itself. Each call swallows one message,
// so two calls for an item swallow two.
void CPoomSession::SkipNotification(CEOID oid, UINT folder) {
    std::lock_guard<std::mutex> guard(queueLock);
    skips.push_back({oid, folder, GetTickCount()});
}

// Expired skips are dropped with every message, whatever its kind. They are added in time order,
// so the oldest is at the front and the loop can stop at the first one that is still valid. The
// unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 it is
// 512 ms.
BOOL CPoomSession::TakeSkip(UINT message, CEOID oid, UINT folder) {
    std::lock_guard<std::mutex> guard(queueLock);
    const DWORD now = GetTickCount();
    while (!skips.empty() && now - skips.front().since > kSkipLifetimeMs) skips.pop_front();
    // Only a change made by this process can match; creations, deletions and changes by others are
    // always handled.
    if (message != PIMCHANGE_CHANGED_LOCAL) return FALSE;
    const auto found = std::find_if(skips.begin(), skips.end(),
                                    [&](const PendingSkip& s) { return s.oid == oid && s.folder == folder; });
    if (found == skips.end()) return FALSE;
    skips.erase(found);
    return TRUE;
}

int CPoomSession::GetNotificationCount() const {
    std::lock_guard<std::mutex> guard(queueLock);
    return static_cast<int>(queue.size());
}

// Folder 0 counts every entry, which is free for that use because the folder numbers are 9, 10 and
// 13.
int CPoomSession::CountNotifications(UINT folder) const {
    std::lock_guard<std::mutex> guard(queueLock);
    if (folder == 0) return static_cast<int>(queue.size());
    return static_cast<int>(
        std::count_if(queue.begin(), queue.end(), [folder](const CPimNotification& n) { return n.folder == folder; }));
}

// Hands out a copy, as the queue can change once the lock is released. An index that has become
// too large meanwhile gives 0. With a null output it only tells whether the entry exists.
int CPoomSession::GetNotification(int index, CPimNotification* out) const {
    std::lock_guard<std::mutex> guard(queueLock);
    if (index < 0 || index >= static_cast<int>(queue.size())) return 0;
    if (out) *out = queue[static_cast<size_t>(index)];
    return 1;
}

void CPoomSession::ClearNotifications() {
    std::lock_guard<std::mutex> guard(queueLock);
    queue.clear();
}

// Each kind of item has its own interface, so the folder decides which one is asked. An item that
// is already gone gives an empty text.
CeString CPoomSession::ReadNewItemCategories(CEOID oid, UINT folder) {
    CComRef<IDispatch> item;
    if (FAILED(GetItemFromOid(oid, item.Out())) || !item) return CeString();
    CBstr text;
    if (folder == PIMFOLDER_CALENDAR) {
        if (auto a = item.As<IAppointment>(IID_IAppointment)) a->get_Categories(text.Out());
    } else if (folder == PIMFOLDER_CONTACTS) {
        if (auto c = item.As<IContact>(IID_IContact)) c->get_Categories(text.Out());
    } else if (folder == PIMFOLDER_TASKS) {
        if (auto t = item.As<ITask>(IID_ITask)) t->get_Categories(text.Out());
    }
    return CeString(text.Text());
}

// Returns FALSE only for a message that is not a change of the store. A skipped message counts as
// handled but reaches neither the cache nor the queue.
BOOL CPoomSession::OnChangeMessage(UINT message, CEOID oid, UINT folder) {
    HWND hidden;
    {
        LogonGuard guard(logonLock);
        hidden = hiddenWindow;
    }
    // 0 for a window that is gone (destroyed with its parent): no thread to
    // compare with.
    const DWORD windowThread = hidden ? GetWindowThreadProcessId(hidden, nullptr) : 0;
    PV_CHECK(windowThread == 0 || windowThread == GetCurrentThreadId(),
             "change messages are handled on the thread of the session's hidden window");
    if (!IsPimChangeMessage(message)) return FALSE;
    // Only the report of a change this program applied itself, and only
    // once.
    if (TakeSkip(message, oid, folder)) return TRUE;
    CCategoryTable* table;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        table = categoryTable;
    }
    CeString categories;
    // Only a new item's categories are read, and only when there is a table to receive them, since
    // this opens the item.
    if (table && IsCreateNotification(message)) categories = ReadNewItemCategories(oid, folder);

    // The cache is brought up to date before the change is queued, so a receiver that reacts to
    // the posted message already finds the new state.
    switch (folder) {
        case PIMFOLDER_CALENDAR:
            if (CAppointmentStore* store = GetAppointmentStore()) store->OnItemChanged(oid, message);
            break;
        case PIMFOLDER_CONTACTS:
            if (COutlookMobileContactList* list = GetContactList()) list->OnItemChanged(oid, message);
            break;
        case PIMFOLDER_TASKS:
            if (COutlookMobileTaskList* list = GetTaskList()) list->OnItemChanged(oid, message);
            break;
        default: break;
    }
    if (table && !categories.IsEmpty()) {
        CCategoryItemsVariable names;
        names.Parse(categories);
        // Adds the names one by one, so that a category that arrived with the item can become
        // known to the table.
        for (int i = 0; i < names.GetCount(); ++i) table->Add(names.GetItem(i), FALSE);
    }
    HWND window;
    UINT notify;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        queue.push_back({message, oid, folder});
        window = notifyWindow;
        notify = notifyMessage;
    }
    // Read after the entry is queued, the order that ResumeNotifications depends on. Without a
    // target the entry simply stays in the queue.
    if (window && notify && !paused.load()) PimPostMessage(window, notify, 0, 0);
    return TRUE;
}

// This is the window of the whole process, which another session may own.
HWND CPoomSession::GetProcessNotificationWindow() { return PimNotifyWindow(); }
