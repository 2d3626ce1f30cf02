/*
 * Copies a row's facts into a plain value for use after the lock is gone; a null row gives the
 * defaults, with index -1.
 */
#include "views/RowInfo.h"

#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"

CRowInfo CRowInfo::From(const CViewNode* row, int index, BOOL shownComplete) {
    CRowInfo info;
    if (row == nullptr) return info;
    info.index = index;
    info.kind = row->GetKind();
    info.headerKind = row->GetHeaderKind();
    info.oid = row->GetOid();
    info.date = row->date;
    if (const COutlookMobileAppointment* appointment = row->GetAppointment()) {
        info.start = appointment->start;
        info.end = appointment->end;
        info.allDay = appointment->IsAllDay();
    }
    if (const COutlookMobileTask* task = row->GetTask()) {
        // The caller decides this, since a row can show a completion the cached task doesn't have
        // yet.
        info.complete = shownComplete;
        info.importance = task->importance;
    }
    return info;
}
