/*
 * Goes once through the local top-level windows and keeps the best so far, by visibility and then
 * by the lowest serial; null when none qualifies.
 */
#include "host/MainWindow.h"

#include "shell/Shell.h"
#include "user/RemoteWindows.h"
#include "user/WindowHandle.h"

namespace pal {

HWND FindProgramMainWindow(DWORD uiThread) {
    HWND best = nullptr;
    bool bestShown = false;
    std::uint64_t bestSerial = 0;
    for (const WindowFacts& facts : LocalTopLevelWindows()) {
        if (facts.threadId != uiThread || facts.owner || Shell::IsShellWindow(facts.window)) continue;
        auto parts = SplitWindowHandle(facts.window);
        if (!parts) continue;
        // Hidden 3, shown 9 and shown 5, in that order, are chosen in turn, and 5 stays.
        const bool better =
            !best || (facts.visible && !bestShown) || (facts.visible == bestShown && parts->serial < bestSerial);
        if (better) {
            best = facts.window;
            bestShown = facts.visible;
            bestSerial = parts->serial;
        }
    }
    return best;
}

}  // namespace pal
