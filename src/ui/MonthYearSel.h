// CMonthYearSel: the date dialog's month and year selector (window class
// "Corv.MonthSel.1"): a month name and a year, each a field that the arrow
// keys or a tap above or below it step. It tells its parent when the user
// stepped it (MSN_CHANGED) or asked for today (MSN_TODAY), with WM_COMMAND
// (control id | code << 16, the selector as lParam). One selector exists at
// a time; its state is a static block.
#pragma once

#include "platform/user.h"

// wParam: a day number (the whole part of a date): shows that day's month
// and year.
constexpr UINT MSM_SETDATE = 2034;
constexpr UINT MSM_REFRESH = 2035;
// wParam: int* or null: receives the day number of day 1 of the shown
// month, which is also the result.
constexpr UINT MSM_GETDATE = 2036;
// Lays out; MAKELONG(width, height) of the room the selector needs.
constexpr UINT MSM_GETIDEALSIZE = 2037;

constexpr WORD MSN_CHANGED = 1000;
constexpr WORD MSN_TODAY = 1001;

class CMonthYearSel {
public:
    static constexpr WCHAR kClassName[] = u"Corv.MonthSel.1";
    enum Field { FIELD_MONTH = 0, FIELD_YEAR = 1 };

    // Registers the class, or with `registerClass` clear unregisters it when
    // it is registered.
    static BOOL RegisterWindowClass(BOOL registerClass, HINSTANCE instance);

    static int GetMonth();  // 1-12
    static int GetYear();
    static Field GetFocusedField();
    static RECT GetMonthRect();
    static RECT GetYearRect();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void Layout(HWND window);
    static void Paint(HWND window);
    static void OnKeyDown(HWND window, UINT key);
    static void OnTap(HWND window, int x, int y);
    // Month and year stepped by `delta`, wrapping through the supported
    // years; the parent is told.
    static void Step(HWND window, int delta);
    static void Notify(HWND window, WORD code);
};
