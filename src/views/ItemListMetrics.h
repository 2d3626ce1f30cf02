// CItemListMetrics: the pixel sizes an item list lays out and paints with,
// computed from its fonts and the screen at each layout and paint.
#pragma once

struct CItemListMetrics {
    int margin = 0;          // 3 scaled pixels, left and right
    int rightEdge = 0;       // the last column text may use
    int fullWidth = 0;       // the list's width minus one
    int textWidth = 0;       // rightEdge - margin + 1
    int iconGap = 0;         // 2 scaled pixels
    int textLineHeight = 0;  // text font height plus external leading
    int textIconSize = 0;    // icons on text lines
    int textColumn = 0;      // textIconSize + iconGap
    int textIconOffset = 0;  // centres an icon in a text line
    int dateLineHeight = 0;  // date font height plus external leading
    int dateIconSize = 0;
    int dateColumn = 0;
    int dateIconOffset = 0;

    // The width a row's subject is broken into lines at, for the row's
    // indent. Layout counts the lines at it and paint breaks them again at
    // it: at any other width a measured line could go unpainted.
    int WrapWidth(int indent) const { return textWidth - indent + 1; }
};
