// CAppointmentCache: the appointment wrappers of the loaded day ranges, a
// chain through the wrappers' links, and a ring of the 32 ranges last
// loaded.
//
// The chain only grows while the cache lives: a wrapper is linked in when
// it is complete, by a release store of the link that makes it reachable,
// and is marked deleted, never unlinked, freed or loaded again in place. So
// the views' loader threads walk it from Head() without the lock and keep
// the pointers they find until the cache goes (after the views' threads
// have stopped). Appends, the index and the ring's writes are under the lock.
//
// A range load reads the store while changes keep coming: what it read of
// an item that changed meanwhile may be older than the change, and the
// change's handling could not put the item on days not yet recorded. So
// from BeginLoad the cache notes the items whose changes are handled, the
// load's wrappers of those items are left out when it commits, and the
// loader reads them again; a change handled after the commit sees the days
// recorded and needs nothing more. A change whose reading of the store
// began before a commit is read again after it (ReplaceUnlessRangesChanged).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pim/OutlookMobileAppointment.h"

class CAppointmentCache {
public:
    static constexpr int kRanges = 32;

    CAppointmentCache() = default;
    ~CAppointmentCache();
    CAppointmentCache(const CAppointmentCache&) = delete;
    CAppointmentCache& operator=(const CAppointmentCache&) = delete;

    // Appends a complete wrapper; the cache owns it from now on.
    void Add(COutlookMobileAppointment* appointment);
    // Appends unless a live wrapper of the same item with the same start is
    // there already (the same occurrence loaded twice); FALSE, and the
    // wrapper deleted, when it was there.
    BOOL AddUnlessCached(COutlookMobileAppointment* appointment);
    // The first wrapper of the item not marked deleted.
    COutlookMobileAppointment* Find(CEOID oid) const;
    // Marks every wrapper of the item deleted; how many were marked.
    int MarkDeleted(CEOID oid);
    // Loads a new wrapper from a store item and appends it; unless forced,
    // the item's wrappers are marked deleted first.
    BOOL AddFromItem(IDispatch* item, const CEPROPID* ids, int count, BOOL forceNew);
    // A new wrapper loaded from a store item (the caller owns it), or null.
    static COutlookMobileAppointment* LoadWrapper(IDispatch* item, const CEPROPID* ids, int count);
    // Counts the ranges recorded and forgotten: a reading of an item that
    // began at one count covered the days recorded then.
    std::uint64_t GetRangesGeneration() const { return rangesGeneration.load(std::memory_order_acquire); }
    // In one step: the item's wrappers marked deleted and `fresh` appended
    // (the cache owns them from now on), unless ranges were recorded since
    // `rangesSeen`: the reading may have missed their days (or undo the
    // loader's reading of them), so FALSE, the wrappers deleted, and the
    // caller reads the item again.
    BOOL ReplaceUnlessRangesChanged(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh,
                                    std::uint64_t rangesSeen);

    // --- A range load and the changes handled meanwhile (see above) ---
    // The loader starts a load: changes are noted from now on.
    void BeginLoad();
    // A change of the item is being handled (before it reads the store).
    void NoteChange(CEOID oid);
    // The load's wrappers appended, but those of items changed since
    // BeginLoad and those cached already, and the range recorded, in one
    // step; the cache owns every wrapper handed in. The changed items' ids:
    // the loader reads them again (ReplaceUnlessChanged).
    std::vector<CEOID> CommitLoad(std::vector<COutlookMobileAppointment*>& loaded, DWORD firstDay, DWORD lastDay);
    // The item's wrappers marked deleted and `fresh` appended, unless a
    // change of the item was handled since CommitLoad (that handling saw the
    // range recorded and is newer); FALSE, and the wrappers deleted, then.
    BOOL ReplaceUnlessChanged(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh);
    // The load is over (committed or given up): changes are no longer noted.
    void EndLoad();
    COutlookMobileAppointment* Head() const { return head.load(std::memory_order_acquire); }
    int GetCount() const;

    // Whether some recorded range holds the date's day. Read without the
    // lock: a range being recorded at that moment may not count yet.
    BOOL IsDayLoaded(DATE date) const;
    BOOL IsDayLoaded(DWORD day) const;
    // Every day from the from-day to the to-day is loaded; *anyOut: at
    // least one is.
    BOOL IsRangeLoaded(DATE from, DATE to, BOOL* anyOut) const;
    BOOL IsAnyDayLoaded(DATE from, DATE to) const;
    // The days still to load: all (none loaded, or only days in the
    // middle), from the first missing day (the first is loaded), to the last
    // missing day (the last is loaded). FALSE when every day is loaded.
    BOOL TrimToMissing(DATE from, DATE to, DATE* fromOut, DATE* toOut) const;
    // Writes a loaded range into the ring; the 33rd overwrites the oldest.
    void RecordRange(DWORD firstDay, DWORD lastDay);
    // The recorded ranges.
    std::vector<std::pair<DWORD, DWORD>> GetLoadedRanges() const;
    // The smallest first and largest last day recorded (today without any),
    // clipped to the visible range; the number of days.
    int GetLoadedSpan(DWORD* firstOut, DWORD* lastOut) const;
    void SetVisibleRange(DATE from, DATE to);
    BOOL GetVisibleRange(DATE* fromOut, DATE* toOut) const;
    // Deletes every wrapper and forgets every range; only while no reader
    // walks the chain.
    void Clear();

private:
    void AppendLocked(COutlookMobileAppointment* appointment);
    void MarkDeletedLocked(CEOID oid);
    void ReplaceLocked(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh);
    // ReplaceLocked when `holds()`, asked under the lock; otherwise the
    // wrappers deleted and FALSE.
    template <typename Condition>
    BOOL ReplaceIf(CEOID oid, std::vector<COutlookMobileAppointment*>& fresh, Condition holds);
    static void DeleteAll(std::vector<COutlookMobileAppointment*>& wrappers);
    void RecordRangeLocked(DWORD firstDay, DWORD lastDay);

    std::atomic<COutlookMobileAppointment*> head{nullptr};
    COutlookMobileAppointment* tail = nullptr;                         // under lock
    int count = 0;                                                     // under lock
    std::unordered_multimap<CEOID, COutlookMobileAppointment*> byOid;  // under lock
    mutable std::mutex lock;
    // Each range is one word (first day in the high half, last in the low
    // half), so a reader never sees half of one range with half of another.
    std::atomic<unsigned long long> ranges[kRanges] = {};  // 0: an empty slot
    int writeIndex = 0;                                    // under lock
    std::atomic<std::uint64_t> rangesGeneration{0};        // written under lock
    bool loadUnderWay = false;                             // under lock: from BeginLoad to EndLoad
    std::unordered_set<CEOID> changedDuringLoad;           // under lock
    std::atomic<DATE> visibleFrom{0};
    std::atomic<DATE> visibleTo{0};
};
