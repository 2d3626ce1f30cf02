// Shared pieces of the shell's tests, on top of the recording window and the
// message pump: the recording procedure that also notes WM_NOTIFY's code,
// main windows and menu bars, the stylus and keys, and a helper thread that
// plays the user while the test's thread sits in a modal loop (a popup menu,
// a message box, a held stylus).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "MessagePump.h"
#include "RecordingWindow.h"
#include "TempDevice.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "user/InputRouter.h"
#include "user/Screen.h"
#include "user/ShellSeams.h"

namespace pal::testing {

// Records like RecordingProc; a WM_NOTIFY (of a tap-and-hold, say) is noted
// with its NMHDR's code as the wParam and the sender as the lParam.
LRESULT CALLBACK NotifyRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window of the recording class.
HWND MakeWindow(DWORD style, const RECT& rect, HWND parent = nullptr, DWORD exStyle = 0, int id = 0);
// A top-level window where the program's main window goes (below the top
// bar), shown and active.
HWND MakeMainWindow();

// A menu bar for `owner` made from `menu` (SHCMBF_HMENU); null when
// SHCreateMenuBar fails.
HWND MakeMenuBar(HWND owner, HMENU menu, DWORD flags = SHCMBF_HMENU);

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
// Asks SHRecognizeGesture, with `flags`, whether the press a WM_LBUTTONDOWN
// reported at `lParam` in `window` is a tap-and-hold; its answer.
DWORD RecognizeHold(HWND window, LPARAM lParam, DWORD flags);
// Presses and releases a key as the host would.
void PressKey(UINT virtualKey, WCHAR character = 0);
void Tap(int x, int y);

// A fresh device with the log emptied and the recording class registered.
class ShellTest : public DeviceTest {
protected:
    void SetUp() override;
};

}  // namespace pal::testing
