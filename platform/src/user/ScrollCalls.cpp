// The scroll bars of a window: their values, and showing or taking them
// away. Every call works under the screen lock alone and never waits for
// the window's owner; a bar that appears or goes changes the frame as
// SetWindowPos(SWP_FRAMECHANGED) does, whose WM_SIZE reaches an owner on
// another thread by post.
#include "kernel/WaitHub.h"
#include "platform/kernel.h"
#include "user/NonClient.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// Accepted values index Window::scrollBars, so each call checks the bar before touching the
// window. SB_BOTH fails here; ShowScrollBar admits it separately.
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Anything but SB_VERT yields WS_HSCROLL, so the bar has to be validated first.
DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Callers run this after their lock scope has closed. The flags leave position, size, z-order and
// activation alone, so only the frame is worked out again.
void ChangeFrame(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Applies `info` to the bar; true when the bar appeared or went.
bool ApplyLocked(Window& w, int bar, const SCROLLINFO& info) {
    ScrollBarState& s = w.scrollBars[bar];
    // Lets GetScrollInfo answer for this bar even while its style bit is off.
    s.known = true;
    if (info.fMask & SIF_RANGE) {
        s.min = info.nMin;
        s.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE) s.page = info.nPage;
    if (info.fMask & SIF_POS) s.pos = info.nPos;
    // Runs once the masked fields are stored, so it sees the new range, page and position
    // together.
    s.Clamp();
    // A call that sets only the position never shows or hides the bar.
    if (!(info.fMask & (SIF_RANGE | SIF_PAGE))) return false;
    const bool needed = s.Needed();
    // With SIF_DISABLENOSCROLL a bar that isn't needed stays in view but disabled; without the
    // flag, show and disabled are both false and the style bit is cleared below.
    const bool show = needed || (info.fMask & SIF_DISABLENOSCROLL);
    s.disabled = show && !needed;
    const bool shown = (w.style & StyleOf(bar)) != 0;
    if (show == shown) return false;
    if (show) {
        w.style |= StyleOf(bar);
    } else {
        w.style &= ~StyleOf(bar);
    }
    return true;
}

}  // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || info->cbSize != sizeof(SCROLLINFO) || !ValidBar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowTree& tree = WindowTree::Instance();
    bool frameChanged = false;
    int position = 0;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.GetOrFail(window);
        if (!w) return 0;
        frameChanged = ApplyLocked(*w, bar, *info);
        // Read back after Clamp, so the result can differ from the nPos passed in.
        position = w->scrollBars[bar].pos;
        // A changed frame is dealt with by ChangeFrame below, whatever `redraw` says.
        if (!frameChanged && redraw) RedrawNonClient(tree, *w);
    }
    if (frameChanged) ChangeFrame(window);
    WaitHub::Notify();
    return position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    if (!info || info->cbSize != sizeof(SCROLLINFO) || !ValidBar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return FALSE;
    const ScrollBarState& s = w->scrollBars[bar];
    // Fails only when the bar has neither its style bit nor values from an earlier call. A window
    // created with WS_VSCROLL can be queried before anything is set.
    if (!s.known && !(w->style & StyleOf(bar))) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return FALSE;
    }
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s.page;
    if (info->fMask & SIF_POS) info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.ReportedTrackPos();
    return TRUE;
}

// The read comes first, so a bar unknown to GetScrollInfo is refused rather than set up. A return
// of 0 means either failure or a previous position of 0.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &info)) return 0;
    const int previous = info.nPos;
    info.nPos = position;
    SetScrollInfo(window, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    if (!WindowTree::Instance().Find(window)) return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    // SetScrollInfo returns a position, and 0 is a valid one, so success is judged by the last
    // error. It is cleared here so that an older error doesn't count as a failure.
    SetLastError(ERROR_SUCCESS);
    SetScrollInfo(window, bar, &info, redraw);
    return GetLastError() == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    if (!ValidBar(bar) && bar != SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // SB_BOTH is handled before StyleOf, which would map it to WS_HSCROLL alone.
    const DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : StyleOf(bar);
    WindowTree& tree = WindowTree::Instance();
    bool changed = false;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.GetOrFail(window);
        if (!w) return FALSE;
        const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
        // Repeating a call leaves the style as it was and skips the frame change.
        changed = style != w->style;
        w->style = style;
        // Set when hiding too, so the values of a hidden bar can still be read.
        if (bits & WS_VSCROLL) w->scrollBars[SB_VERT].known = true;
        if (bits & WS_HSCROLL) w->scrollBars[SB_HORZ].known = true;
    }
    if (changed) ChangeFrame(window);
    return TRUE;
}
