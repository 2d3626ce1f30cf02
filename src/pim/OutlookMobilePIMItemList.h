// COutlookMobilePIMItemList: a list of item wrappers (the contact list and
// the task list), a doubly linked chain under one re-entrant lock, filled by
// a loader that runs on a thread of its own or on the caller's.
//
// Threads: the loader holds the lock for its whole load and appends without
// further locking; the change handling (UI thread) and every reader (the
// views' loader threads) hold it while they walk or change the chain. A
// wrapper in the list is never loaded again in place nor freed while the
// list lives: a change puts a new wrapper beside the old one, which is
// marked deleted and passed over by every query.
//
// The loader's life cycle: idle -> Load marks it running (keepRunning) and
// starts it -> it works (busy) -> it ends, posting its completion unless it
// was stopped. StopLoader clears keepRunning and joins the thread, without
// a time limit, so nothing of the list is freed under a running loader; a
// loader never sets keepRunning itself, so a stop that comes before it
// starts working is not undone. The loader never starts or joins a load
// itself (it would wait for its own end): StartLoad and a waiting StopLoader
// come from other threads (checked).
#pragma once

#include <atomic>
#include <vector>

#include "pim/OutlookMobilePIMItem.h"
#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

class CPoomSession;

// wParam of a list's completion message: the load could not read the store
// (lParam then counts what was read, usually 0).
constexpr WPARAM LIST_LOAD_FAILED = 1;

class COutlookMobilePIMItemList {
public:
    COutlookMobilePIMItemList(int kind, CPoomSession* session);
    // Stops and joins the loader, then deletes every item.
    virtual ~COutlookMobilePIMItemList();
    COutlookMobilePIMItemList(const COutlookMobilePIMItemList&) = delete;
    COutlookMobilePIMItemList& operator=(const COutlookMobilePIMItemList&) = delete;

    // A new empty wrapper of the list's kind, appended when asked.
    virtual COutlookMobilePIMItem* CreateItem(BOOL append) = 0;
    // The property ids a list load reads (rebuilt when asked).
    virtual const CEPROPID* GetPropIds(int* countOut, BOOL rebuild) = 0;

    void Lock() const { EnterCriticalSection(&lock); }
    void Unlock() const { LeaveCriticalSection(&lock); }
    struct Guard {
        explicit Guard(const COutlookMobilePIMItemList& l) : list(l) { list.Lock(); }
        ~Guard() { list.Unlock(); }
        const COutlookMobilePIMItemList& list;
    };

    int GetCount() const;
    int GetLiveCount() const;
    BOOL IsEmpty() const;
    BOOL IsLoaded() const { return loaded.load(); }
    BOOL IsBusy() const { return busy.load(); }
    int GetKind() const { return kind; }
    CPoomSession* GetSession() const { return session; }
    COutlookMobilePIMItem* Head() const { return head; }

    // At the tail, without locking (the loader holds the lock).
    void Append(COutlookMobilePIMItem* item);
    // The first item of the id not marked deleted; null for 0.
    COutlookMobilePIMItem* FindByOid(CEOID oid) const;
    // The item found, now marked deleted; null when none.
    COutlookMobilePIMItem* MarkDeleted(CEOID oid);
    // Reloads an item into a new wrapper put before the old one (which is
    // marked deleted), or loads a new one and appends it. The new wrapper,
    // null when the item could not be loaded (the list unchanged); *found:
    // the item was in the list.
    COutlookMobilePIMItem* Refresh(CEOID oid, BOOL* foundOut);
    // Takes the item out of the chain (not deleted); the same, deleted.
    BOOL Unlink(COutlookMobilePIMItem* item);
    BOOL UnlinkAndDelete(COutlookMobilePIMItem* item);
    BOOL Remove(CEOID oid, BOOL deleteIt);
    // Before `position` (into an empty list: appended; no position: nothing).
    void InsertBefore(COutlookMobilePIMItem* position, COutlookMobilePIMItem* item);
    void DeleteAll();
    // Asks a running load to stop; with `wait`, until its thread has ended.
    void StopLoader(BOOL wait);

protected:
    // Stops a running load, empties the list and loads again: on a thread
    // of its own (returns 0; the completion is posted) or on the caller's
    // (returns the count; nothing is posted).
    int StartLoad(BOOL async, HWND window, UINT message);
    // The load itself, on the loader's thread: FALSE when the store could not
    // be read; *countOut the items read.
    virtual BOOL RunLoader(int* countOut) = 0;
    BOOL KeepRunning() const { return keepRunning.load(); }
    void SetBusy(BOOL value) { busy.store(value); }
    void SetLoaded() { loaded.store(TRUE); }

    int kind;
    CPoomSession* session;
    std::vector<CEPROPID> propIds;

private:
    static DWORD WINAPI LoaderThread(LPVOID parameter);

    mutable CRITICAL_SECTION lock;
    ScopedThread loaderThread;  // kept until joined
    DWORD loaderId = 0;         // of the last loader thread made; 0 before the first
    std::atomic<BOOL> keepRunning{FALSE};
    std::atomic<BOOL> busy{FALSE};
    std::atomic<BOOL> loaded{FALSE};
    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
    BOOL asynchronous = FALSE;
    COutlookMobilePIMItem* head = nullptr;
    COutlookMobilePIMItem* tail = nullptr;
    int count = 0;
};
