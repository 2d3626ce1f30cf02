/*
 * Provides the list window that the scroll bar tests act on, and the log they read. ListProc
 * records scroll, size and mouse messages in the shared log behind Events, then moves the position
 * as a scrolling program would. Tests set the bar with SetBar, take messages with Pump and compare
 * the log with what they expect. SetUp has to run before MakeList, because it registers the window
 * class.
 */
#include "ScrollTestSupport.h"

namespace pal::testing {

// Returns copies in the order logged, so the result stays usable after the log is cleared.
std::vector<ScrollEvent> ScrollLog::Of(UINT message) const {
    std::vector<ScrollEvent> out;
    for (const ScrollEvent& e : All())
        if (e.message == message) out.push_back(e);
    return out;
}

std::vector<WORD> ScrollLog::Codes() const {
    std::vector<WORD> out;
    for (const ScrollEvent& e : All())
        if (e.message == WM_VSCROLL || e.message == WM_HSCROLL) out.push_back(LOWORD(e.wParam));
    return out;
}

// Created on first use and not deleted, so a window procedure that runs late in shutdown still has
// a log to write to.
ScrollLog& Events() {
    static ScrollLog* log = new ScrollLog;
    return *log;
}

// Fails the calling test if the window has no such bar, and then returns the zeroed values.
SCROLLINFO Info(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(window, bar, &info));
    return info;
}

void SetBar(HWND window, int min, int max, UINT page, int pos, UINT mask, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
    SetScrollInfo(window, bar, &info, TRUE);
}

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollEvent e{window, message, wParam, lParam, GetCurrentThreadId(), {}};
    const bool scroll = message == WM_VSCROLL || message == WM_HSCROLL;
    const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    if (scroll) {
        e.info = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        // Read before the position changes, so an entry shows the bar as the program finds it on
        // receiving the message.
        GetScrollInfo(window, bar, &e.info);
    }
    if (scroll || message == WM_SIZE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE)
        Events().Add(e);
    if (!scroll) return DefWindowProcW(window, message, wParam, lParam);
    const SCROLLINFO& s = e.info;
    int pos = s.nPos;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= kLineStep; break;
        case SB_LINEDOWN: pos += kLineStep; break;
        // The page is unsigned; the cast keeps the subtraction signed, so paging up near the top
        // gives a negative position.
        case SB_PAGEUP: pos -= static_cast<int>(s.nPage); break;
        case SB_PAGEDOWN: pos += static_cast<int>(s.nPage); break;
        case SB_THUMBTRACK: pos = s.nTrackPos; break;
        case SB_TOP: pos = s.nMin; break;
        case SB_BOTTOM: pos = s.nMax; break;
        // SB_THUMBPOSITION and SB_ENDSCROLL end here: the last SB_THUMBTRACK has already set the
        // position.
        default: return 0;
    }
    // Position only. A step past either end isn't checked here, since SetScrollInfo keeps it in
    // range: 0 - 10 ends at 0.
    SCROLLINFO change{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &change, TRUE);
    return 0;
}

void ScrollTest::SetUp() {
    Events().Clear();
    RegisterTestClass(kListClass, ListProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

HWND ScrollTest::MakeList(DWORD style, const RECT& r) {
    HWND window = MakeWindow(kListClass, style, r);
    EXPECT_NE(window, nullptr);
    Pump();
    // Creation messages are taken first and then dropped, so tests start from an empty log. This
    // also discards entries of windows made earlier.
    Events().Clear();
    return window;
}

}  // namespace pal::testing
