/*
 * Keeps a counter that Release raises under the wait lock before waking waiters; CanAcquire and
 * Acquire don't lock, so their caller must hold that lock.
 */
#include "kernel/Semaphore.h"

#include "kernel/ObjectNamespace.h"

namespace pal {

Semaphore::Semaphore(LONG initialCount, LONG maximumCount, std::u16string name)
    : maximum_(maximumCount), name_(std::move(name)), count_(initialCount) {}

Result<LONG> Semaphore::Release(LONG count) {
    WaitHub::Guard held = WaitHub::Lock();
    // Subtracting avoids the overflow that count_ + count could cause: at 4 of 5, releasing 2
    // fails because 2 > 1.
    if (count > maximum_ - count_) return Status::Error(ERROR_TOO_MANY_POSTS);
    const LONG previous = count_;
    count_ += count;
    WaitHub::Wake(held);
    return previous;
}

bool Semaphore::CanAcquire(Thread& waiter) {
    (void)waiter;
    return count_ > 0;
}

DWORD Semaphore::Acquire(Thread& waiter) {
    (void)waiter;
    --count_;
    return WAIT_OBJECT_0;
}

void Semaphore::OnLastHandleClosed() {
    if (!name_.empty()) ObjectNamespace::Forget(name_, this);
}

}  // namespace pal
