#include "pim/AppointmentStore.h"

#include <cstring>
#include <memory>
#include <set>

#include "pim/CategoryItemsBase.h"
#include "pim/DayItems.h"
#include "pim/PimDefs.h"
#include "pim/PimPost.h"
#include "pim/PoomSession.h"
#include "platform/crt.h"
#include "utilities/Check.h"
#include "utilities/DateTime.h"

namespace {

constexpr DWORD kReadBufferBytes = 20480;

}  // namespace

CAppointmentStore::CAppointmentStore(CPoomSession* owner)
    : session(owner),
      startEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      abortEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    StartLoaderThread();
}

CAppointmentStore::~CAppointmentStore() {
    CheckNotOnLoader();
    // The loader stops using the store before anything of it goes: it sees
    // the flag at its next item or wait, and is joined.
    stopping.store(TRUE);
    running.store(FALSE);
    if (abortEvent) SetEvent(abortEvent.Get());
    if (loaderThread) {
        WaitForSingleObject(loaderThread.Get(), INFINITE);
        loaderThread.Reset();
    }
    startEvent.Reset();
    abortEvent.Reset();
    {
        std::lock_guard<std::mutex> guard(itemsLock);
        calendarItems.Reset();
    }
    cache.Clear();
}

void CAppointmentStore::CheckNotOnLoader() const {
    // Without a loader thread nothing runs on it.
    PV_CHECK(!loaderThread || GetCurrentThreadId() != loaderId,
             "the store's loader never requests ranges, starts itself or destroys its store");
}

BOOL CAppointmentStore::StartLoaderThread() {
    CheckNotOnLoader();
    PV_CHECK(!stopping.load(), "a stopping store's loader is never started again");
    if (loaderThread) return TRUE;
    if (!startEvent || !abortEvent) return FALSE;
    loaderThread.Reset(CreateThread(nullptr, 0, &LoaderThread, this, 0, &loaderId));
    return loaderThread ? TRUE : FALSE;
}

void CAppointmentStore::SetLoadFlags(DWORD flags) { loadFlags.store(flags); }

std::vector<CEPROPID> CAppointmentStore::GetPropIds() const {
    const DWORD flags = loadFlags.load();
    std::vector<CEPROPID> ids = {PIMPR_START,        PIMPR_END,          PIMPR_ALL_DAY_EVENT, PIMPR_BUSY_STATUS,
                                 PIMPR_REMINDER_SET, PIMPR_IS_RECURRING, PIMPR_DURATION};
    if (flags & APPTLOAD_CATEGORIES) ids.push_back(PIMPR_CATEGORIES);
    if (flags & APPTLOAD_SUBJECT) ids.push_back(PIMPR_SUBJECT);
    if (flags & APPTLOAD_LOCATION) ids.push_back(PIMPR_LOCATION);
    if (flags & APPTLOAD_REMINDERMINUTES) ids.push_back(PIMPR_REMINDER_MINUTES_BEFORE_START);
    if (flags & APPTLOAD_MEETINGSTATUS) ids.push_back(PIMPR_MEETING_STATUS);
    if (flags & APPTLOAD_SENSITIVITY) ids.push_back(PIMPR_SENSITIVITY);
    return ids;
}

IPOutlookItemCollection* CAppointmentStore::GetCalendarItems() {
    std::lock_guard<std::mutex> guard(itemsLock);
    if (calendarItems) return calendarItems.Get();
    if (!session) return nullptr;
    IFolder* folder = session->GetCalendarFolder();
    if (!folder) return nullptr;
    CComRef<IPOutlookItemCollection> items;
    if (FAILED(folder->get_Items(items.Out())) || !items) return nullptr;
    items->put_IncludeRecurrences(VARIANT_TRUE);
    calendarItems = std::move(items);
    return calendarItems.Get();
}

int CAppointmentStore::RequestRange(DATE from, DATE to, HWND window, UINT message, int priority) {
    CheckNotOnLoader();
    PV_CHECK(!stopping.load(), "no range is requested of a store that is going");
    if (!GetCalendarItems()) return 0;
    DATE visibleFrom = 0, visibleTo = 0;
    cache.GetVisibleRange(&visibleFrom, &visibleTo);
    if (visibleFrom < 1.0 || from < visibleFrom) visibleFrom = from;
    if (to > visibleTo) visibleTo = to;
    cache.SetVisibleRange(visibleFrom, visibleTo);

    DATE first = from, last = to;
    if (!cache.TrimToMissing(from, to, &first, &last)) {
        PimPostMessage(window, message, DayNumber(from), DayNumber(to));
        return 1;
    }
    requests.DropOutside(DayNumber(visibleFrom), DayNumber(visibleTo));
    requests.Queue(DayNumber(first), DayNumber(last), static_cast<DWORD>(priority));
    notifyWindow.store(window);
    notifyMessage.store(message);
    running.store(TRUE);
    SetEvent(startEvent.Get());
    return 0;
}

