// CMonthDayPick: the date dialog's day grid (window class
// "Corv.MonthDayPick.2"): six weeks of the selected month with a week-number
// column, drawn from the picker's state (ui/DatePicker.h). The arrow keys
// move the selection, F8 selects today; Enter or a tap on a day ends the
// dialog with that day (DPM_ACCEPT posted to the parent), Escape cancels it
// (DPM_CANCEL).
#pragma once

#include "platform/user.h"

constexpr UINT DPM_ACCEPT = 4025;
constexpr UINT DPM_CANCEL = 4026;

class CMonthDayPick {
public:
    static constexpr WCHAR kClassName[] = u"Corv.MonthDayPick.2";

    // Registers the class, or with `registerClass` clear unregisters it when
    // it is registered.
    static BOOL RegisterWindowClass(BOOL registerClass, HINSTANCE instance);

    // The picker's layout for a client rectangle, measured with the grid
    // font.
    static void Layout(HWND window);
    // The index (0-41) of the cell under a client point, or -1.
    static int HitTest(int x, int y);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND window);
    static void PaintInto(HDC dc, const RECT& client, bool focused);
    static void OnKeyDown(HWND window, UINT key);
    static void OnTap(HWND window, int x, int y);
};
