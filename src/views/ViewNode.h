// CViewNode: one display row of a view's row list: an appointment, a task, a
// contact's event of the day, or a heading (a day, or a task group), with the
// layout the item list engine computes for it.
//
// A row points at its item; it never owns it. Items belong to the view's day
// containers, the task list, the task grouping tree or the search results,
// which outlive the rows (the view clears its rows before it refills them).
// Rows are read and written only under their view's lock.
#pragma once

#include "platform/types.h"

class COutlookMobilePIMItem;
class COutlookMobileAppointment;
class COutlookMobileTask;
class COutlookMobileContact;
class CDayItems;
class CTaskList_GroupNode;

// Row kinds.
constexpr int VNODE_NONE = 0;
constexpr int VNODE_APPOINTMENT = 1;  // item: COutlookMobileAppointment
constexpr int VNODE_TASK = 2;         // item: COutlookMobileTask
constexpr int VNODE_CONTACT = 3;      // item: COutlookMobileContact (a birthday or anniversary of the day)
constexpr int VNODE_HEADER = 4;       // item: the day container, or a task group
constexpr int VNODE_RESERVED = 5;     // an item row of no particular kind; no view builds one
// Heading sub-kinds.
constexpr int VNODE_HEADER_DAY = 1;
constexpr int VNODE_HEADER_GROUP = 2;

// Kinds of links found in an item's text (bits).
constexpr int LINKKIND_WEB = 0x1;
constexpr int LINKKIND_EMAIL = 0x2;
constexpr int LINKKIND_PHONE = 0x4;

class CViewNode {
public:
    CViewNode() = default;
    CViewNode(const CViewNode&) = delete;
    CViewNode& operator=(const CViewNode&) = delete;

    // The row's item for kinds 1 to 5 and the kind through `kindOut` (when
    // given); null for a null row or any other kind. Item rows give their
    // COutlookMobilePIMItem, heading rows their day container or task group.
    static void* GetItem(const CViewNode* row, int* kindOut);

    int GetKind() const { return kind; }
    int GetHeaderKind() const { return headerKind; }
    BOOL IsItemRow() const { return kind >= VNODE_APPOINTMENT && kind <= VNODE_CONTACT; }
    BOOL IsHeader() const { return kind == VNODE_HEADER; }

    // The typed item of the row, null when the row is of another kind.
    COutlookMobilePIMItem* GetPimItem() const;  // kinds 1, 2, 3 and 5
    COutlookMobileAppointment* GetAppointment() const;
    COutlookMobileTask* GetTask() const;
    COutlookMobileContact* GetContact() const;
    CDayItems* GetDay() const;              // day headings
    CTaskList_GroupNode* GetGroup() const;  // task group headings
    // The item's object id for kinds 1 to 3; 0 otherwise.
    CEOID GetOid() const;

    CViewNode* prev = nullptr;
    CViewNode* next = nullptr;

    int linkKinds = 0;  // LINKKIND_* of the item's text; 0 when none or not examined
    DATE date = 0;      // the day the row belongs to; DATE_NONE when none

    // Layout, filled by the item list engine (pixels; valid after its
    // Layout, the rectangles after its Paint for the rows drawn).
    int height = 0;
    int lineCount = 0;  // text lines of the item's subject
    int lineFlags = 0;
    int textLeft = 0;
    int textRight = 0;
    int indent = 0;
    BOOL locationLine = FALSE;  // the row has a line for the location
    RECT checkRect{};           // the task's check box
    RECT priorityRect{};        // the task's importance icon
    RECT hitRect{};             // the whole row; empty when the row is not on screen

private:
    friend class CViewNodeList;

    int kind = VNODE_NONE;
    int headerKind = 0;
    COutlookMobilePIMItem* pimItem = nullptr;  // kinds 1, 2, 3, 5
    CDayItems* day = nullptr;                  // kind 4, VNODE_HEADER_DAY
    CTaskList_GroupNode* group = nullptr;      // kind 4, VNODE_HEADER_GROUP
};
