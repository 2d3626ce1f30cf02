// An event: signalled or not. A manual-reset event stays signalled until
// ResetEvent and releases every waiter; an auto-reset event releases one
// waiter and resets itself as it does. PulseEvent releases the threads
// waiting at that moment (all of them, or one for auto-reset) and leaves the
// event reset.
#pragma once

#include <string>

#include "kernel/WaitHub.h"

namespace pal {

enum class EventReset { Manual, Automatic };

class Event : public Waitable {
public:
    // `name` is empty for an unnamed event; a named one is found again by
    // CreateEventW within the process (ObjectNamespace).
    Event(EventReset reset, bool initiallySignalled, std::u16string name = {});

    void Set();
    void Reset();
    void Pulse();

    bool CanAcquire(Thread& waiter) override;
    DWORD Acquire(Thread& waiter) override;
    void OnLastHandleClosed() override;

private:
    const EventReset reset_;
    const std::u16string name_;
    bool signalled_;  // guarded by the wait lock
};

}  // namespace pal
