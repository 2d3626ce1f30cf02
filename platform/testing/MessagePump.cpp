/*
 * Drains the calling thread's message queue, and builds the two timed waits on that by alternating
 * a drain with a sleep that new input cuts short.
 */
#include "MessagePump.h"

#include "platform/kernel.h"
#include "platform/user.h"

namespace pal::testing {

int Pump() {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message has already been removed, is not counted, and leaves later messages
        // queued for the next call.
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++count;
    }
    return count;
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeps 5 ms at most, because a condition may come true without any message arriving.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        Pump();
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return;
        // Wakes as soon as a message comes, at the latest when the time is up.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        // Rounding up keeps a remainder below 1 ms from becoming a zero wait that spins.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

}  // namespace pal::testing
