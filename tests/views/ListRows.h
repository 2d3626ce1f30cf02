// Where the rows of a view's item list stand, as a test taps them: read
// under the view lock, in the list's own coordinates (the view's client
// area when no navigation bar shows). And a tap: the stylus down and up at
// one point.
#pragma once

#include "views/ItemListCtrl.h"
#include "views/View.h"
#include "views/ViewWorker.h"

namespace viewstest {

// The top of row `index`: the heights of the rows above it added up.
inline int RowTop(CView& view, const CItemListCtrl& list, int index) {
    CViewWorker::CLockGuard guard(view.GetWorker());
    return list.GetRows()->GetHeightUpTo(index - 1);
}

inline int RowMiddle(CView& view, const CItemListCtrl& list, int index) {
    CViewWorker::CLockGuard guard(view.GetWorker());
    const CViewNodeList* rows = list.GetRows();
    return rows->GetHeightUpTo(index - 1) + rows->GetHeightAt(index) / 2;
}

// `target` is a view or a list window with BeginTap and EndTap.
template <class TTarget>
void Tap(TTarget& target, int x, int y) {
    target.BeginTap(x, y);
    target.EndTap(x, y);
}

}  // namespace viewstest
