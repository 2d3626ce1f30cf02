// ResizeIcon: draws an icon again at another size, replacing it.
#pragma once

#include "platform/gdi.h"

// Draws the icon's mask into a bitmap compatible with the screen and its
// image into a bitmap of the screen's depth, both width x height; when both
// draws succeed the old icon is destroyed and *icon becomes the new one.
// FALSE, and *icon untouched, otherwise.
BOOL ResizeIcon(HICON* icon, int width, int height);
