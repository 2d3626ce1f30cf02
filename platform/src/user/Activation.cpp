/*
 * Moves activation, focus and capture, which live in the shared InputState, and keeps the device's
 * foreground record in step. Each change is made under the screen lock while the messages it owes
 * are collected, and these are delivered after the lock is released, so their handlers can call
 * back in here. ChangeFocus may call ChangeActive and the reverse; this ends because the new state
 * is stored before anything is delivered, and a call that finds nothing to change returns early.
 * Handlers can alter or destroy windows, so handles are looked up again whenever the lock is
 * retaken.
 */
#include "user/Activation.h"

#include <algorithm>

#include "platform/kernel.h"
#include "user/ForegroundRecord.h"
#include "user/InputState.h"
#include "user/RemoteWindows.h"
#include "user/ScreenChange.h"
#include "user/ShellSeams.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

LPARAM AsParam(HWND window) { return reinterpret_cast<LPARAM>(window); }

// Accepts null, for which the answer is false, so callers can pass the result of a lookup
// directly.
bool CanActivate(const WindowTree& tree, const Window* w) {
    return w && w->state != Window::State::Destroying && !(w->exStyle & WS_EX_NOACTIVATE) &&
           !(w->style & WS_DISABLED) && tree.IsShown(w);
}

// Brings a top-level window to the top of its band with the windows of its
// owner group: its first owner at the bottom of the group, the windows
// owned (directly or not) in their order above it, and the window itself on
// top of them when it is an owned one (owned windows stay above their
// owners).
void BringToTopLocked(WindowTree& tree, Window* window) {
    Window* root = window;
    // With C owned by B and B owned by A, raising C gives A as root. The walk also stops if the
    // owners lead back to the window itself.
    for (Window* owner = tree.Get(root->owner); owner && owner != window; owner = tree.Get(owner->owner)) root = owner;
    auto ownedByRoot = [&](const Window* w) {
        for (Window* o = tree.Get(w->owner); o; o = tree.Get(o->owner)) {
            if (o == root) return true;
            if (o == w) return false;
        }
        return false;
    };
    // Collected before anything is placed, because placing windows changes the order being walked
    // here.
    std::vector<Window*> group;  // bottom to top
    const auto& top = tree.TopLevel();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (*it != window && *it != root && ownedByRoot(*it)) group.push_back(*it);
    }
    ScreenChange change(tree);
    tree.PlaceInZOrder(root, HWND_TOP);
    // Each window goes on top of the one before, which keeps the group's own order. From top to
    // bottom B2, B1, A, with both owned by A, activating B1 places A, B2, B1 and ends as B1, B2,
    // A.
    for (Window* w : group) tree.PlaceInZOrder(w, HWND_TOP);
    if (window != root) tree.PlaceInZOrder(window, HWND_TOP);
    change.Finish();
}

bool WithinWindow(const WindowTree& tree, const Window* ancestor, HWND window) {
    const Window* w = tree.Get(window);
    return w && (w == ancestor || tree.IsDescendant(ancestor, w));
}

// The device's foreground window becomes `window` when this process is in
// front already (or nothing is), or when asked to take it.
void UpdateForeground(HWND window, ForegroundClaim claim) {
    const HWND foreground = ForegroundRecord::Read();
    // A record that names a window which no longer exists counts as nobody being in front.
    if (claim == ForegroundClaim::Take || !foreground || IsLocalHandle(foreground) || !IsWindow(foreground)) {
        TakeForeground(window);
    }
}

}  // namespace

void TakeForeground(HWND window) {
    const HWND previous = ForegroundRecord::Read();
    if (previous == window) return;
    // Written before the other process is told, so the record already names the new window when
    // the news arrives.
    ForegroundRecord::Write(window);
    if (previous && !IsLocalHandle(previous)) RemoteWindows::TellForegroundLost(previous, window);
    NotifyForegroundListener();
}

bool BringToFrontLocal(HWND window, bool lastActivePopup) {
    WindowTree& tree = WindowTree::Instance();
    HWND target = window;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.TopLevelOf(tree.Get(window));
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        target = w->handle;
        Window* popup = lastActivePopup ? tree.Get(w->lastActivePopup) : nullptr;
        // A popup that is hidden, disabled or being destroyed is passed over, and the top-level
        // window itself comes forward.
        if (popup && CanActivate(tree, popup)) target = popup->handle;
    }
    ChangeActive(target, WA_ACTIVE, ForegroundClaim::Take);
    // ChangeActive returns early when the target is active already and then leaves the foreground
    // record alone, so it is claimed here too. If the record names the target by now, this does
    // nothing.
    TakeForeground(target);
    return true;
}

