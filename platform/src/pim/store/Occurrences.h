// The occurrences of appointment series: what a time window holds (with
// IncludeRecurrences) and which occurrence a day holds (GetOccurrence).
//
// An occurrence starts on a day of the pattern at the series' time of day
// and lasts as long as the series; an exception can move it, change its
// length or delete it. An occurrence belongs to a window when it ends after
// the window's start and starts before its end (a moved exception by where
// it is now).
#pragma once

#include <optional>
#include <vector>

#include "pim/store/AppointmentParts.h"
#include "pim/store/PimVolume.h"
#include "pim/store/RecurrenceRule.h"

namespace pal::pim {

struct SeriesTimes {
    RecurrenceRule rule;
    LocalTicks start = 0;     // the series' own start: its time of day counts
    LocalTicks duration = 0;  // ticks, >= 0
};

struct Occurrence {
    LocalTicks originalStart;  // where the pattern puts it: the exception's name
    LocalTicks start;
    LocalTicks end;
    const AppointmentException* exception;  // its exception (not deleted), or null
};

// Occurrences overlapping [from, until), in order of start.
std::vector<Occurrence> ExpandSeries(const SeriesTimes& series, const std::vector<AppointmentException>& exceptions,
                                     LocalTicks from, LocalTicks until);
// The occurrence that starts on `day` (the earliest when several do); none
// when the day has none or only deleted ones.
std::optional<Occurrence> OccurrenceOnDay(const SeriesTimes& series,
                                          const std::vector<AppointmentException>& exceptions, std::int64_t day);

// One appointment, or one occurrence of a series, in a window.
struct CalendarEntry {
    CEOID oid;
    LocalTicks start;
    LocalTicks end;
    bool isOccurrence;
    LocalTicks originalStart;  // occurrences only
};

// The appointments overlapping [from, until): plain ones, and the series'
// occurrences when `expand` (else each series that has an occurrence in the
// window, once, with its own times). Ordered by start, then object id.
Result<std::vector<CalendarEntry>> AppointmentsOverlapping(StoreSession& session, LocalTicks from, LocalTicks until,
                                                           bool expand);

}  // namespace pal::pim
