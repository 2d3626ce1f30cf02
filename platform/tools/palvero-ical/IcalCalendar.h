// An export's appointments as an iCalendar object (RFC 5545): one VEVENT an
// appointment, with floating local times as the device keeps them, all-day
// items as dates, and a series as its RRULE with an EXDATE for each
// occurrence that was deleted or changed; a changed occurrence is an event
// of its own, since not every calendar reads RECURRENCE-ID overrides.
#pragma once

#include <string>
#include <vector>

#include "ExportedAppointment.h"

namespace pal::ical {

// "DTSTAMP" of every event, "YYYYMMDDTHHMMSSZ" (UTC).
struct CalendarStamp {
    std::string utc;
};

// The unfolded content lines of the `index`-th appointment: its VEVENT and
// then one for each changed occurrence.
std::vector<std::string> EventLines(const ExportedAppointment& item, std::size_t index, const CalendarStamp& stamp);

// The pattern as an RRULE value ("FREQ=WEEKLY;BYDAY=MO;WKST=SU"), its UNTIL
// a date for all-day items and the end of the last day otherwise.
std::string RecurrenceRuleValue(const pim::RecurrenceRule& rule, bool allDay);

// The whole VCALENDAR, folded, with CRLF line ends.
std::string WriteCalendar(const std::vector<ExportedAppointment>& items, const CalendarStamp& stamp);

// "YYYYMMDD" and "YYYYMMDDTHHMMSS" of a local time.
std::string IcalDate(pim::LocalTicks ticks);
std::string IcalDateTime(pim::LocalTicks ticks);

}  // namespace pal::ical
