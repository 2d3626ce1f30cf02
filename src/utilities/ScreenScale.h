// Screen scaling: every pixel size of the program is designed for a 96-dpi
// screen and scaled to the device's with ScaleMulDiv. The screen's dots per
// inch are read once and kept; the small sizes most drawing code needs (a
// 1-pixel line, a 2-pixel gap) are scaled once into a table.
//
// Threads: the table and the two cached DPI values are filled by the
// application object's constructor, before any worker thread starts, and
// only read afterwards; the read-once flags are published after their value,
// so a thread that sees a flag set also sees the value.
#pragma once

#include "platform/types.h"

// (|value| x numerator + denominator / 2) / denominator, given the sign of
// value: the magnitude is rounded half up, so the result is symmetric around 0
// (ScaleMulDiv(-3, 120, 96) is -4, ScaleMulDiv(3, 120, 96) is 4). Worked out
// in 64 bits; 0 for a denominator of 0; clamped to the int range.
int ScaleMulDiv(int value, int numerator, int denominator);

// GetDeviceCaps of a screen DC taken and released for the call; -1 when no
// screen DC can be had.
int GetScreenDeviceCaps(int index);
// LOGPIXELSX and LOGPIXELSY of the screen, read on first use and kept (-1
// when no screen DC could be had then).
int GetScreenDpiX();
int GetScreenDpiY();

// The scaled small sizes: for each of -1 and 1 to 12, the value scaled to the
// horizontal and to the vertical DPI.
struct CScaledSizeTable {
    int dpiX;  // 0 until InitScaledSizeTable ran
    int dpiY;
    int x[13];  // [0] is -1 scaled, [n] is n scaled (1 to 12)
    int y[13];
};
// Fills the table once; a later call does nothing once the horizontal DPI is
// set.
void InitScaledSizeTable();
const CScaledSizeTable& GetScaledSizeTable();
// One entry of the table (value -1 or 1 to 12); other values are scaled on
// the spot.
int ScaledX(int value);
int ScaledY(int value);

// ScaleMulDiv(2, horizontal DPI, 96).
int Scaled2Pixels();
// The side of the icons drawn in the screen's controls: 22 pixels on the
// 128- and 131-dpi screens, 32 above 131 dpi, 16 otherwise (horizontal DPI).
int GetScreenIconSize();
// All four coordinates 0.
void ZeroRect(RECT& rect);
