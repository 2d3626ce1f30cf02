// IsDialogMessage and the tab and group order of a dialog's controls.
//
// Tab order is creation order: the device puts a new child at the top of its
// siblings, so the order runs from the bottom of the z-order up.
#include <vector>

#include "platform/kernel.h"
#include "user/OpenDialogs.h"

namespace pal {

namespace {

std::vector<HWND> ControlsInTabOrder(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND w = GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV))
        controls.push_back(w);
    return controls;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// By the control's own style: while WM_INITDIALOG runs the dialog itself is
// still hidden.
bool CanTakeFocus(HWND control) { return (StyleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// The dialog's control that holds `window` (itself or an ancestor below the
// dialog), or null.
HWND ControlHolding(HWND dialog, HWND window) {
    while (window && GetParent(window) != dialog) {
        if (!(StyleOf(window) & WS_CHILD)) return nullptr;
        window = GetParent(window);
    }
    return window;
}

// Steps from `from` (its index in `controls`, or -1) round the list in the
// direction asked, and returns the first control `accept` takes.
template <typename Accept>
HWND Step(const std::vector<HWND>& controls, int from, bool previous, Accept accept) {
    const int count = static_cast<int>(controls.size());
    if (count == 0) return nullptr;
    int index = from;
    for (int steps = 0; steps < count; ++steps) {
        if (index < 0)
            index = previous ? count - 1 : 0;
        else
            index = (index + (previous ? count - 1 : 1)) % count;
        if (accept(controls[static_cast<std::size_t>(index)])) return controls[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) return static_cast<int>(i);
    }
    return -1;
}

// Moves the focus to `control`; an edit's text is selected whole, as the
// platform does when Tab arrives at one.
void FocusControl(HWND control, LRESULT code) {
    if (!control) return;
    SetFocus(control);
    if (code & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

LRESULT DialogCode(HWND window, const MSG* message) {
    return window ? SendMessageW(window, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message)) : 0;
}

// Enter: the focused push button, else the default button, else IDOK.
void PressDefault(HWND dialog, HWND focus, LRESULT focusCode) {
    int id = IDOK;
    HWND button = nullptr;
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(defaultId) == DC_HASDEFID) id = LOWORD(defaultId);
        button = GetDlgItem(dialog, id);
    }
    if (button && !IsWindowEnabled(button)) return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(button));
}

bool IsShiftDown() { return (GetKeyState(static_cast<int>(VK_SHIFT)) & 0x8000) != 0; }

}  // namespace

}  // namespace pal

using namespace pal;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    const std::vector<HWND> controls = ControlsInTabOrder(dialog);
    const int from = IndexOf(controls, ControlHolding(dialog, control));
    HWND next =
        Step(controls, from, previous != FALSE, [](HWND c) { return (StyleOf(c) & WS_TABSTOP) && CanTakeFocus(c); });
    return next;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    const std::vector<HWND> controls = ControlsInTabOrder(dialog);
    const int at = IndexOf(controls, ControlHolding(dialog, control));
    if (at < 0) return nullptr;
    // The group runs from the last control with WS_GROUP at or before `at`
    // to the control before the next one with WS_GROUP.
    int first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < static_cast<int>(controls.size()) && !(StyleOf(controls[static_cast<std::size_t>(last)]) & WS_GROUP))
        ++last;
    const std::vector<HWND> group(controls.begin() + first, controls.begin() + last);
    return Step(group, at - first, previous != FALSE, CanTakeFocus);
}

BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
    if (!message || !IsWindow(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    const bool key = message->message == WM_KEYDOWN;
    const bool character = message->message == WM_CHAR;
    if (key || character) {
        // A key goes to the window that had the focus when it was pressed;
        // keys pressed quickly one after another all name the same one, so
        // each moves on from where the focus is now.
        HWND target = GetFocus();
        if (target != dialog && !IsChild(dialog, target)) target = message->hwnd;
        const LRESULT code = DialogCode(target, message);
        const UINT k = static_cast<UINT>(message->wParam);
        const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        if (key) {
            switch (k) {
                case VK_TAB:
                    if (wantsAll || (code & DLGC_WANTTAB)) break;
                    if (HWND next = GetNextDlgTabItem(dialog, target, IsShiftDown() ? TRUE : FALSE))
                        FocusControl(next, DialogCode(next, message));
                    return TRUE;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if (wantsAll || (code & DLGC_WANTARROWS)) break;
                    const BOOL back = (k == VK_LEFT || k == VK_UP) ? TRUE : FALSE;
                    if (HWND next = GetNextDlgGroupItem(dialog, target, back)) SetFocus(next);
                    return TRUE;
                }
                case VK_RETURN:
                    if (wantsAll) break;
                    PressDefault(dialog, target == dialog ? nullptr : target, code);
                    return TRUE;
                case VK_ESCAPE:
                    if (wantsAll) break;
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
                    return TRUE;
                default: break;
            }
        } else if (!wantsAll && !(code & DLGC_WANTCHARS) && (k == u'\t' || k == u'\r' || k == 0x1B)) {
            // The character of a key the dialog took already.
            return TRUE;
        }
    }
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}
