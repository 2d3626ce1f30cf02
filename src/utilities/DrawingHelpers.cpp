/*
 * Draws straight onto the caller's DC. The three functions are independent of each other, keep no
 * state between calls and draw nothing for a null rectangle.
 */
#include "utilities/DrawingHelpers.h"

void FillSolidRect(HDC dc, const RECT* rect, COLORREF color) {
    if (!rect) return;
    const COLORREF previous = SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, rect, u"", 0, nullptr);
    SetBkColor(dc, previous);
}

void TileImage(HDC dc, const RECT* rect, HIMAGELIST list, int index) {
    int width = 0, height = 0;
    // A list without a size would never step on.
    if (!rect || !ImageList_GetIconSize(list, &width, &height) || width <= 0 || height <= 0) return;
    for (int x = rect->left; x < rect->right; x += width) {
        // The last column is cut: a rectangle 50 pixels wide with 16-pixel images gets columns of
        // 16, 16, 16 and 2.
        const int columnWidth = rect->right - x < width ? rect->right - x : width;
        for (int y = rect->top; y < rect->bottom; y += height) {
            const int rowHeight = rect->bottom - y < height ? rect->bottom - y : height;
            ImageList_DrawEx(list, index, dc, x, y, columnWidth, rowHeight, CLR_DEFAULT, CLR_DEFAULT, ILD_IMAGE);
        }
    }
}

void FillGradient(HDC dc, const RECT* rect, COLORREF left, COLORREF right) {
    if (!rect) return;
    // COLOR16 channels are 16 bits wide, so the 8-bit value goes into the high byte: 0x80 becomes
    // 0x8000.
    auto channel = [](BYTE value) { return static_cast<COLOR16>(value << 8); };
    TRIVERTEX vertices[2] = {
        {rect->left, rect->top, channel(GetRValue(left)), channel(GetGValue(left)), channel(GetBValue(left)), 0},
        {rect->right, rect->bottom + 1, channel(GetRValue(right)), channel(GetGValue(right)), channel(GetBValue(right)),
         0},
    };
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
}
