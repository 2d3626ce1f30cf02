// Objects a thread can wait on.
//
// Events, semaphores, mutexes and threads derive from Waitable; message
// queues and processes are meant to join them the same way. Every waitable's
// state is guarded by the one wait lock (WaitHub::Lock), and the wait
// machinery talks to an object only through the hooks below, always with
// that lock held:
//
//   CanAcquire(waiter)     Could `waiter` take the object now? May reserve a
//                          host resource (the named mutex takes its lock file
//                          here); every true answer is followed, before the
//                          wait lock is dropped, by exactly one Acquire or
//                          one CancelAcquire for the same waiter.
//   Acquire(waiter)        Takes the object for `waiter`: an auto-reset event
//                          resets, a semaphore counts down, a mutex becomes
//                          the waiter's. Returns WAIT_OBJECT_0, or
//                          WAIT_ABANDONED_0 for a mutex whose owner ended
//                          while owning it.
//   CancelAcquire(waiter)  Gives back what CanAcquire reserved when a wait
//                          for all objects cannot take the others.
//   IsPolled()             True when the state can change where no Wake
//                          happens (another process): waiters on such an
//                          object look again every few milliseconds.
//
// Whoever changes an object's state so that waiters may proceed does it under
// the wait lock and then calls WaitHub::Wake with that lock: waiters are
// handed the objects they can take in the order they started waiting. An
// object that keeps state under a lock of its own (a message queue) may let
// CanAcquire take that lock inside the wait lock; it must then change the
// state without holding the wait lock and call WaitHub::Notify afterwards,
// never the other way round.
//
// A message queue as a waitable (for MsgWaitForMultipleObjectsEx): make a
// small Waitable for one wait that refers to the calling thread's queue and
// the call's wake mask; CanAcquire answers whether the queue holds input the
// mask asks for (Acquire takes nothing); put it after the caller's objects
// and call WaitHub::Wait, which then returns WAIT_OBJECT_0 + count for input.
// PostMessage changes the queue under the queue's lock and then calls
// WaitHub::Notify().
#pragma once

#include "kernel/HandleTable.h"
#include "platform/kernel.h"

namespace pal {

class Thread;

class Waitable : public KernelObject {
public:
    // All four are called with the wait lock held.
    virtual bool CanAcquire(Thread& waiter) = 0;
    virtual DWORD Acquire(Thread& waiter) = 0;
    virtual void CancelAcquire(Thread& waiter) { (void)waiter; }
    virtual bool IsPolled() const { return false; }
};

}  // namespace pal
