#include "user/Window.h"

#include <algorithm>

namespace pal {

Window::Window(HWND handle_, DWORD threadId_, std::shared_ptr<MessageQueue> queue_, std::shared_ptr<WindowClass> cls)
    : handle(handle_), threadId(threadId_), queue(std::move(queue_)), windowClass(std::move(cls)) {}

int Window::ClientWidth() const { return std::max<LONG>(0, Width() - frame.left - frame.right); }

int Window::ClientHeight() const { return std::max<LONG>(0, Height() - frame.top - frame.bottom); }

RECT Window::ClientRectInParent() const {
    const LONG left = rect.left + frame.left;
    const LONG top = rect.top + frame.top;
    return {left, top, left + ClientWidth(), top + ClientHeight()};
}

void Window::ComputeFrame() {
    frame = {0, 0, 0, 0};
    // A top-level window's caption is the shell's top bar, not a part of the
    // window, and such a window has no border of its own; otherwise a border
    // is one pixel on each side.
    const bool shellCaption = !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION;
    if ((style & WS_BORDER) && !shellCaption) {
        const int border = GetSystemMetrics(SM_CXBORDER);
        frame = {border, border, border, border};
    }
    if (style & WS_VSCROLL) frame.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) frame.bottom += GetSystemMetrics(SM_CYHSCROLL);
}

}  // namespace pal
