// COptionFontPick: a font face chosen among the installed font families,
// with the application font cache's face as its default.
#pragma once

#include "options/OptionTextPick.h"

class COptionFontPick : public COptionTextPick {
public:
    COptionFontPick() = default;

    // The families and the default face come from the font-family list and
    // the application font cache.
    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
              const WCHAR* const* families, int familyCount, const WCHAR* defaultFace, BOOL inlineFits);
};
