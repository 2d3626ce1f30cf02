/*
 * Implements the "BUTTON" window class for push buttons, check boxes and owner-drawn buttons. Each
 * window has one ButtonControl object, made at WM_CREATE, found through the window's extra bytes
 * and deleted at WM_NCDESTROY. Mouse and space key messages drive the pushed state, and a
 * completed press ends in Click, which toggles an automatic check box and notifies the parent.
 * State changes only invalidate the window; Paint later draws from the flags and the current
 * style. The dialog helpers at the end reach the check state by message alone.
 */
#include "user/ButtonControl.h"

#include <algorithm>
#include <string>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/CheckedButtons.h"
#include "user/ControlParent.h"

namespace pal {

namespace {

// Null before WM_CREATE and after WM_NCDESTROY, so callers must check it.
ButtonControl* Of(HWND window) { return reinterpret_cast<ButtonControl*>(GetWindowLongPtrW(window, 0)); }

// The right and bottom edges are outside: in a button 80 wide, x = 79 hits and x = 80 misses.
// Coordinates can be negative while the mouse is captured.
bool Inside(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

}  // namespace

bool ButtonControl::RegisterButtonClass() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Procedure;
    cls.cbWndExtra = static_cast<int>(sizeof(ButtonControl*));
    cls.lpszClassName = u"BUTTON";
    return RegisterClassW(&cls) != 0;
}

LRESULT CALLBACK ButtonControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new ButtonControl(window)));
        return 0;
    }
    ButtonControl* button = Of(window);
    if (message == WM_NCDESTROY) {
        // Takes the window off the record of checked buttons directly, since SetChecked would also
        // ask for a repaint of a window that is going away.
        CheckedButtons::Set(window, false);
        // Emptied before the delete, so that a later message finds no object and goes to
        // DefWindowProcW.
        SetWindowLongPtrW(window, 0, 0);
        delete button;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (!button) return DefWindowProcW(window, message, wParam, lParam);
    return button->Handle(message, wParam, lParam);
}

// Read from the window each time, so a style changed after creation takes effect.
DWORD ButtonControl::Type() const { return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)) & BS_TYPEMASK; }

bool ButtonControl::IsCheckBox() const { return Type() == BS_CHECKBOX || Type() == BS_AUTOCHECKBOX; }

void ButtonControl::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    CheckedButtons::Set(window_, checked);
    InvalidateRect(window_, nullptr, FALSE);
}

void ButtonControl::SetPushed(bool pushed) {
    if (pushed_ == pushed) return;
    pushed_ = pushed;
    InvalidateRect(window_, nullptr, FALSE);
}

void ButtonControl::Click() {
    // Toggled before the parent hears of the click, so that BM_GETCHECK in its handler gives the
    // new state. A plain BS_CHECKBOX is left for the parent to set.
    if (Type() == BS_AUTOCHECKBOX) SetChecked(!checked_);
    // For a popup window GetParent would return the owner, so the style is tested first.
    const HWND parent = (GetWindowLongW(window_, GWL_STYLE) & WS_CHILD) ? GetParent(window_) : nullptr;
    if (!parent) return;
    // At once for a parent of this thread, without waiting for any other.
    SendNotifyMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window_)), BN_CLICKED),
                       reinterpret_cast<LPARAM>(window_));
}

LRESULT ButtonControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // A check box reports neither push button code, which keeps dialog code from treating
            // it as a candidate for the default button.
            if (IsCheckBox()) return DLGC_BUTTON;
            return DLGC_BUTTON | (Type() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_PAINT: Paint(); return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE: InvalidateRect(window_, nullptr, FALSE); return 0;
        case WM_SETTEXT:
        case WM_SETFONT: {
            // The default procedure goes first, so that the repaint finds the new text or font.
            const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
            InvalidateRect(window_, nullptr, FALSE);
            return result;
        }
        case WM_LBUTTONDOWN:
            tracking_ = true;
            // With the capture, moves and the release still arrive here after the pointer has left
            // the button.
            SetCapture(window_);
            SetFocus(window_);
            SetPushed(true);
            return 0;
        case WM_MOUSEMOVE:
            // Sliding off lets the button up and sliding back presses it again; the press itself
            // goes on.
            if (tracking_) SetPushed(Inside(window_, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (!tracking_) return 0;
            // Cleared before the capture is released, because the WM_CAPTURECHANGED that follows
            // would otherwise look like an interrupted press.
            tracking_ = false;
            if (GetCapture() == window_) ReleaseCapture();
            const bool clicked = Inside(window_, lParam);
            SetPushed(false);
            // Click comes last: the parent may destroy the button while handling it, which deletes
            // this object, so no member may be used afterwards.
            if (clicked) Click();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture in the middle of a press, which ends without a
            // click.
            if (tracking_ && reinterpret_cast<HWND>(lParam) != window_) {
                tracking_ = false;
                SetPushed(false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) SetPushed(true);
            return 0;
        case WM_KEYUP:
            // A space released here without the button being down, for example when its press went
            // to another window, does not click.
            if (wParam == VK_SPACE && pushed_) {
                SetPushed(false);
                Click();
            }
            return 0;
        case WM_CHAR: return 0;
        case BM_GETCHECK: return checked_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Only BST_CHECKED checks the box; any other value, BST_INDETERMINATE included, clears
            // it. Push buttons ignore the message.
            if (IsCheckBox()) SetChecked(wParam == BST_CHECKED);
            return 0;
        case BM_GETSTATE:
            // The flags combine: a checked box that has the focus and is not pushed gives 1 | 8 =
            // 9.
            return (checked_ ? BST_CHECKED : BST_UNCHECKED) | (pushed_ ? BST_PUSHED : 0) |
                   (GetFocus() == window_ ? BST_FOCUS : 0);
        case BM_SETSTATE: SetPushed(wParam != 0); return 0;
        case BM_CLICK:
            if (IsWindowEnabled(window_)) Click();
            return 0;
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void ButtonControl::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(window_, &client);
    // The restore at the end takes the font and the colours back out of the DC, whichever painter
    // ran.
    const int saved = SaveDC(dc);
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0))) SelectObject(dc, font);
    if (Type() == BS_OWNERDRAW)
        PaintOwnerDrawn(dc, client);
    else if (IsCheckBox())
        PaintCheckBox(dc, client);
    else
        PaintPushButton(dc, client);
    RestoreDC(dc, saved);
    EndPaint(window_, &paint);
}

