// The UI thread's message loop in a view test: the views and their workers
// answer through posted messages, so a test handles its thread's queue while
// it waits for what it expects.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/user.h"

namespace viewstest {

// Handles every message now in this thread's queue.
inline void PumpMessages() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// Handles this thread's messages until `done` holds; false when `limit`
// passes first (60 s by default: the sanitizers on a loaded machine are slow,
// never that slow).
inline bool PumpMessagesUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        PumpMessages();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace viewstest
