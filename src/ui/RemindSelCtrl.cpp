#include "ui/RemindSelCtrl.h"

#include <algorithm>

#include "options/Option.h"
#include "platform/crt.h"
#include "platform/gdi.h"
#include "ui/ControlClass.h"
#include "ui/RemindSelValue.h"
#include "ui/SelectorField.h"
#include "ui/SelectorWindow.h"
#include "ui/UiServices.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/DCState.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

enum Field { FIELD_NUMBER = 0, FIELD_UNIT = 1 };

constexpr int kNumberChars = 16;
constexpr int kFieldTop = 10;     // 96-dpi pixels above the fields, and below them in the ideal height
constexpr int kFieldGap = 4;      // 96-dpi pixels between the two fields
constexpr int kFieldPadding = 2;  // 96-dpi pixels on each side of a text
constexpr int kFieldHeightPercent = 150;

// Set while this process has the class registered.
BOOL g_registered = FALSE;

// The one control's state (see the header).
struct RemindSelState {
    HWND window = nullptr;
    CRemindSelValue value;  // 15 minutes
    Field focused = FIELD_NUMBER;
    bool actionKey = false;  // the action prefix was seen: the next Enter steps instead of confirming
    HFONT font = nullptr;    // WM_SETFONT's; not owned; null: the DC's own
    RECT number{};
    RECT unit{};
    int fieldHeight = 0;
};
RemindSelState g_state;

const WCHAR* UnitText(CRemindSelValue::Unit unit) {
    return LoadModuleString(UiServices().languageModule, CRemindSelValue::UnitTextId(unit));
}

void Layout() {
    const ScopedWindowDc dc(g_state.window);
    if (!dc) return;
    CSelectGuard font(dc.Get(), g_state.font);
    int widestUnit = 0;
    int tallestUnit = 0;
    for (int unit = 0; unit < CRemindSelValue::kUnitCount; ++unit) {
        const SIZE size = SelectorTextExtent(dc.Get(), UnitText(static_cast<CRemindSelValue::Unit>(unit)));
        widestUnit = std::max<int>(widestUnit, size.cx);
        tallestUnit = std::max<int>(tallestUnit, size.cy);
    }
    // Sized for what the number shows, so that a large number of minutes is
    // not cut off.
    WCHAR measure[kNumberChars];
    g_state.value.FormatNumberMeasure(measure, kNumberChars);
    const int numberWidth = SelectorTextExtent(dc.Get(), measure).cx;

    const int padding = ScaledX(kFieldPadding);
    const int top = ScaledY(kFieldTop);
    g_state.fieldHeight = tallestUnit * kFieldHeightPercent / 100;
    const int bottom = top + g_state.fieldHeight;
    g_state.number = {0, top, padding + numberWidth, bottom};
    const int unitLeft = g_state.number.right + ScaledX(kFieldGap);
    g_state.unit = {unitLeft, top, unitLeft + widestUnit + 2 * padding, bottom};
}

int IdealWidth() { return g_state.unit.right + 1; }

