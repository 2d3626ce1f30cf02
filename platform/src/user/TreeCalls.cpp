// Walking the window tree: parents, owners, children, siblings, and the
// top-level windows of every process of the device.
#include <vector>

#include "kernel/WaitHub.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "user/ClassTable.h"
#include "user/RemoteWindows.h"
#include "user/ScreenChange.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

using namespace pal;

// A window of another process is described by RemoteWindows, one of this process by the tree. Both
// paths prefer the parent and fall back to the owner, so a top-level window made with a parent
// answers with its owner. Null means either that there is neither or that the lookup failed.
HWND GetParent(HWND window) {
    if (window && !IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), nullptr);
        return facts->parent ? facts->parent : facts->owner;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return nullptr;
    return w->parent ? w->parent->handle : w->owner;
}

// Moves a window of this process under `newParent`, or to the top level when that is null. The
// result is the earlier parent and not the owner, so it is null for a window that was top-level as
// well as on failure. The shared pointer from Find keeps the window alive for the whole call.
HWND SetParent(HWND child, HWND newParent) {
    WindowTree& tree = WindowTree::Instance();
    auto w = tree.Find(child);
    if (!w) return nullptr;
    HWND previous = nullptr;
    {
        Screen::Lock held = tree.Hold();
        Window* parent = newParent ? tree.Get(newParent) : nullptr;
        // A window may not go under itself or under one of its own descendants: that would cut a
        // loop of windows off the tree, and walks up or down it would not end.
        if (newParent && (!parent || parent == w.get() || tree.IsDescendant(w.get(), parent))) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        previous = w->parent ? w->parent->handle : nullptr;
        // The change object must exist before the tree is altered and be finished after it, all in
        // one hold of the screen lock.
        ScreenChange change(tree);
        tree.Reparent(w.get(), parent);
        change.Finish();
    }
    // Waiting threads are woken only after the lock is released.
    WaitHub::Notify();
    return previous;
}

// For another process's window only the first child and the owner are known; other relations fail
// with ERROR_ACCESS_DENIED.
HWND GetWindow(HWND window, UINT relation) {
    if (window && !IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), nullptr);
        if (relation == GW_CHILD) return facts->firstChild;
        if (relation == GW_OWNER) return facts->owner;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return nullptr;
    const std::vector<Window*>& siblings = tree.SiblingsOf(w);
    // With three siblings and `w` at index 2, GW_HWNDNEXT tests 3 < 3 and gives null, while
    // GW_HWNDPREV gives index 1. If `w` were not in the list, the index would equal the size and
    // both would give null.
    std::size_t index = 0;
    while (index < siblings.size() && siblings[index] != w) ++index;
    switch (relation) {
        case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front()->handle;
        case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back()->handle;
        case GW_HWNDNEXT: return index + 1 < siblings.size() ? siblings[index + 1]->handle : nullptr;
        case GW_HWNDPREV: return index > 0 && index < siblings.size() ? siblings[index - 1]->handle : nullptr;
        case GW_OWNER: return w->owner;
        case GW_CHILD: return w->children.empty() ? nullptr : w->children.front()->handle;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// Both handles are resolved under one hold of the lock, because the raw pointers are valid only
// while it is held. A handle the tree does not know gives FALSE.
BOOL IsChild(HWND parent, HWND window) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* p = tree.Get(parent);
    Window* w = tree.Get(window);
    return p && w && tree.IsDescendant(p, w) ? TRUE : FALSE;
}

// Looks at direct children only, not at deeper levels. Children are kept topmost first, so of two
// with the same id the upper one is found.
HWND GetDlgItem(HWND dialog, int id) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(dialog);
    if (!w) return nullptr;
    for (Window* child : w->children) {
        if (child->id == id) return child->handle;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return 0;
    // A window without a parent answers 0 even if an id was stored in it through GWL_ID.
    return w->parent ? static_cast<int>(w->id) : 0;
}

// Handles are gathered under the screen lock and the callback runs after it is released, so the
// callback is free to create, move or destroy windows.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return FALSE;
    std::vector<HWND> handles;
    {
        WindowTree& tree = WindowTree::Instance();
        Screen::Lock held = tree.Hold();
        Window* p = tree.GetOrFail(parent);
        if (!p) return FALSE;
        // The stack is filled in reverse so that the topmost child is popped first and its subtree
        // comes before its next sibling. With children A and B, and A1 and A2 under A, the order
        // is A, A1, A2, B.
        std::vector<Window*> pending(p->children.rbegin(), p->children.rend());
        while (!pending.empty()) {
            Window* next = pending.back();
            pending.pop_back();
            handles.push_back(next->handle);
            pending.insert(pending.end(), next->children.rbegin(), next->children.rend());
        }
    }
    // The callback may change the tree: a window gone since is skipped.
    for (HWND h : handles) {
        if (!IsWindow(h)) continue;
        if (!callback(h, lParam)) break;
    }
    return TRUE;
}

// The list is complete before the first callback runs: this process's windows first, then those of
// the others.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return FALSE;
    std::vector<HWND> handles;
    for (const WindowFacts& facts : LocalTopLevelWindows()) handles.push_back(facts.window);
    for (const WindowFacts& facts : RemoteWindows::TopLevelWindows()) handles.push_back(facts.window);
    for (HWND h : handles) {
        if (!callback(h, lParam)) break;
    }
    return TRUE;
}

// Finds the first top-level window that fits both the class and the text, ignoring case. A null
// argument fits everything. Windows of this process are tried first and win over equal ones
// elsewhere.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    // An atom names a class of this process: the name is what other
    // processes know.
    std::u16string name;
    if (className && IS_INTRESOURCE(className)) {
        auto cls = ClassTable::Instance().Find(className);
        if (!cls) return FailWith(cls.status(), nullptr);
        name = (*cls)->name;
        // The pointer now refers to `name`, which therefore has to outlive every use of `matches`
        // below.
        className = name.c_str();
    }
    auto matches = [&](const WindowFacts& facts) {
        if (className && _wcsicmp(facts.className.c_str(), className) != 0) return false;
        return !windowName || _wcsicmp(facts.text.c_str(), windowName) == 0;
    };
    for (const WindowFacts& facts : LocalTopLevelWindows()) {
        if (matches(facts)) return facts.window;
    }
    for (const WindowFacts& facts : RemoteWindows::TopLevelWindows()) {
        if (matches(facts)) return facts.window;
    }
    return nullptr;
}

// On failure the result is 0 and `*processId` is left untouched.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    if (window && !IsLocalHandle(window)) {
        auto facts = RemoteWindows::Describe(window);
        if (!facts) return FailWith(facts.status(), DWORD{0});
        if (processId) *processId = facts->processId;
        return facts->threadId;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return 0;
    if (processId) *processId = ThisProcessId();
    return w->threadId;
}
