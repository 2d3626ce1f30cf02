/*
 * Works out what a change to the window tree uncovers by comparing visible regions from before and
 * after it. The constructor records the shown windows and the bare desktop, callers may then mark
 * windows, and Finish walks the changed tree, invalidating client parts and painting frames and
 * desktop itself.
 */
#include "user/ScreenChange.h"

#include "user/NonClient.h"

namespace pal {

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

PixelRegion Desktop(const WindowTree& tree) {
    PixelRegion desktop(Screen::Instance().Bounds());
    for (const Window* top : tree.TopLevel()) {
        if (top->IsVisibleFlag()) desktop.Subtract(tree.WindowRectOnScreen(top));
    }
    return desktop;
}

}  // namespace

ScreenChange::ScreenChange(WindowTree& tree) : tree_(tree) {
    tree_.ForEach([this](Window* w) {
        if (!tree_.IsShown(w)) return;
        // Recorded by handle, not by pointer: the window may be destroyed before Finish, and its
        // entry is then simply not looked up.
        before_.emplace(w->handle, Before{tree_.VisibleRegion(w, WindowTree::Area::Whole), tree_.WindowRectOnScreen(w),
                                          tree_.ClientRectOnScreen(w)});
    });
    desktopBefore_ = Desktop(tree_);
}

void ScreenChange::RedrawWhole(const Window* window) { whole_.insert(window->handle); }

void ScreenChange::LeaveAlone(const Window* window) { alone_.insert(window->handle); }

// Without ancestors the loop ends after the window itself. Finish asks that way for redrawing
// whole, so children of a marked window are still compared on their own.
bool ScreenChange::InSet(const std::unordered_set<HWND>& set, const Window* window, bool withAncestors) const {
    for (const Window* w = window; w; w = withAncestors ? w->parent : nullptr) {
        if (set.count(w->handle)) return true;
    }
    return false;
}

void ScreenChange::Finish() {
    tree_.ForEach([this](Window* w) {
        if (!tree_.IsShown(w) || InSet(alone_, w, true)) return;
        const RECT window = tree_.WindowRectOnScreen(w);
        const RECT client = tree_.ClientRectOnScreen(w);
        PixelRegion exposed = tree_.VisibleRegion(w, WindowTree::Area::Whole);
        auto before = before_.find(w->handle);
        // Old pixels count as valid only if both rectangles stayed in place. A window half covered
        // before and free now then repaints just the uncovered half.
        if (before != before_.end() && !InSet(whole_, w, false) && SameRect(before->second.window, window) &&
            SameRect(before->second.client, client)) {
            exposed.Subtract(before->second.visible);
        }
        if (exposed.Empty()) return;
        PixelRegion clientPart = exposed;
        clientPart.Intersect(client);
        PixelRegion framePart = exposed;
        framePart.Subtract(client);
        if (!clientPart.Empty()) {
            // The region is on the screen, while invalid regions are kept relative to the client
            // area.
            clientPart.Offset(-client.left, -client.top);
            tree_.Invalidate(w, clientPart, true);
        }
        PaintNonClient(*w, window, client, framePart);
    });
    PixelRegion uncovered = Desktop(tree_);
    uncovered.Subtract(desktopBefore_);
    PaintDesktop(uncovered);
}

}  // namespace pal
