// The default handling of the messages the program leaves to the platform.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/InputState.h"
#include "user/MessagePump.h"
#include "user/ScrollBarInput.h"
#include "user/ShellSeams.h"
#include "user/WindowPosFlags.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// Returns 1 only when the background was filled. A window that is gone, a class without a brush or
// a bad DC gives 0, which tells the sender that the background is still unerased.
LRESULT EraseBackground(HWND window, HDC dc) {
    HBRUSH brush = nullptr;
    {
        WindowTree& tree = WindowTree::Instance();
        // Held just long enough to copy the brush handle; the drawing runs without the lock.
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        if (!w) return 0;
        brush = w->windowClass->background;
    }
    if (!brush || !dc) return 0;
    RECT box;
    if (GetClipBox(dc, &box) == 0) return 0;  // ERROR: not a DC
    FillRect(dc, &box, brush);
    return 1;
}

LRESULT SetText(HWND window, LPCWSTR text) {
    bool topLevel = false;
    {
        WindowTree& tree = WindowTree::Instance();
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        if (!w) return FALSE;
        w->text = text ? text : u"";
        // Noted while the lock is held, because `w` must not be used after it is released. The
        // listener is then called without the lock.
        topLevel = w->parent == nullptr;
    }
    // The top bar shows the foreground window's title.
    if (topLevel) NotifyForegroundListener();
    return TRUE;
}

LRESULT GetText(HWND window, WPARAM bufferMax, LPWSTR buffer) {
    // A size of 0 has to leave here: `bufferMax - 1` below is unsigned and would wrap to a huge
    // count.
    if (!buffer || bufferMax == 0) return 0;
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.Get(window);
    if (!w) {
        buffer[0] = 0;
        return 0;
    }
    // Leaves room for the terminator: a text of 10 units with a bufferMax of 5 copies 4 units and
    // returns 4.
    const std::size_t copied = std::min<std::size_t>(w->text.size(), bufferMax - 1);
    w->text.copy(buffer, copied);
    buffer[copied] = 0;
    return static_cast<LRESULT>(copied);
}

LRESULT HitTest(HWND window, LPARAM lParam) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.Get(window);
    if (!w) return HTNOWHERE;
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The right and bottom edges are outside, so a point on the line between two adjoining
    // rectangles belongs to just one of them.
    auto inside = [&p](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
    const RECT whole = tree.WindowRectOnScreen(w);
    const RECT client = tree.ClientRectOnScreen(w);
    if (!inside(whole)) return HTNOWHERE;
    if (inside(client)) return HTCLIENT;
    // The bars lie right of and below the client area. With a client area of 200 by 100 at the
    // origin, (205, 50) is on the vertical bar, while (205, 105) is past both edges, fails both
    // tests and counts as border.
    if ((w->style & WS_VSCROLL) && p.x >= client.right && p.y >= client.top && p.y < client.bottom) return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && p.y >= client.bottom && p.x >= client.left && p.x < client.right) return HTHSCROLL;
    return HTBORDER;
}

// Turns a finished position change into WM_MOVE and WM_SIZE, leaving out the one whose flag says
// nothing changed. A window procedure that keeps WM_WINDOWPOSCHANGED to itself therefore gets
// neither from here. The rectangle is copied under the lock and the messages go out after it,
// since they run the program's code.
void PositionChanged(HWND window, const WINDOWPOS* pos) {
    if (!pos) return;
    RECT client{};
    {
        WindowTree& tree = WindowTree::Instance();
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        if (!w) return;
        client = w->ClientRectInParent();
    }
    if (!(pos->flags & kSwpNoClientMove)) {
        CallWindowProcedure(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    }
    if (!(pos->flags & kSwpNoClientSize)) {
        CallWindowProcedure(window, WM_SIZE, SIZE_RESTORED,
                            MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
}

}  // namespace

// Cases that need the window's data look it up by handle under the tree's lock, and release the
// lock before they call anything that can send messages. Messages without a case return 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Nothing is drawn, but the pair validates the update region; without it WM_PAINT
            // would keep coming back.
            if (BeginPaint(window, &paint)) EndPaint(window, &paint);
            return 0;
        }
        case WM_SETTEXT: return SetText(window, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT: return GetText(window, wParam, reinterpret_cast<LPWSTR>(lParam));
        case WM_GETTEXTLENGTH: {
            WindowTree& tree = WindowTree::Instance();
            Screen::Lock held = tree.Hold();
            Window* w = tree.Get(window);
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_SETFONT: {
            {
                WindowTree& tree = WindowTree::Instance();
                Screen::Lock held = tree.Hold();
                // Only the handle is stored, so whoever sent the font must keep it alive while the
                // window uses it.
                if (Window* w = tree.Get(window)) w->font = reinterpret_cast<HFONT>(wParam);
            }
            if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
            return 0;
        }
        case WM_GETFONT: {
            WindowTree& tree = WindowTree::Instance();
            Screen::Lock held = tree.Hold();
            Window* w = tree.Get(window);
            return w ? reinterpret_cast<LRESULT>(w->font) : 0;
        }
        case WM_NCHITTEST: return HitTest(window, lParam);
        case WM_NCLBUTTONDOWN:
            // In the non-client messages wParam carries the hit-test code, such as HTVSCROLL from
            // HitTest, and lParam the point in screen coordinates.
            ScrollBarInput::Press(window, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_NCMOUSEMOVE:
            ScrollBarInput::Move(window, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_NCLBUTTONUP:
            ScrollBarInput::Release(window, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_ACTIVATE:
            // An activated window takes the focus unless its handling has put
            // it inside the window already.
            if (LOWORD(wParam) != WA_INACTIVE) {
                // Stays false when no window has the focus, so the activated window then takes it.
                bool inside = false;
                {
                    WindowTree& tree = WindowTree::Instance();
                    Screen::Lock held = tree.Hold();
                    Window* w = tree.Get(window);
                    Window* focus = tree.Get(InputState::Instance().focus);
                    inside = w && focus && (focus == w || tree.IsDescendant(w, focus));
                }
                if (!inside) SetFocus(window);
            }
            return 0;
        case WM_WINDOWPOSCHANGED: PositionChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
        case WM_CONTEXTMENU: {
            // A child hands the request to its parent.
            const HWND parent = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
            // The request climbs a level at a time as long as the parents leave it to this default
            // too, and ends with 0 at the first window that is not a child.
            if (parent) return SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
            return 0;
        }
        default: return 0;
    }
}
