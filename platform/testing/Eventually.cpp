/*
 * Tests the condition on the calling thread before looking at the deadline, so even a zero timeout
 * gives it one try.
 */
#include "Eventually.h"

#include <thread>

namespace pal::testing {

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace pal::testing
