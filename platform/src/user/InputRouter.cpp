/*
 * Turns raw stylus and key events into posted window messages. Both entry points first record the
 * event in InputState, then pick a target while holding the screen lock, and post only after
 * letting it go. A stylus event goes to a scroll bar hold, the capture window or the window under
 * the point, in that order; a press may cause an activation before its own message. A key that the
 * shell filter and the hot keys leave alone goes to the focus or active window.
 */
#include "user/InputRouter.h"

#include "device/Device.h"
#include "platform/kernel.h"
#include "user/Activation.h"
#include "user/InputState.h"
#include "user/MessagePump.h"
#include "user/PendingMessages.h"
#include "user/ScrollBarGeometry.h"
#include "user/ShellSeams.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

// HTVSCROLL or HTHSCROLL when the screen point is on one of the window's
// scroll bars, else 0. With the screen lock held.
WPARAM ScrollBarHit(const WindowTree& tree, const Window& w, POINT screen) {
    const RECT client = tree.ClientRectOnScreen(&w);
    for (int bar : {SB_VERT, SB_HORZ}) {
        auto geometry = ScrollBarGeometry::OfWindow(w, client, bar);
        if (!geometry) continue;
        const RECT& r = geometry->Bar();
        // The right and bottom edges are outside the bar: one spanning x 230 to 240 takes 239 but
        // not 240.
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return static_cast<WPARAM>(bar == SB_VERT ? HTVSCROLL : HTHSCROLL);
    }
    return 0;
}

}  // namespace

void InputRouter::Stylus(StylusAction action, int x, int y) {
    if (Device::Current().GetProfile().IsSmartphone()) return;
    InputState& state = InputState::Instance();
    state.SetStylus(x, y);
    if (action != StylusAction::Move) state.SetPhysicalKey(VK_LBUTTON, action == StylusAction::Down);

    WindowTree& tree = WindowTree::Instance();
    HWND target = nullptr;
    HWND activate = nullptr;
    POINT client{};
    bool down = false;
    WPARAM hit = 0;  // a scroll bar's hit-test code while the stylus holds it
    {
        Screen::Lock held = tree.Hold();
        if (action == StylusAction::Down) state.swallowStylusUp = false;
        if (action == StylusAction::Up && state.swallowStylusUp) {
            // The release that ends a recognised tap-and-hold is not the
            // program's.
            state.swallowStylusUp = false;
            state.stylusDown = false;
            return;
        }
        if (action == StylusAction::Down) state.stylusDown = true;
        if (action == StylusAction::Up) state.stylusDown = false;
        down = state.stylusDown || action == StylusAction::Up;
        if (action == StylusAction::Down) state.nonClientHold = nullptr;
        Window* w = tree.Get(state.nonClientHold);
        if (w) {
            hit = state.nonClientHit;
        } else {
            w = tree.Get(state.capture);
        }
        if (!w) {
            w = tree.WindowAt({x, y}, true);
            // Only a window found by position is tested for being disabled; a hold or capture
            // window gets the message either way.
            if (!w || (w->style & WS_DISABLED) || (tree.TopLevelOf(w)->style & WS_DISABLED)) return;
            if (action == StylusAction::Down) hit = ScrollBarHit(tree, *w, {x, y});
            if (hit) {
                state.nonClientHold = w->handle;
                state.nonClientHit = hit;
            }
        }
        // Cleared only after the hold was looked up, so that this release still goes out as
        // WM_NCLBUTTONUP with the hit code.
        if (action == StylusAction::Up) state.nonClientHold = nullptr;
        Window* top = tree.TopLevelOf(w);
        if (action == StylusAction::Down && !(top->exStyle & WS_EX_NOACTIVATE) && state.active != top->handle &&
            !(top->style & WS_DISABLED))
            activate = top->handle;
        // With a capture the point may lie outside the client area: origin x 100 and stylus x 90
        // give -10, packed as 0xFFF6 in the low word.
        const POINT origin = tree.ClientOrigin(w);
        client = {x - origin.x, y - origin.y};
        target = w->handle;
    }
    // Done before the button message is posted, so that the activation comes ahead of the press
    // that causes it.
    if (activate) {
        PendingMessages::PostOnly posted;
        ChangeActive(activate, WA_CLICKACTIVE, ForegroundClaim::Take);
    }
    if (hit) {
        const UINT message = action == StylusAction::Down ? WM_NCLBUTTONDOWN
                             : action == StylusAction::Up ? WM_NCLBUTTONUP
                                                          : WM_NCMOUSEMOVE;
        PostInput(target, message, hit, MAKELPARAM(x, y), {x, y}, 0);
        return;
    }
    const UINT message = action == StylusAction::Down ? WM_LBUTTONDOWN
                         : action == StylusAction::Up ? WM_LBUTTONUP
                                                      : WM_MOUSEMOVE;
    const WPARAM keys = (action == StylusAction::Down || (action == StylusAction::Move && down)) ? MK_LBUTTON : 0;
    PostInput(target, message, keys, MAKELPARAM(client.x, client.y), {x, y}, 0);
}

void InputRouter::Key(UINT virtualKey, bool down, WCHAR character) {
    if (virtualKey == 0 || virtualKey > 0xFF) return;
    InputState& state = InputState::Instance();
    // Read before the new state is stored: bit 30 of the message needs the state before this
    // event.
    const bool wasDown = state.IsPhysicallyDown(virtualKey);
    state.SetPhysicalKey(virtualKey, down);
    if (FilterKeyThroughShell(virtualKey, down, character)) return;

    const UINT modifiers = state.Modifiers();
    WindowTree& tree = WindowTree::Instance();
    HWND target = nullptr;
    {
        Screen::Lock held = tree.Hold();
        for (const InputState::HotKey& key : state.hotKeys) {
            // MOD_KEYUP is not a key, so it is left out of the comparison. The rest must match
            // exactly: a Ctrl+F5 hot key does not fire on Ctrl+Shift+F5.
            if (key.virtualKey != virtualKey || (key.modifiers & ~MOD_KEYUP) != modifiers) continue;
            if (!down && !(key.modifiers & MOD_KEYUP)) return;
            // Ctrl+F5 gives 0x00740002 on the press and 0x00741002 on the release.
            const LPARAM lParam = MAKELPARAM(modifiers | (down ? 0 : MOD_KEYUP), virtualKey);
            // Copied out because another thread may change the list once the lock is dropped,
            // which would leave `key` dangling.
            const HWND window = key.window;
            const DWORD thread = key.threadId;
            const int id = key.id;
            held.unlock();
            if (window) {
                PostToWindow(window, WM_HOTKEY, static_cast<WPARAM>(id), lParam);
            } else {
                PostToThread(thread, WM_HOTKEY, static_cast<WPARAM>(id), lParam);
            }
            return;
        }
        target = state.focus ? state.focus : state.active;
    }
    if (!target) return;
    // Repeat count 1; bit 30: the key was down before; bit 31: released.
    LPARAM lParam = 1;
    // In the low 32 bits a first press gives 0x00000001, a repeat 0x40000001 and a release
    // 0xC0000001.
    if (wasDown || !down) lParam |= 1 << 30;
    if (!down) lParam |= static_cast<LPARAM>(0x80000000u);
    PostInput(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, lParam, state.Stylus(), character);
}

}  // namespace pal
