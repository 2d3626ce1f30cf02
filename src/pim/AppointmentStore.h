// CAppointmentStore: the cache of appointment wrappers (one per appointment
// or occurrence) for the day ranges the views asked for, and the loader
// thread that fills it. A range already cached is answered at once; the
// missing days are queued and loaded on the loader thread with a
// restriction of the calendar's items (occurrences included), and the
// finished range is posted to the window that asked. The calendar folder's
// change notifications keep the cache current.
//
// The loader thread belongs to the store: made with it, below normal
// priority, woken by the start event; the destructor stops it (the stop
// flag and the abort event) and joins it before anything of the store goes.
// Its events are unnamed: no other process can wake it or swallow its
// signals.
//
// The loader's states and transitions:
//   unstarted --StartLoaderThread--> started --destructor--> stopping --> joined
// unstarted: no thread (the constructor's start failed: both events are
//            made first, so a missing event leaves it here for good).
// started:   the thread exists and, between requests, waits on the start or
//            the abort event; `running` says whether requests may be served
//            (set by RequestRange, cleared only when the store goes).
// stopping:  `stopping` and the abort event are set; the loader stops at its
//            next item or wait, and the destructor joins it. Nothing starts
//            it again, and no range is requested any more.
// The loader never calls into the store's public operations: the store's
// own thread neither requests ranges nor destroys the store (it would join
// itself). Checked at those entry points.
//
// Threads: RequestRange and OnItemChanged run on the UI thread; the loader
// appends under the cache lock, what a load read all at once when it ends,
// without the items whose changes were handled while it read (it reads
// those again: see CAppointmentCache); the views' loader threads read the
// cache without the lock.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "pim/AppointmentCache.h"
#include "pim/ComRef.h"
#include "pim/LoadRequestQueue.h"
#include "platform/kernel.h"
#include "utilities/ScopedHandle.h"

class CCategoryItemsBase;
class CDayItems;
class CPoomSession;

// Which optional properties the loader reads.
constexpr DWORD APPTLOAD_SUBJECT = 0x1;
constexpr DWORD APPTLOAD_LOCATION = 0x2;
constexpr DWORD APPTLOAD_CATEGORIES = 0x10;
constexpr DWORD APPTLOAD_REMINDERMINUTES = 0x20;
constexpr DWORD APPTLOAD_MEETINGSTATUS = 0x40;
constexpr DWORD APPTLOAD_SENSITIVITY = 0x80;

class CAppointmentStore {
public:
    explicit CAppointmentStore(CPoomSession* session);
    ~CAppointmentStore();
    CAppointmentStore(const CAppointmentStore&) = delete;
    CAppointmentStore& operator=(const CAppointmentStore&) = delete;

    void SetLoadFlags(DWORD flags);
    DWORD GetLoadFlags() const { return loadFlags.load(); }
    // The property ids the loader reads now.
    std::vector<CEPROPID> GetPropIds() const;
    void SetVisibleRange(DATE from, DATE to) { cache.SetVisibleRange(from, to); }
    // Asks for the days from `from` to `to`: 1 when all are cached (the
    // message is posted at once with the first and last day), 0 when the
    // missing days were queued (posted when loaded) or nothing can be loaded.
    int RequestRange(DATE from, DATE to, HWND window, UINT message, int priority);
    // The calendar's items with occurrences (the store's reference), or null.
    IPOutlookItemCollection* GetCalendarItems();
    CAppointmentCache& GetCache() { return cache; }
    CLoadRequestQueue& GetQueue() { return requests; }
    // The day's appointments (filtered) into the container, busy map marked
    // when asked, sorted; the count. Appointments that ended earlier today
    // are left out unless asked for.
    int GetDayAppointments(DWORD day, CDayItems* items, BOOL includeEndedToday, BOOL markBusy,
                           const CCategoryItemsBase* filter, int mode);
    int GetDayAppointmentsAt(DWORD day, DATE now, CDayItems* items, BOOL includeEndedToday, BOOL markBusy,
                             const CCategoryItemsBase* filter, int mode);
    // A cached wrapper of the item; of a recurring one the occurrence on
    // the date's day (with `second`, the second match of that day).
    COutlookMobileAppointment* FindAppointment(CEOID oid, DATE date, BOOL second);
    // A change of the calendar folder (on the UI thread).
    void OnItemChanged(CEOID oid, UINT message);
    // Starts the loader thread (once); TRUE while it runs.
    BOOL StartLoaderThread();
    // A request waits or is being loaded, or its answer is not posted yet.
    BOOL IsBusy() const { return busy.load() || requests.HasWork(); }

private:
    static DWORD WINAPI LoaderThread(LPVOID parameter);
    void RunLoader();
    void LoadRequest(CLoadRequest request, BYTE* buffer, DWORD bufferBytes);
    // The wrappers the item has now on the loaded days (of a series, its
    // occurrences there), into `out`; FALSE when it cannot be read (gone).
    BOOL ReadItem(CEOID oid, std::vector<COutlookMobileAppointment*>& out);
    // An entry point of the store is not run by its own loader thread.
    void CheckNotOnLoader() const;

    std::atomic<DWORD> loadFlags{APPTLOAD_SUBJECT};
    CPoomSession* session;
    std::atomic<BOOL> busy{FALSE};
    std::atomic<BOOL> running{FALSE};   // requests may be served
    std::atomic<BOOL> stopping{FALSE};  // the store is going: the loader ends
    std::atomic<HWND> notifyWindow{nullptr};
    std::atomic<UINT> notifyMessage{0};
    CAppointmentCache cache;
    std::mutex itemsLock;
    CComRef<IPOutlookItemCollection> calendarItems;  // under itemsLock
    CLoadRequestQueue requests;
    ScopedEvent startEvent;
    ScopedEvent abortEvent;
    ScopedThread loaderThread;  // from StartLoaderThread until the destructor joins it
    DWORD loaderId = 0;         // the loader's thread id; 0 while unstarted
};
