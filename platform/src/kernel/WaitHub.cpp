#include "kernel/WaitHub.h"

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <vector>

#include "kernel/PseudoHandles.h"
#include "kernel/Thread.h"

namespace pal {

namespace {

// One thread's wait while it sleeps. `result` is set, under the wait lock,
// by whoever satisfies the wait; the record lives on the waiter's stack and
// is in the hub's list exactly while the waiter sleeps.
struct WaitRecord {
    Thread* thread;
    std::span<Waitable* const> objects;
    WaitMode mode;
    std::optional<DWORD> result;
    std::condition_variable wakeUp;
};

struct Hub {
    std::mutex lock;
    std::vector<WaitRecord*> waiters;  // oldest first
};

Hub& TheHub() {
    static Hub* hub = new Hub;  // lives until the process ends: threads may wait during exit
    return *hub;
}

// Takes the objects for `record` when its wait can be satisfied now; with the
// wait lock held.
bool TrySatisfy(WaitRecord& record) {
    Thread& waiter = *record.thread;
    const std::size_t count = record.objects.size();
    if (record.mode == WaitMode::Any) {
        for (std::size_t i = 0; i < count; ++i) {
            if (record.objects[i]->CanAcquire(waiter)) {
                record.result = record.objects[i]->Acquire(waiter) + static_cast<DWORD>(i);
                return true;
            }
        }
        return false;
    }
    std::size_t ready = 0;
    while (ready < count && record.objects[ready]->CanAcquire(waiter)) ++ready;
    if (ready < count) {
        for (std::size_t i = 0; i < ready; ++i) record.objects[i]->CancelAcquire(waiter);
        return false;
    }
    std::optional<DWORD> abandoned;
    for (std::size_t i = 0; i < count; ++i) {
        if (record.objects[i]->Acquire(waiter) == WAIT_ABANDONED_0 && !abandoned) abandoned = static_cast<DWORD>(i);
    }
    record.result = abandoned ? WAIT_ABANDONED_0 + *abandoned : WAIT_OBJECT_0;
    return true;
}

// What the current-process pseudo handle waits on: the caller's own process,
// which does not end while the caller waits.
class OwnProcess : public Waitable {
public:
    bool CanAcquire(Thread&) override { return false; }
    DWORD Acquire(Thread&) override { return WAIT_OBJECT_0; }
};

}  // namespace

WaitHub::Guard WaitHub::Lock() { return Guard(TheHub().lock); }

void WaitHub::Wake(const Guard& held) {
    (void)held;
    for (WaitRecord* record : TheHub().waiters) {
        if (!record->result && TrySatisfy(*record)) record->wakeUp.notify_one();
    }
}

void WaitHub::Notify() {
    Guard held = Lock();
    Wake(held);
}

DWORD WaitHub::Wait(std::span<Waitable* const> objects, WaitMode mode, DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    Thread& self = Thread::Current();
    const bool polled = std::any_of(objects.begin(), objects.end(), [](Waitable* o) { return o->IsPolled(); });
    const bool forever = milliseconds == INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);

    Hub& hub = TheHub();
    Guard held(hub.lock);
    WaitRecord record{&self, objects, mode, std::nullopt, {}};
    if (TrySatisfy(record)) return *record.result;
    if (milliseconds == 0) return WAIT_TIMEOUT;

    hub.waiters.push_back(&record);
    while (!record.result) {
        if (polled) {
            Clock::time_point next = Clock::now() + kPollInterval;
            if (!forever) next = std::min(next, deadline);
            record.wakeUp.wait_until(held, next);
            if (!record.result) TrySatisfy(record);
        } else if (forever) {
            record.wakeUp.wait(held);
        } else {
            record.wakeUp.wait_until(held, deadline);
        }
        if (!record.result && !forever && Clock::now() >= deadline) break;
    }
    hub.waiters.erase(std::find(hub.waiters.begin(), hub.waiters.end(), &record));
    return record.result.value_or(WAIT_TIMEOUT);
}

std::size_t WaitHub::SleepingWaiters() {
    Guard held = Lock();
    const auto& waiters = TheHub().waiters;
    return static_cast<std::size_t>(
        std::count_if(waiters.begin(), waiters.end(), [](const WaitRecord* r) { return !r->result; }));
}

std::shared_ptr<Waitable> WaitHub::FromHandle(HANDLE handle) {
    if (handle == kCurrentThreadPseudoHandle) return Thread::CurrentShared();
    if (handle == kCurrentProcessPseudoHandle) {
        static const auto* own = new std::shared_ptr<Waitable>(std::make_shared<OwnProcess>());
        return *own;
    }
    return HandleTable::Get<Waitable>(handle);
}

DWORD WaitHub::WaitForHandles(DWORD count, const HANDLE* handles, WaitMode mode, DWORD milliseconds, Waitable* extra) {
    const DWORD total = count + (extra ? 1 : 0);
    if (total == 0 || count > MAXIMUM_WAIT_OBJECTS || total > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The references keep the objects alive while the wait runs, even when
    // another thread closes the handles.
    std::vector<std::shared_ptr<Waitable>> held;
    std::vector<Waitable*> objects;
    held.reserve(count);
    objects.reserve(total);
    for (DWORD i = 0; i < count; ++i) {
        auto object = FromHandle(handles[i]);
        if (!object) return WAIT_FAILED;  // FromHandle set ERROR_INVALID_HANDLE
        if (mode == WaitMode::All && std::find(objects.begin(), objects.end(), object.get()) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        objects.push_back(object.get());
        held.push_back(std::move(object));
    }
    if (extra) objects.push_back(extra);
    return Wait(objects, mode, milliseconds);
}

}  // namespace pal
