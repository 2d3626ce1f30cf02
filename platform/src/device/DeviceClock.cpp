/*
 * Computes device time as the host's real-time clock plus an offset, or as a fixed instant while
 * frozen. State() sets up the one shared ClockState on first use, from the profile and then the
 * environment. Offset and frozen instant are kept apart, so a freeze leaves the offset intact. The
 * zone conversions take no clock lock, which lets State() parse a local time during its own setup.
 */
#include "device/DeviceClock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "device/Device.h"
#include "runtime/CivilDate.h"

namespace pal {

namespace {

struct ClockState {
    std::mutex lock;
    bool initialised = false;
    std::int64_t offset100ns = 0;
    bool frozen = false;
    FileTime100ns frozenAt = 0;
};

FileTime100ns HostNowUtc() {
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<FileTime100ns>(kFileTimeUnixEpoch + static_cast<std::int64_t>(ts.tv_sec) * 10000000LL +
                                      ts.tv_nsec / 100);
}

// The lock is released on return, so callers must take it again before touching the fields.
// Calling State() with it held would deadlock, as the mutex is not recursive.
ClockState& State() {
    static ClockState state;
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.initialised) {
        state.initialised = true;
        // Opening the device here also applies its time zone, which ParseLocalIso below depends
        // on.
        state.offset100ns = Device::Current().GetProfile().clockOffsetSeconds * 10000000LL;
        if (const char* env = std::getenv("PALVERO_CLOCK"); env && *env) {
            std::string v = env;
            bool frozen = v.rfind("frozen:", 0) == 0;
            if (frozen) v = v.substr(7);
            // The variable replaces the profile's offset and is not added to it: "+3600" gives
            // 36000000000 units. Text that cannot be parsed leaves the profile's offset in force.
            if (v[0] == '+' || v[0] == '-') {
                state.offset100ns = std::strtoll(v.c_str(), nullptr, 10) * 10000000LL;
            } else if (auto at = DeviceClock::ParseLocalIso(v)) {
                if (frozen) {
                    state.frozen = true;
                    state.frozenAt = *at;
                } else {
                    state.offset100ns = static_cast<std::int64_t>(*at) - static_cast<std::int64_t>(HostNowUtc());
                }
            }
        }
    }
    return state;
}

}  // namespace

FileTime100ns DeviceClock::NowUtc() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.frozen) return s.frozenAt;
    return static_cast<FileTime100ns>(static_cast<std::int64_t>(HostNowUtc()) + s.offset100ns);
}

std::uint64_t DeviceClock::MonotonicMs() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void DeviceClock::SetNowUtc(FileTime100ns utc) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Setting a frozen clock moves the instant it stands at; it does not start running.
    if (s.frozen) {
        s.frozenAt = utc;
        return;
    }
    s.offset100ns = static_cast<std::int64_t>(utc) - static_cast<std::int64_t>(HostNowUtc());
}

void DeviceClock::Freeze(FileTime100ns utc) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.frozen = true;
    s.frozenAt = utc;
}

void DeviceClock::Advance(std::int64_t seconds) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.frozen)
        s.frozenAt = static_cast<FileTime100ns>(static_cast<std::int64_t>(s.frozenAt) + seconds * 10000000LL);
    else
        s.offset100ns += seconds * 10000000LL;
}

void DeviceClock::Unfreeze() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // The clock resumes from the host's time plus the offset, not from the frozen instant.
    s.frozen = false;
}

std::optional<FileTime100ns> DeviceClock::FrozenAt() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.frozen) return std::nullopt;
    return s.frozenAt;
}

void DeviceClock::AdoptOffsetSeconds(std::int64_t seconds) {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.frozen) s.offset100ns = seconds * 10000000LL;
}

std::int64_t DeviceClock::OffsetSeconds() {
    ClockState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Truncates towards zero, so an offset of -1.5 seconds reads as -1.
    return s.offset100ns / 10000000LL;
}

FileTime100ns DeviceClock::UtcToLocal(FileTime100ns utc) {
    // Opening the device applies its profile's time zone; the conversion may
    // be the first thing a process asks of the layer.
    static const bool deviceOpen = (Device::Current(), true);
    (void)deviceOpen;
    std::int64_t t100 = static_cast<std::int64_t>(utc) - kFileTimeUnixEpoch;
    // Rounds down before 1970 as well: -1 unit belongs to second -1, where plain division would
    // give 0.
    std::int64_t secs = t100 >= 0 ? t100 / 10000000LL : -((-t100 + 9999999LL) / 10000000LL);
    time_t t = static_cast<time_t>(secs);
    tm local;
    // A time the C library cannot convert comes back unchanged, as if the zone were UTC.
    if (!::localtime_r(&t, &local)) return utc;
    return static_cast<FileTime100ns>(static_cast<std::int64_t>(utc) + local.tm_gmtoff * 10000000LL);
}

FileTime100ns DeviceClock::LocalToUtc(FileTime100ns local) {
    // The zone's offset at the instant the local value names: first guess with
    // the offset at the local value read as UTC, then correct once.
    std::int64_t guess = static_cast<std::int64_t>(local);
    // Take a zone going from +1 to +2 at 01:00 UTC and local 01:30 that day. The first pass finds
    // +2 and guesses 23:30 the day before; the second finds +1 there and gives 00:30 UTC, which is
    // right.
    for (int i = 0; i < 2; ++i) {
        std::int64_t offset = static_cast<std::int64_t>(UtcToLocal(static_cast<FileTime100ns>(guess))) - guess;
        guess = static_cast<std::int64_t>(local) - offset;
    }
    return static_cast<FileTime100ns>(guess);
}

std::optional<FileTime100ns> DeviceClock::ParseLocalIso(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    // Accepts a date alone (midnight), or a time with at least hours and minutes. Four fields mean
    // an hour without minutes and are refused.
    if (n < 3 || (n > 3 && n < 5)) return std::nullopt;
    // 1601 to 30827 is the year range of SYSTEMTIME. The day is checked against its own month, so
    // 29 February passes in leap years only.
    if (y < 1601 || y > 30827 || mo < 1 || mo > 12 || d < 1 || d > static_cast<int>(DaysInMonth(y, mo)) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(y, mo, d);
    std::int64_t local = kFileTimeUnixEpoch + ((days * 24 + h) * 3600 + mi * 60 + s) * 10000000LL;
    return LocalToUtc(static_cast<FileTime100ns>(local));
}

}  // namespace pal
