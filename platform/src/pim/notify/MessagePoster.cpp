/*
 * Holds one replaceable posting function for the process, empty by default, and falls back to
 * PostMessageW while it is empty.
 */
#include "pim/notify/MessagePoster.h"

#include <mutex>

#include "platform/user.h"

namespace pal::pim {

namespace {

std::mutex gLock;
MessagePoster& Installed() {
    static auto* poster = new MessagePoster;  // lives until the process ends
    return *poster;
}

}  // namespace

MessagePoster SetMessagePoster(MessagePoster poster) {
    std::lock_guard<std::mutex> guard(gLock);
    MessagePoster previous = std::move(Installed());
    Installed() = std::move(poster);
    return previous;
}

BOOL PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The copy is called with the lock released, so a poster may itself call SetMessagePoster
    // without deadlocking.
    MessagePoster poster;
    {
        std::lock_guard<std::mutex> guard(gLock);
        poster = Installed();
    }
    if (poster) return poster(window, message, wParam, lParam);
    return PostMessageW(window, message, wParam, lParam);
}

}  // namespace pal::pim
