/*
 * Keeps appointment wrappers in a linked list that readers can follow without the lock, next to an
 * index by oid and a small ring of loaded day ranges. Writers hold the mutex and append at the
 * tail; a replaced or removed wrapper is marked deleted but stays linked until Clear, so that a
 * reader holding it is not cut off. A load runs BeginLoad, CommitLoad, ReplaceUnlessChanged for
 * the changed items, then EndLoad, with NoteChange collecting changes that arrive meanwhile.
 */
#include "pim/AppointmentCache.h"

#include <algorithm>

#include "pim/ComRef.h"
#include "utilities/DateTime.h"

CAppointmentCache::~CAppointmentCache() { Clear(); }

// The caller holds the lock. From here the list owns the wrapper, and Clear deletes it.
void CAppointmentCache::AppendLocked(COutlookMobileAppointment* appointment) {
    // Set before the wrapper is linked, so a reader that reaches it finds the end of the list and
    // not a stale link.
    appointment->next.store(nullptr, std::memory_order_relaxed);
    appointment->prev = tail;
    // The release store publishes the whole wrapper to the readers that
    // follow this link.
    if (tail) {
        tail->next.store(appointment, std::memory_order_release);
    } else {
        head.store(appointment, std::memory_order_release);
    }
    tail = appointment;
    ++count;
    byOid.emplace(appointment->oid, appointment);
}

// Makes no check for duplicates; AddUnlessCached does.
void CAppointmentCache::Add(COutlookMobileAppointment* appointment) {
    if (!appointment) return;
    std::lock_guard<std::mutex> guard(lock);
    AppendLocked(appointment);
}

// Takes ownership either way: after FALSE a non-null wrapper is gone and must not be used.
BOOL CAppointmentCache::AddUnlessCached(COutlookMobileAppointment* appointment) {
    if (!appointment) return FALSE;
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto [first, last] = byOid.equal_range(appointment->oid);
        // One oid may have several wrappers with different starts, so both are compared. If oid 7
        // is cached at 45000.5, another at 45000.5 is refused and one at 45001.5 is added. Copies
        // marked deleted do not count.
        const bool there = std::any_of(first, last, [appointment](const auto& entry) {
            return !entry.second->IsDeleted() && entry.second->start == appointment->start;
        });
        if (!there) {
            AppendLocked(appointment);
            return TRUE;
        }
    }
    delete appointment;
    return FALSE;
}

// Gives the live wrapper that was appended first. The pointer is used after the lock is released
// and stays valid until Clear.
COutlookMobileAppointment* CAppointmentCache::Find(CEOID oid) const {
    std::lock_guard<std::mutex> guard(lock);
    for (auto* p = Head(); p; p = static_cast<COutlookMobileAppointment*>(p->next.load(std::memory_order_acquire)))
        if (p->oid == oid && !p->IsDeleted()) return p;
    return nullptr;
}

int CAppointmentCache::MarkDeleted(CEOID oid) {
    std::lock_guard<std::mutex> guard(lock);
    int marked = 0;
    const auto [first, last] = byOid.equal_range(oid);
    // Counted before the marking, so the result is the number of wrappers newly marked: 0 for an
    // unknown oid or one already deleted.
    for (auto it = first; it != last; ++it)
        if (!it->second->IsDeleted()) ++marked;
    MarkDeletedLocked(oid);
    return marked;
}

// For callers that hold the lock; MarkDeleted would lock the same non-recursive mutex again.
void CAppointmentCache::MarkDeletedLocked(CEOID oid) {
    const auto [first, last] = byOid.equal_range(oid);
    for (auto it = first; it != last; ++it)
        if (!it->second->IsDeleted()) it->second->MarkDeleted();
}

