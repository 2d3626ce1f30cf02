/*
 * Runs a modal dialog as an object. DoModal resets the object and passes its address to
 * DialogProc, which stores it in the window's user data at WM_INITDIALOG; from then on messages go
 * to Route, which unpacks their parameters and calls the matching virtual handler. A derived
 * dialog overrides the handlers it needs and ends itself with EndModal, whose value DoModal
 * returns. The menu bar and title bar handles kept here belong to one run, and the methods using
 * them check for null.
 */
#include "ui/DialogWnd.h"

#include "platform/kernel.h"
#include "ui/DlgTitleBar.h"
#include "ui/UiServices.h"
#include "utilities/DeviceInfo.h"

namespace {

BOOL OnSmartphone() {
    // The application's device object is asked on each call, so one that is set later takes over
    // from the cached fallback answer.
    if (const CDeviceInfo* device = UiServices().device) return device->IsSmartphone();
    static const BOOL smartphone = CDeviceInfo().IsSmartphone();
    return smartphone;
}

SHACTIVATEINFO FreshActivateInfo() {
    SHACTIVATEINFO info{};
    // The shell requires the structure's size to be filled in before use.
    info.cbSize = sizeof info;
    return info;
}

CDialogWnd* BoundObject(HWND dialog) { return reinterpret_cast<CDialogWnd*>(GetWindowLongPtrW(dialog, GWL_USERDATA)); }

// Relies on the WM_CTLCOLOR* messages having consecutive numbers.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

CDialogWnd::CDialogWnd() : activateInfo(FreshActivateInfo()) {}

INT_PTR CDialogWnd::DoModal(HWND parent, HINSTANCE module, int templateIdToRun, const WCHAR* titleText,
                            BOOL withTitleBar, int iconId) {
    // Everything from an earlier run is cleared, so one object can be run again.
    window = nullptr;
    activateInfo = FreshActivateInfo();
    menuBar = nullptr;
    titleBarWindow = nullptr;
    templateId = templateIdToRun;
    templateModule = module;
    title = titleText;
    titleBar = withTitleBar;
    titleIconId = iconId;

    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    // The same value that DialogBoxIndirectParamW gives when it fails, so callers see one failure
    // code.
    if (resource == nullptr) return -1;
    const HGLOBAL loaded = LoadResource(module, resource);
    const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(loaded));
    if (dialogTemplate == nullptr) return -1;
    return DialogBoxIndirectParamW(module, dialogTemplate, parent, DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialogWnd::OnInitDialog(HWND dialog, WPARAM, LPARAM, DWORD flags) {
    // DialogProc passes 0, which means flags chosen by device; an override may pass its own, as
    // CDatePickerDlg does.
    if (flags == 0)
        flags =
            OnSmartphone() ? SHIDIF_SIZEDLGFULLSCREEN : SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, flags};
    SHInitDialog(&info);
    // TRUE lets the dialog manager set the first focus; an override that sets it itself returns
    // FALSE.
    return TRUE;
}

// Ignores the size it is given and reads the client area again. A title bar takes its height off
// the top: with a bar of 24 in a client area 320 high, Layout gets 24 to 320.
void CDialogWnd::OnSize(HWND dialog, UINT, int, int) {
    RECT area{};
    GetClientRect(dialog, &area);
    if (titleBarWindow != nullptr) {
        CDlgTitleBar::Fit(titleBarWindow, dialog);
        area.top += CDlgTitleBar::GetHeight();
    }
    Layout(dialog, area);
}

void CDialogWnd::LayoutNow() {
    RECT client{};
    GetClientRect(window, &client);
    // Goes through the virtual OnSize, so a derived dialog's own size handling runs too.
    OnSize(window, SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
}

void CDialogWnd::Layout(HWND, const RECT&) {}
void CDialogWnd::OnKillFocus(HWND) {}
void CDialogWnd::OnSetFocus(HWND) {}
LRESULT CDialogWnd::OnNotify(HWND, NMHDR*, HWND, UINT_PTR, UINT) { return 0; }
void CDialogWnd::OnTimer(HWND, UINT_PTR) {}

void CDialogWnd::OnHotKey(HWND, int, UINT modifiers, UINT virtualKey) {
    // Acts on the release of Back. A dialog that uses result 1 for something else must override
    // this, as CDatePickerDlg does, where 1 is DATEPICK_NONE.
    if (virtualKey == VK_TBACK && (modifiers & MOD_KEYUP) != 0) EndModal(1);
}

void CDialogWnd::OnCommand(HWND, int, HWND, UINT) {}

void CDialogWnd::OnSettingChange(HWND dialog, WPARAM wParam, LPARAM lParam) {
    SHHandleWMSettingChange(dialog, wParam, lParam, &activateInfo);
}

void CDialogWnd::OnDestroy(HWND) {}
// Route answers WM_CLOSE with TRUE, so with this empty handler the message does not end the
// dialog.
void CDialogWnd::OnClose(HWND) {}
void CDialogWnd::OnActivate(HWND, UINT, LPARAM, BOOL) {}
// Null leaves the colours to the default handling.
HBRUSH CDialogWnd::OnCtlColor(HWND, HDC, HWND, int) { return nullptr; }
LRESULT CDialogWnd::OnGetDlgCode(HWND, LPARAM) { return 0; }
void CDialogWnd::OnDrawItem(HWND, UINT, const DRAWITEMSTRUCT*) {}
LRESULT CDialogWnd::OnKeyDown(UINT, LPARAM) { return 0; }
void CDialogWnd::OnInitMenuPopup(HWND, HMENU, UINT, BOOL) {}
BOOL CDialogWnd::OnPaint() { return TRUE; }
LRESULT CDialogWnd::OnMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }

INT_PTR CALLBACK CDialogWnd::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* object = reinterpret_cast<CDialogWnd*>(lParam);
        if (object == nullptr) return FALSE;
        // Stored before OnInitDialog runs, because sizing the dialog there can already send
        // messages that must find the object.
        SetWindowLongPtrW(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
        object->window = dialog;
        // The title bar is created before OnInitDialog, so a layout made during it already leaves
        // room for the bar.
        if (object->titleBar) {
            const HINSTANCE module = ProgramModule();
            object->titleBarWindow = CDlgTitleBar::Create(dialog, object->title, module, 0, 0, 0);
            if (object->titleBarWindow != nullptr)
                CDlgTitleBar::SetData(object->titleBarWindow, object->title, object->titleIconId, module);
        }
        return object->OnInitDialog(dialog, wParam, lParam, 0);
    }
    CDialogWnd* object = BoundObject(dialog);
    if (object == nullptr) {
        // The dialog manager takes a WM_CTLCOLOR* answer as a brush: TRUE
        // there would be handed to the painter as one.
        return IsCtlColor(message) ? 0 : TRUE;
    }
    return object->Route(message, wParam, lParam);
}

