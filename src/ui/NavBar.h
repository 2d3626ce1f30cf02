// CNavBar: the strip across the top of a view on a touch screen, in the
// title bar's colours, with the view's title at the left and the today,
// previous and next buttons at the right. A tap on a button or on the title
// posts APPMSG_NAV_NEXT, APPMSG_NAV_PREV, APPMSG_NAV_TODAY or
// APPMSG_NAV_GOTODATE (utilities/AppMessages.h) to the owner. The bar never
// keeps the focus: it hands it straight back to the owner.
//
// A plain record held by the view; the window of class "NavBar.1" finds it
// through its user data, set at WM_CREATE and cleared at WM_DESTROY.
//
// States: no window (bar null) -> window (Create) -> no window (Destroy, or
// the window destroyed with its owner). The sizes and rectangles are valid
// from Create on; the title area once a title has been painted.
//
// Threads: the UI thread only.
#pragma once

#include "platform/user.h"
#include "utilities/CeString.h"

class CDCState;

class CNavBar {
public:
    HWND bar = nullptr;    // the bar's window; null when not created
    HWND owner = nullptr;  // the view window the bar sits in and posts to
    UINT id = 0;           // the bar's control id
    int height = 0;        // pixels, the bottom lines included
    CeString title;        // shown at the left
    int iconSize = 0;      // 16, 22 or 32 pixels
    int buttonSize = 0;    // side of a button cell, at most the menu bar's height
    int lineCount = 0;     // dark lines along the bottom: 1, or 2 above 131 dpi
    int margin = 0;        // space above a button cell
    int iconOffset = 0;    // space between a button cell's edge and its icon
    RECT next{};           // button rectangles, laid out at each WM_SIZE
    RECT previous{};
    RECT today{};
    RECT titleArea{};  // the title's measured extent at the bar's top-left: a tap there opens go-to-date

    // Sizes the bar for the screen and makes its window at (0, 0) in
    // `owner`, as wide as the owner's client area, with `style` plus
    // WS_CHILD. The window, or null when the class cannot be registered or
    // the window cannot be made. A bar that exists already is kept.
    HWND Create(HWND owner, DWORD style, UINT id, HINSTANCE instance);
    // Destroys the window when there is one and clears the handle.
    void Destroy();
    // The owner's client width and the bar's height, without moving the bar;
    // nothing unless both windows exist.
    void FitToParent();
    // Keeps the text and repaints the bar (without erasing) when it exists.
    void SetTitle(const WCHAR* text);

    // With `registerClass` set, registers "NavBar.1" unless this process
    // did already (CS_HREDRAW | CS_VREDRAW, the white stock brush); FALSE
    // when that fails. With it clear, unregisters the class when registered.
    static BOOL RegisterWindowClass(BOOL registerClass, HINSTANCE instance);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Layout(int width);
    void Paint(HWND window, CDCState& dc);
    void OnTap(int x, int y) const;
    void ReturnFocus() const;
};
