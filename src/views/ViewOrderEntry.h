// CViewOrderEntry: one entry of the view manager's order table as the
// settings pages, the view selection dialog and the option schema read it
// (CViewManager::ExportOrder).
#pragma once

#include "platform/types.h"

struct CViewOrderEntry {
    static constexpr int kNameSize = 64;  // characters, with the terminator

    int viewId;                  // 0: an empty entry
    int enabled;                 // the user switched the view on
    WCHAR name[kNameSize];       // the view's GetName, at most 63 characters
    WCHAR shortName[kNameSize];  // the view's GetShortName, at most 63 characters
};
