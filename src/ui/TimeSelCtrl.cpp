/*
 * Runs the time control's window: it shows an hour, a separator, a minute and, in a 12-hour clock,
 * an AM/PM field, and turns keys, characters and taps into changes of one CTimeSelValue.
 * WindowProc hands input to handlers that work on the shared g_state, changing the value or the
 * focused field and then repainting. ReadLocale has to run before Layout, which measures the
 * locale's texts, and Layout before painting and hit tests, which use its rectangles. WM_CREATE
 * resets the state, and WM_DESTROY clears the window handle that messages are matched against.
 */
#include "ui/TimeSelCtrl.h"

#include <algorithm>

#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "ui/ControlClass.h"
#include "ui/SelectorField.h"
#include "ui/SelectorWindow.h"
#include "ui/TimeSelValue.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/DCState.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

using Field = CTimeSelValue::Field;
using Clock = CTimeSelValue::Clock;

constexpr int kLocaleTextChars = 16;
constexpr int kFieldTop = 10;     // 96-dpi pixels above the fields, and below them in the ideal height
constexpr int kFieldGap = 4;      // 96-dpi pixels between two fields
constexpr int kFieldPadding = 2;  // 96-dpi pixels added to the widest text
constexpr int kFieldHeightPercent = 150;

// Set while this process has the class registered.
BOOL g_registered = FALSE;

// The one control's state (see the header).
struct TimeSelState {
    HWND window = nullptr;
    CTimeSelValue value;
    Field focused = CTimeSelValue::FIELD_HOUR;
    bool actionKey = false;  // the action prefix was seen: the next Enter steps instead of confirming
    bool clock24 = false;
    bool leadingZero = false;  // hours with two digits
    WCHAR separator[kLocaleTextChars] = {};
    WCHAR am[kLocaleTextChars] = {};
    WCHAR pm[kLocaleTextChars] = {};
    HFONT font = nullptr;  // WM_SETFONT's; not owned; null: the DC's own
    RECT hour{};
    RECT separatorRect{};
    RECT minute{};
    RECT ampm{};  // empty in a 24-hour clock
    int idealWidth = 0;
    int fieldHeight = 0;
};
TimeSelState g_state;

Clock CurrentClock() { return g_state.clock24 ? Clock::TwentyFourHour : Clock::TwelveHour; }
Field LastField() { return g_state.clock24 ? CTimeSelValue::FIELD_MINUTE : CTimeSelValue::FIELD_AMPM; }

// A failed query gives 0, which ReadLocale takes as a 12-hour clock without leading zeros.
int LocaleNumber(LCTYPE type) {
    WCHAR text[kLocaleTextChars] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, kLocaleTextChars) <= 0) return 0;
    return _wtoi(text);
}

void LocaleText(LCTYPE type, WCHAR (&out)[kLocaleTextChars]) {
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, out, kLocaleTextChars) <= 0) out[0] = 0;
    out[kLocaleTextChars - 1] = 0;
}

void ReadLocale() {
    LocaleText(LOCALE_STIME, g_state.separator);
    if (g_state.separator[0] == 0) wcscpy(g_state.separator, u":");
    g_state.leadingZero = LocaleNumber(LOCALE_ITLZERO) > 0;
    int clock = LocaleNumber(LOCALE_ITIME);
    // '0' is 48, so 49 becomes 1 and selects the 24-hour clock.
    if (clock > 47) clock -= '0';  // a character code rather than a number
    g_state.clock24 = clock != 0;
    LocaleText(LOCALE_S1159, g_state.am);
    LocaleText(LOCALE_S2359, g_state.pm);
    // A 24-hour clock has no AM/PM field, so a focus left there would match no painted field and
    // would no longer equal LastField().
    if (g_state.clock24 && g_state.focused == CTimeSelValue::FIELD_AMPM) g_state.focused = CTimeSelValue::FIELD_HOUR;
}

void Layout() {
    const ScopedWindowDc dc(g_state.window);
    if (!dc) return;
    CSelectGuard font(dc.Get(), g_state.font);
    const SIZE digits = SelectorTextExtent(dc.Get(), u"24");
    const int separatorWidth = SelectorTextExtent(dc.Get(), g_state.separator).cx;
    // The hour, minute and AM/PM fields share one width, taken from the widest text, while the
    // separator keeps its own. At 96 dpi, with a widest text of 20, a separator of 4 and a 12-hour
    // clock, the fields span 0 to 22, 26 to 30, 34 to 56 and 60 to 82, so the ideal width is 82; a
    // 24-hour clock stops at 56.
    const int widest =
        std::max({SelectorTextExtent(dc.Get(), g_state.am).cx, SelectorTextExtent(dc.Get(), g_state.pm).cx,
                  separatorWidth, static_cast<int>(digits.cx)});
    const int fieldWidth = widest + ScaledX(kFieldPadding);
    const int gap = ScaledX(kFieldGap);
    const int top = ScaledY(kFieldTop);
    g_state.fieldHeight = digits.cy * kFieldHeightPercent / 100;
    const int bottom = top + g_state.fieldHeight;
    g_state.hour = {0, top, fieldWidth, bottom};
    g_state.separatorRect = {g_state.hour.right + gap, top, g_state.hour.right + gap + separatorWidth, bottom};
    g_state.minute = {g_state.separatorRect.right + gap, top, g_state.separatorRect.right + gap + fieldWidth, bottom};
    if (g_state.clock24) {
        g_state.ampm = {};
        g_state.idealWidth = g_state.minute.right;
    } else {
        g_state.ampm = {g_state.minute.right + gap, top, g_state.minute.right + gap + fieldWidth, bottom};
        g_state.idealWidth = g_state.ampm.right;
    }
}

