// Focus, activation, capture and the foreground window.
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "user/Activation.h"
#include "user/ForegroundRecord.h"
#include "user/InputState.h"
#include "user/RemoteWindows.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// A window of the process state, answered only to the thread that owns it.
HWND IfCallersWindow(HWND InputState::*field) {
    // The lock is held across both the read of the field and the lookup, so the owner is checked
    // against the same state the handle came from.
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    const HWND window = InputState::Instance().*field;
    const Window* w = tree.Get(window);
    return w && w->threadId == GetCurrentThreadId() ? window : nullptr;
}

}  // namespace

HWND SetFocus(HWND window) {
    if (window && !IsLocalHandle(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Null skips both checks and reaches ChangeFocus, as a request to leave no window with the
    // focus.
    if (window && !WindowTree::Instance().Find(window)) return nullptr;
    return ChangeFocus(window);
}

HWND GetFocus() { return IfCallersWindow(&InputState::focus); }

HWND SetActiveWindow(HWND window) {
    if (window && !IsLocalHandle(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return ChangeActive(window, WA_ACTIVE, ForegroundClaim::OnlyOwnProcess);
}

HWND GetActiveWindow() { return IfCallersWindow(&InputState::active); }

BOOL SetForegroundWindow(HWND window) {
    // The lowest bit asks for the window's last active popup.
    const auto value = reinterpret_cast<UINT_PTR>(window);
    // The bit is taken off before the handle is used: 0x1235 means window 0x1234 with the popup
    // flag, and a bare 1 leaves a null target, which fails.
    const bool lastActivePopup = (value & 1) != 0;
    const HWND target = reinterpret_cast<HWND>(value & ~static_cast<UINT_PTR>(1));
    if (!target) return FALSE;
    if (!IsLocalHandle(target)) {
        // A window of another process can't be activated from here, so the request goes through
        // RemoteWindows, and a failed status becomes FALSE.
        if (Status brought = RemoteWindows::BringToFront(target, lastActivePopup); !brought)
            return FailWith(brought, FALSE);
        return TRUE;
    }
    return BringToFrontLocal(target, lastActivePopup) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    const HWND window = ForegroundRecord::Read();
    // The record can still name a window that has since been destroyed, so the handle is checked
    // before it is returned.
    return window && IsWindow(window) ? window : nullptr;
}

HWND SetCapture(HWND window) {
    // Unlike SetFocus, null is an error here; the capture is given up through ReleaseCapture,
    // which passes null to ChangeCapture itself.
    if (!window || !IsLocalHandle(window) || !WindowTree::Instance().Find(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return ChangeCapture(window);
}

BOOL ReleaseCapture() {
    // The result of ChangeCapture is ignored, so the call reports success even when no window had
    // the capture.
    ChangeCapture(nullptr);
    return TRUE;
}

HWND GetCapture() { return IfCallersWindow(&InputState::capture); }