// The value returned goes to the dialog manager: TRUE keeps its default handling away, FALSE or 0
// lets it go on. Messages without a case end in OnMessage.
INT_PTR CDialogWnd::Route(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND dialog = window;
    switch (message) {
        case WM_SIZE:
            // The casts to short keep the sign of the 16-bit halves.
            OnSize(dialog, static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                   static_cast<short>(HIWORD(lParam)));
            return TRUE;
        case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(wParam)); return TRUE;
        case WM_SETFOCUS: OnSetFocus(reinterpret_cast<HWND>(wParam)); return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Without a header there is nothing to unpack, so the raw message goes to OnMessage.
            if (header == nullptr) return OnMessage(dialog, message, wParam, lParam);
            return OnNotify(dialog, header, header->hwndFrom, header->idFrom, header->code);
        }
        case WM_TIMER: OnTimer(dialog, wParam); return TRUE;
        case WM_HOTKEY: OnHotKey(dialog, static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
        case WM_COMMAND: OnCommand(dialog, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)); return TRUE;
        case WM_SETTINGCHANGE: OnSettingChange(dialog, wParam, lParam); return TRUE;
        case WM_DESTROY: OnDestroy(dialog); return TRUE;
        case WM_CLOSE: OnClose(dialog); return TRUE;
        case WM_ACTIVATE: OnActivate(dialog, LOWORD(wParam), lParam, HIWORD(wParam) != 0); return TRUE;
        case WM_GETDLGCODE: return OnGetDlgCode(dialog, lParam);
        case WM_DRAWITEM:
            OnDrawItem(dialog, static_cast<UINT>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_KEYDOWN: return OnKeyDown(static_cast<UINT>(wParam), lParam);
        case WM_INITMENUPOPUP:
            OnInitMenuPopup(dialog, reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
            return TRUE;
        // FALSE whatever OnPaint returns, so the default painting still follows.
        case WM_PAINT: OnPaint(); return FALSE;
        default: break;
    }
    // The last argument counts from WM_CTLCOLORMSGBOX, which gives the CTLCOLOR_* numbers: 0 for a
    // message box up to 6 for a static control.
    if (IsCtlColor(message))
        return reinterpret_cast<INT_PTR>(OnCtlColor(dialog, reinterpret_cast<HDC>(wParam),
                                                    reinterpret_cast<HWND>(lParam),
                                                    static_cast<int>(message - WM_CTLCOLORMSGBOX)));
    return OnMessage(dialog, message, wParam, lParam);
}

