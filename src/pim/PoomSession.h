// CPoomSession: the program's connection to the PIM store through its
// object model. It logs on, hands out the default folders, items by id and
// new items, owns the task list, the contact list and the appointment store
// (made on first use, deleted at log-off), and takes the store's change
// notifications: it brings those caches up to date at once, teaches the
// category table the categories of new items, queues the change and posts
// one message to the application's window.
//
// The application holds one session, logged on at start-up with the hidden
// notification window ("omn.pv") as the target of the store's messages;
// dialogs, actions and the command-line words make short-lived sessions
// that log on at first use, without a window, and off when they go.
//
// States: not logged on -> Logon -> logged on -> Logoff (or destruction) ->
// not logged on; a session can log on again. Logged on, the session holds
// an application object (checked); Logoff lets it and the folders go. A
// session that owns the hidden window holds its handle (checked) until
// Logoff destroys it. Notifications: running <-> paused.
//
// Threads: the views' loader threads call FillDay and the getters of the
// owned objects, which are made once whichever thread asks first; change
// messages and the queue's readers run on the UI thread (with the hidden
// window, the thread that owns it: checked); the locks below guard what
// several threads touch.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "pim/ComRef.h"
#include "pim/PimNotification.h"
#include "platform/kernel.h"
#include "platform/poom.h"
#include "utilities/CeString.h"

class CAppointmentStore;
class CAppOptions;
class CCategoryItemsBase;
class CCategoryTable;
class COutlookMobileAppointment;
class COutlookMobileContactList;
class COutlookMobilePIMItem;
class COutlookMobileTaskList;
class CDayItems;
class CPtrList;
struct CDayQuery;

class CPoomSession {
public:
    CPoomSession();
    // Logs on at once (no window).
    explicit CPoomSession(HWND owner);
    ~CPoomSession();
    CPoomSession(const CPoomSession&) = delete;
    CPoomSession& operator=(const CPoomSession&) = delete;

    // Logs on; with `createWindow` the process's hidden notification window
    // is made (a child of `owner`) and becomes the target of the store's
    // change messages. FALSE when the store cannot be reached, or when a
    // window is asked for and another session of the process has it.
    BOOL Logon(HWND owner, BOOL createWindow = FALSE, HINSTANCE instance = nullptr, UINT childId = 0,
               const WCHAR* titlePrefix = nullptr);
    // Logs on without a window when not logged on and asked to; TRUE while
    // an application object is held.
    BOOL EnsureLoggedOn(BOOL logOnIfNeeded = TRUE);
    void Logoff();
    BOOL IsLoggedOn() const { return loggedOn.load(); }
    IPOutlookApp2* GetApplication();

    // The default folders (the session's references; null when the store
    // cannot be reached).
    IFolder* GetCalendarFolder();
    IFolder* GetContactsFolder();
    IFolder* GetTasksFolder();
    IFolder* GetInfraredFolder();
    IFolder* GetFolder(int folderId);

    // New, unsaved items (new references), or null.
    IAppointment* CreateAppointment();
    IContact* CreateContact();
    ITask* CreateTask();
    HRESULT GetItemFromOid(CEOID oid, IDispatch** item);
    HRESULT GetItemFromOidEx(CEOID oid, DWORD flags, IItem** item);
    // ITEMKIND_* of the item, 0 when it is not found.
    int GetItemType(CEOID oid);
    // The item's notes have 5 characters or more.
    BOOL HasNotes(CEOID oid);
    // A saved copy (appointments and tasks with their notes); its id, 0 on failure.
    CEOID DuplicateItem(CEOID oid);
    HRESULT BeamItem(CEOID oid);
    // The folder's items, sorted by "[Property]" when a name is given (a new
    // reference), or null.
    IPOutlookItemCollection* GetSortedItems(int folderId, const WCHAR* property, BOOL descending);
    BOOL GetFolderInfo(int folderId, CCategoryItemsBase* categories, int* count, DWORD* notifyFlags);

