// CPtrList: a growable array of item pointers with the first and last day
// it was filled for; the day container's tasks and contact events and the
// Tasks view's list. It never owns the items and has no lock: each belongs
// to one day container or view.
#pragma once

#include <vector>

#include "platform/types.h"

class COutlookMobilePIMItem;

class CPtrList {
public:
    // Room for `capacity` pointers, the list emptied; FALSE when that fails.
    BOOL Reserve(int capacity);
    // Count and both days 0; the room stays.
    void Clear();
    // Emptied and given its days.
    void SetDays(DWORD first, DWORD last);
    // Appends (growing by six when full); FALSE when there is no room.
    BOOL Add(COutlookMobilePIMItem* item);
    // Null outside 0 .. count - 1.
    COutlookMobilePIMItem* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(items.size()); }
    int GetCapacity() const { return static_cast<int>(items.capacity()); }
    DWORD GetFirstDay() const { return firstDay; }
    DWORD GetLastDay() const { return lastDay; }
    COutlookMobilePIMItem** Data() { return items.data(); }

private:
    DWORD firstDay = 0;
    DWORD lastDay = 0;
    std::vector<COutlookMobilePIMItem*> items;
};
