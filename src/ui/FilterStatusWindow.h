// CFilterStatusWindow: the small framed icon in the bottom-right corner of a
// view that says a category filter is active. The view creates it hidden,
// chooses its icon (a named icon of the image cache) and shows, moves or
// hides it as its filter changes. It is a topmost child that is never
// activated, so it never takes the focus from the view.
//
// Threads: the UI thread only.
#pragma once

#include "ui/ImageCache.h"
#include "ui/Window.h"

class CFilterStatusWindow : public CWindow {
public:
    // Makes the window, hidden, of class "FilterStatWnd", `side` pixels
    // square, and puts it in `parent`'s bottom-right corner. The window, or
    // null when it cannot be made (or this object has one already).
    HWND Create(HWND parent, UINT id, HINSTANCE instance);
    // Moves the window, without sizing it, so that its top-left corner is at
    // (parent's client width - side - 1, parent's client height - side - 1):
    // one pixel in from the parent's bottom-right corner. Nothing unless
    // both windows exist.
    void Reposition();

    // The named icon shown (NAMEDICON_*); the caller repaints.
    void SetIcon(int index) { icon = index; }
    int GetIcon() const { return icon; }
    // Pixels; 0 before Create.
    int GetSide() const { return side; }

protected:
    // A one-pixel white margin, a one-pixel black frame and a white field
    // with the icon; nothing without the icon.
    void OnPaint(CDCState& dc, const PAINTSTRUCT& paint) override;

private:
    int icon = NAMEDICON_FILTER;
    int side = 0;  // the screen's icon size + 6 pixels scaled
};