    // The owned lists and the store, made on first use while the store can
    // be reached (null otherwise); every caller gets the same object.
    COutlookMobileTaskList* GetTaskList();
    COutlookMobileContactList* GetContactList();
    CAppointmentStore* GetAppointmentStore();
    COutlookMobileAppointment* FindCachedAppointment(CEOID oid, DATE date, BOOL next);
    // The day's appointments, tasks and contact events into `items` (see
    // CDayItems); the number of items found.
    int FillDay(DWORD day, CDayItems* items, const CDayQuery* query);

    // Where change messages are posted (the main window and
    // APPMSG_PIM_CHANGED) and which table learns new categories.
    void SetNotifyTarget(HWND window, UINT message, CCategoryTable* table);
    // The options the contact list is made with (null: its defaults).
    void SetOptions(const CAppOptions* options) { this->options = options; }
    const CAppOptions* GetOptions() const { return options; }
    BOOL SetFolderNotifications(int folderId, DWORD flags);
    // All three folders tried; TRUE when all three took the flags.
    BOOL EnableNotifications(DWORD flags);
    void PauseNotifications();
    void ResumeNotifications();
    // The store's report of a change this program made and already applied
    // itself (a contact's preferred number): the next local change message
    // for that item and folder is dropped unseen. Called after the change
    // was saved; a skip that finds no such message within a few seconds
    // lapses.
    void SkipNotification(CEOID oid, UINT folder);

    int GetNotificationCount() const;
    // Queued changes of the folder (0: all).
    int CountNotifications(UINT folder) const;
    // 1 and the record, or 0 (record untouched) for an index out of range.
    int GetNotification(int index, CPimNotification* out) const;
    void ClearNotifications();

    // A change message of the store (from the hidden window's procedure, on
    // the UI thread). FALSE for a message that is not a change message.
    BOOL OnChangeMessage(UINT message, CEOID oid, UINT folder);

    // The hidden notification window, while this session has it.
    HWND GetNotificationWindow() const { return hiddenWindow; }
    // The window the application's session posts its own change messages
    // to (the task occurrence skip); null when there is none.
    static HWND GetProcessNotificationWindow();

private:
    struct PendingSkip {
        CEOID oid;
        UINT folder;
        DWORD since;  // GetTickCount at registration
    };

    IFolder* FolderSlot(CComRef<IFolder>& slot, int folderId);
    // The log-on state's invariants (above), under the log-on lock.
    void CheckLogonStateLocked() const;
    BOOL TakeSkip(UINT message, CEOID oid, UINT folder);
    CeString ReadNewItemCategories(CEOID oid, UINT folder);
    // The has-notes mark of a found item, only ever set: several views may
    // fill the same day at once.
    void MarkNotes(COutlookMobilePIMItem* item);
    void MarkNotes(const CPtrList& list);

    CRITICAL_SECTION logonLock;
    CComRef<IPOutlookApp2> app;
    std::atomic<BOOL> loggedOn{FALSE};
    SYSTEMTIME logonTime{};
    CComRef<IFolder> calendarFolder, contactsFolder, tasksFolder, infraredFolder;
    HWND hiddenWindow = nullptr;
    BOOL ownsWindow = FALSE;

    // The owned objects, made under ownedLock and read without it.
    std::mutex ownedLock;
    std::atomic<COutlookMobileTaskList*> taskList{nullptr};
    std::atomic<COutlookMobileContactList*> contactList{nullptr};
    std::atomic<CAppointmentStore*> appointmentStore{nullptr};

    mutable std::mutex queueLock;
    std::deque<CPimNotification> queue;
    std::deque<PendingSkip> skips;  // under queueLock
    std::atomic<BOOL> paused{FALSE};
    DWORD notifyFlags[3] = {0, 0, 0};  // contacts, calendar, tasks
    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
    CCategoryTable* categoryTable = nullptr;
    const CAppOptions* options = nullptr;
};
