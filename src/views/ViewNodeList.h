// CViewNodeList: the rows a view's loader builds from the PIM data and hands
// to the item list engine: a doubly linked list of CViewNode. The Agenda and
// Today views fill it day by day from their day containers, the Tasks view
// from its task groups, the Search view from its results.
//
// The list owns its rows, not their items. It has no lock of its own: it is
// built and cleared by its view's loader and read by the painter and the UI
// thread, all under the view's lock.
#pragma once

#include "views/ViewNode.h"

// The kinds of links (LINKKIND_*) in a text; AppendDay asks it for the texts
// of appointments and tasks.
using LinkKindsFinder = int (*)(const WCHAR* text);

class CViewNodeList {
public:
    CViewNodeList() = default;
    ~CViewNodeList() { Clear(); }
    CViewNodeList(const CViewNodeList&) = delete;
    CViewNodeList& operator=(const CViewNodeList&) = delete;

    // A row of an item kind (1, 2, 3 or 5) at the end; any other kind gives
    // a row without item. Null when the row cannot be allocated.
    CViewNode* Append(int kind, COutlookMobilePIMItem* item, DATE date);
    // A heading row at the end: a day heading for the day container, or a
    // task group heading.
    CViewNode* AppendDayHeader(CDayItems* day, DATE date);
    CViewNode* AppendGroupHeader(CTaskList_GroupNode* group, DATE date);
    // The day's rows: its heading (when asked), then its contact events,
    // appointments and tasks in the container's order, each with the day's
    // date. With `findLinks`, appointment rows get the links of their subject
    // (of their location when the subject has none) and task rows those of
    // their subject. Completes the container's counts for its heading.
    // FALSE for a null container.
    BOOL AppendDay(CDayItems* day, BOOL withHeading, LinkKindsFinder findLinks);

    void Clear();
    BOOL IsEmpty() const { return first == nullptr; }
    int GetCount() const;
    CViewNode* GetFirst() const { return first; }
    CViewNode* GetLast() const { return last; }
    // Null for an index outside 0 .. count - 1.
    CViewNode* GetAt(int index) const;
    // The heights of rows 0 to `index` added up; 0 for a negative index.
    int GetHeightUpTo(int index) const;
    // 0 when there is no such row.
    int GetHeightAt(int index) const;
    // DATE_NONE when there is no such row.
    DATE GetDateAt(int index) const;
    // The first item row (kinds 1 to 3) whose item has the id; null for none.
    CViewNode* FindByOid(CEOID oid) const;
    // Unlinks and deletes the row FindByOid finds; FALSE when there is none.
    BOOL RemoveByOid(CEOID oid);
    // The row's position: for VNODE_HEADER, the first heading on the date's
    // day; for kinds 1 to 3 and an id, the row of that item on the date (the
    // first of its rows when the date is DATE_NONE or 0, the last row of the
    // item when none is on that date). 0 when nothing matches, as for row 0.
    int FindIndex(CEOID oid, DATE date, int kind) const;
    // The position of a row of this list; -1 when it is not in the list.
    int IndexOf(const CViewNode* row) const;

private:
    CViewNode* Link(CViewNode* row);

    CViewNode* first = nullptr;
    CViewNode* last = nullptr;
};
