// The process's windows: the table that maps handles to windows, the tree
// of parents and children with their z-order, positions, visibility and
// invalid regions. Guarded by the screen lock (Screen.h): every method whose
// comment does not say otherwise expects it held.
//
// Z-order: each sibling list (the top-level windows, a window's children)
// holds the topmost first. WS_EX_TOPMOST windows form a band above the rest
// of their siblings. A window drawn later in the list is covered by those
// before it; every window clips its children and its siblings above it.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "user/PixelRegion.h"
#include "user/Screen.h"
#include "user/Window.h"

namespace pal {

class WindowTree {
public:
    static WindowTree& Instance();

    // The screen lock.
    Screen::Lock Hold() { return Screen::Instance().Hold(); }

    // Takes the lock itself. A window of this process that still exists;
    // otherwise null with ERROR_INVALID_WINDOW_HANDLE.
    std::shared_ptr<Window> Find(HWND window);
    // Lock held; null when the handle names no window of this process.
    Window* Get(HWND window) const;
    // Lock held; as Get, with ERROR_INVALID_WINDOW_HANDLE set for the caller
    // when there is no such window.
    Window* GetOrFail(HWND window) const;

    // Adds a window on top of its band among its new siblings.
    void Add(const std::shared_ptr<Window>& window, Window* parent);
    // Takes the window out of the tree and the table (its children must be
    // gone or moved already).
    void Remove(Window* window);
    // Moves a window (with its children) under another parent, or to the top
    // level when `parent` is null, on top of its band.
    void Reparent(Window* window, Window* parent);
    // HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling to go
    // below.
    void PlaceInZOrder(Window* window, HWND insertAfter);
    std::vector<Window*>& SiblingsOf(const Window* window);
    const std::vector<Window*>& TopLevel() const { return topLevel_; }

    // Every window, parents before children, topmost first.
    void ForEach(const std::function<void(Window*)>& visit) const;
    std::vector<Window*> WindowsOfThread(DWORD threadId) const;

    POINT ClientOrigin(const Window* window) const;  // on the screen
    RECT WindowRectOnScreen(const Window* window) const;
    RECT ClientRectOnScreen(const Window* window) const;
    // WS_VISIBLE on the window and all its ancestors.
    bool IsShown(const Window* window) const;
    Window* TopLevelOf(Window* window) const;
    bool IsDescendant(const Window* ancestor, const Window* window) const;

    enum class Area { Client, Whole };
    // The part of the screen the window may draw on now: its area within
    // every ancestor's client area and the screen, less its shown children
    // and every shown window above it or above an ancestor. Empty when it or
    // an ancestor is hidden.
    PixelRegion VisibleRegion(const Window* window, Area area) const;

    // The deepest shown window under a screen point; disabled children are
    // passed through to their parent when `skipDisabled` is set.
    Window* WindowAt(POINT screen, bool skipDisabled) const;

    // Adds to the invalid region (client coordinates, clipped to the client
    // area); nothing for a window that is not shown.
    void Invalidate(Window* window, const PixelRegion& client, bool erase);
    void InvalidateAll(Window* window, bool erase);
    // Removes from the invalid region (all of it when `client` is null).
    void Validate(Window* window, const PixelRegion* client);
    // Empties the invalid regions of a window and its descendants.
    void ValidateTree(Window* window);

private:
    WindowTree() = default;
    // Keeps the owner queue's list of windows to paint in step with the
    // window's invalid region.
    void SyncPaint(Window* window);
    void SubtractSiblingsAbove(PixelRegion& region, const Window* window) const;

    std::unordered_map<std::uint64_t, std::shared_ptr<Window>> table_;  // by handle value
    std::vector<Window*> topLevel_;
};

}  // namespace pal
