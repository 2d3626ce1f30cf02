/*
 * Lets the user pick a time of day in a modal dialog around one time control. Run turns minutes
 * into a SYSTEMTIME, OnInitDialog hands that to the control, and Done reads it back into the same
 * member, from which Run computes the minutes. Cancel and None end the dialog without reading the
 * control.
 */
#include "dialogs/TimeSelectDlg.h"

#include "dialogs/SoftKeyMenu.h"
#include "ui/DlgTitleBar.h"
#include "ui/TimeSelCtrl.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScreenScale.h"

namespace {

BOOL OnPocketPC() {
    if (const CDeviceInfo* device = UiServices().device) return device->IsPocketPC();
    return CDeviceInfo().IsPocketPC();
}

BOOL HasHardwareKeyboard() {
    CDeviceInfo device;
    return device.HasKeyboard();
}

}  // namespace

// 810 minutes become 13:30 and come back as 13 * 60 + 30 = 810. `minutes` is not range-checked, so
// callers pass 0 to 1439. After None, `minutesOut` receives the starting time, so `noneOut` has to
// be looked at first.
int CTimeSelectDlg::Run(HWND parent, int minutes, const WCHAR* title, int* minutesOut, BOOL useNow,
                        BOOL allowNoneChoice, BOOL* noneOut) {
    time = SYSTEMTIME{};
    if (useNow) {
        GetLocalTime(&time);
    } else {
        time.wHour = static_cast<WORD>(minutes / 60);
        time.wMinute = static_cast<WORD>(minutes % 60);
    }
    allowNone = allowNoneChoice;
    noneChosen = FALSE;
    control = nullptr;
    if (DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, title, TRUE, IDI_CLOCK) != 1) return 0;
    if (minutesOut != nullptr) *minutesOut = time.wHour * 60 + time.wMinute;
    if (noneOut != nullptr) *noneOut = noneChosen;
    return 1;
}

BOOL CTimeSelectDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);

    ScopedMenu menu(CreateValueChoiceMenu(allowNone));
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), TRUE, SHCMBF_HMENU) != nullptr)
        menu.Release();

    RECT client{};
    GetClientRect(dialog, &client);
    control = CreateWindowExW(0, CTimeSelCtrl::kClassName, u"", WS_CHILD | WS_VISIBLE, client.left, client.top,
                              client.right - client.left, client.bottom - client.top, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), ProgramModule(), nullptr);
    if (control != nullptr) {
        if (CFontCache* fonts = UiServices().systemFonts)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(10, FONTSTYLE_BOLD_ALWAYS)),
                         FALSE);
        // The ideal size depends on the font, so it is asked for after WM_SETFONT. The width is in
        // the low word, the height in the high word.
        const LRESULT ideal = SendMessageW(control, SELM_GETIDEALSIZE, 0, 0);
        const int width = LOWORD(ideal);
        const int height = HIWORD(ideal);
        const int top = CDlgTitleBar::GetHeight() + ScaleMulDiv(8, GetScreenDpiY(), 96);
        // Centred across only: a control 180 wide in a client area of 240 starts at 30. Its top
        // lies 8 pixels, scaled from 96 dpi, below the title bar.
        MoveWindow(control, (client.right - client.left - width) / 2, top, width, height, TRUE);
        SendMessageW(control, SELM_SETVALUE, reinterpret_cast<WPARAM>(&time), 0);
        SetFocus(control);
    }
    // The on-screen keyboard is raised only where no hardware keys can enter the digits.
    if (OnPocketPC() && !HasHardwareKeyboard()) SHSipPreference(dialog, SIP_UP);
    return TRUE;
}

void CTimeSelectDlg::OnSetFocus(HWND) {
    if (control != nullptr) SetFocus(control);
}

void CTimeSelectDlg::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case IDOK:
        case CMD_DONE:
            // Must come before EndModal, while the control still exists; Run uses `time` once
            // DoModal has returned.
            if (control != nullptr) SendMessageW(control, SELM_GETVALUE, reinterpret_cast<WPARAM>(&time), 0);
            EndModal(1);
            break;
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        case CMD_CHOOSE_NONE:
            noneChosen = TRUE;
            EndModal(1);
            break;
        default: break;
    }
}

void CTimeSelectDlg::OnDestroy(HWND dialog) {
    control = nullptr;
    // Lowers the input panel whether or not this dialog raised it.
    if (OnPocketPC()) SHSipPreference(dialog, SIP_DOWN);
}
