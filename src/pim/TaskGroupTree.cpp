/*
 * Holds the grouping tree as a doubly linked list of headings that it owns. BuildGroups starts a
 * new list and makes the fixed groups of the mode; AddTask then files each task, making subject
 * and category groups as new names turn up. Expanded state outlives the groups in a bit mask and a
 * list of category names: it is collected before the old groups go, and ApplyExpandState puts it
 * back once the new ones exist.
 */
#include "pim/TaskGroupTree.h"

#include <algorithm>
#include <new>
#include <vector>

#include "pim/OutlookMobileTask.h"
#include "pim/PimText.h"
#include "platform/crt.h"
#include "utilities/DateTime.h"

CTaskGroupTree::~CTaskGroupTree() { FreeGroups(); }

// Each group's destructor calls SetExpandBit on this tree, so the mask must still exist while the
// list is freed. The next pointer is read before the delete, as it goes with the group.
void CTaskGroupTree::FreeGroups() {
    CTaskList_GroupNode* group = first;
    first = nullptr;
    last = nullptr;
    while (group != nullptr) {
        CTaskList_GroupNode* following = group->next;
        delete group;
        group = following;
    }
}

// Overwrites both links, so it serves for a new group and for relinking an old one. The list owns
// the group from here on.
void CTaskGroupTree::Append(CTaskList_GroupNode* group) {
    group->prev = last;
    group->next = nullptr;
    if (last != nullptr) {
        last->next = group;
    } else {
        first = group;
    }
    last = group;
}

void CTaskGroupTree::BuildGroups(int newMode, BOOL ascending) {
    BuildGroups(newMode, ascending, DayNumber(TodayPlusDays(0)));
}

// The state must be collected before the groups are freed, because their destructors save only the
// bits and not the category names. New groups start expanded until ApplyExpandState is called.
void CTaskGroupTree::BuildGroups(int newMode, BOOL ascending, DWORD day) {
    CollectExpandState();
    FreeGroups();
    today = day;
    // The cast makes a negative mode a huge number, so one test covers both ends: -1 and 12 become
    // the category mode, while 0 to 11 are kept.
    mode = static_cast<unsigned>(newMode) < 12 ? newMode : TASKGROUP_CATEGORY;
    TaskGroupKind kinds[kMaxFixedGroups];
    const int count = GetTaskGroupKinds(mode, ascending, kinds);
    for (int i = 0; i < count; ++i) {
        // When memory runs out the group is left out and the rest are still made.
        if (auto* group = new (std::nothrow) CTaskList_FixedNode(this, kinds[i])) Append(group);
    }
}

CTaskList_GroupNode* CTaskGroupTree::FindByName(const WCHAR* name) const {
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next)
        if (group->CompareName(name)) return group;
    return nullptr;
}

BOOL CTaskGroupTree::AddTask(COutlookMobileTask* task) {
    if (task == nullptr) return FALSE;
    if (mode == TASKGROUP_SUBJECT) {
        // Tasks without a subject share the placeholder text as their key, so a task whose subject
        // is that very text joins them.
        const WCHAR* key = task->subject.IsEmpty() ? PimText(IDS_NO_SUBJECT) : task->subject.c_str();
        CTaskList_GroupNode* group = FindByName(key);
        if (group == nullptr) {
            group = new (std::nothrow) CTaskList_SubjectNode(this, key);
            if (group == nullptr) return FALSE;
            Append(group);
        }
        return group->Add(task);
    }
    if (mode == TASKGROUP_CATEGORY) {
        const int count = task->categories.GetCount();
        if (count == 0) {
            // An empty name matches only an empty label, which is how the group of tasks without
            // categories is found again.
            CTaskList_GroupNode* group = FindByName(u"");
            if (group == nullptr) {
                group = new (std::nothrow) CTaskList_CategoryNode(this, u"");
                if (group == nullptr) return FALSE;
                Append(group);
            }
            return group->Add(task);
        }
        BOOL taken = FALSE;
        for (int i = 0; i < count; ++i) {
            const WCHAR* category = task->categories.GetItem(i);
            BOOL matched = FALSE;
            for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) {
                if (!group->CompareName(category)) continue;
                matched = TRUE;
                // Add stands before the || so that it runs even when an earlier group has taken
                // the task. The fixed groups below rely on the same order.
                taken = group->Add(task) || taken;
            }
            if (matched) continue;
            if (auto* group = new (std::nothrow) CTaskList_CategoryNode(this, category)) {
                Append(group);
                taken = group->Add(task) || taken;
            }
        }
        return taken;
    }
    BOOL taken = FALSE;
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) {
        // The fixed rules compare dates with this day, so it is set before Add. Without groups the
        // task is not taken.
        group->today = today;
        taken = group->Add(task) || taken;
    }
    return taken;
}