const RECT& FieldRect(Field field) {
    switch (field) {
        case CTimeSelValue::FIELD_MINUTE: return g_state.minute;
        case CTimeSelValue::FIELD_AMPM: return g_state.ampm;
        case CTimeSelValue::FIELD_HOUR: break;
    }
    return g_state.hour;
}

void Repaint() { RepaintSelector(g_state.window); }

void Paint(HDC dc) {
    CDCState state(dc);
    if (g_state.font != nullptr) SelectObject(dc, g_state.font);
    const bool hasFocus = GetFocus() == g_state.window;
    const bool smartphone = SelectorOnSmartphone();
    auto focusedOn = [&](Field field) { return hasFocus && g_state.focused == field; };

    WCHAR text[kLocaleTextChars];
    g_state.value.FormatHour(text, kLocaleTextChars, CurrentClock(), g_state.leadingZero);
    PaintSelectorField(dc, g_state.hour, text, focusedOn(CTimeSelValue::FIELD_HOUR), smartphone);
    PaintSelectorField(dc, g_state.separatorRect, g_state.separator, false, smartphone);
    g_state.value.FormatMinute(text, kLocaleTextChars);
    PaintSelectorField(dc, g_state.minute, text, focusedOn(CTimeSelValue::FIELD_MINUTE), smartphone);
    if (!g_state.clock24)
        PaintSelectorField(dc, g_state.ampm, g_state.value.IsAfternoon() ? g_state.pm : g_state.am,
                           focusedOn(CTimeSelValue::FIELD_AMPM), smartphone);
}

// Right on the last field: on to the dialog's next control when there is
// another, else round to the hour.
void LeaveLastField() {
    // When the focus does move, g_state.focused needs no change: WM_SETFOCUS puts it back on the
    // hour when the control regains the focus.
    if (FocusNextDialogControl(g_state.window)) return;
    g_state.focused = CTimeSelValue::FIELD_HOUR;
}

// Enter steps the focused field after the action prefix and on a Smartphone,
// whose d-pad centre has no other use here; on a touch screen it confirms
// the dialog.
void OnEnter() {
    const bool step = g_state.actionKey || SelectorOnSmartphone();
    // Cleared before the branch, so one prefix counts for one Enter on either path.
    g_state.actionKey = false;
    if (!step) {
        ConfirmSelectorDialog(g_state.window);
        return;
    }
    g_state.value.StepFieldByAction(g_state.focused);
}

void OnKeyDown(UINT key) {
    switch (key) {
        case VK_RETURN: OnEnter(); break;
        case VK_LEFT:
            g_state.value.ClearPending();
            // The arithmetic relies on the Field values being consecutive in screen order: hour,
            // minute, AM/PM.
            g_state.focused =
                g_state.focused == CTimeSelValue::FIELD_HOUR ? LastField() : static_cast<Field>(g_state.focused - 1);
            break;
        case VK_RIGHT:
            g_state.value.ClearPending();
            if (g_state.focused == LastField())
                LeaveLastField();
            else
                g_state.focused = static_cast<Field>(g_state.focused + 1);
            break;
        case VK_UP:
        case VK_DOWN:
            g_state.value.ClearPending();
            g_state.value.StepField(g_state.focused, key == VK_UP ? 1 : -1);
            break;
        // Nothing visible changes here, so the case returns without repainting. The flag lasts
        // until Enter or a digit key clears it; arrow keys leave it set.
        case VK_SELECTOR_ACTION_PREFIX: g_state.actionKey = true; return;
        default: {
            WCHAR digit = 0;
            if (!CeKeyboardMap::IsDigitKey(static_cast<WCHAR>(key), &digit)) return;
            g_state.actionKey = false;
            // On the AM/PM field the key's character toggles (WM_CHAR): the
            // key toggling too would turn it straight back.
            if (g_state.focused == CTimeSelValue::FIELD_AMPM || !SelectorOnSmartphone()) return;
            g_state.value.TypeDigit(g_state.focused, digit - u'0', CurrentClock());
            break;
        }
    }
    // Passing the focus on runs other windows' handlers. Should one of them destroy this control,
    // WM_DESTROY has set the handle to null and the repaint is skipped.
    if (IsWindow(g_state.window)) Repaint();
}

