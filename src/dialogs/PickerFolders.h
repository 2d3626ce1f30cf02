// The program's folders the pickers list: the icon sets below "Icons" and
// the themes (with their palettes) below "Themes", both next to the program
// file, as the application lays its folders out. Each path ends with a
// backslash; the empty text when the program's path cannot be had.
#pragma once

#include "utilities/CeString.h"

CeString GetIconsFolder();
CeString GetThemesFolder();
