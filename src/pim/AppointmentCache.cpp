#include "pim/AppointmentCache.h"

#include <algorithm>

#include "pim/ComRef.h"
#include "utilities/DateTime.h"

CAppointmentCache::~CAppointmentCache() { Clear(); }

void CAppointmentCache::AppendLocked(COutlookMobileAppointment* appointment) {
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

void CAppointmentCache::Add(COutlookMobileAppointment* appointment) {
    if (!appointment) return;
    std::lock_guard<std::mutex> guard(lock);
    AppendLocked(appointment);
}

BOOL CAppointmentCache::AddUnlessCached(COutlookMobileAppointment* appointment) {
    if (!appointment) return FALSE;
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto [first, last] = byOid.equal_range(appointment->oid);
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
    for (auto it = first; it != last; ++it) {
        if (it->second->IsDeleted()) continue;
        it->second->MarkDeleted();
        ++marked;
    }
    return marked;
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
    auto* fresh = new COutlookMobileAppointment;
    if (!fresh->LoadFromItem(item, ids, idCount, FALSE, nullptr, 0, TRUE, 0, nullptr)) {
        delete fresh;
        return FALSE;
    }
    Add(fresh);
    return TRUE;
}

int CAppointmentCache::GetCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

BOOL CAppointmentCache::IsDayLoaded(DWORD day) const {
    for (const auto& r : ranges) {
        const unsigned long long range = r.load(std::memory_order_acquire);
        if (range == 0) continue;
        const DWORD first = static_cast<DWORD>(range >> 32), last = static_cast<DWORD>(range);
        if (day >= first && day < last + 1) return TRUE;
    }
    return FALSE;
}

BOOL CAppointmentCache::IsDayLoaded(DATE date) const { return IsDayLoaded(DayNumber(date)); }

BOOL CAppointmentCache::IsRangeLoaded(DATE from, DATE to, BOOL* anyOut) const {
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
        if (static_cast<DWORD>(range >> 32) <= last && static_cast<DWORD>(range) >= first) return TRUE;
    }
    return FALSE;
}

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
    ranges[writeIndex].store((static_cast<unsigned long long>(firstDay) << 32) | lastDay, std::memory_order_release);
    writeIndex = (writeIndex + 1) % kRanges;
}

std::vector<std::pair<DWORD, DWORD>> CAppointmentCache::GetLoadedRanges() const {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::pair<DWORD, DWORD>> out;
    for (const auto& r : ranges) {
        const unsigned long long range = r.load();
        if (range) out.emplace_back(static_cast<DWORD>(range >> 32), static_cast<DWORD>(range));
    }
    return out;
}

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
    return from > 0 && to > 0;
}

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
}
