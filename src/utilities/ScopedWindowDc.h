// ScopedWindowDc: a window's DC (GetDC; a null window: the screen's) given
// back to its window (ReleaseDC) when the holder goes. Whoever selects into
// it puts the DC's objects back first, through a CDCState or a CSelectGuard
// made after this holder, so that they go before it does.
#pragma once

#include "platform/gdi.h"

class ScopedWindowDc {
public:
    // How the DC goes back (ReleaseDC; tests record the state it goes back in).
    using ReleaseFunction = int (*)(HWND window, HDC dc);

    explicit ScopedWindowDc(HWND window, ReleaseFunction release = &ReleaseDC)
        : window_(window), dc_(GetDC(window)), release_(release) {}
    ~ScopedWindowDc() {
        if (dc_) release_(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

    // Null when the window had no DC to give (it is gone).
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
    ReleaseFunction release_;
};
