// What the time control and the reminder lead-time control do alike with
// their window: hit tests and text extents for their layout, painting at
// once, and handing Enter and Right on to the dialog around them.
#pragma once

#include "platform/gdi.h"
#include "platform/user.h"

// (x, y) lies in `rect`, its right and bottom edges outside.
bool SelectorContains(const RECT& rect, int x, int y);
// The extent of `text` in the DC's font; 0 by 0 for an empty text.
SIZE SelectorTextExtent(HDC dc, const WCHAR* text);
// Every change of a selector shows at once.
void RepaintSelector(HWND window);
// WM_PAINT: `paint` draws into the window's paint DC.
void PaintSelector(HWND window, void (*paint)(HDC));
// Enter on a touch screen: the dialog holding `window` takes it as OK.
void ConfirmSelectorDialog(HWND window);
// Right on the last field: the focus goes on to the dialog's next control.
// False, with the focus left where it was, when there is no other.
bool FocusNextDialogControl(HWND window);
