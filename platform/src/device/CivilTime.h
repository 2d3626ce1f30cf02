// Calendar arithmetic of the proleptic Gregorian calendar, which the
// platform's SYSTEMTIME and FILETIME use from 1601 on.
#pragma once

#include <cstdint>

namespace pal {

bool IsLeapYear(std::int64_t year);
// 28..31; 0 for a month outside 1..12.
int DaysInMonth(std::int64_t year, int month);
// Days from 1 January 1970 to the given date (negative before it).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);

struct CivilDate {
    std::int64_t year;
    int month;      // 1..12
    int day;        // 1..31
    int dayOfWeek;  // 0 = Sunday
};
// The date `days` after 1 January 1970.
CivilDate CivilFromDays(std::int64_t days);

}  // namespace pal
