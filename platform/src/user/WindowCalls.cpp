// Window classes, creation and destruction.
#include <algorithm>
#include <memory>

#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "user/Activation.h"
#include "user/AutomationProperties.h"
#include "user/ClassTable.h"
#include "user/InputState.h"
#include "user/MessagePump.h"
#include "user/MessageQueue.h"
#include "user/PendingMessages.h"
#include "user/RemoteWindows.h"
#include "user/ScreenChange.h"
#include "user/ShellSeams.h"
#include "user/ThreadWindows.h"
#include "user/WindowDcs.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// Destroys a window of the calling thread and everything under it.
// `withParent`: a parent being destroyed took the whole subtree off the
// screen and away from the input already.
void DestroyOwned(const std::shared_ptr<Window>& window, bool withParent) {
    WindowTree& tree = WindowTree::Instance();
    const HWND handle = window->handle;
    const DWORD self = GetCurrentThreadId();
    HWND reactivate = nullptr;
    std::vector<HWND> owned;
    {
        PendingMessages messages;
        {
            Screen::Lock held = tree.Hold();
            // Stops a second destruction, such as a WM_DESTROY handler calling DestroyWindow on
            // its own window, and one of a window already out of the table.
            if (window->state == Window::State::Destroying || !tree.Get(handle)) return;
            if (!withParent) {
                // The messages this causes are only collected here. They are delivered once the
                // lock is released, since window procedures may call back into the tree. The
                // window to activate instead is kept until the very end.
                reactivate = LoseInputLocked(window.get(), messages);
                if (window->IsVisibleFlag()) {
                    ScreenChange change(tree);
                    window->style &= ~WS_VISIBLE;
                    change.Finish();
                }
            }
            // From here on a nested call for this window returns at the check above.
            window->state = Window::State::Destroying;
            tree.ValidateTree(window.get());
            // A hot key must not outlive the window it is bound to.
            auto& keys = InputState::Instance().hotKeys;
            keys.erase(std::remove_if(keys.begin(), keys.end(),
                                      [&](const InputState::HotKey& k) { return k.window == handle; }),
                       keys.end());
            // Handles are kept instead of pointers, because the procedures that run after the lock
            // is released may destroy some of these windows. Each is looked up again before use.
            for (Window* top : tree.TopLevel()) {
                if (top->owner == handle) owned.push_back(top->handle);
            }
        }
        messages.Deliver();
    }

    // The windows it owns go first; those of other threads lose their owner.
    for (HWND h : owned) {
        auto ownedWindow = tree.Find(h);
        if (!ownedWindow) continue;
        if (ownedWindow->threadId == self) {
            // An owned window is top-level and not part of this subtree, so it has to give up the
            // input and leave the screen by itself.
            DestroyOwned(ownedWindow, false);
        } else {
            Screen::Lock held = tree.Hold();
            ownedWindow->owner = nullptr;
        }
    }

    NotifyWindowDestroying(handle);
    // The window hears WM_DESTROY while its children still exist, and WM_NCDESTROY after they are
    // gone. For a parent P and a child C of one thread the order is P WM_DESTROY, C WM_DESTROY, C
    // WM_NCDESTROY, P WM_NCDESTROY.
    CallWindowProcedure(handle, WM_DESTROY, 0, 0);

    // Children of this thread are destroyed with it. A child another thread
    // made is not waited for: it is hidden and becomes a top-level window
    // of its own thread, which destroys it when it is done with it.
    for (;;) {
        std::shared_ptr<Window> child;
        {
            Screen::Lock held = tree.Hold();
            // Each pass deals with at most one child and then drops the lock, because destroying
            // it runs procedures that may change this list.
            for (Window* c : window->children) {
                if (c->state == Window::State::Destroying) continue;
                if (c->threadId == self) {
                    child = tree.Find(c->handle);
                    break;
                }
                c->style &= ~WS_VISIBLE;
                tree.ValidateTree(c);
                // Reparenting alters the list being walked, so the walk has to stop right after
                // it.
                tree.Reparent(c, nullptr);
                break;
            }
            // After a child of another thread was moved away, `child` is null although others may
            // remain. The loop therefore ends only when no child is left that is not already being
            // destroyed.
            if (!child && std::none_of(window->children.begin(), window->children.end(),
                                       [](Window* c) { return c->state != Window::State::Destroying; }))
                break;
        }
        if (child) DestroyOwned(child, true);
    }

    CallWindowProcedure(handle, WM_NCDESTROY, 0, 0);

    {
        Screen::Lock held = tree.Hold();
        // Children still in the middle of their own destruction (a child
        // destroyed from its parent's WM_DESTROY) are done by now.
        for (Window* c : std::vector<Window*>(window->children)) tree.Reparent(c, nullptr);
        // From here the handle names nothing; the caller's shared pointer keeps the object itself
        // alive for the lines below.
        tree.Remove(window.get());
    }
    // The window holds its queue weakly, so the queue may be gone already.
    if (auto queue = window->queue.lock()) queue->ForgetWindow(handle);
    AutomationProperties::Forget(handle);
    // Balances the WindowCreated call made in CreateWindowExW.
    ClassTable::Instance().WindowDestroyed(*window->windowClass);
    // Activation waits until the window has left the tree, so the handlers it runs no longer find
    // the old window there.
    if (reactivate) ChangeActive(reactivate, WA_ACTIVE, ForegroundClaim::OnlyOwnProcess);
    WaitHub::Notify();
}

