/*
 * Keeps the messages a window procedure receives and picks them out by window and kind. The
 * queries filter a copy from All(), so the lock is not held meanwhile and later messages are not
 * seen.
 */
#include "RecordingWindow.h"

#include <algorithm>

#include "platform/kernel.h"

namespace pal::testing {

std::vector<UINT> MessageLog::Messages(HWND window, const std::vector<UINT>& only) const {
    std::vector<UINT> out;
    for (const Received& r : All()) {
        if (window && r.window != window) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
        out.push_back(r.message);
    }
    return out;
}

std::vector<Received> MessageLog::Of(HWND window, UINT message) const {
    std::vector<Received> out;
    for (const Received& r : All()) {
        // A null window is no wildcard here, unlike in Messages.
        if (r.window == window && r.message == message) out.push_back(r);
    }
    return out;
}

MessageLog& Log() {
    static MessageLog* log = new MessageLog;  // never destroyed: windows may record until the process ends
    return *log;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default handling, so messages that handling sends to this window come
    // later in the log.
    Log().Add({window, message, wParam, lParam, GetCurrentThreadId()});
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace pal::testing
