// Small drawing helpers: a solid rectangle, a tiled picture, a horizontal
// gradient.
#pragma once

#include "platform/commctrl.h"
#include "platform/gdi.h"

// Fills the rectangle with the colour by an opaque empty text output; the
// DC's background colour is put back.
void FillSolidRect(HDC dc, const RECT* rect, COLORREF color);

// Repeats image `index` of the list over the rectangle, column by column
// from the left, each column from the top, stepping by the list's image
// size; the last column and row are cut to the rectangle, so nothing is
// drawn outside it.
void TileImage(HDC dc, const RECT* rect, HIMAGELIST list, int index);

// A horizontal gradient from `left` at the left edge to `right` at the
// right edge; the rectangle's bottom row is included, its right column not.
void FillGradient(HDC dc, const RECT* rect, COLORREF left, COLORREF right);
