/*
 * Turns day containers into lines of text by appending to one string, day by day: a heading with
 * the hour marks, then contacts, appointments and tasks. It only reads the containers, without
 * taking a lock, so the caller must keep them unchanged during the call.
 */
#include "views/WeekText.h"

#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "platform/crt.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"
#include "utilities/ResourceIds.h"
#include "views/ItemRowPainter.h"
#include "views/ViewServices.h"

namespace {

void AppendBusyHours(const CDayItems& day, CeString& out) {
    // 24 hour characters and the terminating zero.
    WCHAR hours[25];
    BOOL any = FALSE;
    for (int hour = 0; hour < 24; ++hour) {
        int status = 0;
        if (day.GetHourStatus(hour, &status)) {
            // The mask limits the status to one digit, 0 to 3. An hour marked free still counts as
            // marked: only hour 9 with status 2 gives nine dots, a 2 and fourteen dots.
            hours[hour] = static_cast<WCHAR>(u'0' + (status & 3));
            any = TRUE;
        } else {
            hours[hour] = u'.';
        }
    }
    hours[24] = 0;
    if (!any) return;
    out.Append(u" busy=");
    out.Append(hours);
}

void AppendDay(const CDayItems& day, CeString& out) {
    WCHAR text[128];
    FormatShortDate(day.day, text, 128);
    out.Append(text);
    AppendBusyHours(day, out);
    if (day.allDay) {
        swprintf(text, 128, u" all-day=%d", day.allDayStatus);
        out.Append(text);
    }
    out.Append(u"\n");

    CeString title;
    for (int i = 0; i < day.GetContactCount(); ++i) {
        const COutlookMobileContact* contact = day.GetContactAt(i);
        // An empty slot is skipped before anything is appended, so it leaves no blank line.
        if (contact == nullptr) continue;
        title.Release();
        contact->FormatEventCaption(TRUE, day.dayTime, title, 4, ViewText(IDS_BIRTHDAY_YEARS),
                                    ViewText(IDS_ANNIVERSARY_YEARS));
        out.Append(title);
        out.Append(u"\n");
    }
    for (int i = 0; i < day.GetAppointmentCount(); ++i) {
        const COutlookMobileAppointment* appointment = day.GetAppointmentAt(i);
        if (appointment == nullptr) continue;
        CItemRowPainter::FormatTimeText(*appointment, day.day, FALSE, text, 128);
        out.Append(text);
        out.Append(u" ");
        // `title` is shared by all the loops and emptied before each use, so no text of the
        // previous item can remain.
        title.Release();
        appointment->GetTitle(title);
        out.Append(title);
        // Without a location the parentheses are dropped too.
        if (!appointment->location.IsEmpty()) {
            out.Append(u" (");
            out.Append(appointment->location);
            out.Append(u")");
        }
        if (appointment->IsConflict()) out.Append(u" [conflict]");
        out.Append(u"\n");
    }
    for (int i = 0; i < day.GetTaskCount(); ++i) {
        const COutlookMobileTask* task = day.GetTaskAt(i);
        if (task == nullptr) continue;
        out.Append(task->HasFlag(ITEMFLAG_COMPLETE) ? u"[x] " : u"[ ] ");
        title.Release();
        task->GetTitle(title);
        out.Append(title);
        out.Append(u"\n");
    }
}

}  // namespace

// Earlier text in `out` is discarded first, so null `days` or a count of zero leaves it empty.
// `count` must not exceed the containers behind `days`.
void DescribeWeekDays(const CDayItems* days, int count, CeString& out) {
    out.Release();
    if (days == nullptr) return;
    for (int i = 0; i < count; ++i) AppendDay(days[i], out);
}
