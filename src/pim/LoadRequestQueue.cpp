/*
 * Holds day-range loads in a fixed set of slots from the asking to the finished load. Queue finds
 * or makes a request, Start claims the most urgent one and hands out a copy, and Update writes
 * that copy back whole. The copy is tied to its slot by id, not by position, so a slot that was
 * emptied or reused meanwhile is not overwritten by a late Update.
 */
#include "pim/LoadRequestQueue.h"

#include <algorithm>

DWORD CLoadRequestQueue::Queue(DWORD firstDay, DWORD lastDay, DWORD priority) {
    std::lock_guard<std::mutex> guard(lock);
    int slot = -1;
    for (int i = 0; i < kSlots; ++i) {
        CLoadRequest& r = slots[i];
        // Only exactly equal bounds count as the same days; a range inside a wider pending one
        // still gets its own request.
        if (r.firstDay != firstDay || r.lastDay != lastDay || r.state == LOADREQ_FREE) continue;
        if (r.state == LOADREQ_PENDING || r.state == LOADREQ_RUNNING) return r.id;
        slot = i;  // the same days, done: the slot is used again
        break;
    }
    if (slot < 0) {
        // A free slot, else a done one, from the rotating position on.
        for (DWORD wanted : {LOADREQ_FREE, LOADREQ_DONE}) {
            for (int k = 0; k < kSlots && slot < 0; ++k) {
                // With nextSlot at 6 the slots are tried in the order 6, 7, 0, 1 and so on. Moving
                // on after each pick lets finished records stay readable for longer.
                const int i = (nextSlot + k) % kSlots;
                if (slots[i].state == wanted) slot = i;
            }
            if (slot >= 0) break;
        }
        if (slot >= 0) nextSlot = (slot + 1) % kSlots;
    }
    if (slot < 0) {
        // Every slot is pending or running: the days join the pending request
        // that grows least, so no request is dropped.
        int best = -1;
        DWORD bestGrowth = 0;
        for (int i = 0; i < kSlots; ++i) {
            const CLoadRequest& r = slots[i];
            if (r.state != LOADREQ_PENDING) continue;
            const DWORD first = std::min(r.firstDay, firstDay), last = std::max(r.lastDay, lastDay);
            // Pending days 10-12 joined with 14-15 become 10-15, a growth of 5 - 2 = 3; day 13 in
            // the gap is then loaded as well.
            const DWORD growth = (last - first) - (r.lastDay - r.firstDay);
            if (best < 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        CLoadRequest& r = slots[best];
        r.firstDay = std::min(r.firstDay, firstDay);
        r.lastDay = std::max(r.lastDay, lastDay);
        // Lower is more urgent, so the merged request takes the more urgent of the two priorities.
        r.priority = std::min(r.priority, priority);
        return r.id;
    }
    CLoadRequest& r = slots[slot];
    // A reused slot gets a new id, so the old id no longer finds it.
    r = CLoadRequest{nextId++, LOADREQ_PENDING, priority, firstDay, lastDay};
    return r.id;
}

BOOL CLoadRequestQueue::Take(CLoadRequest* out) const {
    std::lock_guard<std::mutex> guard(lock);
    // The last round, 3, accepts any priority, so that a request queued with a value above 2 is
    // still served.
    for (DWORD priority = 0; priority <= 3; ++priority) {
        for (const CLoadRequest& r : slots) {
            if (r.state != LOADREQ_PENDING || (priority < 3 && r.priority != priority)) continue;
            if (out) *out = r;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CLoadRequestQueue::Start(CLoadRequest* out) {
    std::lock_guard<std::mutex> guard(lock);
    for (DWORD priority = 0; priority <= 3; ++priority) {
        for (CLoadRequest& r : slots) {
            if (r.state != LOADREQ_PENDING || (priority < 3 && r.priority != priority)) continue;
            // The state is set before the copy is made, so the caller's record already says
            // running. Doing both under one lock keeps two callers from claiming the same request.
            r.state = LOADREQ_RUNNING;
            if (out) *out = r;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CLoadRequestQueue::HasWork() const {
    std::lock_guard<std::mutex> guard(lock);
    return std::any_of(std::begin(slots), std::end(slots),
                       [](const CLoadRequest& r) { return r.state == LOADREQ_PENDING || r.state == LOADREQ_RUNNING; });
}

BOOL CLoadRequestQueue::Update(const CLoadRequest& request) {
    std::lock_guard<std::mutex> guard(lock);
    for (CLoadRequest& r : slots) {
        if (r.id == request.id && r.state != LOADREQ_FREE) {
            // The state comes from the caller's record too: to finish a request, the caller sets
            // LOADREQ_DONE in its copy first.
            r = request;
            return TRUE;
        }
    }
    return FALSE;
}

int CLoadRequestQueue::DropOutside(DWORD firstDay, DWORD lastDay) {
    std::lock_guard<std::mutex> guard(lock);
    int dropped = 0;
    for (CLoadRequest& r : slots) {
        // A running request stays, since its loader still has a copy to write back.
        if (r.state != LOADREQ_PENDING) continue;
        // Bounds are inclusive: days 10-12 survive a window of 12-20.
        if (r.lastDay < firstDay || r.firstDay > lastDay) {
            r = CLoadRequest{};
            ++dropped;
        }
    }
    return dropped;
}

// Empties the slot in any state, a running one included; an Update for its old id then returns
// FALSE.
void CLoadRequestQueue::ClearSlot(int index) {
    if (index < 0 || index >= kSlots) return;
    std::lock_guard<std::mutex> guard(lock);
    slots[index] = CLoadRequest{};
}

CLoadRequest CLoadRequestQueue::GetSlot(int index) const {
    if (index < 0 || index >= kSlots) return {};
    std::lock_guard<std::mutex> guard(lock);
    return slots[index];
}
