/*
 * Keeps the process's windows in a handle table, which shares ownership of them, and in sibling
 * lists of plain pointers, which define parentage and z-order. Screen positions, visible regions
 * and hit tests are computed afresh from those lists on each call, so nothing has to be updated
 * when a window moves. Changes to an invalid region end in SyncPaint, which tells the owner's
 * message queue when a window starts or stops needing paint.
 */
#include "user/WindowTree.h"

#include <algorithm>

#include "platform/kernel.h"
#include "user/MessageQueue.h"
#include "user/WindowHandle.h"

namespace pal {

namespace {

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT Offset(RECT r, LONG dx, LONG dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Puts `window` into `list` at `index`, moved into its band: topmost
// windows stay before the others.
void InsertInBand(std::vector<Window*>& list, Window* window, std::size_t index) {
    // The list must not contain the window yet, or it would be counted in its own band. With two
    // topmost windows among five, an ordinary window asked to go to index 0 lands at 2, and a
    // topmost one asked to go to 4 lands at 2 as well.
    const std::size_t band =
        static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](Window* w) { return w->IsTopmost(); }));
    if (window->IsTopmost()) {
        index = std::min(index, band);
    } else {
        index = std::clamp(index, band, list.size());
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), window);
}

void Erase(std::vector<Window*>& list, Window* window) {
    auto it = std::find(list.begin(), list.end(), window);
    if (it != list.end()) list.erase(it);
}

}  // namespace

WindowTree& WindowTree::Instance() {
    static WindowTree* tree = new WindowTree;  // used until the process ends
    return *tree;
}

