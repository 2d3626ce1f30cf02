// Waiting in a test for something another thread or process does.
#pragma once

#include <chrono>
#include <functional>

namespace pal::testing {

// Polls `condition` (without pumping messages) every `interval` until it
// holds or `timeout` passes; whether it held. A condition that asks another
// process (over the device bus) takes a longer interval, so that the asking
// does not slow down what it waits for.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                std::chrono::milliseconds interval = std::chrono::milliseconds(1));

}  // namespace pal::testing
