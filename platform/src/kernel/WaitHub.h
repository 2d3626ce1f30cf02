// The wait machinery shared by every waitable object of the process.
//
// One global wait lock guards the state of all waitables (see Waitable.h).
// A waiting thread registers a record (its objects, any or all, and its own
// condition variable) and sleeps. Whoever changes an object's state calls
// Wake, which walks the records oldest first and completes each one whose
// wait can now be satisfied, taking the objects on the waiter's behalf, so
// that an auto-reset event set once releases exactly one waiter and
// PulseEvent releases exactly the threads waiting at that moment. A waiter
// whose objects include a polled one also looks again by itself every
// kPollInterval.
//
// Simple rather than fast: one lock for everything, and every change looks
// at every waiter. The program has a handful of threads.
//
// Lock order: the object namespace, then the thread registry, then the wait
// lock; under the wait lock only a waitable's own lock (Waitable.h) and a
// thread's control lock may be taken.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <span>

#include "kernel/Waitable.h"

namespace pal {

enum class WaitMode { Any, All };

class WaitHub {
public:
    using Guard = std::unique_lock<std::mutex>;

    // Takes the wait lock.
    static Guard Lock();
    // With the wait lock held, after a change that may let waiters proceed.
    static void Wake(const Guard& held);
    // Without the wait lock, after a change to state that a waitable guards
    // with a lock of its own (see Waitable.h).
    static void Notify();

    // Waits until the calling thread can take one of `objects` (Any: the
    // lowest index that can be taken) or all of them at once (All), or until
    // `milliseconds` pass (INFINITE: no limit). Returns WAIT_OBJECT_0 + i,
    // WAIT_ABANDONED_0 + i (for All: i is an abandoned mutex, the others are
    // taken too) or WAIT_TIMEOUT. The caller keeps the objects alive and has
    // checked them: 1 or more, non-null, distinct for All.
    static DWORD Wait(std::span<Waitable* const> objects, WaitMode mode, DWORD milliseconds);

    // The platform's wait on handles: checks them and waits as Wait does.
    // WAIT_FAILED with ERROR_INVALID_PARAMETER for no objects, more than
    // MAXIMUM_WAIT_OBJECTS, or one object twice in an All wait; with
    // ERROR_INVALID_HANDLE for a handle that is not open or names nothing
    // waitable. `extra`, when given, is waited on after the handles as index
    // `count` (the message queue of MsgWaitForMultipleObjectsEx).
    static DWORD WaitForHandles(DWORD count, const HANDLE* handles, WaitMode mode, DWORD milliseconds,
                                Waitable* extra = nullptr);
    // The waitable a handle names (pseudo handles included), or null with
    // ERROR_INVALID_HANDLE.
    static std::shared_ptr<Waitable> FromHandle(HANDLE handle);

    // Threads asleep in a wait that is not yet satisfied (tests use it to know
    // that their waiters are in place).
    static std::size_t SleepingWaiters();

    static constexpr std::chrono::milliseconds kPollInterval{5};
};

}  // namespace pal
