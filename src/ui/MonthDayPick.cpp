/*
 * Draws and runs a calendar grid of six weeks by seven days, with week numbers down the left side
 * and weekday initials along the top. Dates, fonts, selection and rectangles sit in the state that
 * CDatePicker::State() returns; only the registration flag is kept here. Layout fills the
 * rectangles from the client size and the grid font, and both PaintInto and HitTest read them, so
 * a layout has to come before a paint or a tap. Keys and taps change the selection through
 * CDatePicker, while accepting and cancelling are posted to the parent.
 */
#include "ui/MonthDayPick.h"

#include "platform/crt.h"
#include "platform/gdi.h"
#include "ui/ControlClass.h"
#include "ui/DatePicker.h"
#include "utilities/DCState.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ScreenScale.h"
#include "utilities/SelectGuard.h"

namespace {

BOOL g_registered = FALSE;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// Right and bottom edges lie outside, so a point in the strip between two cells belongs to
// neither.
bool Contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Layout measures and PaintInto draws with the font chosen here, so the two agree even while no
// grid font is set.
HGDIOBJ FontOrSystem(HFONT font) { return font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT); }

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    ScopedBrush brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.Get());
}

void DrawCentred(HDC dc, const WCHAR* text, RECT rect, COLORREF color) {
    SetTextColor(dc, color);
    DrawTextW(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}  // namespace

BOOL CMonthDayPick::RegisterWindowClass(BOOL registerClass, HINSTANCE instance) {
    return RegisterControlClass(registerClass, instance, kClassName, WindowProc, g_registered);
}

void CMonthDayPick::Layout(HWND window) {
    CDatePickerState& state = CDatePicker::State();
    // Stays zero when no DC is to be had: the header and the week column then get no room, but the
    // cells are still laid out.
    SIZE digits{};
    if (HDC dc = GetDC(window)) {
        {
            // The inner block ends the guard's life while the DC is still held; ReleaseDC has to
            // come after it.
            CSelectGuard font(dc, FontOrSystem(state.gridFont));
            GetTextExtentPoint32W(dc, u"999", 3, &digits);
        }
        ReleaseDC(window, dc);
    }
    RECT client{};
    GetClientRect(window, &client);

    const int sx = ScaledX(1);
    const int sy = ScaledY(1);
    const int c = digits.cx;
    CDatePickLayout& layout = state.layout;
    layout.headerHeight = static_cast<int>(digits.cy * 1.2);
    // The pixels that the division leaves over stay unused at the right. With a scale of 1, a
    // client 240 wide and digits 18 wide, a cell is (240 - 18 - 10) / 7 = 30 wide: column 0 starts
    // at 20, column 6 at 206, and the outer edge falls at 238.
    layout.cellWidth = (client.right - c - 10 * sx) / 7;
    layout.cellHeight = (client.bottom - 9 * sy - layout.headerHeight) / 6;
    const int cw = layout.cellWidth;
    const int ch = layout.cellHeight;
    for (int j = 0; j < 7; ++j) {
        const int left = c + 2 * sx + j * (cw + sx);
        layout.header[j] = {left, sy, left + cw, sy + layout.headerHeight};
    }
    for (int i = 0; i < 6; ++i) {
        const int top = layout.headerHeight + 2 * sy + i * (ch + sy);
        layout.weekNumber[i] = {sx, top, sx + c, top + ch};
        // Taking the left and right edges from the header keeps each day under its weekday
        // initial.
        for (int j = 0; j < 7; ++j) layout.cell[i][j] = {layout.header[j].left, top, layout.header[j].right, top + ch};
    }
    layout.outer = {client.left, client.top, client.left + 7 * cw + c + 10 * sx,
                    client.top + 6 * ch + layout.headerHeight + 9 * sy};
}

int CMonthDayPick::HitTest(int x, int y) {
    const CDatePickLayout& layout = CDatePicker::State().layout;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 7; ++j) {
            // Row 2, column 3 gives 2 * 7 + 3 = 17, which is also that day's index in the picker's
            // cells array.
            if (Contains(layout.cell[i][j], x, y)) return i * 7 + j;
        }
    }
    return -1;
}

