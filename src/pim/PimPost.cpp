/*
 * Sends a message through the installed poster, or through PostMessageW when there is none; the
 * poster is held in a local copy while it runs.
 */
#include "pim/PimPost.h"

#include <utility>

#include "pim/ProcessHook.h"
#include "platform/user.h"

PimMessagePoster SetPimMessagePoster(PimMessagePoster poster) {
    return CProcessHook<PimMessagePoster>::Instance().Replace(std::move(poster));
}

BOOL PimPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const PimMessagePoster poster = CProcessHook<PimMessagePoster>::Instance().Get();
    if (poster) return poster(window, message, wParam, lParam);
    return PostMessageW(window, message, wParam, lParam);
}
