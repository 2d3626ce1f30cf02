// CPimNotification: one queued change of the PIM store.
#pragma once

#include "platform/types.h"

struct CPimNotification {
    UINT message = 0;  // PIMCHANGE_*
    CEOID oid = 0;     // the item
    UINT folder = 0;   // PIMFOLDER_*
};
