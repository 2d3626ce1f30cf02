/*
 * Converts between SYSTEMTIME and OLE dates by way of day numbers counted from 1970, shifted by
 * kEpochDays. The whole part and the time of day are handled apart in both directions, because
 * before day 0 the fraction's sign is opposite to the direction of time. The exported functions
 * add null checks and write their output only on success.
 */
#include "ole/OleDate.h"

#include <cmath>

#include "platform/ole.h"
#include "runtime/CivilDate.h"

namespace pal {

namespace {

constexpr std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);  // day 0, from 1970
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

// For example, 1 January 1900 is day 2 and 29 December 1899 is day -1.
std::int64_t OleDayFromCivil(std::int64_t year, unsigned month, unsigned day) {
    return DaysFromCivil(year, month, day) - kEpochDays;
}

bool OleDateFromSystemTime(const SYSTEMTIME& t, double& date) {
    if (t.wYear < 100 || t.wYear > 9999) return false;
    if (t.wMonth < 1 || t.wMonth > 12) return false;
    // Relies on the month check above, so that DaysInMonth is given a month from 1 to 12.
    if (t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth)) return false;
    if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) return false;
    const double days = static_cast<double>(OleDayFromCivil(t.wYear, t.wMonth, t.wDay));
    const double fraction = (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond) / kSecondsPerDay;
    // The fraction moves away from zero: 28 December 1899 18:00 is day -2 with 0.75, stored as
    // -2.75, not -1.25.
    date = days >= 0 ? days + fraction : days - fraction;
    return true;
}

bool OleDateToSystemTime(double date, SYSTEMTIME& t) {
    if (!std::isfinite(date)) return false;
    // Whole days are added at both ends because the first and last day have fractions too:
    // -657434.5 is noon on 1 January 100.
    if (date <= kOleDateMin - 1.0 || date >= kOleDateMax + 1.0) return false;
    // Truncation toward zero undoes the encoding: -2.75 splits into day -2 and 0.75, which is
    // 18:00.
    const double whole = std::trunc(date);
    const double fraction = std::fabs(date - whole);
    // Round to the nearest second, half a second up. The allowance of 0.1 ms
    // absorbs the representation error of the date (at most 0.04 ms, in the
    // year 9999), so that a time such as 23:59:59.5 rounds the way it reads.
    std::int64_t seconds = static_cast<std::int64_t>(std::floor(fraction * kSecondsPerDay + 0.5 + 1e-4));
    std::int64_t day = static_cast<std::int64_t>(whole);
    // Rounding can reach midnight. The next day is a step up for negative days as well, since the
    // fraction counts forward there too.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    const CivilDate civil = CivilFromDays(day + kEpochDays);
    // Catches the last half second of 9999, which passes the range check but rounds into the year
    // 10000. `t` is still untouched here.
    if (civil.year < 100 || civil.year > 9999) return false;
    t.wYear = static_cast<WORD>(civil.year);
    t.wMonth = static_cast<WORD>(civil.month);
    t.wDay = static_cast<WORD>(civil.day);
    t.wDayOfWeek = static_cast<WORD>(WeekdayFromDays(day + kEpochDays));
    t.wHour = static_cast<WORD>(seconds / 3600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    t.wMilliseconds = 0;
    return true;
}

}  // namespace pal

INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
    if (!time || !date) return FALSE;
    double value;
    if (!pal::OleDateFromSystemTime(*time, value)) return FALSE;
    *date = value;
    return TRUE;
}

INT VariantTimeToSystemTime(DATE date, LPSYSTEMTIME time) {
    if (!time) return FALSE;
    SYSTEMTIME value;
    if (!pal::OleDateToSystemTime(date, value)) return FALSE;
    *time = value;
    return TRUE;
}
