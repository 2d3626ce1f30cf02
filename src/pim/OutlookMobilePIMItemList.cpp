#include "pim/OutlookMobilePIMItemList.h"

#include "pim/PimPost.h"
#include "utilities/Check.h"

COutlookMobilePIMItemList::COutlookMobilePIMItemList(int listKind, CPoomSession* owner)
    : kind(listKind), session(owner) {
    InitializeCriticalSection(&lock);
}

COutlookMobilePIMItemList::~COutlookMobilePIMItemList() {
    // The derived lists stop their loaders first (the loader calls their
    // functions); this is the last line of defence.
    StopLoader(TRUE);
    DeleteAll();
    DeleteCriticalSection(&lock);
}

int COutlookMobilePIMItemList::GetCount() const {
    Guard guard(*this);
    return count;
}

int COutlookMobilePIMItemList::GetLiveCount() const {
    Guard guard(*this);
    int live = 0;
    for (auto* p = head; p; p = p->next.load(std::memory_order_relaxed))
        if (!p->IsDeleted()) ++live;
    return live;
}

BOOL COutlookMobilePIMItemList::IsEmpty() const {
    Guard guard(*this);
    return head == nullptr;
}

void COutlookMobilePIMItemList::Append(COutlookMobilePIMItem* item) {
    if (!item) return;
    item->prev = tail;
    item->next.store(nullptr, std::memory_order_relaxed);
    if (tail)
        tail->next.store(item, std::memory_order_release);
    else
        head = item;
    tail = item;
    ++count;
}

COutlookMobilePIMItem* COutlookMobilePIMItemList::FindByOid(CEOID oid) const {
    if (oid == 0) return nullptr;
    Guard guard(*this);
    for (auto* p = head; p; p = p->next.load(std::memory_order_relaxed))
        if (p->oid == oid && !p->IsDeleted()) return p;
    return nullptr;
}

COutlookMobilePIMItem* COutlookMobilePIMItemList::MarkDeleted(CEOID oid) {
    Guard guard(*this);
    COutlookMobilePIMItem* item = FindByOid(oid);
    if (item) item->MarkDeleted();
    return item;
}

COutlookMobilePIMItem* COutlookMobilePIMItemList::Refresh(CEOID oid, BOOL* foundOut) {
    if (foundOut) *foundOut = FALSE;
    int idCount = 0;
    const CEPROPID* ids = GetPropIds(&idCount, FALSE);
    Guard guard(*this);
    COutlookMobilePIMItem* old = FindByOid(oid);
    COutlookMobilePIMItem* fresh = CreateItem(FALSE);
    if (!fresh) return nullptr;
    // A fresh wrapper always: readers on other threads may hold the old one.
    if (!fresh->LoadPropsByOid(session, ids, idCount, oid)) {
        delete fresh;
        return nullptr;
    }
    if (old) {
        InsertBefore(old, fresh);
        old->MarkDeleted();
        if (foundOut) *foundOut = TRUE;
    } else {
        Append(fresh);
    }
    return fresh;
}

BOOL COutlookMobilePIMItemList::Unlink(COutlookMobilePIMItem* item) {
    if (!item) return FALSE;
    Guard guard(*this);
    bool inList = false;
    for (auto* p = head; p && !inList; p = p->next.load(std::memory_order_relaxed)) inList = p == item;
    if (!inList) return FALSE;
    COutlookMobilePIMItem* next = item->next.load(std::memory_order_relaxed);
    if (item->prev)
        item->prev->next.store(next, std::memory_order_release);
    else
        head = next;
    if (next)
        next->prev = item->prev;
    else
        tail = item->prev;
    item->prev = nullptr;
    item->next.store(nullptr, std::memory_order_relaxed);
    --count;
    return TRUE;
}

BOOL COutlookMobilePIMItemList::UnlinkAndDelete(COutlookMobilePIMItem* item) {
    if (!Unlink(item)) return FALSE;
    delete item;
    return TRUE;
}

BOOL COutlookMobilePIMItemList::Remove(CEOID oid, BOOL deleteIt) {
    Guard guard(*this);
    COutlookMobilePIMItem* item = FindByOid(oid);
    if (!item) return FALSE;
    return deleteIt ? UnlinkAndDelete(item) : Unlink(item);
}

void COutlookMobilePIMItemList::InsertBefore(COutlookMobilePIMItem* position, COutlookMobilePIMItem* item) {
    if (!item) return;
    Guard guard(*this);
    if (!head) {
        Append(item);
        return;
    }
    if (!position) return;
    item->prev = position->prev;
    item->next.store(position, std::memory_order_relaxed);
    if (position->prev)
        position->prev->next.store(item, std::memory_order_release);
    else
        head = item;
    position->prev = item;
    ++count;
}

void COutlookMobilePIMItemList::DeleteAll() {
    Guard guard(*this);
    COutlookMobilePIMItem* p = head;
    while (p) {
        COutlookMobilePIMItem* next = p->next.load(std::memory_order_relaxed);
        delete p;
        p = next;
    }
    head = tail = nullptr;
    count = 0;
}

void COutlookMobilePIMItemList::StopLoader(BOOL wait) {
    keepRunning.store(FALSE);
    if (!wait || !loaderThread) return;
    PV_CHECK(GetCurrentThreadId() != loaderId, "a list's loader never waits for its own end");
    // Joined without a time limit: the list's items and lock must outlive
    // every access the loader makes.
    WaitForSingleObject(loaderThread.Get(), INFINITE);
    loaderThread.Reset();
}

int COutlookMobilePIMItemList::StartLoad(BOOL async, HWND window, UINT message) {
    // The loader's handle is kept until it is joined: without one, no loader runs.
    PV_CHECK(!loaderThread || GetCurrentThreadId() != loaderId, "a list's loader never starts a load itself");
    StopLoader(TRUE);
    DeleteAll();
    // Marked running before the loader starts, so a stop that comes at once
    // is seen by it.
    keepRunning.store(TRUE);
    notifyWindow = window;
    notifyMessage = message;
    asynchronous = async;
    if (!async) {
        int read = 0;
        RunLoader(&read);
        return read;
    }
    loaderThread.Reset(CreateThread(nullptr, 0, &LoaderThread, this, 0, &loaderId));
    if (!loaderThread) {
        // No thread: the load is made here, and its completion posted all the same.
        int read = 0;
        const BOOL ok = RunLoader(&read);
        PimPostMessage(window, message, ok ? 0 : LIST_LOAD_FAILED, read);
    }
    return 0;
}

DWORD WINAPI COutlookMobilePIMItemList::LoaderThread(LPVOID parameter) {
    auto* list = static_cast<COutlookMobilePIMItemList*>(parameter);
    int read = 0;
    const BOOL ok = list->RunLoader(&read);
    // A load that was stopped posts nothing; any other always posts, so the
    // staged loading never waits for a load that failed.
    if (list->KeepRunning())
        PimPostMessage(list->notifyWindow, list->notifyMessage, ok ? 0 : LIST_LOAD_FAILED, static_cast<LPARAM>(read));
    return 0;
}