BOOL CAppointmentCache::AddFromItem(IDispatch* item, const CEPROPID* ids, int idCount, BOOL forceNew) {
    if (!item) return FALSE;
    CComRef<IAppointment> appointment;
    item->QueryInterface(IID_IAppointment, appointment.OutVoid());
    if (!appointment) return FALSE;
    CEOID oid = 0;
    appointment->get_Oid(&oid);
    // A cached wrapper is never loaded again in place: readers may hold it.
    if (!forceNew) MarkDeleted(oid);
    COutlookMobileAppointment* fresh = LoadWrapper(item, ids, idCount);
    if (!fresh) return FALSE;
    Add(fresh);
    return TRUE;
}

// Works without the lock and does not touch the cache. The wrapper belongs to the caller until it
// is added.
COutlookMobileAppointment* CAppointmentCache::LoadWrapper(IDispatch* item, const CEPROPID* ids, int idCount) {
    if (!item) return nullptr;
    auto* fresh = new COutlookMobileAppointment;
    if (!fresh->LoadFromItem(item, ids, idCount, FALSE, nullptr, 0, TRUE, 0, nullptr)) {
        delete fresh;
        return nullptr;
    }
    return fresh;
}

void CAppointmentCache::ReplaceLocked(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh) {
    // Marking has to come first: the fresh wrappers are indexed under the same oid and would be
    // marked as well. With an empty `fresh` this is a plain removal.
    MarkDeletedLocked(oid);
    for (COutlookMobileAppointment* appointment : fresh) AppendLocked(appointment);
    fresh.clear();
}

// For wrappers that were never linked, since readers may still hold a linked one.
void CAppointmentCache::DeleteAll(std::vector<COutlookMobileAppointment*>& wrappers) {
    for (COutlookMobileAppointment* appointment : wrappers) delete appointment;
    wrappers.clear();
}

template <typename Condition>
BOOL CAppointmentCache::ReplaceIf(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh, Condition holds) {
    {
        std::lock_guard<std::mutex> guard(lock);
        // The condition is tested under the lock that also covers the replacement, so no range or
        // change can be recorded between the two. `fresh` comes back empty in both cases.
        if (holds()) {
            ReplaceLocked(oid, fresh);
            return TRUE;
        }
    }
    DeleteAll(fresh);
    return FALSE;
}

// `rangesSeen` is the generation from before `fresh` was read. If it was 4 and a range has been
// recorded since, the generation is 5 and the fresh wrappers are deleted.
BOOL CAppointmentCache::ReplaceUnlessRangesChanged(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh,
                                                   std::uint64_t rangesSeen) {
    return ReplaceIf(oid, fresh, [&] { return rangesGeneration.load(std::memory_order_relaxed) == rangesSeen; });
}

void CAppointmentCache::BeginLoad() {
    std::lock_guard<std::mutex> guard(lock);
    loadUnderWay = true;
    changedDuringLoad.clear();
}

void CAppointmentCache::NoteChange(CEOID oid) {
    std::lock_guard<std::mutex> guard(lock);
    // Outside a load nothing is collected, so the set does not grow.
    if (loadUnderWay) changedDuringLoad.insert(oid);
}

// Adds what a load has read and records its days in one step. Say 10, 11 and 12 were loaded, 11 is
// cached with the same start and 12 changed meanwhile: 10 is appended, the other two are deleted,
// and 12 is returned for the caller to read again.
std::vector<CEOID> CAppointmentCache::CommitLoad(std::vector<COutlookMobileAppointment*>& loaded, DWORD firstDay,
                                                 DWORD lastDay) {
    std::vector<COutlookMobileAppointment*> unused;
    std::vector<CEOID> changed;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (COutlookMobileAppointment* appointment : loaded) {
            // Looked up anew for each wrapper, so a duplicate within `loaded` is found too.
            const auto [first, last] = byOid.equal_range(appointment->oid);
            const bool cached = std::any_of(first, last, [appointment](const auto& entry) {
                return !entry.second->IsDeleted() && entry.second->start == appointment->start;
            });
            if (cached || changedDuringLoad.count(appointment->oid) != 0) {
                unused.push_back(appointment);
            } else {
                AppendLocked(appointment);
            }
        }
        // Recorded after the wrappers are linked: a reader that sees the days as loaded also finds
        // their appointments.
        RecordRangeLocked(firstDay, lastDay);
        changed.assign(changedDuringLoad.begin(), changedDuringLoad.end());
        // From here on a change is handled with the range recorded; one
        // noted now only tells the loader's second reading to stand back.
        changedDuringLoad.clear();
    }
    loaded.clear();
    // Deleted after the lock is released, to keep it short.
    DeleteAll(unused);
    return changed;
}

