// Shared pieces of the shell's tests: a window procedure that records what
// it gets, windows made with it, running the calling thread's messages, and
// a helper thread that plays the user while the test's thread sits in a
// modal loop (a popup menu, a message box, a held stylus).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "user/InputRouter.h"
#include "user/Screen.h"
#include "user/ShellSeams.h"

namespace pal::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageLog {
public:
    void Add(const Received& r);
    std::vector<Received> All() const;
    void Clear();
    // One window's messages of one kind, in order.
    std::vector<Received> Of(HWND window, UINT message) const;
    // One window's messages among `only`, in order.
    std::vector<UINT> Messages(HWND window, const std::vector<UINT>& only) const;

private:
    mutable std::mutex lock_;
    std::vector<Received> entries_;
};

MessageLog& Log();

// Records, then leaves the message to DefWindowProc. WM_NOTIFY of a
// tap-and-hold records the NMRGINFO's code in the wParam it notes.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr LPCWSTR kRecordingClass = u"Test.Recording";

HWND MakeWindow(DWORD style, const RECT& rect, HWND parent = nullptr, DWORD exStyle = 0, int id = 0);
// A top-level window where the program's main window goes (below the top
// bar), shown and active.
HWND MakeMainWindow();

// Takes and dispatches (after TranslateMessage) what waits for the calling
// thread; returns how many messages were dispatched.
int Pump();
// Pumps until `condition` holds or `timeout` passes.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Polls (without pumping) until `condition` holds or `timeout` passes.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs `user` on a thread of its own (playing the user while the test's
// thread is in a modal loop); joined when the object goes.
class UserThread {
public:
    explicit UserThread(std::function<void()> user) : thread_(std::move(user)) {}
    ~UserThread() { thread_.join(); }
    UserThread(const UserThread&) = delete;
    UserThread& operator=(const UserThread&) = delete;

private:
    std::thread thread_;
};

// The open popup menu windows (class "#32768") of the process, outermost first.
std::vector<HWND> PopupMenus();
// Presses and releases a key as the host would.
void PressKey(UINT virtualKey, WCHAR character = 0);
void Tap(int x, int y);

// A fresh device with the log emptied and the recording class registered.
class ShellTest : public DeviceTest {
protected:
    void SetUp() override;
};

}  // namespace pal::testing
