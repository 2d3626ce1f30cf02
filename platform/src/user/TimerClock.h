// The clock timers run on: the host's monotonic milliseconds, or, for
// tests, a clock that stands still until it is advanced, so that a test can
// let a 500 ms timer fall due without waiting half a second.
#pragma once

#include <cstdint>

namespace pal {

class TimerClock {
public:
    static std::uint64_t NowMs();
    // True while the test clock is in use: message waits then do not sleep
    // until a timer is due (the test's Advance wakes them).
    static bool IsManual();

    // Tests: switch to the clock that stands still, and move it forward
    // (which wakes every thread waiting for messages).
    static void UseManual();
    static void Advance(std::uint64_t milliseconds);
};

}  // namespace pal
