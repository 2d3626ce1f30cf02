// CTaskList_GroupNode: one heading of the Tasks view's grouping tree and the
// tasks listed under it, in the order they were offered. Fixed groups
// (CTaskList_FixedNode) take a task by the rule of their kind; a subject or
// category group (CTaskList_SubjectNode, CTaskList_CategoryNode) takes every
// task the tree offers it, since the tree offers it only its own.
//
// Groups point at tasks of the task list; they never own them. They are
// made, read and freed under the Tasks view's lock.
#pragma once

#include <vector>

#include "pim/TaskGroupKinds.h"
#include "utilities/CeString.h"

class CTaskGroupTree;

// Labels and category names compare on at most this many characters.
constexpr int kTaskGroupNameChars = 127;
constexpr int kTaskGroupCategoryChars = 63;

class CTaskList_GroupNode {
public:
    CTaskList_GroupNode(CTaskGroupTree* owner, DWORD expandBit);
    // Writes its expanded state into the tree's mask.
    virtual ~CTaskList_GroupNode();
    CTaskList_GroupNode(const CTaskList_GroupNode&) = delete;
    CTaskList_GroupNode& operator=(const CTaskList_GroupNode&) = delete;

    // Takes the task when it is a member; TRUE when it did.
    virtual BOOL Add(COutlookMobileTask* task) = 0;
    void AppendTask(COutlookMobileTask* task);

    // The label equals `name` ignoring case (on the first 127 characters); a
    // null or empty name matches an empty label.
    BOOL CompareName(const WCHAR* name) const;
    void ToggleExpanded() { expanded = !expanded; }
    BOOL IsExpanded() const { return expanded; }
    void SetExpanded(BOOL on) { expanded = on; }
    // "title : label", or the label alone without a title; an empty label
    // reads as "None".
    CeString GetCaption() const;
    // "(1 task)" or "(N tasks)".
    CeString GetCountCaption() const;

    const CeString& GetTitle() const { return title; }
    const CeString& GetLabel() const { return label; }
    DWORD GetExpandBit() const { return expandBit; }
    BOOL IsCategoryGroup() const { return categoryGroup; }
    int GetCount() const { return static_cast<int>(tasks.size()); }
    COutlookMobileTask* GetTask(int index) const;
    const std::vector<COutlookMobileTask*>& GetTasks() const { return tasks; }

    CTaskList_GroupNode* next = nullptr;
    CTaskList_GroupNode* prev = nullptr;
    DWORD today = 0;  // stamped by the tree before each offer

protected:
    CeString title;
    CeString label;
    BOOL categoryGroup = FALSE;

private:
    CTaskGroupTree* owner;
    DWORD expandBit;
    BOOL expanded = TRUE;
    std::vector<COutlookMobileTask*> tasks;
};

class CTaskList_FixedNode : public CTaskList_GroupNode {
public:
    CTaskList_FixedNode(CTaskGroupTree* owner, TaskGroupKind kind);
    BOOL Add(COutlookMobileTask* task) override;
    TaskGroupKind GetKind() const { return kind; }

private:
    TaskGroupKind kind;
};

class CTaskList_SubjectNode : public CTaskList_GroupNode {
public:
    CTaskList_SubjectNode(CTaskGroupTree* owner, const WCHAR* subject);
    BOOL Add(COutlookMobileTask* task) override;
};

class CTaskList_CategoryNode : public CTaskList_GroupNode {
public:
    // An empty name makes the group of the tasks without categories.
    CTaskList_CategoryNode(CTaskGroupTree* owner, const WCHAR* category);
    BOOL Add(COutlookMobileTask* task) override;
    const CeString& GetCategoryName() const { return categoryName; }

private:
    CeString categoryName;
};

// The count caption's text: `pattern` with its first placeholder (%d, %i,
// %u or %s, with any flags and width) replaced by the count and "%%" by "%".
// The pattern is never handed to a formatter, so a translation carrying any
// placeholders, or none (then the count follows after a blank), is safe.
CeString FormatTaskCount(const WCHAR* pattern, int count);
