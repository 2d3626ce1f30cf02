/*
 * Packs a process id and a serial number into one 64-bit window handle and takes it apart again,
 * so any process can tell from the value alone where a window lives. NextWindowSerial supplies the
 * serial, MakeWindowHandle joins it with the pid, and SplitWindowHandle undoes that for
 * IsLocalHandle.
 */
#include "user/WindowHandle.h"

#include <unistd.h>

#include <atomic>
#include <ctime>

namespace pal {

namespace {

constexpr int kSerialBits = 41;
constexpr std::uint64_t kSerialMask = (std::uint64_t{1} << kSerialBits) - 1;
constexpr int kPidShift = kSerialBits + 1;
constexpr std::uint64_t kPidMask = (std::uint64_t{1} << (64 - kPidShift)) - 1;

std::uint64_t MillisecondsSinceBoot() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace

HWND MakeWindowHandle(std::uint32_t pid, std::uint64_t serial) {
    // The shift by one keeps bit 0 clear: pid 3 and serial 5 give (3 << 42) | 10.
    const std::uint64_t value = (static_cast<std::uint64_t>(pid) & kPidMask) << kPidShift | (serial & kSerialMask) << 1;
    return HandleFromValue(value);
}

std::optional<WindowHandleParts> SplitWindowHandle(HWND window) {
    const std::uint64_t value = HandleValue(window);
    if (value & 1) return std::nullopt;
    WindowHandleParts parts{static_cast<std::uint32_t>(value >> kPidShift), (value >> 1) & kSerialMask};
    // Small even values end here: 2 has serial 1 but pid 0.
    if (parts.pid == 0 || parts.serial == 0) return std::nullopt;
    return parts;
}

std::uint64_t NextWindowSerial() {
    // Starts at the first use, not at process start: the process may have
    // run for a while, but never longer than the host has.
    static std::atomic<std::uint64_t> next{MillisecondsSinceBoot() + 1};
    // The atomic add gives threads different serials without a lock.
    return next.fetch_add(1) & kSerialMask;
}

std::uint32_t ThisProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool IsLocalHandle(HWND window) {
    auto parts = SplitWindowHandle(window);
    return parts && parts->pid == ThisProcessId();
}

}  // namespace pal
