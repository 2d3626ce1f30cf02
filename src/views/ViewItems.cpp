/*
 * Runs menu commands on one list row, opens contact cards and looks up where an appointment
 * starts. RunItemCommand checks the row's kind and oid before it acts, and hands copies to
 * CopyToOtherKind. Copying, beaming and contact cards each use a CPoomSession that lives for that
 * one call, while duplicating and the cached lookup use the shared session from ViewServices,
 * which may be null.
 */
#include "views/ViewItems.h"

#include "pim/ComRef.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimActions.h"
#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/user.h"
#include "utilities/ResourceIds.h"
#include "views/ViewCommands.h"
#include "views/ViewServices.h"

namespace {

// A copy of the item as the other kind; the information box when it was made.
void CopyToOtherKind(const CRowInfo& row, HWND owner) {
    CPoomSession session;  // logs on at first use, off when it goes
    CEOID made = 0;
    if (row.kind == VNODE_APPOINTMENT) {
        COutlookMobileAppointment appointment;
        // The row's day goes along with the occurrence flag when an appointment is loaded; a task
        // is loaded by its oid alone.
        const DATE day = row.date;
        appointment.openFlags = APPTOPEN_OCCURRENCE;
        if (appointment.LoadByOid(&session, owner, row.oid, APPTOPEN_OCCURRENCE, &day))
            made = appointment.CopyToOtherKind();
    } else if (row.kind == VNODE_TASK) {
        COutlookMobileTask task;
        if (task.LoadByOid(&session, owner, row.oid, 0, nullptr)) made = task.CopyToOtherKind();
    }
    // Still 0 when the load failed or the row is of neither kind, so the box appears only after a
    // copy was really made.
    if (made != 0)
        MessageBox(owner, ViewText(IDS_COPY_CREATED), ViewServices().productName, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

BOOL RunItemCommand(UINT id, const CRowInfo& row, HWND owner, BOOL confirmDelete) {
    const BOOL appointment = row.kind == VNODE_APPOINTMENT;
    const BOOL task = row.kind == VNODE_TASK;
    switch (id) {
        case CMD_TASK_FROM_APPOINTMENT:
            if (appointment && row.oid != 0) CopyToOtherKind(row, owner);
            return TRUE;
        case CMD_APPOINTMENT_FROM_TASK:
            if (task && row.oid != 0) CopyToOtherKind(row, owner);
            return TRUE;
        case CMD_DELETE_ITEM:
            if ((appointment || task) && row.oid != 0) DeleteItemWithConfirm(row.oid, owner, confirmDelete, row.date);
            return TRUE;
        case CMD_DUPLICATE_ITEM:
        case CMD_DUPLICATE_TASK:
            if (row.IsItem() && row.oid != 0) {
                if (CPoomSession* session = ViewServices().session) session->DuplicateItem(row.oid);
            }
            return TRUE;
        case CMD_BEAM_ITEM:
            if ((appointment || task) && row.oid != 0) {
                CPoomSession session;
                session.BeamItem(row.oid);
            }
            return TRUE;
        case CMD_PRIORITY_HIGH:
        case CMD_PRIORITY_NORMAL:
        case CMD_PRIORITY_LOW:
            if (task && row.oid != 0) {
                // Only the three priority ids reach this point, so the last branch stands for
                // CMD_PRIORITY_NORMAL.
                const LONG importance = id == CMD_PRIORITY_HIGH  ? IMPORTANCE_HIGH
                                        : id == CMD_PRIORITY_LOW ? IMPORTANCE_LOW
                                                                 : IMPORTANCE_NORMAL;
                SetTaskImportance(row.oid, importance);
            }
            return TRUE;
        default: return FALSE;
    }
}

void ShowContactCard(HWND owner, CEOID oid) {
    CPoomSession session;
    if (!session.Logon(owner)) return;
    // Declared after the session and therefore destroyed before it, so the item reference goes
    // while the session still exists.
    CComRef<IItem> item;
    if (SUCCEEDED(session.GetItemFromOidEx(oid, 0, item.Out())) && item) item->Display(owner);
}

DATE CachedOccurrenceStart(CEOID oid, DATE day) {
    CPoomSession* session = ViewServices().session;
    if (session == nullptr) return day;
    // The lookup with TRUE has precedence; the one with FALSE runs only when it finds nothing. The
    // start is read at once and the pointer is not kept.
    const COutlookMobileAppointment* found = session->FindCachedAppointment(oid, day, TRUE);
    if (found == nullptr) found = session->FindCachedAppointment(oid, day, FALSE);
    return found != nullptr ? found->start : day;
}