HWND ChangeActive(HWND window, WORD how, ForegroundClaim claim) {
    WindowTree& tree = WindowTree::Instance();
    InputState& state = InputState::Instance();
    PendingMessages messages;
    HWND old = nullptr;
    HWND target = nullptr;
    {
        Screen::Lock held = tree.Hold();
        Window* w = nullptr;
        if (window) {
            w = tree.TopLevelOf(tree.Get(window));
            if (!w) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (w->state == Window::State::Destroying || (w->exStyle & WS_EX_NOACTIVATE)) return state.active;
            target = w->handle;
        }
        old = state.active;
        if (old == target) return old;
        state.active = target;
        if (w) {
            BringToTopLocked(tree, w);
            // The owner remembers its popup, so that BringToFrontLocal on the owner can lead to
            // the popup. Activating the owner itself makes it its own last popup again.
            if (Window* owner = tree.Get(w->owner)) owner->lastActivePopup = target;
            w->lastActivePopup = target;
        }
        if (old) messages.Add(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), AsParam(target));
        if (target) messages.Add(target, WM_ACTIVATE, MAKEWPARAM(how, 0), AsParam(old));
    }
    // Done before the messages go out, so that a WM_ACTIVATE handler finds the foreground record
    // up to date. A deactivation leaves the record as it is.
    if (target) UpdateForeground(target, claim);
    messages.Deliver();

    // The focus follows the activation, unless the new window's handling
    // of WM_ACTIVATE has put it inside already.
    bool focusTarget = false;
    bool dropFocus = false;
    {
        Screen::Lock held = tree.Hold();
        // If a handler has activated some other window meanwhile, the focus is that activation's
        // business and is not touched here.
        if (target && state.active == target) {
            Window* w = tree.Get(target);
            focusTarget = w && !WithinWindow(tree, w, state.focus);
        } else if (!target && old) {
            Window* was = tree.Get(old);
            // The focus is cleared only while it is still inside the window that was deactivated.
            dropFocus = was && WithinWindow(tree, was, state.focus);
        }
    }
    if (focusTarget) ChangeFocus(target);
    if (dropFocus) ChangeFocus(nullptr);
    return old;
}

HWND ChangeFocus(HWND window) {
    WindowTree& tree = WindowTree::Instance();
    InputState& state = InputState::Instance();
    HWND activate = nullptr;
    {
        Screen::Lock held = tree.Hold();
        Window* w = window ? tree.Get(window) : nullptr;
        if (window && !w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (w && w->state == Window::State::Destroying) return nullptr;
        if (state.focus == window) return window;
        Window* top = tree.TopLevelOf(w);
        // A top-level window with WS_EX_NOACTIVATE, or a child of one, can take the focus while
        // another window stays active.
        if (top && state.active != top->handle && !(top->exStyle & WS_EX_NOACTIVATE)) activate = top->handle;
    }
    if (activate) ChangeActive(activate, WA_ACTIVE, ForegroundClaim::OnlyOwnProcess);

    PendingMessages messages;
    HWND old = nullptr;
    {
        Screen::Lock held = tree.Hold();
        // The activation's messages may have destroyed the window; the focus then stays where the
        // activation left it.
        if (window && !tree.Get(window)) return nullptr;
        // Read only after the activation, which can itself have moved the focus.
        old = state.focus;
        if (old == window) return old;
        state.focus = window;
        if (old) messages.Add(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
        if (window) messages.Add(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    messages.Deliver();
    return old;
}

HWND ChangeCapture(HWND window) {
    WindowTree& tree = WindowTree::Instance();
    InputState& state = InputState::Instance();
    PendingMessages messages;
    HWND old = nullptr;
    {
        Screen::Lock held = tree.Hold();
        if (window && !tree.Get(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        old = state.capture;
        state.capture = window;
        // Only the window losing the capture is told, and not when it merely captures again.
        if (old && old != window) messages.Add(old, WM_CAPTURECHANGED, 0, AsParam(window));
    }
    messages.Deliver();
    return old;
}

HWND LoseInputLocked(Window* window, PendingMessages& messages) {
    WindowTree& tree = WindowTree::Instance();
    InputState& state = InputState::Instance();
    if (WithinWindow(tree, window, state.focus)) {
        messages.Add(state.focus, WM_KILLFOCUS, 0, 0);
        state.focus = nullptr;
    }
    if (WithinWindow(tree, window, state.capture)) {
        messages.Add(state.capture, WM_CAPTURECHANGED, 0, 0);
        state.capture = nullptr;
    }
    if (state.active != window->handle) return nullptr;
    messages.Add(window->handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    // Cleared here, so that the caller's later ChangeActive finds no old window and does not send
    // a second WA_INACTIVE.
    state.active = nullptr;
    // The owner takes over, else the topmost window that can be activated
    // and does not go with this one (the windows it owns).
    Window* owner = tree.Get(window->owner);
    if (CanActivate(tree, owner)) return owner->handle;
    auto ownedByWindow = [&](const Window* w) {
        for (const Window* o = tree.Get(w->owner); o; o = tree.Get(o->owner)) {
            if (o == window) return true;
            if (o == w) break;
        }
        return false;
    };
    // Walks from the topmost window down, so the first one that qualifies is the one the user sees
    // highest.
    for (Window* top : tree.TopLevel()) {
        if (top != window && !ownedByWindow(top) && CanActivate(tree, top)) return top->handle;
    }
    return nullptr;
}

}  // namespace pal
