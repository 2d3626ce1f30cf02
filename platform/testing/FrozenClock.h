// The device clock standing still for a test, so that it can run "at 23:30
// on 31 December" and see the same day and time on every run.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pal::testing {

// Stands the device clock at a local time for the object's life; afterwards
// the clock is as it was before (standing where it stood, or running again).
// Open the device first: the local time is read in the device's time zone.
// Local times are "YYYY-MM-DDTHH:MM[:SS]"; anything else throws
// std::invalid_argument.
class FrozenClock {
public:
    explicit FrozenClock(const std::string& localTime);
    ~FrozenClock();
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;

    // Stands the clock at another local time.
    void Set(const std::string& localTime);
    // Moves the standing clock on (back when negative).
    void Advance(std::chrono::seconds by);

private:
    std::optional<std::uint64_t> before_;  // where a clock frozen before stood (UTC FILETIME units)
};

}  // namespace pal::testing
