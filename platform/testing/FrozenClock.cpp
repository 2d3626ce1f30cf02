/*
 * Parses a local time into a UTC instant, freezes the device clock there and, on destruction, puts
 * back the state saved at construction.
 */
#include "FrozenClock.h"

#include <stdexcept>

#include "device/DeviceClock.h"

namespace pal::testing {

namespace {

FileTime100ns UtcOfLocal(const std::string& localTime) {
    const auto utc = DeviceClock::ParseLocalIso(localTime);
    if (!utc) throw std::invalid_argument("not a local time (YYYY-MM-DDTHH:MM[:SS]): \"" + localTime + "\"");
    return *utc;
}

}  // namespace

// The earlier state is read before Freeze replaces it, so nested objects unwind in reverse order.
// A malformed time throws before the clock is touched.
FrozenClock::FrozenClock(const std::string& localTime) : before_(DeviceClock::FrozenAt()) {
    DeviceClock::Freeze(UtcOfLocal(localTime));
}

FrozenClock::~FrozenClock() {
    // Freezing never touched the running clock's offset, so unfreezing brings
    // it back exactly.
    if (before_)
        DeviceClock::Freeze(*before_);
    else
        DeviceClock::Unfreeze();
}

void FrozenClock::Set(const std::string& localTime) { DeviceClock::Freeze(UtcOfLocal(localTime)); }

void FrozenClock::Advance(std::chrono::seconds by) { DeviceClock::Advance(by.count()); }

}  // namespace pal::testing
