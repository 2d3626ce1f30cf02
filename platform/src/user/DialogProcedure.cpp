// DefDlgProcW: the dialog procedure first, then the dialog manager's own
// handling of what it leaves.
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/DialogBox.h"
#include "user/DialogClass.h"
#include "user/OpenDialogs.h"

namespace pal {

namespace {

constexpr const char16_t* kDialogClass = u"Dialog";

// Messages whose answer is what the dialog procedure returns, not
// DWL_MSGRESULT (as the platform documents).
bool AnswersDirectly(UINT message) {
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

bool IsControlOf(HWND dialog, HWND window) { return window && window != dialog && IsChild(dialog, window); }

// Gives the focus back to the control that had it, else to the first tab
// stop; the dialog keeps it when it has no control to give it to.
void RestoreFocus(HWND dialog) {
    HWND control = OpenDialogs::SavedFocus(dialog);
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (!IsControlOf(dialog, control) || (style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
        control = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (control) SetFocus(control);
}

LRESULT ColourAnswer(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

LRESULT Erase(HWND dialog, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
    return 1;
}

// What the dialog manager does with a message the dialog procedure left.
LRESULT DefaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return FALSE;
        case WM_ERASEBKGND: return Erase(dialog, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: return ColourAnswer(reinterpret_cast<HDC>(wParam));
        case WM_CLOSE:
            // Closing is cancelling, as Escape is.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (IsControlOf(dialog, focus)) OpenDialogs::SaveFocus(dialog, focus);
            } else if (!IsControlOf(dialog, GetFocus())) {
                RestoreFocus(dialog);
                if (!GetFocus()) SetFocus(dialog);
            }
            return 0;
        case WM_SETFOCUS: RestoreFocus(dialog); return 0;
        case WM_NEXTDLGCTL: {
            HWND next = nullptr;
            if (lParam)
                next = reinterpret_cast<HWND>(wParam);
            else
                next = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
            if (IsControlOf(dialog, next)) SetFocus(next);
            return 0;
        }
        case DM_GETDEFID: {
            if (const int id = OpenDialogs::DefaultId(dialog)) return MAKELONG(id, DC_HASDEFID);
            // Without DM_SETDEFID the default is the BS_DEFPUSHBUTTON button.
            for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                    return MAKELONG(GetDlgCtrlID(c), DC_HASDEFID);
            }
            return 0;
        }
        case DM_SETDEFID: OpenDialogs::SetDefaultId(dialog, static_cast<int>(wParam)); return TRUE;
        case WM_GETDLGCODE: return 0;
        default: return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterDialogClass() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &DefDlgProcW;
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.lpszClassName = kDialogClass;
    return RegisterClassW(&cls) != 0;
}

}  // namespace pal

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE && !GetWindowLongW(dialog, DWL_DLGPROC)) {
        if (DLGPROC procedure = pal::DialogBox::ProcedureBeingMade())
            SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    }
    if (auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC))) {
        const INT_PTR handled = procedure(dialog, message, wParam, lParam);
        if (pal::AnswersDirectly(message)) {
            if (handled || message == WM_INITDIALOG) return handled;
        } else if (handled) {
            // The window may be gone with its data: the answer is then 0.
            return IsWindow(dialog) ? GetWindowLongW(dialog, DWL_MSGRESULT) : 0;
        }
    }
    if (!IsWindow(dialog)) return 0;
    return pal::DefaultProcessing(dialog, message, wParam, lParam);
}
