#include "kernel/Event.h"

#include "kernel/ObjectNamespace.h"

namespace pal {

Event::Event(EventReset reset, bool initiallySignalled, std::u16string name)
    : reset_(reset), name_(std::move(name)), signalled_(initiallySignalled) {}

void Event::Set() {
    WaitHub::Guard held = WaitHub::Lock();
    signalled_ = true;
    WaitHub::Wake(held);
}

void Event::Reset() {
    WaitHub::Guard held = WaitHub::Lock();
    signalled_ = false;
}

void Event::Pulse() {
    WaitHub::Guard held = WaitHub::Lock();
    signalled_ = true;
    // Wake hands the event to the threads already waiting (one of them when it
    // resets automatically); whatever is left is reset.
    WaitHub::Wake(held);
    signalled_ = false;
}

bool Event::CanAcquire(Thread& waiter) {
    (void)waiter;
    return signalled_;
}

DWORD Event::Acquire(Thread& waiter) {
    (void)waiter;
    if (reset_ == EventReset::Automatic) signalled_ = false;
    return WAIT_OBJECT_0;
}

void Event::OnLastHandleClosed() {
    if (!name_.empty()) ObjectNamespace::Forget(name_, this);
}

}  // namespace pal
