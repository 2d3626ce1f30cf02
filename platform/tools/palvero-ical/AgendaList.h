// What an agenda of some days lists of an export's appointments, as the
// store expands series: one line an item a day, "YYYY-MM-DD HH:MM Subject"
// for a timed item on the day it starts, "YYYY-MM-DD all-day Subject" on
// each day an all-day item covers. Sorted, so that lists from other
// calendars can be compared with it line by line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ExportedAppointment.h"

namespace pal::ical {

std::vector<std::string> ListDays(const std::vector<ExportedAppointment>& items, std::int64_t firstDay, int days);

}  // namespace pal::ical