DWORD WINAPI CAppointmentStore::LoaderThread(LPVOID parameter) {
    static_cast<CAppointmentStore*>(parameter)->RunLoader();
    return 0;
}

void CAppointmentStore::RunLoader() {
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kReadBufferBytes]);
    if (!buffer) {
        PimPostMessage(notifyWindow.load(), notifyMessage.load(), 0, 0);
        return;
    }
    const HANDLE events[2] = {startEvent.Get(), abortEvent.Get()};
    while (!stopping.load()) {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        CLoadRequest request;
        if (!requests.Start(&request)) {
            const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
            // Reset before the next look at the queue: a request queued after
            // this point sets the event again.
            ResetEvent(startEvent.Get());
            if (woken != WAIT_OBJECT_0) break;
            continue;
        }
        LoadRequest(request, buffer.get(), kReadBufferBytes);
    }
}

void CAppointmentStore::LoadRequest(CLoadRequest request, BYTE* buffer, DWORD bufferBytes) {
    // Busy until the answer is posted, on every path: IsBusy never shows a
    // gap between the request's end and its message.
    busy.store(TRUE);
    struct BusyEnd {
        std::atomic<BOOL>& flag;
        ~BusyEnd() { flag.store(FALSE); }
    } busyEnd{busy};
    const HWND window = notifyWindow.load();
    const UINT message = notifyMessage.load();
    IPOutlookItemCollection* items = GetCalendarItems();
    // A request that cannot be loaded is done with, so it is not taken again
    // and again; its days stay unloaded and are asked for anew by the next
    // request that needs them.
    auto giveUp = [&] {
        request.state = LOADREQ_DONE;
        requests.Update(request);
        PimPostMessage(window, message, 0, 0);
    };
    if (!items) {
        giveUp();
        return;
    }
    const std::vector<CEPROPID> ids = GetPropIds();
    WCHAR text[96];
    swprintf(text, 96, u"[End] > %d.0 AND [Start] < %d.0", static_cast<int>(request.firstDay),
             static_cast<int>(request.lastDay + 1));
    CBstr restriction(text);
    CComRef<IPOutlookItemCollection> restricted;
    if (FAILED(items->Restrict(restriction.Get(), restricted.Out())) || !restricted) {
        giveUp();
        return;
    }
    // What is read stays out of the cache until the load commits, when the
    // wrappers of items changed meanwhile are left out and read again.
    cache.BeginLoad();
    struct LoadEnd {
        CAppointmentCache& cache;
        std::vector<COutlookMobileAppointment*> loaded;
        ~LoadEnd() {
            for (COutlookMobileAppointment* appointment : loaded) delete appointment;
            cache.EndLoad();
        }
    } load{cache, {}};
    // An item deleted since the collection took its list fails alone: the
    // items after it are still read.
    int total = 0;
    if (FAILED(restricted->get_Count(&total))) total = 0;
    for (int i = 1; i <= total && running.load() && !stopping.load(); ++i) {
        CComRef<IDispatch> item;
        if (FAILED(restricted->Item(i, item.Out())) || !item) continue;
        auto* appointment = new COutlookMobileAppointment;
        ULONG used = 0;
        if (appointment->LoadFromItem(item.Get(), ids.data(), static_cast<int>(ids.size()), TRUE, buffer, bufferBytes,
                                      TRUE, 0, &used) ||
            appointment->LoadFromItem(item.Get(), ids.data(), static_cast<int>(ids.size()), FALSE, nullptr, 0, TRUE, 0,
                                      nullptr)) {
            load.loaded.push_back(appointment);
        } else {
            delete appointment;
        }
        std::memset(buffer, 0, used ? used : bufferBytes);
    }
    restricted.Reset();
    request.state = LOADREQ_DONE;
    if (!running.load() || stopping.load()) {
        requests.Update(request);
        return;
    }
    for (CEOID oid : cache.CommitLoad(load.loaded, request.firstDay, request.lastDay)) {
        std::vector<COutlookMobileAppointment*> fresh;
        ReadItem(oid, fresh);
        cache.ReplaceUnlessChanged(oid, fresh);
    }
    requests.Update(request);
    PimPostMessage(window, message, request.firstDay, request.lastDay);
}

int CAppointmentStore::GetDayAppointments(DWORD day, CDayItems* items, BOOL includeEndedToday, BOOL markBusy,
                                          const CCategoryItemsBase* filter, int mode) {
    return GetDayAppointmentsAt(day, Now(), items, includeEndedToday, markBusy, filter, mode);
}

