/*
 * Runs a small control of two fields side by side, a month name and a year, that the user steps
 * with keys or taps. Its values, focused field, font and rectangles form one static block, which
 * WM_CREATE resets to the current month. Layout measures the fields, Paint draws them, and OnTap
 * tests points against the same rectangles. Keys and taps both end in Step, which changes the
 * values first and then tells the parent, so the parent can read the new month and year while it
 * handles the notification.
 */
#include "ui/MonthYearSel.h"

#include "platform/crt.h"
#include "platform/gdi.h"
#include "ui/ControlClass.h"
#include "ui/DatePicker.h"
#include "ui/SelectorField.h"
#include "ui/UiServices.h"
#include "utilities/DCState.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

// Shared by whatever window of this class exists: creating another one starts the block afresh and
// takes it over.
struct SelectorState {
    HWND window = nullptr;
    HFONT font = nullptr;  // not owned; null: the DC's own
    int month = 1;         // 1-12
    int year = CDatePicker::kFirstYear;
    // The field that Step changes and that is drawn as focused while the window has the focus.
    CMonthYearSel::Field field = CMonthYearSel::FIELD_MONTH;
    RECT monthRect{};
    RECT yearRect{};
};

SelectorState g_selector;
BOOL g_registered = FALSE;

bool Contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Layout gives both fields the same top and bottom, so for telling above from below either one
// would serve.
const RECT& FocusedRect() {
    return g_selector.field == CMonthYearSel::FIELD_MONTH ? g_selector.monthRect : g_selector.yearRect;
}

}  // namespace

BOOL CMonthYearSel::RegisterWindowClass(BOOL registerClass, HINSTANCE instance) {
    return RegisterControlClass(registerClass, instance, kClassName, WindowProc, g_registered);
}

int CMonthYearSel::GetMonth() { return g_selector.month; }
int CMonthYearSel::GetYear() { return g_selector.year; }
CMonthYearSel::Field CMonthYearSel::GetFocusedField() { return g_selector.field; }
RECT CMonthYearSel::GetMonthRect() { return g_selector.monthRect; }
RECT CMonthYearSel::GetYearRect() { return g_selector.yearRect; }

void CMonthYearSel::Layout(HWND window) {
    HDC dc = GetDC(window);
    // The rectangles of the last layout stay in force when no DC is available.
    if (dc == nullptr) return;
    int widest = 0;
    int tallest = 0;
    SIZE yearSize{};
    {
        CSelectGuard font(dc, g_selector.font != nullptr ? g_selector.font : GetStockObject(SYSTEM_FONT));
        // All twelve names are measured, so the month field keeps its width and the year its place
        // whichever month is shown.
        for (int month = 1; month <= 12; ++month) {
            WCHAR name[64]{};
            GetMonthName(month, name, 64);
            SIZE size{};
            GetTextExtentPoint32W(dc, name, static_cast<int>(wcslen(name)), &size);
            if (size.cx > widest) widest = size.cx;
            if (size.cy > tallest) tallest = size.cy;
        }
        GetTextExtentPoint32W(dc, u"99999", 5, &yearSize);
    }
    ReleaseDC(window, dc);

    const int top = ScaledY(10);
    // The field is half as high again as the text. With a scale of 1, names up to 60 wide and 16
    // high and a year sample 30 wide, the height is 24, the month field spans 0 to 64 and the year
    // field 68 to 100, both from 10 down to 34.
    const int height = tallest * 150 / 100;
    g_selector.monthRect = {0, top, widest + ScaledX(4), top + height};
    const int yearLeft = g_selector.monthRect.right + ScaledX(4);
    g_selector.yearRect = {yearLeft, top, yearLeft + ScaledX(2) + yearSize.cx, top + height};
}

void CMonthYearSel::Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) return;
    {
        CDCState state(dc);
        // Declared after the DC state, so it is undone first; both are gone before EndPaint.
        CSelectGuard font(dc, g_selector.font != nullptr ? g_selector.font : GetStockObject(SYSTEM_FONT));
        const bool focused = GetFocus() == window;
        WCHAR month[64]{};
        GetMonthName(g_selector.month, month, 64);
        WCHAR year[16]{};
        swprintf(year, 16, u"%d", g_selector.year);
        const bool smartphone = SelectorOnSmartphone();
        PaintSelectorField(dc, g_selector.monthRect, month, focused && g_selector.field == FIELD_MONTH, smartphone);
        PaintSelectorField(dc, g_selector.yearRect, year, focused && g_selector.field == FIELD_YEAR, smartphone);
    }
    EndPaint(window, &paint);
}

