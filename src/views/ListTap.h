// CListTap: a tap on an item list, remembered from the stylus going down to
// its coming up by what it hit (the row's index, its item's id, kind and
// day, and whether it was selected already), never by a pointer into rows
// that a rebuild may free in between. Only a tap that comes up on the row it
// went down on counts; what it then does is the view's.
//
// Threads: the UI thread. Begin and RowUnder read the list, so they are
// called under the view lock that guards its rows; the lock is never held
// across what the tap opens.
#pragma once

#include "views/RowInfo.h"

class CItemListCtrl;
class CViewNode;

struct CListTap {
    int index = -1;
    CEOID oid = 0;
    int kind = VNODE_NONE;
    DATE date = DATE_NONE;
    BOOL wasSelected = FALSE;

    // The stylus went down at a point in the list's own coordinates: the row
    // under it is remembered and selected. No tap when the list is not laid
    // out or no row is there.
    static CListTap Begin(CItemListCtrl& list, int x, int y);
    // The row under the point where the stylus came up, copied (invalid when
    // the list is not laid out or no row is there), and that row itself for
    // a caller that acts on it under the same hold of the lock. *inIcon: on
    // its check box while selected.
    static CRowInfo RowUnder(CItemListCtrl& list, int x, int y, BOOL* inIcon, CViewNode** node = nullptr);

    // The tap as it began; none is left behind, whatever the tap does next.
    CListTap Take();
    // `row` is the row the tap began on: the same place and the same item
    // (the rows may have been rebuilt in between).
    BOOL IsSameRow(const CRowInfo& row) const;
};
