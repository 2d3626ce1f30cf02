// The records of the category table: a category's name, colour, time-based
// filter and cached icons.
#pragma once

#include <map>

#include "platform/types.h"
#include "utilities/CeString.h"
#include "utilities/ScopedHandle.h"

// When a category shows: a part shows it from start (inclusive) to end
// (exclusive), in minutes since midnight; the weekday part on Monday to
// Friday, the weekend part on Saturday and Sunday. A filter that is not
// enabled always shows its category.
struct CCategoryTimeFilter {
    DWORD enabled = 0;
    DWORD weekdayOn = 0;
    DWORD weekdayStart = 0;  // 0 .. 1440 minutes
    DWORD weekdayEnd = 0;
    DWORD weekendOn = 0;
    DWORD weekendStart = 0;
    DWORD weekendEnd = 0;
};

// A colour of the table: a COLORREF with its top byte as read;
// CATEGORY_NO_COLOR means none.
constexpr COLORREF CATEGORY_NO_COLOR = 0xFFFFFFFFu;

// A copy of one entry, for readers on any thread.
struct CCategoryEntry {
    CeString name;
    COLORREF color = CATEGORY_NO_COLOR;
    CCategoryTimeFilter filter;
};

struct CCategoryRecord {
    CeString name;  // empty once the category was removed
    COLORREF color = CATEGORY_NO_COLOR;
    CCategoryTimeFilter filter;
    // Loaded icons by the size they are drawn at (DrawnIconSize): the icon
    // and the size it has.
    struct Icon {
        ScopedIcon handle;
        int size = 0;
    };
    std::map<int, Icon> icons;
};
