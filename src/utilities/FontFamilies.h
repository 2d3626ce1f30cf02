// CFontFamilies: the names of the font families installed on the device,
// from which the "App.Font" option offers its choices. Used on the UI thread.
#pragma once

#include <vector>

#include "platform/gdi.h"
#include "utilities/CeString.h"

class CFontFamilies {
public:
    CFontFamilies();
    ~CFontFamilies();
    CFontFamilies(const CFontFamilies&) = delete;
    CFontFamilies& operator=(const CFontFamilies&) = delete;

    // Lists the screen's font families again: a first pass counts them, a
    // second stores at most that many names.
    void Enumerate();
    // Null for an index below 0 or not below GetCount.
    const WCHAR* GetName(int index) const;
    int GetCount() const { return count; }
    void Clear();

private:
    static int CALLBACK EnumProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM param);

    BOOL counting = FALSE;
    int count = 0;
    std::vector<CeString> names;
    int enumerated = 0;  // running count during an enumeration
};
