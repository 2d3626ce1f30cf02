// OLE automation dates: days since 30 December 1899 00:00 with the time of day
// as the fraction. Before that day the whole part counts back while the
// fraction still counts forward from the start of the day, so -1.25 is
// 29 December 1899 06:00 and -0.5 is the same moment as 0.5.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace pal {

constexpr double kOleDateMin = -657434.0;  // 1 January 100
constexpr double kOleDateMax = 2958465.0;  // 31 December 9999 (whole part)

// The date of a valid SYSTEMTIME (years 100 to 9999; milliseconds ignored),
// or false.
bool OleDateFromSystemTime(const SYSTEMTIME& time, double& date);

// The moment a date stands for, rounded to the nearest second, with the
// weekday filled in and milliseconds 0; false when it is not a finite date
// from 1 January 100 to 31 December 9999.
bool OleDateToSystemTime(double date, SYSTEMTIME& time);

// Day number (the whole part as the OLE date counts it) of a civil date.
std::int64_t OleDayFromCivil(std::int64_t year, unsigned month, unsigned day);

}  // namespace pal
