/*
 * Turns a day's hour marks and conflicting appointments into text. Both functions replace what the
 * caller's string held.
 */
#include "views/DayBusyText.h"

#include "pim/DayItems.h"
#include "pim/OutlookMobileAppointment.h"

namespace {

WCHAR StatusCharacter(int status) {
    switch (status) {
        case 0: return u'f';
        case 1: return u't';
        case 2: return u'b';
        case 3: return u'o';
        default: return u'?';
    }
}

}  // namespace

void DescribeBusyMap(const CDayItems& day, CeString& out) {
    WCHAR hours[25];
    // 24 characters and the terminating zero. The return value, not the status, decides on the
    // dot, so an unmarked hour differs from one marked with status 0, which gives 'f'.
    for (int hour = 0; hour < 24; ++hour) {
        int status = 0;
        hours[hour] = day.GetHourStatus(hour, &status) ? StatusCharacter(status) : u'.';
    }
    hours[24] = 0;
    out = hours;
    if (day.allDay) {
        const WCHAR status[2] = {StatusCharacter(day.allDayStatus), 0};
        out.Append(u" all-day ");
        out.Append(status);
    }
}

void DescribeConflicts(const CDayItems& day, CeString& out) {
    out.Release();
    CeString title;
    for (int i = 0; i < day.GetAppointmentCount(); ++i) {
        const COutlookMobileAppointment* appointment = day.GetAppointmentAt(i);
        if (appointment == nullptr || !appointment->IsConflict()) continue;
        // One string serves all titles, so the previous one is emptied first.
        title.Release();
        appointment->GetTitle(title);
        out.Append(title);
        out.Append(u"\n");
    }
}
