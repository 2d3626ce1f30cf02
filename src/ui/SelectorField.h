// What the selector controls (the time control, the reminder lead-time
// control, the month and year selector) draw alike: a field's text, the
// focused field's highlight and the arrows above and below it that say Up
// and Down step it.
#pragma once

#include "platform/gdi.h"

// The device is a Smartphone: Enter steps instead of confirming, digit keys
// type, and the arrows are drawn smaller. From the widgets' record when it
// names a device, else asked once and kept.
bool SelectorOnSmartphone();

// The up arrow above `field` (its base 2 pixels above the top) and the down
// arrow below it (its top 2 pixels below the bottom), in black, on the
// field's centre column: a field of even width is taken one pixel wider so
// that it has one.
void DrawFieldArrows(HDC dc, const RECT& field, bool smartphone);

// `text` centred on one line in `field` with a transparent background. A
// focused field is a rounded rectangle in the highlight colour, its text in
// the window colour, with its arrows; any other field's text is black.
void PaintSelectorField(HDC dc, const RECT& field, const WCHAR* text, bool focused, bool smartphone);