// A value whose number no longer fits widens the control about its centre,
// within its parent's left edge.
void FitValue() {
    Layout();
    RECT client{};
    GetClientRect(g_state.window, &client);
    const int growth = IdealWidth() - client.right;
    if (growth <= 0) return;
    RECT rect{};
    GetWindowRect(g_state.window, &rect);
    if (const HWND parent = GetParent(g_state.window))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const int left = std::max<int>(0, rect.left - growth / 2);
    SetWindowPos(g_state.window, nullptr, left, rect.top, rect.right - rect.left + growth, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Repaint() { RepaintSelector(g_state.window); }

void Paint(HDC dc) {
    CDCState state(dc);
    if (g_state.font != nullptr) SelectObject(dc, g_state.font);
    const bool hasFocus = GetFocus() == g_state.window;
    const bool smartphone = SelectorOnSmartphone();
    WCHAR number[kNumberChars];
    g_state.value.FormatNumber(number, kNumberChars);
    PaintSelectorField(dc, g_state.number, number, hasFocus && g_state.focused == FIELD_NUMBER, smartphone);
    PaintSelectorField(dc, g_state.unit, UnitText(g_state.value.GetUnit()), hasFocus && g_state.focused == FIELD_UNIT,
                       smartphone);
}

void StepFocused(int n) {
    if (g_state.focused == FIELD_NUMBER)
        g_state.value.StepNumber(n);
    else
        g_state.value.StepUnit(n);
}

// Enter steps the focused field after the action prefix and on a Smartphone,
// whose d-pad centre has no other use here; on a touch screen it confirms
// the dialog.
void OnEnter() {
    const bool step = g_state.actionKey || SelectorOnSmartphone();
    g_state.actionKey = false;
    if (!step) {
        ConfirmSelectorDialog(g_state.window);
        return;
    }
    g_state.value.ClearPending();
    if (g_state.focused == FIELD_NUMBER)
        g_state.value.StepNumberByAction();
    else
        g_state.value.StepUnit(1);
}

// Right on the unit: on to the dialog's next control when there is another,
// else round to the number.
void LeaveUnit() {
    if (FocusNextDialogControl(g_state.window)) return;
    g_state.focused = FIELD_NUMBER;
}

void TypeDigit(int digit) {
    if (g_state.focused == FIELD_NUMBER) g_state.value.TypeDigit(digit);
}

void OnKeyDown(UINT key) {
    switch (key) {
        case VK_RETURN: OnEnter(); break;
        case VK_LEFT:
            g_state.value.ClearPending();
            g_state.focused = g_state.focused == FIELD_NUMBER ? FIELD_UNIT : FIELD_NUMBER;
            break;
        case VK_RIGHT:
            g_state.value.ClearPending();
            if (g_state.focused == FIELD_UNIT)
                LeaveUnit();
            else
                g_state.focused = FIELD_UNIT;
            break;
        case VK_UP:
        case VK_DOWN:
            g_state.value.ClearPending();
            StepFocused(key == VK_UP ? 1 : -1);
            break;
        case VK_SELECTOR_ACTION_PREFIX: g_state.actionKey = true; return;
        default: {
            WCHAR digit = 0;
            if (!SelectorOnSmartphone() || !CeKeyboardMap::IsDigitKey(static_cast<WCHAR>(key), &digit)) return;
            TypeDigit(digit - u'0');
            break;
        }
    }
    if (IsWindow(g_state.window)) Repaint();
}

void OnChar(WCHAR c) {
    // A Smartphone types its digits from the keys (WM_KEYDOWN).
    if (SelectorOnSmartphone() || c < u'0' || c > u'9') return;
    TypeDigit(c - u'0');
    Repaint();
}

void OnTap(int x, int y) {
    SetFocus(g_state.window);
    if (SelectorContains(g_state.number, x, y)) {
        g_state.focused = FIELD_NUMBER;
    } else if (SelectorContains(g_state.unit, x, y)) {
        g_state.focused = FIELD_UNIT;
    } else {
        const RECT& field = g_state.focused == FIELD_NUMBER ? g_state.number : g_state.unit;
        if (y < field.top)
            StepFocused(1);
        else if (y >= field.bottom)
            StepFocused(-1);
    }
    Repaint();
}

}  // namespace

BOOL CRemindSelCtrl::RegisterWindowClass(BOOL registerClass, HINSTANCE instance) {
    return RegisterControlClass(registerClass, instance, kClassName, WindowProc, g_registered);
}

LRESULT CALLBACK CRemindSelCtrl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        g_state = RemindSelState();
        g_state.window = window;
        return 0;
    }
    // Messages before WM_CREATE, or for a control whose block a newer one
    // took over, get the default processing.
    if (window != g_state.window) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY: g_state.window = nullptr; return 0;
        case WM_SIZE: Layout(); return 0;
        case WM_SETFONT:
            g_state.font = reinterpret_cast<HFONT>(wParam);
            Layout();
            if (LOWORD(lParam) != 0) Repaint();
            return 0;
        case WM_PAINT: PaintSelector(window, Paint); return 0;
        case WM_SETFOCUS:
            g_state.value.ClearPending();
            g_state.focused = FIELD_NUMBER;
            Repaint();
            return 0;
        case WM_KILLFOCUS:
            g_state.value.ClearPending();
            Repaint();
            return 0;
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
        case WM_CHAR: OnChar(static_cast<WCHAR>(wParam)); return 0;
        case WM_LBUTTONDOWN: OnTap(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case SELM_SETVALUE:
            g_state.value.SetMinutes(static_cast<LONG>(static_cast<INT_PTR>(wParam)));
            FitValue();
            Repaint();
            return 0;
        case SELM_REFRESH: Repaint(); return 0;
        case SELM_GETVALUE:
            if (auto* minutes = reinterpret_cast<int*>(wParam)) *minutes = g_state.value.GetMinutes();
            return 1;
        case SELM_GETIDEALSIZE: Layout(); return MAKELONG(IdealWidth(), g_state.fieldHeight + 2 * ScaledY(kFieldTop));
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
