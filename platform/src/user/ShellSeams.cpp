/*
 * Keeps the work area and the callbacks the shell plugs in, in one process-wide record guarded by
 * a mutex. Setters replace a value. The functions that run a callback copy it under the mutex and
 * call the copy after letting go, so a callback may use these functions itself without deadlock. A
 * copy already taken can still run after its setter has replaced it.
 */
#include "user/ShellSeams.h"

#include <mutex>
#include <optional>

#include "device/Device.h"
#include "platform/kernel.h"
#include "user/InputState.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

struct Seams {
    std::mutex lock;
    std::optional<RECT> workArea;
    ShellKeyFilter keyFilter;
    std::function<void()> foregroundListener;
    std::function<void(HWND)> destroyListener;
};

// Allocated and never deleted, so threads still running during process exit don't meet a destroyed
// mutex.
Seams& TheSeams() {
    static Seams* seams = new Seams;  // used until the process ends
    return *seams;
}

int Scaled(int pixelsAt96) { return MulDiv(pixelsAt96, Device::Current().GetProfile().dpi, 96); }

}  // namespace

int ShellLayout::TopBarHeight() { return Scaled(26); }

int ShellLayout::MenuBarHeight() { return Scaled(26); }

RECT ShellLayout::WorkArea() {
    Seams& seams = TheSeams();
    {
        std::lock_guard<std::mutex> guard(seams.lock);
        // An area set by the shell wins. Otherwise it is computed on each call: a 240x320 screen
        // at 96 dpi gives {0, 26, 240, 294}.
        if (seams.workArea) return *seams.workArea;
    }
    const Profile& profile = Device::Current().GetProfile();
    return {0, TopBarHeight(), profile.screenWidth, profile.screenHeight - MenuBarHeight()};
}

void ShellLayout::SetWorkArea(const RECT& area) {
    Seams& seams = TheSeams();
    std::lock_guard<std::mutex> guard(seams.lock);
    seams.workArea = area;
}

RECT ShellLayout::DefaultWindowRect() {
    RECT area = WorkArea();
    const Profile& profile = Device::Current().GetProfile();
    // Only the bottom edge is moved; the top still follows the work area. In the 240x320 example
    // the bottom becomes 320 instead of 294.
    if (!profile.IsSmartphone()) area.bottom = profile.screenHeight;
    return area;
}

void SetShellKeyFilter(ShellKeyFilter filter) {
    Seams& seams = TheSeams();
    std::lock_guard<std::mutex> guard(seams.lock);
    seams.keyFilter = std::move(filter);
}

bool FilterKeyThroughShell(UINT virtualKey, bool down, WCHAR character) {
    ShellKeyFilter filter;
    {
        Seams& seams = TheSeams();
        std::lock_guard<std::mutex> guard(seams.lock);
        filter = seams.keyFilter;
    }
    // With no filter set the answer is false, and the key counts as not taken.
    return filter && filter(virtualKey, down, character);
}

void SetForegroundListener(std::function<void()> listener) {
    Seams& seams = TheSeams();
    std::lock_guard<std::mutex> guard(seams.lock);
    seams.foregroundListener = std::move(listener);
}

void NotifyForegroundListener() {
    std::function<void()> listener;
    {
        Seams& seams = TheSeams();
        std::lock_guard<std::mutex> guard(seams.lock);
        listener = seams.foregroundListener;
    }
    if (listener) listener();
}

void SetWindowDestroyListener(std::function<void(HWND window)> listener) {
    Seams& seams = TheSeams();
    std::lock_guard<std::mutex> guard(seams.lock);
    seams.destroyListener = std::move(listener);
}

void NotifyWindowDestroying(HWND window) {
    std::function<void(HWND)> listener;
    {
        Seams& seams = TheSeams();
        std::lock_guard<std::mutex> guard(seams.lock);
        listener = seams.destroyListener;
    }
    if (listener) listener(window);
}

bool SwallowStylusUp() {
    // Under the screen lock, as the input router decides what to do with a
    // stylus event.
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    InputState& state = InputState::Instance();
    // The test and the flag share one hold of the lock, so the stylus state can't change between
    // them.
    if (!state.stylusDown) return false;
    state.swallowStylusUp = true;
    return true;
}

}  // namespace pal
