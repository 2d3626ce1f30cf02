/*
 * Keeps the tasks listed under one heading and builds the heading's texts. A task comes in through
 * Add, where a fixed node tests it and the other nodes take it outright; what is stored is the
 * bare pointer. Each node holds its own expanded flag, and one with an expand bit hands that flag
 * to its tree when it is destroyed.
 */
#include "pim/TaskGroupNode.h"

#include <string>

#include "pim/OutlookMobileTask.h"
#include "pim/PimText.h"
#include "pim/TaskGroupTree.h"
#include "platform/crt.h"

namespace {

// The length is tested before the character, so the scan does not read beyond maxChars. Null gives
// an empty string.
CeString Cut(const WCHAR* text, int maxChars) {
    CeString out;
    if (text == nullptr) return out;
    int length = 0;
    while (length < maxChars && text[length] != 0) ++length;
    out.Init(text, length);
    return out;
}

}  // namespace

CTaskList_GroupNode::CTaskList_GroupNode(CTaskGroupTree* tree, DWORD bit) : owner(tree), expandBit(bit) {}

CTaskList_GroupNode::~CTaskList_GroupNode() {
    // The tree must still be alive here. Subject and category nodes have bit 0 and write nothing.
    if (owner != nullptr && expandBit != 0) owner->SetExpandBit(expandBit, expanded);
}

void CTaskList_GroupNode::AppendTask(COutlookMobileTask* task) {
    if (task != nullptr) tasks.push_back(task);
}

COutlookMobileTask* CTaskList_GroupNode::GetTask(int index) const {
    return index >= 0 && index < GetCount() ? tasks[static_cast<size_t>(index)] : nullptr;
}

BOOL CTaskList_GroupNode::CompareName(const WCHAR* name) const {
    if (name == nullptr || name[0] == 0) return label.IsEmpty();
    // Labels are cut to the same length, so a longer name still finds the group made from it.
    // Names that differ only after that length share a group.
    return _wcsnicmp(label.c_str(), name, kTaskGroupNameChars) == 0;
}

CeString CTaskList_GroupNode::GetCaption() const {
    const WCHAR* shown = label.IsEmpty() ? PimText(IDS_NONE) : label.c_str();
    CeString out;
    if (title.IsEmpty()) {
        out = shown;
    } else {
        out = title;
        out.Append(u" : ");
        out.Append(shown);
    }
    return out;
}

CeString CTaskList_GroupNode::GetCountCaption() const {
    CeString out(u"(");
    if (GetCount() == 1) {
        out.Append(PimText(IDS_GROUP_ONE_TASK));
    } else {
        out.Append(FormatTaskCount(PimText(IDS_GROUP_TASK_COUNT), GetCount()));
    }
    out.Append(u")");
    return out;
}

CTaskList_FixedNode::CTaskList_FixedNode(CTaskGroupTree* tree, TaskGroupKind which)
    : CTaskList_GroupNode(tree, GetTaskGroupKindInfo(which).bit), kind(which) {
    const CTaskGroupKindInfo& info = GetTaskGroupKindInfo(which);
    if (info.titleId != 0) title = PimText(info.titleId);
    label = PimText(info.labelId);
}

BOOL CTaskList_FixedNode::Add(COutlookMobileTask* task) {
    // The rule reads today, so it must be set before this call.
    if (task == nullptr || !IsTaskInGroup(kind, *task, today)) return FALSE;
    AppendTask(task);
    return TRUE;
}

CTaskList_SubjectNode::CTaskList_SubjectNode(CTaskGroupTree* tree, const WCHAR* subject)
    : CTaskList_GroupNode(tree, 0) {
    label = Cut(subject, kTaskGroupNameChars);
}

BOOL CTaskList_SubjectNode::Add(COutlookMobileTask* task) {
    if (task == nullptr) return FALSE;
    AppendTask(task);
    return TRUE;
}

CTaskList_CategoryNode::CTaskList_CategoryNode(CTaskGroupTree* tree, const WCHAR* category)
    : CTaskList_GroupNode(tree, 0) {
    label = Cut(category, kTaskGroupNameChars);
    // This shorter name, not the label, is what the tree remembers for an expanded category.
    categoryName = Cut(category, kTaskGroupCategoryChars);
    // The tree casts a node to CTaskList_CategoryNode when this is set, so no other class may set
    // it.
    categoryGroup = TRUE;
}

// Checking the last entry is enough because the tree offers a task for all its categories before
// the next task comes.
BOOL CTaskList_CategoryNode::Add(COutlookMobileTask* task) {
    if (task == nullptr) return FALSE;
    // A task that names the category twice is listed once.
    if (GetCount() > 0 && GetTask(GetCount() - 1) == task) return TRUE;
    AppendTask(task);
    return TRUE;
}

// With count 5, "%d of 100%%" gives "5 of 100%" and "Tasks" gives "Tasks 5".
CeString FormatTaskCount(const WCHAR* pattern, int count) {
    const std::u16string number = [count] {
        WCHAR digits[16];
        swprintf(digits, 16, u"%d", count);
        return std::u16string(digits);
    }();
    std::u16string out;
    BOOL placed = FALSE;
    for (const WCHAR* p = pattern != nullptr ? pattern : u""; *p != 0; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        if (p[1] == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        // A conversion: flags, width, precision and length, then its letter.
        const WCHAR* end = p + 1;
        while (*end != 0 && (wcschr(u"-+ #0123456789.hlLzjt", *end) != nullptr)) ++end;
        // Leaving the loop here also keeps p from stepping over the terminator.
        if (*end == 0) break;  // a lone '%' at the end is dropped
        if (!placed && wcschr(u"diusS", *end) != nullptr) {
            out += number;
            placed = TRUE;
        }
        p = end;  // any other conversion is dropped
    }
    if (!placed) {
        if (!out.empty()) out += u' ';
        out += number;
    }
    return CeString(out.c_str());
}
