#include "pim/PoomNotifyWindow.h"

#include <atomic>

namespace {

std::atomic<HWND> gWindow{nullptr};

}  // namespace

// The window manager of the device is not part of this build yet: no
// window is made, and a session logs on with its owner window as the target
// of the store's messages.
HWND CreatePimNotifyWindow(CPoomSession*, HWND, HINSTANCE, UINT, const WCHAR*) { return nullptr; }

void DestroyPimNotifyWindow(HWND window) {
    HWND expected = window;
    gWindow.compare_exchange_strong(expected, nullptr);
}

BOOL PimNotifyWindowExists() { return gWindow.load() != nullptr; }

HWND PimNotifyWindow() { return gWindow.load(); }
