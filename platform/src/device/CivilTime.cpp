/*
 * Converts between calendar dates and day counts with integer arithmetic alone. DaysFromCivil and
 * CivilFromDays are inverses; both shift by 719468, the days from 1 March of year 0 to 1 January
 * 1970.
 */
#include "device/CivilTime.h"

namespace pal {

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The era-based algorithms below count in 400-year eras starting on 1 March,
// so that the leap day is the last day of its year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // January and February close the previous year: 29 February 2024 becomes year 2023 with doy
    // 337 + 28 = 365.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are lowered first: year -1 gives era -1
    // and yoe 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yoe = year - era * 400;                                      // 0..399
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;  // 0..365
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                 // 0..146096
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    CivilDate out;
    // 1 January 1970 was a Thursday (4).
    std::int64_t weekday = (days + 4) % 7;
    out.dayOfWeek = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing; without the last term, doe 146096 would give 400
    // instead of 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = yoe + era * 400 + (out.month <= 2);
    return out;
}

}  // namespace pal