int CAppointmentStore::GetDayAppointmentsAt(DWORD day, DATE now, CDayItems* items, BOOL includeEndedToday,
                                            BOOL markBusy, const CCategoryItemsBase* filter, int mode) {
    if (items) items->SetDay(day);
    int count = 0;
    if (cache.IsDayLoaded(day)) {
        const DATE today = static_cast<DATE>(DayNumber(now));
        for (auto* p = cache.Head(); p;
             p = static_cast<COutlookMobileAppointment*>(p->next.load(std::memory_order_acquire))) {
            if (p->IsDeleted() || !p->CoversDay(day)) continue;
            if (!PassesCategoryFilter(p->categories, filter, mode)) continue;
            if (!includeEndedToday && p->end < now && p->end >= today) continue;
            ++count;
            if (items) {
                if (items->AddAppointment(p, TRUE) && markBusy) items->MarkBusy(p);
            }
        }
    }
    if (!items) return count;
    items->SortAppointments();
    return items->GetAppointmentCount();
}

COutlookMobileAppointment* CAppointmentStore::FindAppointment(CEOID oid, DATE date, BOOL second) {
    COutlookMobileAppointment* firstMatch = nullptr;
    const DWORD day = DayNumber(date);
    for (auto* p = cache.Head(); p;
         p = static_cast<COutlookMobileAppointment*>(p->next.load(std::memory_order_acquire))) {
        if (p->IsDeleted() || p->oid != oid) continue;
        if (date <= 0 || !p->HasFlag(ITEMFLAG_RECURRING)) return p;
        bool match = false;
        if (DayNumber(p->start) == day) {
            match = true;
        } else if (DayNumber(p->end) == day && p->end == static_cast<DATE>(day)) {
            if (!firstMatch) firstMatch = p;
            continue;
        } else if (DayNumber(p->end) == day) {
            match = true;
        } else {
            match = p->start < date && p->end > date;
        }
        if (!match) continue;
        if (!second || firstMatch) return p;
        firstMatch = p;
    }
    return nullptr;
}

void CAppointmentStore::OnItemChanged(CEOID oid, UINT message) {
    CheckNotOnLoader();
    // Noted before the store is read: a load under way reads the item again.
    cache.NoteChange(oid);
    if (IsDeleteNotification(message)) {
        cache.MarkDeleted(oid);
        return;
    }
    if (!IsCreateNotification(message) && !IsChangeNotification(message)) return;
    // The reading covers the ranges recorded when it begins; when the loader
    // records one meanwhile (and may have read the item for it), the item is
    // read again over the ranges as they are now.
    for (;;) {
        const std::uint64_t rangesSeen = cache.GetRangesGeneration();
        std::vector<COutlookMobileAppointment*> fresh;
        if (!ReadItem(oid, fresh)) return;
        if (cache.ReplaceUnlessRangesChanged(oid, fresh, rangesSeen)) return;
    }
}

BOOL CAppointmentStore::ReadItem(CEOID oid, std::vector<COutlookMobileAppointment*>& out) {
    if (!session) return FALSE;
    CComRef<IDispatch> dispatch;
    if (FAILED(session->GetItemFromOid(oid, dispatch.Out())) || !dispatch) return FALSE;
    CComRef<IAppointment> item = dispatch.As<IAppointment>(IID_IAppointment);
    if (!item) return FALSE;
    const std::vector<CEPROPID> ids = GetPropIds();
    const int idCount = static_cast<int>(ids.size());
    auto add = [&](IDispatch* from) {
        if (COutlookMobileAppointment* wrapper = CAppointmentCache::LoadWrapper(from, ids.data(), idCount))
            out.push_back(wrapper);
    };

    VARIANT_BOOL recurring = VARIANT_FALSE;
    item->get_IsRecurring(&recurring);
    if (recurring) {
        CComRef<IRecurrencePattern> pattern;
        if (FAILED(item->GetRecurrencePattern(pattern.Out())) || !pattern) return FALSE;
        DATE patternStart = 0, patternEnd = 0;
        VARIANT_BOOL noEnd = VARIANT_FALSE;
        pattern->get_PatternStartDate(&patternStart);
        pattern->get_NoEndDate(&noEnd);
        if (!noEnd) pattern->get_PatternEndDate(&patternEnd);
        // The series is expanded again over every range that was loaded,
        // not only over the days shown now: every loaded day must show it.
        // The day before each range is asked too, for an occurrence that
        // starts there and runs into it.
        std::set<DWORD> days;
        for (const auto& [first, last] : cache.GetLoadedRanges())
            for (DWORD d = first > 0 ? first - 1 : 0; d <= last; ++d) days.insert(d);
        const DWORD firstDay = DayNumber(patternStart);
        const DWORD lastDay = noEnd ? 0xFFFFFFFFu : DayNumber(patternEnd);
        for (DWORD d : days) {
            if (d < firstDay || d > lastDay) continue;
            CComRef<IAppointment> occurrence;
            if (SUCCEEDED(pattern->GetOccurrence(static_cast<DATE>(d), occurrence.Out())) && occurrence)
                add(occurrence.Get());
        }
        return TRUE;
    }
    DATE start = 0, end = 0;
    item->get_Start(&start);
    item->get_End(&end);
    // Any loaded day it covers, not only its first and last day: a changed
    // appointment of several days comes back on the loaded days between.
    if (cache.IsAnyDayLoaded(start, end)) add(item.Get());
    return TRUE;
}
