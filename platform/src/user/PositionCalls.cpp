// Showing, enabling, moving, sizing and restacking windows, and the
// coordinates of their parts.
#include <algorithm>
#include <memory>

#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "user/Activation.h"
#include "user/InputState.h"
#include "user/RemoteWindows.h"
#include "user/ScreenChange.h"
#include "user/WindowHandle.h"
#include "user/WindowPosFlags.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// WM_WINDOWPOSCHANGED for `pending`, its WINDOWPOS kept alive with it.
void AddPositionChanged(PendingMessages& pending, const Window& w, HWND insertAfter, UINT flags) {
    // Position and size are read from the window as it is now, so this has to be called after the
    // change is made and while the lock is still held.
    auto pos = std::make_shared<WINDOWPOS>(
        WINDOWPOS{w.handle, insertAfter, w.rect.left, w.rect.top, w.Width(), w.Height(), flags});
    pending.Add(w.handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(pos.get()), pos);
}

// A process that has no active window yet takes the front when it shows
// its first window, as a program does when it starts.
ForegroundClaim ClaimForNewWindow() {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    return InputState::Instance().active ? ForegroundClaim::OnlyOwnProcess : ForegroundClaim::Take;
}

}  // namespace

// Returns whether the window was visible before, not whether the call worked. The change is made
// under the lock, the messages it causes are gathered meanwhile, and delivery and activation
// follow once the lock is released. SW_MINIMIZE is handled like SW_HIDE.
BOOL ShowWindow(HWND window, int command) {
    WindowTree& tree = WindowTree::Instance();
    auto w = tree.Find(window);
    if (!w) return FALSE;
    const bool show = command != SW_HIDE && command != SW_MINIMIZE;
    const bool activating = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    bool wasVisible = false;
    bool activate = false;
    HWND reactivate = nullptr;
    // Declared outside the locked scope on purpose: its destructor delivers what is left, and on
    // an early return that must happen after the lock has gone.
    PendingMessages messages;
    {
        Screen::Lock held = tree.Hold();
        // Checked under the lock because Find ran before it was taken, and the window may have
        // begun to be destroyed in between.
        if (w->state == Window::State::Destroying) return FALSE;
        wasVisible = w->IsVisibleFlag();
        if (show != wasVisible) {
            // Yields the window to activate in place of the one being hidden. It is only
            // remembered here, as ChangeActive is called without the lock.
            if (!show) reactivate = LoseInputLocked(w.get(), messages);
            // The change object is made before the style bit flips and finished after it, so that
            // it spans both states of the screen.
            ScreenChange change(tree);
            if (show) {
                w->style |= WS_VISIBLE;
            } else {
                w->style &= ~WS_VISIBLE;
                // A hidden window and its descendants have nothing left to paint.
                tree.ValidateTree(w.get());
            }
            change.Finish();
            // Only visibility changed, so position, size, order and client area are all flagged as
            // untouched. Hiding thus reports those flags plus SWP_HIDEWINDOW.
            AddPositionChanged(messages, *w, nullptr,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | kSwpNoClientSize |
                                   kSwpNoClientMove | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        }
        // Stands outside the visibility test, so SW_SHOW on a top-level window that is already
        // visible still activates it. Child windows and WS_EX_NOACTIVATE windows are left out.
        activate = activating && !w->parent && !(w->exStyle & WS_EX_NOACTIVATE);
    }
    // Decided before delivery, because a window procedure run by Deliver could itself make a
    // window active and so change the answer.
    const ForegroundClaim claim = activate ? ClaimForNewWindow() : ForegroundClaim::OnlyOwnProcess;
    messages.Deliver();
    if (activate) ChangeActive(window, WA_ACTIVE, claim);
    if (reactivate) ChangeActive(reactivate, WA_ACTIVE, ForegroundClaim::OnlyOwnProcess);
    WaitHub::Notify();
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    // A window of another process is asked about over the bus, before this process takes its
    // screen lock, so the lock is not held during the wait. A failed request gives FALSE with the
    // error set.
    if (window && !IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), FALSE);
        return facts->visible ? TRUE : FALSE;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.Get(window);
    return w && tree.IsShown(w) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, so enabling an enabled window gives
// FALSE without that being an error.
BOOL EnableWindow(HWND window, BOOL enable) {
    WindowTree& tree = WindowTree::Instance();
    auto w = tree.Find(window);
    if (!w) return FALSE;
    bool wasDisabled = false;
    PendingMessages messages;
    {
        Screen::Lock held = tree.Hold();
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Any nonzero `enable` counts as true because of the negation. With enable 5 and a window
        // already enabled, false equals !5, so the call ends here without sending WM_ENABLE.
        if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            // A disabled window keeps its activation but loses the focus
            // and the capture.
            InputState& state = InputState::Instance();
            Window* focus = tree.Get(state.focus);
            // The focus may sit in a descendant, which must lose it as well when its ancestor is
            // disabled.
            if (focus && (focus == w.get() || tree.IsDescendant(w.get(), focus))) {
                // Queued before the field is cleared, since the message needs the old handle.
                messages.Add(state.focus, WM_KILLFOCUS, 0, 0);
                state.focus = nullptr;
            }
            Window* capture = tree.Get(state.capture);
            if (capture && (capture == w.get() || tree.IsDescendant(w.get(), capture))) {
                messages.Add(state.capture, WM_CAPTURECHANGED, 0, 0);
                state.capture = nullptr;
            }
        }
        // Queued last, so the focus and capture messages come before WM_ENABLE.
        messages.Add(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    messages.Deliver();
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own style bit only: a child of a disabled parent still counts as enabled.
BOOL IsWindowEnabled(HWND window) {
    if (window && !IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), FALSE);
        return !(facts->style & WS_DISABLED) ? TRUE : FALSE;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.Get(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Applies the requested changes to the window under the lock, then compares the result with the
// state saved at the start. That comparison, more than the caller's flags, decides whether
// WM_WINDOWPOSCHANGED is sent and what it says. Delivery and activation wait until the lock is
// released.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WindowTree& tree = WindowTree::Instance();
    auto w = tree.Find(window);
    if (!w) return FALSE;
    bool activate = false;
    HWND reactivate = nullptr;
    PendingMessages messages;
    {
        Screen::Lock held = tree.Hold();
        if (w->state == Window::State::Destroying) return FALSE;
        // Saved by value before anything is altered. The frame, client area and sibling order are
        // needed too, as each can change while the outer rectangle stays the same.
        const RECT oldRect = w->rect;
        const RECT oldClient = w->ClientRectInParent();
        const RECT oldFrame = w->frame;
        const bool wasVisible = w->IsVisibleFlag();
        const std::vector<Window*> oldOrder = tree.SiblingsOf(w.get());

        if ((flags & SWP_HIDEWINDOW) && wasVisible) reactivate = LoseInputLocked(w.get(), messages);
        ScreenChange change(tree);
        RECT r = w->rect;
        // Moving comes first and keeps the size; sizing then works from the new corner. A window
        // at {10, 10, 110, 60} moved to (30, 40) becomes {30, 40, 130, 90}, and a new size of 50
        // by 20 makes it {30, 40, 80, 60}.
        if (!(flags & SWP_NOMOVE)) r = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
        if (!(flags & SWP_NOSIZE)) {
            // A negative width or height becomes 0, so the rectangle is never inverted.
            r.right = r.left + std::max(0, width);
            r.bottom = r.top + std::max(0, height);
        }
        w->rect = r;
        const bool resized = (r.right - r.left) != (oldRect.right - oldRect.left) ||
                             (r.bottom - r.top) != (oldRect.bottom - oldRect.top);
        if (resized || (flags & SWP_FRAMECHANGED)) w->ComputeFrame();
        if (!(flags & SWP_NOZORDER)) {
            // Apart from the four special values, `insertAfter` has to be another window with the
            // same parent. Otherwise the order is left alone and the rest of the call goes on.
            Window* sibling = tree.Get(insertAfter);
            const bool special = insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
                                 insertAfter == HWND_NOTOPMOST;
            if (special || (sibling && sibling != w.get() && sibling->parent == w->parent)) {
                tree.PlaceInZOrder(w.get(), insertAfter);
            }
        }
        if ((flags & SWP_SHOWWINDOW) && !wasVisible) w->style |= WS_VISIBLE;
        if ((flags & SWP_HIDEWINDOW) && wasVisible) {
            w->style &= ~WS_VISIBLE;
            tree.ValidateTree(w.get());
        }
        const RECT newClient = w->ClientRectInParent();
        const bool clientResized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                                   (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
        // SWP_NOREDRAW is tested first, so it wins over SWP_FRAMECHANGED and over the class's
        // redraw styles.
        if (flags & SWP_NOREDRAW) {
            change.LeaveAlone(w.get());
        } else if ((flags & SWP_FRAMECHANGED) ||
                   (clientResized && (w->windowClass->style & (CS_HREDRAW | CS_VREDRAW)))) {
            change.RedrawWhole(w.get());
        }
        change.Finish();

        // The caller's SWP_NOMOVE, SWP_NOSIZE and SWP_NOZORDER are dropped here and worked out
        // again from what really happened. Moving a window to where it already stands is therefore
        // reported with SWP_NOMOVE, though the caller never passed it.
        UINT result = flags & (SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW |
                               SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        if (r.left == oldRect.left && r.top == oldRect.top) result |= SWP_NOMOVE;
        if (!resized) result |= SWP_NOSIZE;
        if (tree.SiblingsOf(w.get()) == oldOrder) result |= SWP_NOZORDER;
        if (!clientResized) result |= kSwpNoClientSize;
        if (newClient.left == oldClient.left && newClient.top == oldClient.top) result |= kSwpNoClientMove;
        // When nothing differs no message is sent, but SWP_FRAMECHANGED always counts as a change.
        const bool changed = !SameRect(oldRect, r) || !SameRect(oldFrame, w->frame) || !(result & SWP_NOZORDER) ||
                             wasVisible != w->IsVisibleFlag() || (flags & SWP_FRAMECHANGED);
        if (changed) AddPositionChanged(messages, *w, insertAfter, result);
        // Reads visibility after the change, so a window hidden by this call is not activated,
        // while one that was shown by it can be. This does not depend on `changed`.
        activate = !(flags & SWP_NOACTIVATE) && !w->parent && !(w->exStyle & WS_EX_NOACTIVATE) && w->IsVisibleFlag();
    }
    messages.Deliver();
    if (activate) ChangeActive(window, WA_ACTIVE, ForegroundClaim::OnlyOwnProcess);
    if (reactivate) ChangeActive(reactivate, WA_ACTIVE, ForegroundClaim::OnlyOwnProcess);
    WaitHub::Notify();
    return TRUE;
}

// The null `insertAfter` has no effect, because SWP_NOZORDER keeps the stacking order; activation
// stays as it is too.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Screen coordinates for both local and remote windows. `rect` is written only on success.
BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window && !IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), FALSE);
        *rect = facts->rect;
        return TRUE;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return FALSE;
    *rect = tree.WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return FALSE;
    *rect = {0, 0, w->ClientWidth(), w->ClientHeight()};
    return TRUE;
}

namespace {

// The client origin of a window of this process on the screen (the
// screen's own for null).
bool OriginOf(HWND window, POINT& origin) {
    if (!window) {
        origin = {0, 0};
        return true;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return false;
    origin = tree.ClientOrigin(w);
    return true;
}

}  // namespace

BOOL ClientToScreen(HWND window, LPPOINT point) {
    POINT origin;
    // A null window is refused here, although OriginOf would accept it as the screen.
    if (!point || !window || !OriginOf(window, origin)) return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    POINT origin;
    if (!point || !window || !OriginOf(window, origin)) return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Null for either window stands for the screen. With client origins (100, 50) for `from` and (30,
// 20) for `to`, the offset is (70, 30), and the point (5, 5) becomes (75, 35).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a;
    POINT b;
    if (!OriginOf(from, a) || !OriginOf(to, b)) return 0;
    const LONG dx = a.x - b.x;
    const LONG dy = a.y - b.y;
    // With null `points` nothing is moved, but the offset is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same client origin give an offset of 0, which is also the failure
    // value; the cleared error lets a caller tell them apart.
    SetLastError(ERROR_SUCCESS);
    // Each half keeps the low 16 bits of its offset, so a dx of -5 is stored as 0xFFFB and has to
    // be read back as a signed value.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT point) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.WindowAt(point, true);
    return w ? w->handle : nullptr;
}

// The point is in the parent's client coordinates, as are the children's rectangles. Only direct
// children are tried, hidden and disabled ones included, and the first match in list order wins.
// With a child at {10, 10, 60, 40}, the point (60, 20) misses it, and the parent is returned if no
// other child holds it.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(parent);
    if (!w) return nullptr;
    if (point.x < 0 || point.y < 0 || point.x >= w->ClientWidth() || point.y >= w->ClientHeight()) return nullptr;
    for (Window* child : w->children) {
        const RECT& r = child->rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return child->handle;
    }
    return parent;
}
