/*
 * Answers by asking each message queue for waiting work and then each registered check, stopping
 * at the first that is busy.
 */
#include "user/Idle.h"

#include <map>
#include <mutex>

#include "user/MessageQueue.h"
#include "user/TimerClock.h"

namespace pal {

namespace {

struct BusyChecks {
    std::mutex lock;
    std::map<int, std::function<bool()>> checks;
    int next = 1;
};

BusyChecks& TheChecks() {
    static BusyChecks* checks = new BusyChecks;  // used until the process ends
    return *checks;
}

}  // namespace

bool IsProcessIdle() {
    const std::uint64_t now = TimerClock::NowMs();
    MessageFilter any;
    for (const auto& queue : MessageQueue::All()) {
        if (queue->Status(any, now) != 0) return false;
    }
    // The checks run on a copy, after the lock is dropped: one that calls AddBusyCheck or
    // RemoveBusyCheck would otherwise deadlock on the mutex. A check removed meanwhile may still
    // run once.
    std::map<int, std::function<bool()>> checks;
    {
        BusyChecks& all = TheChecks();
        std::lock_guard<std::mutex> guard(all.lock);
        checks = all.checks;
    }
    for (const auto& [id, busy] : checks) {
        if (busy()) return false;
    }
    return true;
}

int AddBusyCheck(std::function<bool()> busy) {
    BusyChecks& all = TheChecks();
    std::lock_guard<std::mutex> guard(all.lock);
    // Ids count up from 1 and are not reused.
    const int id = all.next++;
    all.checks[id] = std::move(busy);
    return id;
}

void RemoveBusyCheck(int id) {
    BusyChecks& all = TheChecks();
    std::lock_guard<std::mutex> guard(all.lock);
    all.checks.erase(id);
}

}  // namespace pal
