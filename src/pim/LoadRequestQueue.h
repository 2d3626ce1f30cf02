// CLoadRequestQueue: the appointment store's requests for day ranges, eight
// slots under one lock, shared by the UI thread (Queue, DropOutside) and
// the loader thread (Start, Update).
//
// A request is free -> pending (Queue) -> running (Start) -> done (Update).
// A pending request is never overwritten: a new range takes a free or done
// slot, and when all eight are pending or running it is merged into the
// pending request that grows least, so its days are loaded and reported
// with that one.
#pragma once

#include <mutex>

#include "platform/types.h"

constexpr DWORD LOADREQ_FREE = 0;
constexpr DWORD LOADREQ_PENDING = 1;
constexpr DWORD LOADREQ_RUNNING = 2;
constexpr DWORD LOADREQ_DONE = 3;

struct CLoadRequest {
    DWORD id = 0;
    DWORD state = LOADREQ_FREE;
    DWORD priority = 0;  // 0 most urgent .. 2
    DWORD firstDay = 0;
    DWORD lastDay = 0;
};

class CLoadRequestQueue {
public:
    static constexpr int kSlots = 8;

    // The id of the request that will load the days: a pending or running
    // one of the same days, or a new one.
    DWORD Queue(DWORD firstDay, DWORD lastDay, DWORD priority);
    // The pending request to load next: the first of priority 0, else 1,
    // else 2, else any; FALSE when none is pending. The slot is unchanged.
    BOOL Take(CLoadRequest* out) const;
    // Take, and the request marked running in the same step.
    BOOL Start(CLoadRequest* out);
    // A request waits or runs.
    BOOL HasWork() const;
    // Copies the record into the slot with its id; FALSE when none has it.
    BOOL Update(const CLoadRequest& request);
    // Frees the pending requests that lie wholly outside the days; how many.
    int DropOutside(DWORD firstDay, DWORD lastDay);
    void ClearSlot(int index);
    CLoadRequest GetSlot(int index) const;

private:
    mutable std::mutex lock;
    int nextSlot = 0;
    DWORD nextId = 1;
    CLoadRequest slots[kSlots];
};
