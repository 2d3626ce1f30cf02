// A window whose procedure records the scroll messages it gets (with what
// GetScrollInfo said while each was handled) and its sizes, and, like a
// list, moves its position for each scroll code.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "MessagePump.h"
#include "SharedList.h"
#include "TempDevice.h"
#include "TestWindows.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace pal::testing {

struct ScrollEvent {
    HWND window;
    UINT message;  // WM_VSCROLL, WM_HSCROLL, WM_SIZE, WM_LBUTTONDOWN ...
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
    SCROLLINFO info;  // the bar's values while a scroll message was handled
};

class ScrollLog : public SharedList<ScrollEvent> {
public:
    std::vector<ScrollEvent> Of(UINT message) const;
    // The codes of the scroll messages, in order.
    std::vector<WORD> Codes() const;
};

ScrollLog& Events();

inline constexpr LPCWSTR kListClass = u"Test.ScrollList";
// Line: 10; page: the page; thumb track: nTrackPos (all 32 bits); top and
// bottom: the ends. SB_THUMBPOSITION and SB_ENDSCROLL move nothing.
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
constexpr int kLineStep = 10;

SCROLLINFO Info(HWND window, int bar = SB_VERT);
void SetBar(HWND window, int min, int max, UINT page, int pos, UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS,
            int bar = SB_VERT);

class ScrollTest : public DeviceTest {
protected:
    void SetUp() override;
    // A top-level window of the list class at `rect`.
    HWND MakeList(DWORD style, const RECT& rect);
};

}  // namespace pal::testing