// The shared pointer keeps the window object alive after the lock is released, unlike the plain
// pointer from Get, which is good only while the lock is held.
std::shared_ptr<Window> WindowTree::Find(HWND window) {
    Screen::Lock held = Hold();
    auto parts = SplitWindowHandle(window);
    if (parts && parts->pid == ThisProcessId()) {
        auto found = table_.find(HandleValue(window));
        if (found != table_.end()) return found->second;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

Window* WindowTree::Get(HWND window) const {
    if (!window) return nullptr;
    auto found = table_.find(HandleValue(window));
    return found == table_.end() ? nullptr : found->second.get();
}

Window* WindowTree::GetOrFail(HWND window) const {
    Window* w = Get(window);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

void WindowTree::Add(const std::shared_ptr<Window>& window, Window* parent) {
    table_[HandleValue(window->handle)] = window;
    window->parent = parent;
    InsertInBand(SiblingsOf(window.get()), window.get(), 0);
}

void WindowTree::Remove(Window* window) {
    // Emptying the region first makes SyncPaint withdraw the window from its queue while the
    // handle is still in the table.
    window->update.Clear();
    SyncPaint(window);
    Erase(SiblingsOf(window), window);
    window->parent = nullptr;
    // This comes last because it may drop the final reference and destroy the window.
    table_.erase(HandleValue(window->handle));
}

void WindowTree::Reparent(Window* window, Window* parent) {
    // SiblingsOf follows the parent pointer, so the window must leave its old list before that
    // pointer changes.
    Erase(SiblingsOf(window), window);
    window->parent = parent;
    InsertInBand(SiblingsOf(window), window, 0);
}

void WindowTree::PlaceInZOrder(Window* window, HWND insertAfter) {
    std::vector<Window*>& list = SiblingsOf(window);
    // Taking the window out first keeps the indexes below free of its own slot.
    Erase(list, window);
    std::size_t index = 0;
    if (insertAfter == HWND_TOPMOST) {
        // The style bit changes before InsertInBand runs, since the band is chosen from it.
        // HWND_TOP leaves the bit alone and so raises the window only within its present band.
        window->exStyle |= WS_EX_TOPMOST;
    } else if (insertAfter == HWND_NOTOPMOST) {
        window->exStyle &= ~WS_EX_TOPMOST;
    } else if (insertAfter == HWND_BOTTOM) {
        window->exStyle &= ~WS_EX_TOPMOST;
        index = list.size();
    } else if (insertAfter != HWND_TOP) {
        Window* sibling = Get(insertAfter);
        auto it = sibling ? std::find(list.begin(), list.end(), sibling) : list.end();
        // One past the sibling means directly below it. A handle that is not in this list leaves
        // index 0, the top of the band.
        if (it != list.end()) index = static_cast<std::size_t>(it - list.begin()) + 1;
    }
    InsertInBand(list, window, index);
}

std::vector<Window*>& WindowTree::SiblingsOf(const Window* window) {
    return window->parent ? window->parent->children : topLevel_;
}

// The walk iterates the live lists, so `visit` must not add, remove or reorder windows; collect
// them first, as WindowsOfThread does.
void WindowTree::ForEach(const std::function<void(Window*)>& visit) const {
    std::function<void(Window*)> walk = [&](Window* w) {
        visit(w);
        for (Window* child : w->children) walk(child);
    };
    for (Window* top : topLevel_) walk(top);
}

std::vector<Window*> WindowTree::WindowsOfThread(DWORD threadId) const {
    std::vector<Window*> found;
    ForEach([&](Window* w) {
        if (w->threadId == threadId) found.push_back(w);
    });
    return found;
}

POINT WindowTree::ClientOrigin(const Window* window) const {
    const RECT client = ClientRectOnScreen(window);
    return {client.left, client.top};
}

// A child's rect is relative to its parent's client area. This calls ClientOrigin, which calls
// ClientRectOnScreen, which climbs to the next parent until the top level: a child at (10, 20) in
// a client area starting at (100, 50) is at (110, 70).
RECT WindowTree::WindowRectOnScreen(const Window* window) const {
    if (!window->parent) return window->rect;
    const POINT origin = ClientOrigin(window->parent);
    return Offset(window->rect, origin.x, origin.y);
}

RECT WindowTree::ClientRectOnScreen(const Window* window) const {
    const RECT client = window->ClientRectInParent();
    if (!window->parent) return client;
    const POINT origin = ClientOrigin(window->parent);
    return Offset(client, origin.x, origin.y);
}

bool WindowTree::IsShown(const Window* window) const {
    for (const Window* w = window; w; w = w->parent) {
        if (!w->IsVisibleFlag()) return false;
    }
    return true;
}

Window* WindowTree::TopLevelOf(Window* window) const {
    while (window && window->parent) window = window->parent;
    return window;
}

bool WindowTree::IsDescendant(const Window* ancestor, const Window* window) const {
    for (const Window* w = window ? window->parent : nullptr; w; w = w->parent) {
        if (w == ancestor) return true;
    }
    return false;
}

void WindowTree::SubtractSiblingsAbove(PixelRegion& region, const Window* window) const {
    const std::vector<Window*>& list = window->parent ? window->parent->children : topLevel_;
    for (const Window* sibling : list) {
        // The list runs from the top down, so everything from here on lies below the window and
        // covers none of it.
        if (sibling == window) break;
        if (sibling->IsVisibleFlag()) region.Subtract(WindowRectOnScreen(sibling));
    }
}

PixelRegion WindowTree::VisibleRegion(const Window* window, Area area) const {
    if (!IsShown(window)) return PixelRegion();
    PixelRegion region(area == Area::Client ? ClientRectOnScreen(window) : WindowRectOnScreen(window));
    region.Intersect(Screen::Instance().Bounds());
    for (const Window* child : window->children) {
        if (child->IsVisibleFlag()) region.Subtract(WindowRectOnScreen(child));
    }
    // Each step clips to the parent's client area and removes what lies above this ancestor,
    // because a window covering an ancestor covers its descendants too. If the area spans x 0 to
    // 100 and a higher window spans 60 to 160 over its full height, 0 to 60 remains.
    for (const Window* w = window; w; w = w->parent) {
        if (w->parent) region.Intersect(ClientRectOnScreen(w->parent));
        SubtractSiblingsAbove(region, w);
    }
    return region;
}

Window* WindowTree::WindowAt(POINT screen, bool skipDisabled) const {
    for (Window* top : topLevel_) {
        if (!top->IsVisibleFlag() || !Contains(WindowRectOnScreen(top), screen)) continue;
        Window* found = top;
        for (bool descended = true; descended;) {
            descended = false;
            // A point on the frame, outside the client area, belongs to this window even if a
            // child's rectangle reaches there.
            if (!Contains(ClientRectOnScreen(found), screen)) break;
            for (Window* child : found->children) {
                if (!child->IsVisibleFlag() || !Contains(WindowRectOnScreen(child), screen)) continue;
                // The search goes on with the siblings below a disabled child; the parent is the
                // answer only if none of them takes the point. Top-level windows are returned even
                // when disabled.
                if (skipDisabled && (child->style & WS_DISABLED)) continue;
                found = child;
                descended = true;
                break;
            }
        }
        return found;
    }
    return nullptr;
}

void WindowTree::Invalidate(Window* window, const PixelRegion& client, bool erase) {
    if (window->state == Window::State::Destroying || !IsShown(window)) return;
    PixelRegion added = client;
    added.Intersect(RECT{0, 0, window->ClientWidth(), window->ClientHeight()});
    if (added.Empty()) return;
    window->update.Add(added);
    // A later call without `erase` does not cancel an erase already asked for; the flag falls when
    // Validate finds the region empty.
    if (erase) window->erasePending = true;
    SyncPaint(window);
}

void WindowTree::InvalidateAll(Window* window, bool erase) {
    Invalidate(window, PixelRegion(RECT{0, 0, window->ClientWidth(), window->ClientHeight()}), erase);
}

void WindowTree::Validate(Window* window, const PixelRegion* client) {
    if (client) {
        window->update.Subtract(*client);
    } else {
        window->update.Clear();
    }
    if (window->update.Empty()) window->erasePending = false;
    SyncPaint(window);
}

void WindowTree::ValidateTree(Window* window) {
    Validate(window, nullptr);
    for (Window* child : window->children) ValidateTree(child);
}

void WindowTree::SyncPaint(Window* window) {
    const bool needs = !window->update.Empty();
    // The queue hears only about changes between empty and not empty, so repeated invalidation of
    // one window is reported once.
    if (needs == window->countedForPaint) return;
    window->countedForPaint = needs;
    if (auto queue = window->queue.lock()) queue->SetNeedsPaint(window->handle, needs);
}

}  // namespace pal