// For the second reading of the items CommitLoad returned. It must run before EndLoad, which stops
// the noting of changes and empties the set tested here.
BOOL CAppointmentCache::ReplaceUnlessChanged(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh) {
    return ReplaceIf(oid, fresh, [&] { return changedDuringLoad.count(oid) == 0; });
}

void CAppointmentCache::EndLoad() {
    std::lock_guard<std::mutex> guard(lock);
    loadUnderWay = false;
    changedDuringLoad.clear();
}

// Includes the wrappers marked deleted, as they stay in the list.
int CAppointmentCache::GetCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

// Takes no lock, so methods that hold it can call this. First and last day share one atomic, so
// they belong to the same range.
BOOL CAppointmentCache::IsDayLoaded(DWORD day) const {
    for (const auto& r : ranges) {
        const unsigned long long range = r.load(std::memory_order_acquire);
        // Zero marks an unused slot.
        if (range == 0) continue;
        const DWORD first = static_cast<DWORD>(range >> 32), last = static_cast<DWORD>(range);
        if (day >= first && day < last + 1) return TRUE;
    }
    return FALSE;
}

BOOL CAppointmentCache::IsDayLoaded(DATE date) const { return IsDayLoaded(DayNumber(date)); }

BOOL CAppointmentCache::IsRangeLoaded(DATE from, DATE to, BOOL* anyOut) const {
    // Keeps the ranges the same for all the days tested. Both end days count: with 10 to 12
    // loaded, asking for 12 to 13 gives FALSE with `any` TRUE.
    std::lock_guard<std::mutex> guard(lock);
    BOOL all = TRUE, any = FALSE;
    for (DWORD day = DayNumber(from); day <= DayNumber(to); ++day) {
        if (IsDayLoaded(day))
            any = TRUE;
        else
            all = FALSE;
    }
    if (anyOut) *anyOut = any;
    return all;
}

BOOL CAppointmentCache::IsAnyDayLoaded(DATE from, DATE to) const {
    // Range against range: the days asked may span years.
    const DWORD first = DayNumber(from), last = DayNumber(to);
    for (const auto& r : ranges) {
        const unsigned long long range = r.load(std::memory_order_acquire);
        if (range == 0) continue;
        // Two ranges overlap when each starts no later than the other ends: 100 to 130 meets 130
        // to 500 in day 130.
        if (static_cast<DWORD>(range >> 32) <= last && static_cast<DWORD>(range) >= first) return TRUE;
    }
    return FALSE;
}

// Shortens a request at one end to leave out loaded days. With 10 to 12 loaded, 11 to 15 becomes
// 13 to 15; with 14 to 16 loaded, it becomes 11 to 13. Loaded days in the middle change nothing,
// and if both ends are loaded the front alone is trimmed. FALSE, with the outputs untouched, when
// no day is missing.
BOOL CAppointmentCache::TrimToMissing(DATE from, DATE to, DATE* fromOut, DATE* toOut) const {
    std::lock_guard<std::mutex> guard(lock);
    const DWORD first = DayNumber(from), last = DayNumber(to);
    BOOL all = TRUE, any = FALSE;
    for (DWORD day = first; day <= last; ++day) {
        if (IsDayLoaded(day))
            any = TRUE;
        else
            all = FALSE;
    }
    if (all) return FALSE;
    DATE trimmedFrom = from, trimmedTo = to;
    if (any) {
        if (IsDayLoaded(first)) {
            DWORD day = first;
            while (day <= last && IsDayLoaded(day)) ++day;
            trimmedFrom = static_cast<DATE>(day);
        } else if (IsDayLoaded(last)) {
            // The first day is known to be missing here, so the loop stops there at the latest and
            // the unsigned day cannot run below zero.
            DWORD day = last;
            while (day >= first && IsDayLoaded(day)) --day;
            trimmedTo = static_cast<DATE>(day);
        }
    }
    if (fromOut) *fromOut = trimmedFrom;
    if (toOut) *toOut = trimmedTo;
    return TRUE;
}

