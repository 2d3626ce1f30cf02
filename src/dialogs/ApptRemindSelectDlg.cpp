/*
 * Runs a full-screen modal dialog around one reminder control. Show puts the caller's values into
 * the members, the handlers work on them while the dialog runs, and Show copies them out only when
 * it ends with 1. The control is given the lead time at opening and read back only on Done.
 */
#include "dialogs/ApptRemindSelectDlg.h"

#include "dialogs/SoftKeyMenu.h"
#include "ui/DlgTitleBar.h"
#include "ui/RemindSelCtrl.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"
#include "utilities/FontCache.h"
#include "utilities/ResourceIds.h"
#include "utilities/ScopedHandle.h"
#include "utilities/ScreenScale.h"

namespace {

BOOL NeedsInputPanel() {
    if (const CDeviceInfo* device = UiServices().device) {
        if (!device->IsPocketPC()) return FALSE;
    } else if (!CDeviceInfo().IsPocketPC()) {
        return FALSE;
    }
    CDeviceInfo device;
    return !device.HasKeyboard();
}

}  // namespace

int CApptRemindSelectDlg::Show(HWND parent, LONG leadMinutes, const WCHAR* dialogTitle, LONG* minutesOut,
                               BOOL allowNoneChoice, BOOL* noneOut) {
    minutes = leadMinutes;
    allowNone = allowNoneChoice;
    noneChosen = FALSE;
    control = nullptr;
    if (DoModal(parent, ProgramModule(), IDD_FULL_SCREEN, dialogTitle, TRUE, IDI_CLOCK) != 1) return 0;
    if (minutesOut != nullptr) *minutesOut = minutes;
    if (noneOut != nullptr) *noneOut = noneChosen;
    return 1;
}

BOOL CApptRemindSelectDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam, DWORD flags) {
    CDialogWnd::OnInitDialog(dialog, wParam, lParam, flags);

    // The menu bar takes over the menu when it is made; otherwise ScopedMenu still owns it and
    // destroys it.
    ScopedMenu menu(CreateValueChoiceMenu(allowNone));
    if (CreateMenuBar(dialog, nullptr, reinterpret_cast<UINT_PTR>(menu.Get()), TRUE, SHCMBF_HMENU) != nullptr)
        menu.Release();

    control = CreateWindowExW(0, CRemindSelCtrl::kClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), ProgramModule(), nullptr);
    if (control != nullptr) {
        if (CFontCache* fonts = UiServices().systemFonts)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->GetFont(10, FONTSTYLE_BOLD)), TRUE);
        // Font and value are sent before LayoutNow, because Layout asks the control for its ideal
        // size.
        SendMessageW(control, SELM_SETVALUE, static_cast<WPARAM>(static_cast<INT_PTR>(minutes)), 0);
        LayoutNow();
        SetFocus(control);
    }
    if (NeedsInputPanel()) SHSipPreference(dialog, SIP_UP);
    return TRUE;
}

void CApptRemindSelectDlg::Layout(HWND dialog, const RECT&) {
    if (control == nullptr) return;
    RECT client{};
    GetClientRect(dialog, &client);
    const LRESULT ideal = SendMessageW(control, SELM_GETIDEALSIZE, 0, 0);
    const int width = LOWORD(ideal);
    const int height = HIWORD(ideal);
    const int top = CDlgTitleBar::GetHeight() + ScaleMulDiv(8, GetScreenDpiY(), 96);
    // Centred across the client area at its ideal size: a control 200 wide in a client area of 240
    // starts at 20.
    MoveWindow(control, (client.right - client.left - width) / 2, top, width, height, TRUE);
}

void CApptRemindSelectDlg::OnSetFocus(HWND) {
    if (control != nullptr) SetFocus(control);
}

void CApptRemindSelectDlg::OnHotKey(HWND dialog, int, UINT modifiers, UINT virtualKey) {
    // Only the key's release counts, so one press of Back confirms once.
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) OnCommand(dialog, CMD_DONE, nullptr, 0);
}

void CApptRemindSelectDlg::OnCommand(HWND, int id, HWND, UINT) {
    switch (id) {
        case IDOK:
        case CMD_DONE: {
            // Starts from the stored lead time, so Done without a control returns the value the
            // dialog was opened with.
            int chosen = static_cast<int>(minutes);
            if (control != nullptr) SendMessageW(control, SELM_GETVALUE, reinterpret_cast<WPARAM>(&chosen), 0);
            minutes = chosen;
            EndModal(1);
            break;
        }
        case IDCANCEL:
        case CMD_CANCEL: EndModal(0); break;
        case CMD_CHOOSE_NONE:
            // Only offered where no reminder is allowed.
            if (!allowNone) break;
            // None counts as confirmed, so Show returns 1. The control is not read, and minutesOut
            // gets the lead time passed in.
            noneChosen = TRUE;
            EndModal(1);
            break;
        default: break;
    }
}

void CApptRemindSelectDlg::OnDestroy(HWND dialog) {
    // From here on Layout and OnSetFocus find no control and do nothing.
    control = nullptr;
    if (NeedsInputPanel()) SHSipPreference(dialog, SIP_DOWN);
}
