// CPaletteGrid: the palette chooser's 8 x 8 colour cells: their colours
// (the built-in palette, with a "palette.dat" read over it), the selected
// cell, where each cell lies in the grid window and how the grid is drawn
// and stepped through with the keys. Cells are numbered 0 to 63 in row
// order here (the top-left cell is 0, the bottom-right 63).
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

class CPaletteGrid {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 8;
    static constexpr int kCellCount = kColumns * kRows;

    // The built-in colours, cell by cell.
    static COLORREF BuiltInColor(int cell);

    CPaletteGrid();

    void ResetToBuiltIn();
    // Reads a palette file (UTF-16 Key=Value pairs: a cell number 1 to 64,
    // the colour as hexadecimal RRGGBB) over the current colours; cells the
    // file does not name, keys outside 1 to 64 and values that are not a
    // colour are left alone. What the file reader returned: the number of
    // pairs, 0 or -1 when nothing could be read.
    int ReadFile(const WCHAR* path);

    COLORREF GetColor(int cell) const;
    // The first cell of that colour, 0 when none has it.
    int FindColor(COLORREF color) const;

    int GetSelected() const { return selected; }
    void Select(int cell);
    // The cell a key moves to from the selected one: Left stops at the first
    // cell, Right wraps from the last to the first, Up and Down move a row
    // when that stays inside the grid. The selected cell for other keys.
    int CellAfterKey(UINT virtualKey) const;

    // Places the cells in a grid window of `width` x `height` pixels on a
    // screen of the given dots per inch.
    void Layout(int width, int height, int dpiX, int dpiY);
    const RECT& GetCellRect(int cell) const { return cells[cell].rect; }
    // The cell at a point of the grid window, -1 when none.
    int HitTest(POINT point) const;
    // Draws the whole grid (white background, framed cells, the selected
    // cell larger with a highlight ring) into `dc` over `area`.
    void Paint(HDC dc, const RECT& area, int dpiX, int dpiY) const;

private:
    struct Cell {
        RECT rect;
        COLORREF color;
    };
    Cell cells[kCellCount];
    int selected = 0;
};
