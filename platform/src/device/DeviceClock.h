// The device clock. Local time is the host's, moved by the profile's or
// $PALVERO_CLOCK's offset, or fixed by a test. Everything in the layer that
// reads the time of day reads it here; intervals (GetTickCount, timers) use
// the host's monotonic clock and are not moved.
//
// $PALVERO_CLOCK: "2026-12-31T23:30:00" (local time at process start, then
// running), "+3600" or "-86400" (seconds of offset), or
// "frozen:2026-12-31T23:30:00" (standing still).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pal {

// 100-nanosecond intervals since 1 January 1601 UTC.
using FileTime100ns = std::uint64_t;

constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;  // 1970-01-01 in FILETIME units

class DeviceClock {
public:
    static FileTime100ns NowUtc();
    // Milliseconds of the host's monotonic clock.
    static std::uint64_t MonotonicMs();

    // Moves the device clock so that it now reads `utc` (SetSystemTime).
    static void SetNowUtc(FileTime100ns utc);
    // Tests: the clock stands at `utc` until Unfreeze or Advance.
    static void Freeze(FileTime100ns utc);
    static void Advance(std::int64_t seconds);
    static void Unfreeze();
    // Where a frozen clock stands; nothing while it runs.
    static std::optional<FileTime100ns> FrozenAt();
    // Offset in seconds from the host's clock (not counting a freeze).
    static std::int64_t OffsetSeconds();
    // Another process of the device set the clock: this one follows, to the
    // offset that process recorded in the profile. A frozen clock stays.
    static void AdoptOffsetSeconds(std::int64_t seconds);

    // Local wall-clock value (in FILETIME units) of a UTC instant, and back,
    // in the device's time zone.
    static FileTime100ns UtcToLocal(FileTime100ns utc);
    static FileTime100ns LocalToUtc(FileTime100ns local);

    // Parses an ISO local time "YYYY-MM-DDTHH:MM[:SS]" to its UTC instant.
    static std::optional<FileTime100ns> ParseLocalIso(const std::string& text);
};

}  // namespace pal
