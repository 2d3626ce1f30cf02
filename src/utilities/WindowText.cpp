/*
 * Fetches a window's text through a temporary buffer with room for the terminator; returns 0 for a
 * dead window or empty text.
 */
#include <memory>

#include "platform/user.h"
#include "utilities/CeString.h"

int GetWindowTextString(CeString& out, HWND window) {
    out.Release();
    if (!IsWindow(window)) return 0;
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return 0;
    std::unique_ptr<WCHAR[]> buffer(new WCHAR[static_cast<size_t>(length) + 1]);
    int copied = GetWindowTextW(window, buffer.get(), length + 1);
    // The text can change after it was measured, so the copied count is used.
    out.Init(buffer.get(), copied);
    return copied;
}