// Turns the creation arguments into a rectangle. CW_USEDEFAULT in `x` decides for `y` too, and in
// `width` for `height`: a top-level window made with x = CW_USEDEFAULT and y = 50 starts at the
// default top, not at 50. A child's defaults are zero.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    const bool child = (style & WS_CHILD) != 0;
    if (child) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        const RECT area = ShellLayout::DefaultWindowRect();
        if (x == CW_USEDEFAULT) {
            x = area.left;
            y = area.top;
        }
        // Position and size default separately. With a default area from 0 to 480, x = 10 and a
        // default width give 10 to 490.
        if (width == CW_USEDEFAULT) {
            width = area.right - area.left;
            height = area.bottom - area.top;
        }
    }
    // A negative size counts as zero, so the rectangle is never inverted: x = 10 with width -5
    // gives 10 to 10.
    return {x, y, x + std::max(0, width), y + std::max(0, height)};
}

}  // namespace

namespace pal {

// Must run on the thread whose windows are to go, since DestroyOwned compares children with the
// calling thread and would split off those of any other. One window is taken per pass and the list
// is read afresh, because its destruction may take others along.
void DestroyThreadWindows(DWORD threadId) {
    WindowTree& tree = WindowTree::Instance();
    for (;;) {
        std::shared_ptr<Window> next;
        {
            Screen::Lock held = tree.Hold();
            for (Window* w : tree.WindowsOfThread(threadId)) {
                // The topmost of the thread's windows in each branch.
                if (w->state == Window::State::Destroying) continue;
                // A window whose parent belongs to the same thread is left out here: it goes with
                // that parent.
                if (!w->parent || w->parent->threadId != threadId) {
                    next = tree.Find(w->handle);
                    break;
                }
            }
        }
        if (!next) return;
        DestroyOwned(next, false);
    }
}

}  // namespace pal

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto cls = ClassTable::Instance().Register(*windowClass);
    if (!cls) return FailWith(cls.status(), ATOM{0});
    return (*cls)->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    (void)instance;
    if (Status unregistered = ClassTable::Instance().Unregister(className); !unregistered)
        return FailWith(unregistered, FALSE);
    return TRUE;
}

// The extra byte count is the rounded one the class keeps: with 8-byte pointers, 5 registered
// bytes are reported as 8. Class extra bytes are reported as 0. The class is looked up before the
// buffer is checked, so an unknown class sets its error even when the buffer is null.
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass) {
    (void)instance;
    auto found = ClassTable::Instance().Find(className);
    if (!found) return FailWith(found.status(), FALSE);
    if (!windowClass) return FALSE;
    const std::shared_ptr<WindowClass>& cls = *found;
    *windowClass =
        WNDCLASSW{cls->style,      cls->procedure, 0,      cls->windowExtraBytes, cls->instance, cls->icon, cls->cursor,
                  cls->background, cls->menuName,  nullptr};
    // The name the caller asked with stays the caller's.
    windowClass->lpszClassName = className;
    return TRUE;
}