// EndDialog only marks the dialog as ended; the calling handler still runs to its end before
// DoModal returns.
void CDialogWnd::EndModal(INT_PTR result) { EndDialog(window, result); }

void CDialogWnd::DestroyMenuBar() {
    // The bar may already have been destroyed along with its parent, hence the check that the
    // handle is still a window.
    if (menuBar != nullptr && IsWindow(menuBar)) DestroyWindow(menuBar);
    menuBar = nullptr;
}

// Replaces the current bar. A null result tells the caller that a menu handle passed in
// `toolBarId` was not taken over.
HWND CDialogWnd::CreateMenuBar(HWND parent, HINSTANCE module, UINT_PTR toolBarId, BOOL keepInputPanelButton,
                               DWORD flags) {
    DestroyMenuBar();
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = parent;
    info.dwFlags = flags;
    // On devices other than smartphones the input panel button is hidden unless the caller wants
    // to keep it.
    if (!OnSmartphone() && !keepInputPanelButton) info.dwFlags |= SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = toolBarId;
    info.hInstRes = module != nullptr ? module : ProgramModule();
    menuBar = SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
    return menuBar;
}

HWND CDialogWnd::SetMenuBar(SHMENUBARINFO* description) {
    DestroyMenuBar();
    // A null description just removes the current bar.
    if (description != nullptr) menuBar = SHCreateMenuBar(description) ? description->hwndMB : nullptr;
    return menuBar;
}

void CDialogWnd::OverrideKeys(UINT key1, UINT key2, UINT key3, UINT key4, UINT key5, WORD mask, WORD bits) {
    // The overrides are set on the menu bar, so it must be created before this call.
    if (menuBar == nullptr) return;
    const LPARAM flags = MAKELPARAM(mask, bits);
    const UINT keys[] = {key1, key2, key3, key4, key5};
    // The first key is sent even when it is 0, the others only when set: CDatePickerDlg's call
    // with VK_TBACK and four zeros sends one message.
    for (int i = 0; i < 5; ++i)
        if (i == 0 || keys[i] != 0) SendMessageW(menuBar, SHCMBM_OVERRIDEKEY, keys[i], flags);
}

void CDialogWnd::SetTitleBarIcons(int iconSize, int count, const HICON* icons) {
    if (titleBarWindow == nullptr) return;
    CDlgTitleBar::SetRightIcons(titleBarWindow, iconSize, count, icons);
    // Repaints at once, so the new icons do not wait for the next paint message.
    InvalidateRect(titleBarWindow, nullptr, TRUE);
    UpdateWindow(titleBarWindow);
}
