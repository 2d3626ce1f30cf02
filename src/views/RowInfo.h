// CRowInfo: what the UI thread needs of a row, copied under the view lock,
// so that it can act on the row (open a preview, run a menu, toggle a task)
// after it has let the lock go, when the row itself may already be gone.
#pragma once

#include "utilities/DateTime.h"
#include "views/ViewNode.h"

struct CRowInfo {
    int index = -1;  // -1: no row
    int kind = VNODE_NONE;
    int headerKind = 0;
    CEOID oid = 0;          // kinds 1 to 3
    DATE date = DATE_NONE;  // the day of the row
    // Appointments.
    DATE start = DATE_NONE;
    DATE end = DATE_NONE;
    BOOL allDay = FALSE;
    // Tasks: as the row shows them.
    BOOL complete = FALSE;
    LONG importance = 1;

    BOOL IsValid() const { return index >= 0; }
    BOOL IsItem() const { return kind >= VNODE_APPOINTMENT && kind <= VNODE_CONTACT; }

    // The row's facts (the row may be null: no row). `shownComplete` is how
    // a task row shows its completion.
    static CRowInfo From(const CViewNode* row, int index, BOOL shownComplete);
};
