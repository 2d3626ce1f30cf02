/*
 * Finds a control's parent, asks it for colours and reads a window's text. The parent is asked
 * only when it belongs to the calling thread, so the send does not wait for another one.
 */
#include "user/ControlParent.h"

#include "platform/kernel.h"

namespace pal {

HWND ParentOnThisThread(HWND control) {
    if (!(GetWindowLongW(control, GWL_STYLE) & WS_CHILD)) return nullptr;
    const HWND parent = GetParent(control);
    return parent && GetWindowThreadProcessId(parent, nullptr) == GetCurrentThreadId() ? parent : nullptr;
}

HBRUSH ParentControlBrush(HWND control, HDC dc, UINT message) {
    const HWND parent = ParentOnThisThread(control);
    if (!parent) return nullptr;
    return reinterpret_cast<HBRUSH>(
        SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

std::u16string WindowText(HWND window) {
    // The extra unit is for the terminator; the resize then cuts the string to what was really
    // copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace pal
