// One window of this process.
//
// Life of a window:
//   Creating    in the tree and the handle table, WM_CREATE not yet answered;
//               messages reach it normally.
//   Live        after WM_CREATE.
//   Destroying  DestroyWindow has begun: WM_DESTROY and WM_NCDESTROY are
//               under way; the window is hidden and takes no new invalid
//               region, focus, activation or capture.
//   (gone)      out of the tree and the table: its handle names nothing.
//
// The identity fields are fixed at creation. Everything else is guarded by
// the screen lock (Screen.h) and read or written only with it held; the
// tree's raw pointers (parent, children) are valid while the lock is held
// and the window is in the table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/user.h"
#include "user/PixelRegion.h"
#include "user/ScrollBarState.h"
#include "user/WindowClass.h"

namespace pal {

class MessageQueue;

class Window {
public:
    enum class State { Creating, Live, Destroying };

    Window(HWND handle, DWORD threadId, std::shared_ptr<MessageQueue> queue, std::shared_ptr<WindowClass> cls);

    const HWND handle;
    const DWORD threadId;                     // the owning thread (the layer's id)
    const std::weak_ptr<MessageQueue> queue;  // the owning thread's queue
    const std::shared_ptr<WindowClass> windowClass;

    // Guarded by the screen lock.
    State state = State::Creating;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;        // GWL_ID: a child's control id
    LONG_PTR userData = 0;  // GWL_USERDATA
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extra;  // the class's cbWndExtra bytes (whole pointer-sized slots)
    std::u16string text;
    HFONT font = nullptr;  // WM_SETFONT / WM_GETFONT
    // The window's rectangle in its parent's client coordinates (the screen's
    // for a top-level window).
    RECT rect{0, 0, 0, 0};
    // Widths of the non-client parts on each side: left, top, right, bottom.
    // Recomputed from the style when the window is made, resized, or told
    // SWP_FRAMECHANGED, so a style change alone does not move the client area.
    RECT frame{0, 0, 0, 0};
    // The scroll bars' values, by SB_HORZ and SB_VERT; shown while the style
    // has WS_HSCROLL / WS_VSCROLL.
    ScrollBarState scrollBars[2];
    Window* parent = nullptr;       // children only
    HWND owner = nullptr;           // top-level windows made with a parent
    std::vector<Window*> children;  // the topmost first
    // The invalid part of the client area, in client coordinates; empty
    // whenever the window or an ancestor is hidden.
    PixelRegion update;
    bool erasePending = false;
    bool countedForPaint = false;  // counted in the owner queue's paint count
    HWND lastActivePopup = nullptr;

    bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
    bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
    bool IsTopmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    int ClientWidth() const;
    int ClientHeight() const;
    // The client area in the parent's client coordinates.
    RECT ClientRectInParent() const;
    // Sets `frame` from the style and the system metrics.
    void ComputeFrame();
};

}  // namespace pal
