// A mutex: owned by one thread at a time, recursively (each wait that takes
// it must be matched by a ReleaseMutex of the same thread). A thread that ends
// while owning it abandons it: the next thread to take it gets
// WAIT_ABANDONED_0 once, and then owns it normally.
//
// Invariants (wait lock held): owner_ is null exactly when recursion_ is 0;
// an owned mutex is in its owner's owned list, so the owner's end finds it.
#pragma once

#include <memory>

#include "kernel/WaitHub.h"
#include "runtime/Result.h"

namespace pal {

class Mutex : public Waitable, public std::enable_shared_from_this<Mutex> {
public:
    bool CanAcquire(Thread& waiter) override;
    DWORD Acquire(Thread& waiter) override;
    void CancelAcquire(Thread& waiter) override;

    // Gives up one level of `thread`'s ownership; ERROR_NOT_OWNER when
    // `thread` does not own the mutex.
    Status Release(Thread& thread);
    // Its owner ended while owning it; wait lock held (the caller wakes).
    void Abandon(const WaitHub::Guard& held);

protected:
    // Ownership as the host sees it, for the device-wide mutex; the defaults
    // keep it inside the process. All with the wait lock held, and only while
    // no thread of the process owns the mutex.
    // May a thread of this process take it? May reserve it until TakeHost or
    // UnreserveHost.
    virtual bool ReserveHost() { return true; }
    virtual void UnreserveHost() {}
    // Completes a reservation; true when the previous owner abandoned it.
    virtual bool TakeHost();
    // The last level of ownership is given up, regularly or by abandoning.
    virtual void ReleaseHost(bool abandoned);

private:
    Thread* owner_ = nullptr;  // valid while owned: the owner's end clears it
    DWORD recursion_ = 0;      // levels of ownership, 0 when not owned
    bool abandoned_ = false;   // the last owner ended while owning it
};

}  // namespace pal