// Control characters (Back/Escape, Backspace, Tab, Enter) are no answer to
// AM or PM.
bool IsPrintable(WCHAR c) { return c >= 0x20 && c != 0x7F; }

void OnChar(WCHAR c) {
    // On the AM/PM field one printable character of whatever kind flips the half day, on either
    // type of device.
    if (g_state.focused == CTimeSelValue::FIELD_AMPM) {
        if (!IsPrintable(c)) return;
        g_state.value.ToggleHalfDay();
    } else {
        // A Smartphone types its digits from the keys (WM_KEYDOWN).
        if (SelectorOnSmartphone() || c < u'0' || c > u'9') return;
        g_state.value.TypeDigit(g_state.focused, c - u'0', CurrentClock());
    }
    Repaint();
}

void OnTap(int x, int y) {
    // This comes before the hit tests because gaining the focus runs the WM_SETFOCUS case, which
    // moves the focused field to the hour and would undo a choice made earlier. A tap on AM/PM
    // from outside the control therefore just selects that field and a second tap toggles it; a
    // first tap below the fields steps the hour down.
    SetFocus(g_state.window);
    if (SelectorContains(g_state.hour, x, y)) {
        g_state.focused = CTimeSelValue::FIELD_HOUR;
    } else if (SelectorContains(g_state.minute, x, y)) {
        g_state.focused = CTimeSelValue::FIELD_MINUTE;
    } else if (!g_state.clock24 && SelectorContains(g_state.ampm, x, y)) {
        if (g_state.focused == CTimeSelValue::FIELD_AMPM)
            g_state.value.ToggleHalfDay();
        else
            g_state.focused = CTimeSelValue::FIELD_AMPM;
    } else {
        // Only y counts here: a tap level with the fields, in a gap or on the separator, changes
        // nothing.
        const RECT& field = FieldRect(g_state.focused);
        if (y < field.top)
            g_state.value.StepField(g_state.focused, 1);
        else if (y >= field.bottom)
            g_state.value.StepField(g_state.focused, -1);
    }
    Repaint();
}

// Starts from defaults, then takes the locale and the current local time. The rectangles stay
// empty until a message that runs Layout arrives.
void OnCreate(HWND window) {
    g_state = TimeSelState();
    g_state.window = window;
    ReadLocale();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    g_state.value.Set(now.wHour, now.wMinute);
}

}  // namespace

BOOL CTimeSelCtrl::RegisterWindowClass(BOOL registerClass, HINSTANCE instance) {
    return RegisterControlClass(registerClass, instance, kClassName, WindowProc, g_registered);
}

LRESULT CALLBACK CTimeSelCtrl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        OnCreate(window);
        return 0;
    }
    // Messages before WM_CREATE, or for a control whose block a newer one
    // took over, get the default processing.
    if (window != g_state.window) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        // From here on the window's messages go to DefWindowProcW, while the value stays in the
        // block.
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
            g_state.focused = CTimeSelValue::FIELD_HOUR;
            Repaint();
            return 0;
        case WM_KILLFOCUS:
            g_state.value.ClearPending();
            Repaint();
            return 0;
        // Keeps the dialog manager from using the arrow keys, Enter and Tab for itself, which is
        // why Enter and Right have to be passed on by hand.
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
        case WM_CHAR: OnChar(static_cast<WCHAR>(wParam)); return 0;
        case WM_LBUTTONDOWN: OnTap(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case SELM_SETVALUE:
            // A null pointer leaves the time as it is; the date and seconds are ignored.
            if (const auto* time = reinterpret_cast<const SYSTEMTIME*>(wParam))
                g_state.value.Set(time->wHour, time->wMinute);
            Repaint();
            return 0;
        case SELM_REFRESH:
            ReadLocale();
            Layout();
            Repaint();
            return 0;
        case SELM_GETVALUE:
            if (auto* time = reinterpret_cast<SYSTEMTIME*>(wParam)) {
                // The date, seconds and milliseconds in the caller's structure keep what they
                // held.
                time->wHour = static_cast<WORD>(g_state.value.GetHour());
                time->wMinute = static_cast<WORD>(g_state.value.GetMinute());
            }
            return 1;
        case SELM_GETIDEALSIZE:
            // The locale is read again so that the size fits the texts now in force, but nothing
            // is repainted. At 96 dpi a field height of 24 gives 24 + 2 * 10 = 44 for the height.
            ReadLocale();
            Layout();
            return MAKELONG(g_state.idealWidth, g_state.fieldHeight + 2 * ScaledY(kFieldTop));
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
