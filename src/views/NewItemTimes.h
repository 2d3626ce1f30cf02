// When a new appointment starts and ends, as the views propose it.
#pragma once

#include "platform/types.h"

// On `day` (any time of it): today, the current hour plus 2 but at most
// 22:00; any other day 12:00. One hour long. `now` is the current local
// time.
void GetDefaultAppointmentTimes(DATE day, DATE now, DATE* start, DATE* end);
// Right after an appointment that ends at `previousEnd`: the end rounded up
// to the half hour (minutes 1-29 to :30, 31-59 to the next hour, :00 and :30
// kept; 23:31 and later give 00:00 of the next day), one hour long.
void GetAppointmentTimesAfter(DATE previousEnd, DATE* start, DATE* end);
