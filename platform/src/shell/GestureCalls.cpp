// SHRecognizeGesture: tap-and-hold.
#include <cstdlib>

#include "device/Device.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "user/ShellLook.h"
#include "user/ShellSeams.h"

namespace {

// How long the stylus must stay down, and how far it may wander meanwhile.
constexpr DWORD kHoldMs = 500;
constexpr DWORD kLongHoldMs = 1000;
int Slop() { return pal::look::Scaled(5); }

bool Near(POINT a, POINT b) { return std::abs(a.x - b.x) <= Slop() && std::abs(a.y - b.y) <= Slop(); }

// The stylus was let go after the hold was recognised: its release is in
// the queue, or about to be. Takes the stylus messages up to and including
// it; gives up after a while (the release went to another thread).
void TakeRelease() {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (message.message == WM_LBUTTONUP) return;
        }
        const DWORD waited = GetTickCount() - start;
        if (waited >= 1000) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000 - waited, QS_MOUSE);
    }
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info || info->cbSize != sizeof(SHRGINFO) || !IsWindow(info->hwndClient)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (pal::Device::Current().GetProfile().IsSmartphone()) return 0;
    const DWORD hold = (info->dwFlags & SHRG_LONGDELAY) ? kLongHoldMs : kHoldMs;
    POINT down = info->ptDown;
    ClientToScreen(info->hwndClient, &down);
    // The stylus went down when the message being handled was made.
    const DWORD start = static_cast<DWORD>(GetMessageTime());

    for (;;) {
        MSG message;
        if (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
            if (message.time - start >= hold) break;  // still and down for the whole hold
            if (message.message == WM_MOUSEMOVE && Near(message.pt, down)) {
                PeekMessageW(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
                continue;
            }
            return 0;  // lifted or moved too soon: the message stays for the window
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= hold) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, hold - elapsed, QS_MOUSE);
    }

    // Recognised. The release that ends the hold is not the program's.
    if (!pal::SwallowStylusUp()) TakeRelease();
    if (info->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;
    const HWND client = info->hwndClient;
    NMRGINFO notice{};
    notice.hdr.hwndFrom = client;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(client));
    notice.hdr.code = GN_CONTEXTMENU;
    notice.ptAction = down;
    HWND target = client;
    if (info->dwFlags & SHRG_NOTIFYPARENT) {
        if (HWND parent = GetParent(client)) target = parent;
    }
    const LRESULT taken = SendMessageW(target, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    if (!taken && IsWindow(client)) {
        SendMessageW(client, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(client), MAKELPARAM(down.x, down.y));
    }
    return GN_CONTEXTMENU;
}
