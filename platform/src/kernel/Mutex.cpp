#include "kernel/Mutex.h"

#include "kernel/Thread.h"

namespace pal {

bool Mutex::CanAcquire(Thread& waiter) {
    if (owner_ == &waiter) return true;
    if (owner_) return false;
    return ReserveHost();
}

DWORD Mutex::Acquire(Thread& waiter) {
    if (owner_ == &waiter) {
        ++recursion_;
        return WAIT_OBJECT_0;
    }
    owner_ = &waiter;
    recursion_ = 1;
    waiter.AddOwnedMutex(shared_from_this());
    return TakeHost() ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
}

void Mutex::CancelAcquire(Thread& waiter) {
    // A reservation was made only when nobody in the process owned it.
    if (!owner_) UnreserveHost();
    (void)waiter;
}

Status Mutex::Release(Thread& thread) {
    WaitHub::Guard held = WaitHub::Lock();
    if (owner_ != &thread) return Status::Error(ERROR_NOT_OWNER);
    if (--recursion_ > 0) return Status::Ok();
    owner_ = nullptr;
    ReleaseHost(false);
    // The owned list may hold the last reference to this mutex: keep it alive
    // until the waiters have been woken.
    std::shared_ptr<Mutex> self = shared_from_this();
    thread.RemoveOwnedMutex(this);
    WaitHub::Wake(held);
    return Status::Ok();
}

void Mutex::Abandon(const WaitHub::Guard& held) {
    (void)held;
    owner_ = nullptr;
    recursion_ = 0;
    ReleaseHost(true);
}

bool Mutex::TakeHost() {
    bool wasAbandoned = abandoned_;
    abandoned_ = false;
    return wasAbandoned;
}

void Mutex::ReleaseHost(bool abandoned) { abandoned_ = abandoned; }

}  // namespace pal
