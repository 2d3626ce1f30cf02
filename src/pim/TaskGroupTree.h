// CTaskGroupTree: the groups the Tasks view lists its tasks under, for one
// grouping mode (TASKGROUP_*): the fixed groups of the date, completion,
// priority, sensitivity and "all" modes, or a group per subject or per
// category met. It also keeps which groups are expanded across rebuilds: a
// bit mask for the fixed groups and a list of names for the category
// groups.
//
// The view offers the tasks already sorted; every group keeps the order in
// which it took them. The tree, its groups and their tasks are used only
// under the Tasks view's lock.
#pragma once

#include "pim/CategoryItemsVariable.h"
#include "pim/TaskGroupNode.h"

class CTaskGroupTree {
public:
    CTaskGroupTree() = default;
    ~CTaskGroupTree();
    CTaskGroupTree(const CTaskGroupTree&) = delete;
    CTaskGroupTree& operator=(const CTaskGroupTree&) = delete;

    // Collects the expand state, frees the groups, then makes the fixed
    // groups of `mode` (a value of 12 or more means TASKGROUP_CATEGORY) for
    // today, in `ascending` order ("Tasks.GroupOrder" 1) or the reverse.
    void BuildGroups(int mode, BOOL ascending);
    void BuildGroups(int mode, BOOL ascending, DWORD today);
    // Offers the task to the groups (making the subject or category groups
    // it needs); TRUE when some group took it.
    BOOL AddTask(COutlookMobileTask* task);
    // Orders the groups by label ignoring case, A to Z when `ascending`;
    // groups with equal labels keep their order.
    void SortGroupsByName(BOOL ascending);

    DWORD GetExpandMask() const { return expandMask; }
    void SetExpandMask(DWORD mask) { expandMask = mask; }
    // Sets or clears one bit of the mask (a group going away does it).
    void SetExpandBit(DWORD bit, BOOL on);
    void GetExpandedNames(CCategoryItemsVariable* out) const;
    void SetExpandedNames(const CCategoryItemsVariable* names);
    // The groups' expanded flags into the mask and the names.
    void CollectExpandState();
    // The mask and the names onto the groups: a fixed group is expanded when
    // its bit is set, every group of the "all" mode is, a category group
    // when its name is listed; the others are collapsed.
    void ApplyExpandState();
    // Collapses every group when any is expanded, else expands them all.
    void ToggleAllExpanded();

    int GetMode() const { return mode; }
    DWORD GetToday() const { return today; }
    CTaskList_GroupNode* GetFirst() const { return first; }
    CTaskList_GroupNode* GetLast() const { return last; }
    int GetGroupCount() const;
    // Null outside 0 .. count - 1.
    CTaskList_GroupNode* GetAt(int index) const;

private:
    void FreeGroups();
    void Append(CTaskList_GroupNode* group);
    // The first group whose label matches; null for none.
    CTaskList_GroupNode* FindByName(const WCHAR* name) const;

    CTaskList_GroupNode* last = nullptr;
    CTaskList_GroupNode* first = nullptr;
    int mode = -1;
    DWORD today = 0;
    DWORD expandMask = 0;
    CCategoryItemsVariable expandedNames;
};
