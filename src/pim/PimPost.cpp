#include "pim/PimPost.h"

#include <mutex>

#include "platform/user.h"

namespace {

std::mutex gLock;
PimMessagePoster& Installed() {
    static auto* poster = new PimMessagePoster;  // lives until the process ends
    return *poster;
}

}  // namespace

PimMessagePoster SetPimMessagePoster(PimMessagePoster poster) {
    std::lock_guard<std::mutex> guard(gLock);
    PimMessagePoster previous = std::move(Installed());
    Installed() = std::move(poster);
    return previous;
}

BOOL PimPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PimMessagePoster poster;
    {
        std::lock_guard<std::mutex> guard(gLock);
        poster = Installed();
    }
    if (poster) return poster(window, message, wParam, lParam);
    return PostMessageW(window, message, wParam, lParam);
}
