// One message sent to a window of another thread: queued with the receiver,
// handled when the receiver next takes messages, and answered once.
#pragma once

#include <atomic>

#include "kernel/WaitHub.h"
#include "platform/user.h"

namespace pal {

struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool notifyOnly = false;  // SendNotifyMessage: nobody waits for the answer

    // The first answer counts (ReplyMessage, then the procedure's return
    // value, or 0 when the window or its thread is gone).
    void Reply(LRESULT value) {
        if (claimed_.exchange(true)) return;
        result_.store(value, std::memory_order_relaxed);
        replied_.store(true, std::memory_order_release);
        WaitHub::Notify();
    }
    bool Replied() const { return replied_.load(std::memory_order_acquire); }
    LRESULT Result() const { return result_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> claimed_{false};
    std::atomic<bool> replied_{false};
    std::atomic<LRESULT> result_{0};
};

}  // namespace pal
