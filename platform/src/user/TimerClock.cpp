/*
 * Gives timers their time, from the device's monotonic clock or, after UseManual, from a counter
 * moved by Advance.
 */
#include "user/TimerClock.h"

#include <atomic>

#include "device/DeviceClock.h"
#include "kernel/WaitHub.h"

namespace pal {

namespace {

std::atomic<bool> g_manual{false};
std::atomic<std::uint64_t> g_manualNow{0};

}  // namespace

std::uint64_t TimerClock::NowMs() {
    if (g_manual.load(std::memory_order_acquire)) return g_manualNow.load(std::memory_order_acquire);
    return DeviceClock::MonotonicMs();
}

bool TimerClock::IsManual() { return g_manual.load(std::memory_order_acquire); }

void TimerClock::UseManual() {
    // Stored before the flag, so a reader that sees manual mode also sees the starting time.
    g_manualNow.store(DeviceClock::MonotonicMs(), std::memory_order_release);
    g_manual.store(true, std::memory_order_release);
}

void TimerClock::Advance(std::uint64_t milliseconds) {
    g_manualNow.fetch_add(milliseconds, std::memory_order_acq_rel);
    // Wakes waiters to look at the new time.
    WaitHub::Notify();
}

}  // namespace pal
