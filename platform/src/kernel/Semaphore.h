// A semaphore: a count between 0 and its maximum. Each wait that takes it
// counts down by one; ReleaseSemaphore counts up, never past the maximum.
#pragma once

#include <string>

#include "kernel/WaitHub.h"
#include "runtime/Result.h"

namespace pal {

class Semaphore : public Waitable {
public:
    // Requires 0 <= initialCount <= maximumCount and maximumCount > 0.
    Semaphore(LONG initialCount, LONG maximumCount, std::u16string name = {});

    // Adds `count` (> 0) and returns the count before; ERROR_TOO_MANY_POSTS
    // when that would pass the maximum (the count is then unchanged).
    Result<LONG> Release(LONG count);

    bool CanAcquire(Thread& waiter) override;
    DWORD Acquire(Thread& waiter) override;
    void OnLastHandleClosed() override;

private:
    const LONG maximum_;
    const std::u16string name_;
    LONG count_;  // guarded by the wait lock
};

}  // namespace pal
