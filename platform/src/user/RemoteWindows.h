// The windows of the device's other processes, reached over the device bus.
//
// Only what the program asks about other processes crosses: finding and
// listing top-level windows (class, text, styles, owning thread, first
// child), whether a window exists, posting a message with integer
// parameters, and bringing a window to the front. A process answers these
// requests for its own windows; it accepts a posted message from another
// process only when IsAcceptedFromOtherProcess says so, and only from a
// peer of its own user (the bus's check).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/user.h"
#include "runtime/Result.h"

namespace pal {

struct WindowFacts {
    HWND window = nullptr;
    DWORD processId = 0;
    DWORD threadId = 0;
    std::u16string className;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    bool visible = false;  // shown with all its ancestors
    bool focused = false;  // has the keyboard focus of its process
    HWND parent = nullptr;
    HWND owner = nullptr;
    HWND firstChild = nullptr;  // the topmost child
    RECT rect{0, 0, 0, 0};      // on the screen
};

class RemoteWindows {
public:
    // The messages another process may post to this one's windows: the
    // program's private range and the four system messages that another
    // instance or the shell sends.
    static bool IsAcceptedFromOtherProcess(UINT message);

    // Facts of another process's window; ERROR_INVALID_WINDOW_HANDLE when it
    // is gone or its process does not answer.
    static Result<WindowFacts> Describe(HWND window);
    // The top-level windows of every other process of the device, each
    // process's topmost first.
    static std::vector<WindowFacts> TopLevelWindows();
    // Why not, when refused here or by the other process, or not delivered.
    static Status Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // To the top-level windows of every other process.
    static void Broadcast(UINT message, WPARAM wParam, LPARAM lParam);
    static Status BringToFront(HWND window, bool lastActivePopup);
    // Tells the process of `previous` that `now` has come to the front.
    static void TellForegroundLost(HWND previous, HWND now);

    // Starts answering the other processes' requests about this one's
    // windows (once; done when the first window is made).
    static void Serve();
};

// Facts of a window of this process (screen lock taken inside).
std::optional<WindowFacts> DescribeLocalWindow(HWND window);
// This process's top-level windows, topmost first.
std::vector<WindowFacts> LocalTopLevelWindows();
// Every window of this process, parents before children, topmost first (for
// automation's view of the window tree).
std::vector<WindowFacts> LocalWindows();

}  // namespace pal
