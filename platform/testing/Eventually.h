// Waiting in a test for something another thread or process does.
#pragma once

#include <chrono>
#include <functional>

namespace pal::testing {

// Polls `condition` (without pumping messages) until it holds or `timeout`
// passes; whether it held.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace pal::testing