void CMonthDayPick::PaintInto(HDC dc, const RECT& client, bool focused) {
    const CDatePickerState& state = CDatePicker::State();
    const CDatePickLayout& layout = state.layout;
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);

    {
        CSelectGuard font(dc, FontOrSystem(state.headerFont));
        for (int j = 0; j < 7; ++j) {
            // The remainder wraps the week round: with firstDay 6, column 2 shows weekday 8 % 7 =
            // 1.
            const WCHAR initial[2] = {GetWeekdayInitial((state.firstDay + j) % 7), 0};
            DrawCentred(dc, initial, layout.header[j], caption);
        }
    }

    CSelectGuard font(dc, FontOrSystem(state.gridFont));
    const DWORD today = DayNumber(Now());
    const SYSTEMTIME& selected = state.selected;
    // Selection and today are compared by day number, so the time of day the selection carries
    // plays no part.
    const DWORD selectedDay = DayNumber(SystemTimeToDate(selected));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const int inset = ScaledX(1) + 1;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 7; ++j) {
            const DATE date = state.cells[i * 7 + j];
            SYSTEMTIME day{};
            // A date that does not convert leaves its cell white and without a number.
            if (!DateToSystemTime(date, day)) continue;
            const RECT& cell = layout.cell[i][j];
            WCHAR text[8]{};
            swprintf(text, 8, u"%d", day.wDay);
            const bool isSelected = DayNumber(date) == selectedDay;
            COLORREF textColor = kBlack;
            if (DayNumber(date) == today) {
                // The black fill remains visible only as a frame once the inner rectangle is drawn
                // over it; at a scale of 1 the inset is 2 pixels. Today is tested before the other
                // cases, so it keeps its frame whether it is selected or not.
                Fill(dc, cell, kBlack);
                const RECT inner{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
                Fill(dc, inner, isSelected ? highlight : GetSysColor(COLOR_WINDOW));
                textColor = isSelected ? highlightText : kBlack;
            } else if (isSelected) {
                Fill(dc, cell, focused ? highlight : kGrey);
                textColor = highlightText;
            } else if (day.wMonth != selected.wMonth || day.wYear != selected.wYear) {
                // Grey is for days outside the selected month, so the greyed part changes when the
                // selection moves to another month.
                textColor = kGrey;
            }
            DrawCentred(dc, text, cell, textColor);
        }
        WCHAR week[8]{};
        swprintf(week, 8, u"%d", CDatePicker::RowWeekNumber(i));
        DrawCentred(dc, week, layout.weekNumber[i], caption);
    }

    CSelectGuard pen(dc, GetStockObject(BLACK_PEN));
    const int sx = ScaledX(1);
    const int sy = ScaledY(1);
    const int columnEdge = layout.weekNumber[0].right - 1;
    const int headerEdge = layout.header[0].bottom - 1;
    // A second pass, one pixel further right or down, doubles the lines as soon as either scale is
    // above 1.
    const int passes = sx > 1 || sy > 1 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        Line(dc, columnEdge + pass, layout.cell[0][0].top + 2 * sy, columnEdge + pass, layout.outer.bottom - 2 * sy);
        Line(dc, layout.header[0].left + 2 * sx, headerEdge + pass, layout.outer.right - 2 * sx, headerEdge + pass);
    }
}

void CMonthDayPick::Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(window, &client);
    const bool focused = GetFocus() == window;
    {
        // This block ends the saved state before EndPaint gives the DC back.
        CDCState state(dc);
        if (CDCState* buffer = state.CreateBuffer(client.right, client.bottom)) {
            PaintInto(*buffer, client, focused);
            state.BlitBuffer(0, 0);
        } else {
            // Without a buffer the same drawing goes straight to the window, at the price of some
            // flicker.
            PaintInto(dc, client, focused);
        }
    }
    EndPaint(window, &paint);
}

void CMonthDayPick::OnKeyDown(HWND window, UINT key) {
    const CDatePickerState& state = CDatePicker::State();
    switch (key) {
        case VK_LEFT: CDatePicker::StepDays(-1); break;
        case VK_RIGHT: CDatePicker::StepDays(1); break;
        case VK_DOWN: CDatePicker::StepDays(7); break;
        case VK_UP:
            // From the 8th, Up goes to the 1st; from the 7th or earlier it leaves the grid for the
            // selector instead of entering the previous month. With no selector the key does
            // nothing there.
            if (state.selected.wDay > 7) {
                CDatePicker::StepDays(-7);
            } else if (state.selector != nullptr) {
                SetFocus(state.selector);
            }
            break;
        case VK_F8: CDatePicker::SelectToday(); break;
        case VK_RETURN:
            // Posted, not sent, so the parent acts on it after this handler has returned.
            if (HWND parent = GetParent(window)) PostMessageW(parent, DPM_ACCEPT, 0, 0);
            break;
        default: break;
    }
}

void CMonthDayPick::OnTap(HWND window, int x, int y) {
    const int index = HitTest(x, y);
    // A tap on the header, the week numbers or a gap changes neither focus nor selection.
    if (index < 0) return;
    SetFocus(window);
    const CDatePickerState& state = CDatePicker::State();
    SYSTEMTIME day{};
    if (!DateToSystemTime(state.cells[index], day)) return;
    // The cell supplies the date and the old selection the time: with 14:30 selected, a tap on the
    // 12th gives the 12th at 14:30. The time has to be copied before Select replaces the
    // selection.
    day.wHour = state.selected.wHour;
    day.wMinute = state.selected.wMinute;
    day.wSecond = state.selected.wSecond;
    day.wMilliseconds = state.selected.wMilliseconds;
    CDatePicker::Select(day);
    if (HWND parent = GetParent(window)) PostMessageW(parent, DPM_ACCEPT, 0, 0);
}

LRESULT CALLBACK CMonthDayPick::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            // The handle itself is kept, so the font must outlive its use here. The cell sizes
            // depend on it, hence the new layout.
            CDatePicker::State().gridFont = reinterpret_cast<HFONT>(wParam);
            Layout(window);
            if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SIZE:
        case WM_MOVE: Layout(window); return 0;
        case WM_ERASEBKGND:
            // The paint covers every pixel from its own buffer; erasing first
            // would only flicker.
            InvalidateRect(window, nullptr, FALSE);
            return TRUE;
        case WM_PAINT: Paint(window); return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(window, nullptr, FALSE); return 0;
        // Asking for all keys keeps the dialog manager from taking Enter and Escape before the
        // grid sees them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        case WM_KEYDOWN: OnKeyDown(window, static_cast<UINT>(wParam)); return 0;
        case WM_KEYUP:
            // Escape acts on release, unlike Enter, which acts when pressed.
            if (wParam == VK_ESCAPE) {
                if (HWND parent = GetParent(window)) PostMessageW(parent, DPM_CANCEL, 0, 0);
            }
            return 0;
        case WM_LBUTTONDOWN: OnTap(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
