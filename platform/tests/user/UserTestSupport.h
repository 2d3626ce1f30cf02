// Shared pieces of the window manager's tests: a window procedure that
// records what it receives, one that paints its client area in a colour,
// and small helpers to make windows and run their messages.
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
#include "platform/user.h"
#include "user/Screen.h"

namespace pal::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
};

// Every message the recording procedures see, from any thread.
class MessageLog {
public:
    void Add(const Received& r) {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.push_back(r);
    }
    std::vector<Received> All() const {
        std::lock_guard<std::mutex> guard(lock_);
        return entries_;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.clear();
    }
    // The messages of one window (all windows when null), in order, only
    // those listed in `only` when it is not empty.
    std::vector<UINT> Messages(HWND window = nullptr, std::vector<UINT> only = {}) const {
        std::vector<UINT> out;
        for (const Received& r : All()) {
            if (window && r.window != window) continue;
            if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
            out.push_back(r.message);
        }
        return out;
    }
    std::vector<Received> Of(HWND window, UINT message) const {
        std::vector<Received> out;
        for (const Received& r : All()) {
            if (r.window == window && r.message == message) out.push_back(r);
        }
        return out;
    }

private:
    mutable std::mutex lock_;
    std::vector<Received> entries_;
};

MessageLog& Log();

// Records the message, then leaves it to DefWindowProc (WM_PAINT included:
// the window is validated and WM_ERASEBKGND fills it with the class brush).
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Records, and paints its whole client area in the COLORREF kept in
// GWL_USERDATA on WM_PAINT (erasing nothing).
LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers a class (once per process and name).
void RegisterTestClass(LPCWSTR name, WNDPROC procedure = RecordingProc, HBRUSH background = nullptr,
                       UINT style = 0, int extraBytes = 0);
HWND MakeWindow(LPCWSTR className, DWORD style, const RECT& rect, HWND parent = nullptr, DWORD exStyle = 0,
                LPVOID param = nullptr, int id = 0);
// A window of PaintingProc's class painting in `colour`.
HWND MakePainted(COLORREF colour, DWORD style, const RECT& rect, HWND parent = nullptr, DWORD exStyle = 0);

// Takes and dispatches (after TranslateMessage) everything waiting for the
// calling thread; returns how many messages were dispatched.
int Pump();
COLORREF Pixel(int x, int y);

// Polls `condition` until it holds or `timeout` passes.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A fresh device with the log emptied and the usual classes registered.
class UserTest : public DeviceTest {
protected:
    void SetUp() override;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr LPCWSTR kRecordingClass = u"Test.Recording";
inline constexpr LPCWSTR kPaintingClass = u"Test.Painting";

}  // namespace pal::testing