// Builds the window outside the lock, puts it in the tree, and then lets its procedure answer
// WM_CREATE, WM_SIZE and WM_MOVE before it is shown. The lock is not held here around those calls.
// Any of them may destroy the window, so the handle is tested again before it is returned.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto found = ClassTable::Instance().Find(className);
    if (!found) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const std::shared_ptr<WindowClass> cls = std::move(found).value();
    ProvideWindowDcs();
    RemoteWindows::Serve();
    WindowTree& tree = WindowTree::Instance();
    auto window = std::make_shared<Window>(MakeWindowHandle(ThisProcessId(), NextWindowSerial()), GetCurrentThreadId(),
                                           MessageQueue::ForCurrentThread(), cls);
    const HWND handle = window->handle;
    const bool child = (style & WS_CHILD) != 0;
    window->procedure = cls->procedure;
    window->style = style & ~WS_VISIBLE;  // shown once it is made
    window->exStyle = exStyle;
    // For a child the menu argument carries the control id.
    window->id = child ? static_cast<LONG_PTR>(reinterpret_cast<UINT_PTR>(menu)) : 0;
    window->instance = instance;
    window->extra.assign(static_cast<std::size_t>(cls->windowExtraBytes), 0);
    if (windowName) window->text = windowName;
    window->rect = InitialRect(style, x, y, width, height);
    window->scrollBars[SB_HORZ].known = (style & WS_HSCROLL) != 0;
    window->scrollBars[SB_VERT].known = (style & WS_VSCROLL) != 0;
    // Reads the style, so it must come after the style is set.
    window->ComputeFrame();
    // Read now: once in the tree, other threads may move the window.
    const RECT r = window->rect;
    {
        // The parent is checked and the window added in one hold, so the parent cannot begin its
        // destruction in between. A return from this block needs no undoing: the window is in no
        // list yet and its class has not counted it.
        Screen::Lock held = tree.Hold();
        Window* parentWindow = parent ? tree.Get(parent) : nullptr;
        if (parent && (!parentWindow || parentWindow->state == Window::State::Destroying)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (child && !parentWindow) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        // The owner is a top-level window even if a child was passed: given a button inside a
        // dialog, the dialog becomes the owner.
        if (!child && parentWindow) window->owner = tree.TopLevelOf(parentWindow)->handle;
        tree.Add(window, child ? parentWindow : nullptr);
    }
    // Counted only once the window is in the tree; DestroyOwned takes the count back.
    ClassTable::Instance().WindowCreated(*cls);

    // Position and size are the resolved ones, without CW_USEDEFAULT, while the style is the
    // caller's and may still contain WS_VISIBLE.
    CREATESTRUCTW create{param,      instance,         menu,
                         parent,     r.bottom - r.top, r.right - r.left,
                         r.top,      r.left,           static_cast<LONG>(style),
                         windowName, className,        exStyle};
    const LRESULT created = CallWindowProcedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    if (!IsWindow(handle)) return nullptr;  // destroyed while being made
    if (created == -1) {
        // The procedure refused the window with -1. It is in the tree and counted by now, so it
        // takes the full way out, WM_DESTROY included.
        DestroyWindow(handle);
        return nullptr;
    }
    int clientWidth = 0;
    int clientHeight = 0;
    RECT client{};
    {
        // Read again under the lock, because the window may have been moved or resized during
        // WM_CREATE.
        Screen::Lock held = tree.Hold();
        window->state = Window::State::Live;
        clientWidth = window->ClientWidth();
        clientHeight = window->ClientHeight();
        client = window->ClientRectInParent();
    }
    CallWindowProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
    // Reports the client area's corner, not the window's: a child at (10, 20) with a one-pixel
    // border gets (11, 21).
    CallWindowProcedure(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    // Tests the caller's style, since WS_VISIBLE was removed from the window's own.
    if ((style & WS_VISIBLE) && IsWindow(handle)) ShowWindow(handle, SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

// Only the thread that made a window may destroy it. If its destruction is already under way,
// DestroyOwned returns at once and the result is still TRUE.
BOOL DestroyWindow(HWND window) {
    auto found = WindowTree::Instance().Find(window);
    if (!found) return FALSE;
    if (found->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DestroyOwned(found, false);
    return TRUE;
}

// A window counts as long as it is in the table, so also during WM_CREATE and WM_DESTROY.
BOOL IsWindow(HWND window) {
    if (!window) return FALSE;
    if (IsLocalHandle(window)) {
        WindowTree& tree = WindowTree::Instance();
        Screen::Lock held = tree.Hold();
        return tree.Get(window) ? TRUE : FALSE;
    }
    auto facts = RemoteWindows::Describe(window);
    if (!facts) return FailWith(facts.status(), FALSE);
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR className, int maxCount) {
    std::u16string name;
    if (IsLocalHandle(window)) {
        auto found = WindowTree::Instance().Find(window);
        if (!found) return 0;
        // The class is fixed at creation, so it may be read without the screen lock.
        name = found->windowClass->name;
    } else {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), 0);
        name = facts->className;
    }
    if (!className || maxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One place is kept for the terminator: "Button" with a `maxCount` of 4 is cut to "But" and
    // the result is 3.
    const std::size_t copied = std::min<std::size_t>(name.size(), static_cast<std::size_t>(maxCount - 1));
    name.copy(className, copied);
    className[copied] = 0;
    return static_cast<int>(copied);
}
