/*
 * Builds and searches the chain of rows that a view shows. Every append goes through Link, which
 * keeps `first`, `last` and the neighbour pointers in step, and RemoveByOid mends the same
 * pointers when it takes a row out. Positions are not stored: the index methods count from
 * `first`, so a row's index shifts when one before it is removed.
 */
#include "views/ViewNodeList.h"

#include <new>

#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "utilities/DateTime.h"

// Takes a row that is in no list, since both its neighbour pointers are overwritten. In an empty
// list `last` is null, so the row becomes both ends.
CViewNode* CViewNodeList::Link(CViewNode* row) {
    row->prev = last;
    row->next = nullptr;
    if (last != nullptr) {
        last->next = row;
    } else {
        first = row;
    }
    last = row;
    return row;
}

CViewNode* CViewNodeList::Append(int kind, COutlookMobilePIMItem* item, DATE date) {
    // A row that cannot be allocated is dropped; the list stays whole.
    auto* row = new (std::nothrow) CViewNode;
    if (row == nullptr) return nullptr;
    row->date = date;
    row->kind = kind;
    if ((kind >= VNODE_APPOINTMENT && kind <= VNODE_CONTACT) || kind == VNODE_RESERVED) row->pimItem = item;
    return Link(row);
}

CViewNode* CViewNodeList::AppendDayHeader(CDayItems* day, DATE date) {
    auto* row = new (std::nothrow) CViewNode;
    if (row == nullptr) return nullptr;
    row->date = date;
    row->kind = VNODE_HEADER;
    row->headerKind = VNODE_HEADER_DAY;
    row->day = day;
    return Link(row);
}

CViewNode* CViewNodeList::AppendGroupHeader(CTaskList_GroupNode* group, DATE date) {
    auto* row = new (std::nothrow) CViewNode;
    if (row == nullptr) return nullptr;
    row->date = date;
    row->kind = VNODE_HEADER;
    row->headerKind = VNODE_HEADER_GROUP;
    row->group = group;
    return Link(row);
}

// TRUE means only that the day was given: a row that could not be allocated is skipped and the
// rest still follow. The counts are read once, before the first row, and bound the loops below.
BOOL CViewNodeList::AppendDay(CDayItems* day, BOOL withHeading, LinkKindsFinder findLinks) {
    if (day == nullptr) return FALSE;
    const int contacts = day->GetContactCount();
    const int appointments = day->GetAppointmentCount();
    const int tasks = day->GetTaskCount();
    // The day heading's painter finds the busy map and the counts through
    // the container itself, which the heading row points at.
    day->viewContactCount = contacts;
    day->viewAppointmentCount = appointments;
    day->viewTaskCount = tasks;
    day->viewSelf = day;
    const DATE date = day->headingDate;

    if (withHeading) AppendDayHeader(day, date);
    for (int i = 0; i < contacts; ++i) Append(VNODE_CONTACT, day->GetContactAt(i), date);
    for (int i = 0; i < appointments; ++i) {
        COutlookMobileAppointment* appointment = day->GetAppointmentAt(i);
        CViewNode* row = Append(VNODE_APPOINTMENT, appointment, date);
        if (row == nullptr || findLinks == nullptr || appointment == nullptr) continue;
        int kinds = appointment->subject.IsEmpty() ? 0 : findLinks(appointment->subject);
        // The two results are not merged: a web link in the subject and a phone number in the
        // location give LINKKIND_WEB alone.
        if (kinds == 0 && !appointment->location.IsEmpty()) kinds = findLinks(appointment->location);
        row->linkKinds = kinds;
    }
    for (int i = 0; i < tasks; ++i) {
        COutlookMobileTask* task = day->GetTaskAt(i);
        CViewNode* row = Append(VNODE_TASK, task, date);
        if (row == nullptr || findLinks == nullptr || task == nullptr || task->subject.IsEmpty()) continue;
        row->linkKinds = findLinks(task->subject);
    }
    return TRUE;
}

void CViewNodeList::Clear() {
    CViewNode* row = first;
    while (row != nullptr) {
        // Read before the delete, as the row's memory is gone afterwards.
        CViewNode* next = row->next;
        delete row;
        row = next;
    }
    first = nullptr;
    last = nullptr;
}

int CViewNodeList::GetCount() const {
    int count = 0;
    for (const CViewNode* row = first; row != nullptr; row = row->next) ++count;
    return count;
}

// Walks from the start, so a loop over all indexes costs quadratic time; following `next` from
// GetFirst does not.
CViewNode* CViewNodeList::GetAt(int index) const {
    if (index < 0) return nullptr;
    CViewNode* row = first;
    while (row != nullptr && index > 0) {
        row = row->next;
        --index;
    }
    return row;
}

int CViewNodeList::GetHeightUpTo(int index) const {
    int total = 0;
    // `index` counts down to -1, which includes the row asked for: with heights 20, 30 and 40,
    // index 1 gives 50. An index past the end gives the height of the whole list.
    for (const CViewNode* row = first; row != nullptr && index >= 0; row = row->next, --index) total += row->height;
    return total;
}

int CViewNodeList::GetHeightAt(int index) const {
    const CViewNode* row = GetAt(index);
    return row != nullptr ? row->height : 0;
}

DATE CViewNodeList::GetDateAt(int index) const {
    const CViewNode* row = GetAt(index);
    return row != nullptr ? row->date : DATE_NONE;
}

CViewNode* CViewNodeList::FindByOid(CEOID oid) const {
    for (CViewNode* row = first; row != nullptr; row = row->next) {
        if (row->IsItemRow() && row->pimItem != nullptr && row->pimItem->oid == oid) return row;
    }
    return nullptr;
}

// Takes out one row per call, so an item listed under several days keeps its later rows. Pointers
// to the removed row dangle afterwards; the item itself stays.
BOOL CViewNodeList::RemoveByOid(CEOID oid) {
    CViewNode* row = FindByOid(oid);
    if (row == nullptr) return FALSE;
    if (row->prev != nullptr) {
        row->prev->next = row->next;
    } else {
        first = row->next;
    }
    if (row->next != nullptr) {
        row->next->prev = row->prev;
    } else {
        last = row->prev;
    }
    delete row;
    return TRUE;
}

int CViewNodeList::FindIndex(CEOID oid, DATE date, int kind) const {
    if (kind == VNODE_HEADER) {
        const DWORD day = DayNumber(date);
        int index = 0;
        for (const CViewNode* row = first; row != nullptr; row = row->next, ++index) {
            // Headings match by day number, while item rows below need an exactly equal date.
            if (row->kind == VNODE_HEADER && DayNumber(row->date) == day) return index;
        }
        return 0;
    }
    if (oid == 0 || kind == VNODE_RESERVED) return 0;
    const BOOL anyDate = date == DATE_NONE || date == 0.0;
    int found = 0;
    int index = 0;
    for (const CViewNode* row = first; row != nullptr; row = row->next, ++index) {
        if (!row->IsItemRow() || row->pimItem == nullptr || row->pimItem->oid != oid) continue;
        if (anyDate || row->date == date) return index;
        // Remembers the latest row of the item in case no date fits: with its rows at 2 and 5 and
        // a date matching neither, the result is 5.
        found = index;
    }
    return found;
}

// Compares addresses only and never reads through `target`, so null gives -1.
int CViewNodeList::IndexOf(const CViewNode* target) const {
    int index = 0;
    for (const CViewNode* row = first; row != nullptr; row = row->next, ++index) {
        if (row == target) return index;
    }
    return -1;
}
