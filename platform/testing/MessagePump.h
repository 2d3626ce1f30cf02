// Running the calling thread's messages in a test: everything waiting now,
// until a condition holds, or for a while.
#pragma once

#include <chrono>
#include <functional>

namespace pal::testing {

// Takes and dispatches (after TranslateMessage) what waits for the calling
// thread, stopping at WM_QUIT; returns how many messages were dispatched.
int Pump();
// Pumps until `condition` holds or `timeout` passes; whether it held.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Pumps whatever comes until `duration` has passed.
void PumpFor(std::chrono::milliseconds duration);

}  // namespace pal::testing
