/*
 * Begin records and selects the row under the stylus, RowUnder finds the row at release, and
 * IsSameRow compares the two; Take empties the stored tap as it hands it over.
 */
#include "views/ListTap.h"

#include <utility>

#include "views/ItemListCtrl.h"

CListTap CListTap::Begin(CItemListCtrl& list, int x, int y) {
    CListTap tap;
    if (!list.IsLaidOut()) return tap;
    // Read before HitTestSelect moves the selection; afterwards every tapped row would look
    // already selected.
    const int before = list.GetSelectedIndex();
    const int index = list.HitTest(x, y, nullptr);
    if (index < 0) return tap;
    const CRowInfo row = list.GetRowInfo(index);
    tap.index = index;
    tap.oid = row.oid;
    tap.kind = row.kind;
    tap.date = row.date;
    tap.wasSelected = index == before;
    list.HitTestSelect(x, y, nullptr);
    return tap;
}

CRowInfo CListTap::RowUnder(CItemListCtrl& list, int x, int y, BOOL* inIcon, CViewNode** node) {
    // Cleared first, so both early returns leave the caller a null row.
    if (node != nullptr) *node = nullptr;
    if (!list.IsLaidOut()) return CRowInfo();
    CViewNode* hit = list.HitTestIcon(x, y, inIcon);
    if (hit == nullptr) return CRowInfo();
    if (node != nullptr) *node = hit;
    return list.GetRowInfo(list.GetRows()->IndexOf(hit));
}

CListTap CListTap::Take() { return std::exchange(*this, CListTap()); }

BOOL CListTap::IsSameRow(const CRowInfo& row) const { return row.IsValid() && row.index == index && row.oid == oid; }