void CAppointmentCache::RecordRange(DWORD firstDay, DWORD lastDay) {
    std::lock_guard<std::mutex> guard(lock);
    RecordRangeLocked(firstDay, lastDay);
}

void CAppointmentCache::RecordRangeLocked(DWORD firstDay, DWORD lastDay) {
    // The first day goes into the upper 32 bits and the last into the lower: 2 to 5 is stored as
    // 0x0000000200000005.
    ranges[writeIndex].store((static_cast<unsigned long long>(firstDay) << 32) | lastDay, std::memory_order_release);
    // When the ring is full the oldest range is overwritten. Its wrappers stay cached, and
    // CommitLoad drops the duplicates when those days are loaded again.
    writeIndex = (writeIndex + 1) % kRanges;
    rangesGeneration.fetch_add(1, std::memory_order_release);
}

// The ranges come in slot order, neither sorted nor merged.
std::vector<std::pair<DWORD, DWORD>> CAppointmentCache::GetLoadedRanges() const {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::pair<DWORD, DWORD>> out;
    for (const auto& r : ranges) {
        const unsigned long long range = r.load();
        if (range) out.emplace_back(static_cast<DWORD>(range >> 32), static_cast<DWORD>(range));
    }
    return out;
}

// Spans the earliest to the latest loaded day, gaps included, cut to the visible range. Ranges 100
// to 110 and 200 to 210 with 105 to 205 visible give 105 to 205, 101 days. With nothing loaded it
// starts from today.
int CAppointmentCache::GetLoadedSpan(DWORD* firstOut, DWORD* lastOut) const {
    DWORD first = 0, last = 0;
    bool any = false;
    for (const auto& [f, l] : GetLoadedRanges()) {
        first = any ? std::min(first, f) : f;
        last = any ? std::max(last, l) : l;
        any = true;
    }
    if (!any) first = last = DayNumber(Now());
    DATE from = 0, to = 0;
    if (GetVisibleRange(&from, &to)) {
        first = std::max(first, DayNumber(from));
        last = std::min(last, DayNumber(to));
        // No overlap with the visible range: 100 to 110 loaded and 300 to 310 visible leaves the
        // single day 300.
        if (last < first) last = first;
    }
    if (firstOut) *firstOut = first;
    if (lastOut) *lastOut = last;
    return static_cast<int>(last - first + 1);
}

void CAppointmentCache::SetVisibleRange(DATE from, DATE to) {
    visibleFrom.store(from);
    visibleTo.store(to);
}

BOOL CAppointmentCache::GetVisibleRange(DATE* fromOut, DATE* toOut) const {
    const DATE from = visibleFrom.load(), to = visibleTo.load();
    if (fromOut) *fromOut = from;
    if (toOut) *toOut = to;
    // The dates are handed out in either case; a date of zero or below at either end means that no
    // range is set.
    return from > 0 && to > 0;
}

// Deletes every wrapper, the marked ones too, so no reader may still walk the list or hold a
// pointer from Find.
void CAppointmentCache::Clear() {
    std::lock_guard<std::mutex> guard(lock);
    COutlookMobileAppointment* p = head.exchange(nullptr);
    while (p) {
        auto* next = static_cast<COutlookMobileAppointment*>(p->next.load());
        delete p;
        p = next;
    }
    tail = nullptr;
    count = 0;
    byOid.clear();
    for (auto& r : ranges) r.store(0);
    writeIndex = 0;
    // Counts as a change of ranges, so ReplaceUnlessRangesChanged refuses wrappers read before the
    // clearing.
    rangesGeneration.fetch_add(1, std::memory_order_release);
    loadUnderWay = false;
    changedDuringLoad.clear();
}
