// TrackPopupMenuEx: the popup menus the layer draws, and the modal loop that
// runs them on the calling thread.
//
// A tracker lives for one TrackPopupMenuEx call, on the calling thread's
// stack; at most one runs per thread. Its levels are the popups open now,
// from the menu it was given to the innermost submenu; each is a window of
// the class "#32768" on the calling thread (WS_EX_TOPMOST, never activated),
// the first holding the stylus capture so that every tap comes to the loop.
//
// States:
//   Opening   the owner has been sent WM_ENTERMENULOOP and WM_INITMENUPOPUP;
//             the first popup is being made.
//   Tracking  the loop takes the thread's messages: keys and the stylus are
//             the menu's; everything else is dispatched as usual. It ends
//             when an item is chosen, on a cancel (Back, a soft key, a tap
//             outside, WM_QUIT), or when the owner or the menu is destroyed.
//   Ended     the popups are gone, the owner was sent WM_EXITMENULOOP and,
//             without TPM_RETURNCMD, posted the chosen command.
// A submenu's level exists only while its parent level does; its parent
// item is that level's selection.
#pragma once

#include <vector>

#include "platform/user.h"
#include "user/MenuTable.h"

namespace pal {

class MenuTracker {
public:
    // The chosen command (0 for none). *shown is false, with the error set,
    // when the menu could not be shown.
    static UINT Run(HMENU menu, UINT flags, POINT at, HWND owner, bool* shown);

    // The tracker running on the calling thread, if any.
    static MenuTracker* Current();

    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

private:
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
        std::vector<MenuItem> items;
        std::vector<RECT> itemRects;  // client coordinates
        RECT onScreen{};              // the window's rectangle
        int selected = -1;
    };
    enum class End { None, Chosen, Cancelled };

    MenuTracker(UINT flags, HWND owner) : flags_(flags), owner_(owner) {}
    static LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool Notifies() const { return (flags_ & TPM_NONOTIFY) == 0; }
    // Tells the owner and opens a level for `menu`; false when there is
    // nothing to show or the owner or menu went away meanwhile.
    bool Open(HMENU menu, int parentIndex, POINT at, UINT align);
    // Closes the levels after `level` (innermost first), or all of them.
    void CloseAfter(std::size_t level);
    void CloseAll();
    void CloseLast();
    void Loop();
    bool StillValid() const;
    void Layout(Level& level);
    void Paint(std::size_t level, HWND window);
    void Select(std::size_t level, int index);
    void Step(int direction);
    void Activate(std::size_t level, int index);
    void OpenSubmenu(std::size_t level, int index);
    void Key(UINT virtualKey);
    void Stylus(UINT message, POINT screen);
    // The deepest level under a screen point and the item there (-1: none).
    bool HitTest(POINT screen, std::size_t* level, int* index) const;

    const UINT flags_;
    const HWND owner_;
    std::vector<Level> levels_;
    End end_ = End::None;
    UINT chosen_ = 0;
    // Where the stylus went down in the menu (level and item), while it is down.
    bool pressedInMenu_ = false;
    std::size_t pressedLevel_ = 0;
    int pressedIndex_ = -1;
};

}  // namespace pal