void CMonthYearSel::Notify(HWND window, WORD code) {
    HWND parent = GetParent(window);
    if (parent == nullptr) return;
    // Sent, not posted: the parent has finished with the notification when this returns, so the
    // values must be final before the call.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

// Expects a delta of 1 or -1, which is what the callers pass: past either end the month is set to
// 1 or 12, whatever the size of the step. Stepping the year leaves the month alone.
void CMonthYearSel::Step(HWND window, int delta) {
    if (g_selector.field == FIELD_MONTH) {
        g_selector.month += delta;
        if (g_selector.month > 12) {
            g_selector.month = 1;
            g_selector.year += 1;
        } else if (g_selector.month < 1) {
            g_selector.month = 12;
            g_selector.year -= 1;
        }
    } else {
        g_selector.year += delta;
    }
    // Runs after the month's carry, so it covers both fields: a step on from December of kLastYear
    // shows January of kFirstYear, and a step back from there returns to December of kLastYear.
    if (g_selector.year > CDatePicker::kLastYear) g_selector.year = CDatePicker::kFirstYear;
    if (g_selector.year < CDatePicker::kFirstYear) g_selector.year = CDatePicker::kLastYear;
    Notify(window, MSN_CHANGED);
    InvalidateRect(window, nullptr, TRUE);
}

void CMonthYearSel::OnKeyDown(HWND window, UINT key) {
    HWND parent = GetParent(window);
    switch (key) {
        // Up moves forward in time and Down backward, as a tap above or below the field does.
        case VK_UP: Step(window, 1); break;
        case VK_DOWN: Step(window, -1); break;
        case VK_LEFT:
        case VK_RIGHT: {
            const bool left = key == VK_LEFT;
            // Leaving the selector from its outer field, towards the
            // neighbouring tab stop; with no other control the focus turns
            // round to the other field.
            const bool outer = left ? g_selector.field == FIELD_MONTH : g_selector.field == FIELD_YEAR;
            if (outer && parent != nullptr) {
                HWND next = GetNextDlgTabItem(parent, window, left ? TRUE : FALSE);
                // Getting this window back means there is no other tab stop, so the focus stays
                // and the field changes instead.
                if (next != nullptr && next != window) {
                    SetFocus(next);
                    break;
                }
            }
            // Also reached by a move inward: Right on the month goes to the year, and a second
            // Right then tries to leave.
            g_selector.field = g_selector.field == FIELD_MONTH ? FIELD_YEAR : FIELD_MONTH;
            InvalidateRect(window, nullptr, TRUE);
            break;
        }
        case VK_F8: {
            SYSTEMTIME today{};
            GetLocalTime(&today);
            // The parent hears MSN_TODAY alone here, not MSN_CHANGED, and finds today's month
            // already in place.
            g_selector.month = today.wMonth;
            g_selector.year = today.wYear;
            InvalidateRect(window, nullptr, TRUE);
            Notify(window, MSN_TODAY);
            break;
        }
        default: break;
    }
}

void CMonthYearSel::OnTap(HWND window, int x, int y) {
    // Has to come before the field is chosen. Gaining the focus runs WM_SETFOCUS at once, which
    // sets the month field; done later, it would undo a tap on the year. For the same reason a tap
    // above or below the fields steps the month if the control did not have the focus before.
    SetFocus(window);
    if (Contains(g_selector.monthRect, x, y)) {
        g_selector.field = FIELD_MONTH;
    } else if (Contains(g_selector.yearRect, x, y)) {
        g_selector.field = FIELD_YEAR;
    } else if (y < FocusedRect().top) {
        // The focused field is stepped, wherever the tap lies horizontally. Step repaints by
        // itself, hence the return.
        Step(window, 1);
        return;
    } else if (y >= FocusedRect().bottom) {
        Step(window, -1);
        return;
    }
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK CMonthYearSel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            g_selector = SelectorState();
            g_selector.window = window;
            SYSTEMTIME today{};
            GetLocalTime(&today);
            g_selector.month = today.wMonth;
            g_selector.year = today.wYear;
            return 0;
        }
        case WM_DESTROY:
            // A newer selector may have taken over the block; the older window must not clear its
            // handle.
            if (g_selector.window == window) g_selector.window = nullptr;
            return 0;
        case WM_SETFONT:
            g_selector.font = reinterpret_cast<HFONT>(wParam);
            Layout(window);
            if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_SIZE: Layout(window); return 0;
        case WM_PAINT: Paint(window); return 0;
        case WM_SETFOCUS:
            // Focus enters at the month, from whichever side it comes.
            g_selector.field = FIELD_MONTH;
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_KILLFOCUS: InvalidateRect(window, nullptr, TRUE); return 0;
        // Brings the arrow keys to OnKeyDown, which then has to do the moving between controls
        // itself.
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KEYDOWN: OnKeyDown(window, static_cast<UINT>(wParam)); return 0;
        case WM_LBUTTONDOWN: OnTap(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case MSM_SETDATE: {
            SYSTEMTIME day{};
            // A day that does not convert leaves the shown month as it is. The parent is not
            // notified, so a date it sets does not come back to it as a change.
            if (DateToSystemTime(static_cast<DATE>(wParam), day)) {
                g_selector.month = day.wMonth;
                g_selector.year = day.wYear;
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        }
        case MSM_REFRESH: InvalidateRect(window, nullptr, TRUE); return 0;
        case MSM_GETDATE: {
            SYSTEMTIME first{};
            first.wYear = static_cast<WORD>(g_selector.year);
            first.wMonth = static_cast<WORD>(g_selector.month);
            first.wDay = 1;
            const int day = static_cast<int>(DayNumber(SystemTimeToDate(first)));
            // The result carries the same number, so a caller may pass null and use only that.
            if (int* out = reinterpret_cast<int*>(wParam)) *out = day;
            return day;
        }
        case MSM_GETIDEALSIZE:
            // Measured anew, so the answer fits the current font. The height adds ScaledY(10)
            // above and below the fields, the strips where a tap steps the value: 24 + 20 = 44 in
            // the example at Layout.
            Layout(window);
            return MAKELONG(g_selector.yearRect.right + 1,
                            g_selector.yearRect.bottom - g_selector.yearRect.top + 2 * ScaledY(10));
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
