/*
 * Turns stylus presses, moves and releases on a window's scroll bar into WM_VSCROLL and WM_HSCROLL
 * messages. The hold lives in the window's ScrollBarState, which Press fills, Move and the repeat
 * timer consult, and Release clears. Each step reads and changes that state under the screen lock,
 * then sends its message with the lock released, because the window procedure runs during the send
 * and may change or destroy the window. Hence windows are looked up again by handle whenever the
 * lock is retaken.
 */
#include "user/ScrollBarInput.h"

#include <algorithm>
#include <optional>

#include "user/NonClient.h"
#include "user/ScrollBarGeometry.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

// The repeat timer's id on the window: far above the small ids programs use.
constexpr UINT_PTR kRepeatTimer = 0xFFFF5C01u;
// A press released sooner than this sends its code just once.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

std::optional<int> BarOf(WPARAM hit) {
    if (hit == static_cast<WPARAM>(HTVSCROLL)) return SB_VERT;
    if (hit == static_cast<WPARAM>(HTHSCROLL)) return SB_HORZ;
    return std::nullopt;
}

UINT MessageOf(int bar) { return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }

// Thumb and None have no code, which callers also use as the test for whether a held part repeats.
std::optional<WORD> CodeOf(ScrollBarPart part) {
    switch (part) {
        case ScrollBarPart::LineUp: return SB_LINEUP;
        case ScrollBarPart::LineDown: return SB_LINEDOWN;
        case ScrollBarPart::PageUp: return SB_PAGEUP;
        case ScrollBarPart::PageDown: return SB_PAGEDOWN;
        default: return std::nullopt;
    }
}

// The message has room for 16 bits of position: 70000 arrives as 4464. Call it without the screen
// lock.
void Send(HWND window, int bar, WORD code, int position = 0) {
    SendMessageW(window, MessageOf(bar), MAKEWPARAM(code, static_cast<WORD>(position & 0xFFFF)), 0);
}

// The bar's geometry with the lock held; nothing when the window or the bar
// is gone.
std::optional<ScrollBarGeometry> GeometryLocked(WindowTree& tree, Window* w, int bar) {
    if (!w) return std::nullopt;
    return ScrollBarGeometry::OfWindow(*w, tree.ClientRectOnScreen(w), bar);
}

void CALLBACK Repeat(HWND window, UINT, UINT_PTR, DWORD) {
    WindowTree& tree = WindowTree::Instance();
    std::optional<int> bar;
    std::optional<WORD> code;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        if (!w) return;
        for (int b : {SB_VERT, SB_HORZ}) {
            const ScrollBarState& s = w->scrollBars[b];
            if (!CodeOf(s.pressed)) continue;
            // Set even if the stylus has left the part, so the timer keeps running and scrolling
            // resumes when the stylus comes back.
            bar = b;
            // Only while the stylus is over the part it pressed: a page part
            // stops once the thumb has come to the stylus.
            auto geometry = GeometryLocked(tree, w, b);
            if (geometry && geometry->HitTest(s.stylus) == s.pressed) code = CodeOf(s.pressed);
            break;
        }
    }
    // No arrow or page part is held any more, so a timer that outlived its hold ends itself here.
    if (!bar) {
        KillTimer(window, kRepeatTimer);
        return;
    }
    // Setting the same id again replaces the first, longer wait with the short one. Done before
    // the send, so that a KillTimer during the handling of the message stays in force.
    SetTimer(window, kRepeatTimer, kRepeatMs, Repeat);
    if (code) Send(window, *bar, *code);
}

}  // namespace

void ScrollBarInput::Press(HWND window, WPARAM hit, POINT screen) {
    const auto bar = BarOf(hit);
    if (!bar) return;
    WindowTree& tree = WindowTree::Instance();
    ScrollBarPart part = ScrollBarPart::None;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        auto geometry = GeometryLocked(tree, w, *bar);
        if (!geometry) return;
        ScrollBarState& s = w->scrollBars[*bar];
        if (s.disabled) return;
        part = geometry->HitTest(screen);
        if (part == ScrollBarPart::None) return;
        s.pressed = part;
        s.stylus = screen;
        if (part == ScrollBarPart::Thumb) {
            s.dragging = true;
            s.trackPos = s.pos;
            // Keeps the thumb from jumping to the stylus: pressed at 50 with the thumb starting at
            // 46, grab is 4, and a move to 51 puts the start at 47.
            s.grab = geometry->Along(screen) - geometry->ThumbStart();
        }
        RedrawNonClient(tree, *w);
    }
    // The thumb has no code, so pressing it sends nothing and starts no timer.
    if (auto code = CodeOf(part)) {
        Send(window, *bar, *code);
        SetTimer(window, kRepeatTimer, kFirstRepeatMs, Repeat);
    }
}

void ScrollBarInput::Move(HWND window, WPARAM hit, POINT screen) {
    const auto bar = BarOf(hit);
    if (!bar) return;
    WindowTree& tree = WindowTree::Instance();
    std::optional<int> track;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        auto geometry = GeometryLocked(tree, w, *bar);
        if (!geometry) return;
        ScrollBarState& s = w->scrollBars[*bar];
        if (s.pressed == ScrollBarPart::None) return;
        // Stored for arrows and page parts too, since Repeat tests this point against the pressed
        // part.
        s.stylus = screen;
        if (!s.dragging || !geometry->HasThumb()) return;
        const int position = geometry->PositionAt(geometry->Along(screen) - s.grab);
        // Moves across the bar's thickness, or too short to reach another position, send nothing.
        if (position == s.trackPos) return;
        s.trackPos = position;
        RedrawNonClient(tree, *w);
        track = position;
    }
    if (track) Send(window, *bar, SB_THUMBTRACK, *track);
}

void ScrollBarInput::Release(HWND window, WPARAM hit, POINT screen) {
    const auto bar = BarOf(hit);
    if (!bar) return;
    KillTimer(window, kRepeatTimer);
    WindowTree& tree = WindowTree::Instance();
    std::optional<int> dropped;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        if (!w) return;
        ScrollBarState& s = w->scrollBars[*bar];
        // Without a hold nothing is sent, not even SB_ENDSCROLL.
        if (s.pressed == ScrollBarPart::None) return;
        s.stylus = screen;
        // The hold stays in place for now; it is cleared in a second locked step after the send.
        if (s.dragging) dropped = s.trackPos;
    }
    // SB_THUMBPOSITION is sent while GetScrollInfo still reports where the
    // thumb was dropped.
    if (dropped) Send(window, *bar, SB_THUMBPOSITION, *dropped);
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.Get(window);
        if (!w) return;
        ScrollBarState& s = w->scrollBars[*bar];
        s.pressed = ScrollBarPart::None;
        // From here the thumb is drawn at pos again, so it springs back if the program did not
        // take over the dropped position.
        s.dragging = false;
        RedrawNonClient(tree, *w);
    }
    // Sent once the hold is cleared, so a handler that asks for the track position now gets pos.
    Send(window, *bar, SB_ENDSCROLL);
}

}  // namespace pal
