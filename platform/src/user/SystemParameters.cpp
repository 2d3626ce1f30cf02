// System metrics and parameters of the emulated device, from its profile.

#include <string>

#include "device/Device.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "runtime/Utf.h"
#include "user/ShellSeams.h"

namespace {

const pal::Profile& CurrentProfile() { return pal::Device::Current().GetProfile(); }

// Copies a profile text out as UTF-16 with its terminator. The size is in bytes, not characters,
// and nothing is written on failure.
BOOL CopyText(const std::string& utf8, UINT bytes, PVOID out) {
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string text = pal::FromUtf8(utf8);
    // The terminator counts: a text of 8 UTF-16 units needs 18 bytes.
    if ((text.size() + 1) * sizeof(WCHAR) > bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* chars = static_cast<WCHAR*>(out);
    // copy() adds no terminator, hence the line after it.
    text.copy(chars, text.size());
    chars[text.size()] = 0;
    return TRUE;
}

}  // namespace

int GetSystemMetrics(int index) {
    const pal::Profile& p = CurrentProfile();
    // MulDiv rounds to the nearest pixel; at 192 dpi, 13 becomes 26.
    auto scaled = [&](int pixelsAt96) { return MulDiv(pixelsAt96, p.dpi, 96); };
    switch (index) {
        case SM_CXSCREEN: return p.screenWidth;
        case SM_CYSCREEN: return p.screenHeight;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return scaled(13);
        case SM_CYCAPTION: return scaled(26);
        case SM_CXBORDER:
        // Borders stay one pixel wide at every dpi.
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return scaled(3);
        case SM_CXEDGE:
        case SM_CYEDGE: return scaled(2);
        case SM_CXICON:
        case SM_CYICON: return scaled(32);
        case SM_CXSMICON:
        case SM_CYSMICON: return scaled(16);
        case SM_CYMENU: return scaled(26);
        case SM_CXFULLSCREEN: return p.screenWidth;
        // Leaves out a 26-pixel band at top and bottom, the default bar heights in ShellLayout;
        // 320 pixels at 96 dpi give 268. An area set with SetWorkArea has no effect here.
        case SM_CYFULLSCREEN: return p.screenHeight - 2 * scaled(26);
        // An unknown index gives 0 and sets no error.
        default: return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni) {
    const pal::Profile& p = CurrentProfile();
    switch (action) {
        case SPI_GETWORKAREA:
            if (!param) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            *static_cast<RECT*>(param) = pal::ShellLayout::WorkArea();
            return TRUE;
        // For the text queries uiParam is the buffer size in bytes; SPI_GETWORKAREA doesn't look
        // at it.
        case SPI_GETPLATFORMTYPE: return CopyText(p.platformType, uiParam, param);
        case SPI_GETOEMINFO: return CopyText(p.oemInfo, uiParam, param);
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND window, DWORD flags, LPVOID param) {
    if (!mode) return DISP_CHANGE_BADPARAM;
    // Only a question about rotation succeeds. The reply goes into the caller's mode as the set of
    // orientations on offer, with DMDO_0 when the device can't rotate, and the screen is left as
    // it is.
    if ((flags & CDS_TEST) && (mode->dmFields & DM_DISPLAYQUERYORIENTATION)) {
        mode->dmDisplayOrientation = CurrentProfile().canRotate ? (DMDO_90 | DMDO_180 | DMDO_270) : DMDO_0;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // The emulated screen keeps its mode.
    return DISP_CHANGE_BADMODE;
}
