// The process's input state: which window has the focus, which top-level
// window is active, which has the stylus capture, the hot keys, the stylus
// position and the state of every key.
//
// The device has one user and one keyboard, so the focus, activation and
// capture are kept once for the process (as if every thread's input were
// joined); GetFocus and GetActiveWindow still answer only the windows of the
// calling thread. The window fields and the hot keys are guarded by the
// screen lock; the key and stylus fields are atomic.
//
// Key state: `physical` follows the keys as the input router receives them;
// `taken` follows the key messages as threads take them from their queues
// (GetKeyState). GetAsyncKeyState reports a key down when either says so,
// so a key is down while its WM_KEYDOWN is handled even when its release
// has already arrived.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/user.h"

namespace pal {

class InputState {
public:
    static InputState& Instance();

    // Guarded by the screen lock.
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool stylusDown = false;
    // Set once a tap-and-hold was recognised: the stylus's release is dropped.
    bool swallowStylusUp = false;
    struct HotKey {
        HWND window = nullptr;  // null: posted to the registering thread
        DWORD threadId = 0;
        int id = 0;
        UINT modifiers = 0;  // MOD_ALT..MOD_WIN, and MOD_KEYUP when the release counts too
        UINT virtualKey = 0;
    };
    std::vector<HotKey> hotKeys;
    // From a stylus press on a window's scroll bar until its release: the
    // window, which gets every stylus message of the hold as a non-client
    // one, and the WM_NCHITTEST code of the press.
    HWND nonClientHold = nullptr;
    WPARAM nonClientHit = 0;

    void SetStylus(LONG x, LONG y);
    POINT Stylus() const;

    void SetPhysicalKey(UINT virtualKey, bool down);
    bool IsPhysicallyDown(UINT virtualKey) const;
    void SetTakenKey(UINT virtualKey, bool down);
    SHORT AsyncState(UINT virtualKey);
    SHORT TakenState(UINT virtualKey) const;
    // MOD_SHIFT, MOD_CONTROL and MOD_ALT of the keys down now.
    UINT Modifiers() const;

private:
    InputState() = default;
    static bool Valid(UINT virtualKey) { return virtualKey < 256; }

    std::atomic<LONG> stylusX_{0};
    std::atomic<LONG> stylusY_{0};
    std::atomic<std::uint8_t> physical_[256] = {};
    std::atomic<std::uint8_t> taken_[256] = {};
    std::atomic<std::uint8_t> pressed_[256] = {};  // pressed since GetAsyncKeyState last asked
    std::atomic<std::uint8_t> toggled_[256] = {};
};

}  // namespace pal
