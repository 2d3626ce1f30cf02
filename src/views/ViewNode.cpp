/*
 * Tells which object a row stands for by testing its kind before handing out one of three stored
 * pointers. GetItem gives it untyped with the kind, and the typed getters return null on a
 * mismatch. Their static_casts check nothing at run time, so they rely on the item passed to
 * CViewNodeList::Append fitting the kind.
 */
#include "views/ViewNode.h"

#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"

// `kindOut` is left untouched when the row is null or of an unlisted kind, so a caller sets it
// beforehand. For item rows the void* holds a COutlookMobilePIMItem*, so cast it back to that type
// first.
void* CViewNode::GetItem(const CViewNode* row, int* kindOut) {
    if (row == nullptr) return nullptr;
    switch (row->kind) {
        case VNODE_APPOINTMENT:
        case VNODE_TASK:
        case VNODE_CONTACT:
        case VNODE_RESERVED:
            if (kindOut != nullptr) *kindOut = row->kind;
            return row->pimItem;
        case VNODE_HEADER:
            if (kindOut != nullptr) *kindOut = row->kind;
            if (row->headerKind == VNODE_HEADER_DAY) return row->day;
            return row->group;
        default: return nullptr;
    }
}

COutlookMobilePIMItem* CViewNode::GetPimItem() const {
    return (IsItemRow() || kind == VNODE_RESERVED) ? pimItem : nullptr;
}

COutlookMobileAppointment* CViewNode::GetAppointment() const {
    return kind == VNODE_APPOINTMENT ? static_cast<COutlookMobileAppointment*>(pimItem) : nullptr;
}

COutlookMobileTask* CViewNode::GetTask() const {
    return kind == VNODE_TASK ? static_cast<COutlookMobileTask*>(pimItem) : nullptr;
}

COutlookMobileContact* CViewNode::GetContact() const {
    return kind == VNODE_CONTACT ? static_cast<COutlookMobileContact*>(pimItem) : nullptr;
}

CDayItems* CViewNode::GetDay() const {
    return (kind == VNODE_HEADER && headerKind == VNODE_HEADER_DAY) ? day : nullptr;
}

CTaskList_GroupNode* CViewNode::GetGroup() const {
    return (kind == VNODE_HEADER && headerKind == VNODE_HEADER_GROUP) ? group : nullptr;
}

CEOID CViewNode::GetOid() const { return (IsItemRow() && pimItem != nullptr) ? pimItem->oid : 0; }
