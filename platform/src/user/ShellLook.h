// How the shell's own windows look (the top bar, the menu bar, popup menus,
// message boxes): their sizes at the device's dpi, fonts and colours. The
// fonts are made once and kept for the life of the process (the GDI's
// objects may be used from any thread).
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi.h"

namespace pal::look {

// Pixels at 96 dpi, scaled to the device's dpi.
int Scaled(int pixelsAt96);

HFONT TextFont();  // menus, message texts
HFONT BoldFont();  // soft keys, titles, buttons

// The bars: a dark band with light text.
constexpr COLORREF kBarBackground = RGB(32, 56, 100);
constexpr COLORREF kBarText = RGB(255, 255, 255);
constexpr COLORREF kBarGrayText = RGB(140, 152, 176);
constexpr COLORREF kBarDivider = RGB(92, 112, 150);
constexpr COLORREF kBarPressed = RGB(70, 104, 168);

// A text as a label shows it: "&x" becomes "x" and "&&" becomes "&".
std::u16string WithoutMnemonics(std::u16string_view text);

// Draws `text` in one line, vertically centred in `rect`, clipped to it.
void DrawLabel(HDC dc, std::u16string_view text, const RECT& rect, UINT align, COLORREF colour, HFONT font);

}  // namespace pal::look