// The pointers are copied out first because Append rewrites the links. Both directions use a
// strict comparison, as the sort requires, and labels equal but for case keep their present order.
void CTaskGroupTree::SortGroupsByName(BOOL ascending) {
    std::vector<CTaskList_GroupNode*> groups;
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) groups.push_back(group);
    std::stable_sort(groups.begin(), groups.end(), [ascending](CTaskList_GroupNode* a, CTaskList_GroupNode* b) {
        const int c = _wcsicmp(a->GetLabel().c_str(), b->GetLabel().c_str());
        return ascending ? c < 0 : c > 0;
    });
    first = nullptr;
    last = nullptr;
    for (CTaskList_GroupNode* group : groups) Append(group);
}

void CTaskGroupTree::SetExpandBit(DWORD bit, BOOL on) {
    if (on) {
        expandMask |= bit;
    } else {
        expandMask &= ~bit;
    }
}

void CTaskGroupTree::GetExpandedNames(CCategoryItemsVariable* out) const {
    if (out != nullptr) out->Parse(expandedNames.GetJoinedText());
}

// Call this after BuildGroups, which clears the names through CollectExpandState, and before
// ApplyExpandState, which reads them.
void CTaskGroupTree::SetExpandedNames(const CCategoryItemsVariable* names) {
    if (names != nullptr) expandedNames.Parse(names->GetJoinedText());
}

// The names are rebuilt from the groups now listed, while the mask changes only in the bits of
// those groups and so keeps the state of other modes.
void CTaskGroupTree::CollectExpandState() {
    expandedNames.Clear();
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) {
        if (group->IsCategoryGroup()) {
            const auto* category = static_cast<const CTaskList_CategoryNode*>(group);
            if (group->IsExpanded() && !category->GetCategoryName().IsEmpty())
                expandedNames.Add(category->GetCategoryName());
        } else if (group->GetExpandBit() != 0) {
            SetExpandBit(group->GetExpandBit(), group->IsExpanded());
        }
    }
}

void CTaskGroupTree::ApplyExpandState() {
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) {
        // Subject and category groups have bit 0 and fail the mask test. A category is then looked
        // up by name; a subject group, or the group without a category, ends up collapsed.
        BOOL expanded = (group->GetExpandBit() & expandMask) != 0 || mode == TASKGROUP_ALL;
        if (!expanded && mode == TASKGROUP_CATEGORY && group->IsCategoryGroup()) {
            const CeString& name = static_cast<const CTaskList_CategoryNode*>(group)->GetCategoryName();
            expanded = !name.IsEmpty() && expandedNames.Contains(name);
        }
        group->SetExpanded(expanded);
    }
}

// One open group is enough to close them all; only when all are closed does it open them.
void CTaskGroupTree::ToggleAllExpanded() {
    BOOL anyExpanded = FALSE;
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next)
        anyExpanded = anyExpanded || group->IsExpanded();
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) group->SetExpanded(!anyExpanded);
}

int CTaskGroupTree::GetGroupCount() const {
    int count = 0;
    for (CTaskList_GroupNode* group = first; group != nullptr; group = group->next) ++count;
    return count;
}

CTaskList_GroupNode* CTaskGroupTree::GetAt(int index) const {
    CTaskList_GroupNode* group = first;
    for (int i = 0; group != nullptr && i < index; ++i) group = group->next;
    // A negative index skips the loop and would give the first group, hence the test. An index
    // past the end has already run to null.
    return index >= 0 ? group : nullptr;
}
