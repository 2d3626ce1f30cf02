/*
 * Keeps the pointers in a vector and turns its std::bad_alloc into a FALSE result, so callers test
 * a return value instead of catching an exception.
 */
#include "pim/PtrList.h"

#include <new>

BOOL CPtrList::Reserve(int capacity) {
    items.clear();
    try {
        items.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

void CPtrList::Clear() {
    items.clear();
    firstDay = lastDay = 0;
}

void CPtrList::SetDays(DWORD first, DWORD last) {
    items.clear();
    firstDay = first;
    lastDay = last;
}

BOOL CPtrList::Add(COutlookMobilePIMItem* item) {
    try {
        // Growth is by a fixed six, so an empty list gets room for 6, then 12.
        if (items.size() == items.capacity()) items.reserve(items.capacity() + 6);
        items.push_back(item);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

COutlookMobilePIMItem* CPtrList::GetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(index)];
}
