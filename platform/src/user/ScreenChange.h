// One change to what is where on the screen (a window shown, hidden, moved,
// resized, restacked, reparented or destroyed), and the repainting it
// causes.
//
// Made before the change, with the screen lock held until Finish: it notes
// every shown window's visible area and position. Finish compares: a window
// that moved on the screen, or that was asked to be redrawn whole, gets all
// of its visible area invalidated (the device copies no bits); any other
// gets what became visible of it. Invalidated client parts are painted by
// the owners (WM_PAINT, with WM_ERASEBKGND); uncovered non-client parts and
// desktop are drawn at once.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "user/WindowTree.h"

namespace pal {

class ScreenChange {
public:
    explicit ScreenChange(WindowTree& tree);
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;

    // The window's whole visible area is invalidated, moved or not.
    void RedrawWhole(const Window* window);
    // SWP_NOREDRAW: the window and its descendants are left as they are.
    void LeaveAlone(const Window* window);
    void Finish();

private:
    struct Before {
        PixelRegion visible;
        RECT window;
        RECT client;
    };
    bool InSet(const std::unordered_set<HWND>& set, const Window* window, bool withAncestors) const;

    WindowTree& tree_;
    std::unordered_map<HWND, Before> before_;
    PixelRegion desktopBefore_;
    std::unordered_set<HWND> whole_;
    std::unordered_set<HWND> alone_;
};

}  // namespace pal
