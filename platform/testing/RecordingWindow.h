// A window procedure that records every message it gets, from any thread,
// in one log per process.
#pragma once

#include <vector>

#include "SharedList.h"
#include "TestWindows.h"
#include "platform/user.h"

namespace pal::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread = 0;  // the thread the procedure ran on (0 in entries a test notes itself)
};

class MessageLog : public SharedList<Received> {
public:
    // The messages of one window (all windows when null), in order, only
    // those listed in `only` when it is not empty.
    std::vector<UINT> Messages(HWND window = nullptr, const std::vector<UINT>& only = {}) const;
    // One window's messages of one kind, in order.
    std::vector<Received> Of(HWND window, UINT message) const;
};

// The process's log, used until the process ends.
MessageLog& Log();

// Records the message, then leaves it to DefWindowProc (WM_PAINT included:
// the window is validated and WM_ERASEBKGND fills it with the class brush).
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr LPCWSTR kRecordingClass = u"Test.Recording";

}  // namespace pal::testing