// Nothing is drawn here by the control itself, and WM_ERASEBKGND erases nothing, so the parent has
// to cover the whole rectangle.
void ButtonControl::PaintOwnerDrawn(HDC dc, const RECT& client) {
    const HWND parent = (GetWindowLongW(window_, GWL_STYLE) & WS_CHILD) ? GetParent(window_) : nullptr;
    if (!parent) return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (pushed_ ? ODS_SELECTED : 0) | (GetFocus() == window_ ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
    item.hwndItem = window_;
    item.hDC = dc;
    item.rcItem = client;
    // Sent only to a parent of this thread: the DC is this thread's paint DC.
    if (ParentOnThisThread(window_)) SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void ButtonControl::PaintPushButton(HDC dc, const RECT& client) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HBRUSH around = ParentControlBrush(window_, dc, WM_CTLCOLORBTN);
    if (around) FillRect(dc, &client, around);
    const bool enabled = IsWindowEnabled(window_) != 0;
    FillRect(dc, &client, GetSysColorBrush(pushed_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (Type() == BS_DEFPUSHBUTTON || GetFocus() == window_) {
        // The default or focused button: a second frame inside the first.
        RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    SetBkMode(dc, TRANSPARENT);
    // Set after the parent had the DC, so the label's colour depends on the state alone, and
    // disabled wins over pushed.
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : pushed_ ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    const std::u16string text = WindowText(window_);
    RECT box{client.left + 3, client.top, client.right - 3, client.bottom};
    UINT align = DT_CENTER;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so the masked value is compared whole; with both
    // bits or neither the text stays centred.
    if ((style & BS_CENTER) == BS_LEFT) align = DT_LEFT;
    if ((style & BS_CENTER) == BS_RIGHT) align = DT_RIGHT;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, align | DT_VCENTER | DT_SINGLELINE);
}

void ButtonControl::PaintCheckBox(HDC dc, const RECT& client) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH background = ParentControlBrush(window_, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_WINDOW));
    // Read back from the DC after the parent has had it, so a text colour the parent chose is
    // kept, except on a disabled box.
    const COLORREF textColour = IsWindowEnabled(window_) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);

    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The box is as tall as the font but never taller than the control. With a font height of 16
    // in a control 20 high, side is 16, top is 2 and the box is {0, 2, 16, 18}.
    const int side = std::min<int>(metrics.tmHeight, client.bottom - client.top);
    const int top = (client.top + client.bottom - side) / 2;
    RECT box{client.left, top, client.left + side, top + side};
    FillRect(dc, &box, GetSysColorBrush(pushed_ ? COLOR_BTNFACE : COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (checked_) {
        // The tick: two strokes from the left middle down and up to the right.
        HPEN pen = CreatePen(PS_SOLID, std::max(1, side / 8), textColour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // In that 16 pixel box the points are (4, 10), (6, 14) and (12, 6), drawn with a pen 2
        // wide.
        const POINT tick[] = {{box.left + side / 4, box.top + side / 2},
                              {box.left + side * 2 / 5, box.top + side * 3 / 4},
                              {box.left + side * 3 / 4, box.top + side / 4}};
        Polyline(dc, tick, 3);
        // The pen has to leave the DC before it can be deleted.
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    RECT text{box.right + side / 2, client.top, client.right, client.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    const std::u16string label = WindowText(window_);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == window_ && !label.empty()) {
        RECT measured = text;
        // DT_CALCRECT only measures and draws nothing. It gives the text's size but not its
        // centred position, so top and bottom are worked out below to match the label.
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &measured,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        measured.top = (client.top + client.bottom - height) / 2;
        measured.bottom = measured.top + height;
        DrawFocusRect(dc, &measured);
    }
}

}  // namespace pal

// TRUE means only that the dialog has such an item; a push button ignores the message and still
// gives TRUE.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing item gives 0, the same as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}
