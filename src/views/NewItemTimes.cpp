#include "views/NewItemTimes.h"

#include <algorithm>

#include "utilities/DateTime.h"

namespace {

// 00:00 of the day and the minutes into it, from one rounding to the second
// (so 23:59:59.9 is the next day's 00:00, not 23:59 of this one).
DATE SplitDay(DATE date, int* minutes) {
    SYSTEMTIME t{};
    if (!DateToSystemTime(date, t)) {
        *minutes = 0;
        return static_cast<DATE>(DayNumber(date));
    }
    *minutes = t.wHour * 60 + t.wMinute;
    ClearTimeOfDay(t);
    return SystemTimeToDate(t);
}

void OneHourFrom(DATE day, int minutes, DATE* start, DATE* end) {
    DATE first = day;
    AddMinutes(first, minutes);
    DATE last = first;
    AddMinutes(last, 60);
    *start = first;
    *end = last;
}

}  // namespace

void GetDefaultAppointmentTimes(DATE day, DATE now, DATE* start, DATE* end) {
    int unused = 0;
    const DATE base = SplitDay(day, &unused);
    int nowMinutes = 0;
    const DATE today = SplitDay(now, &nowMinutes);
    const int hour = base == today ? std::min(nowMinutes / 60 + 2, 22) : 12;
    OneHourFrom(base, hour * 60, start, end);
}

void GetAppointmentTimesAfter(DATE previousEnd, DATE* start, DATE* end) {
    int minutes = 0;
    const DATE base = SplitDay(previousEnd, &minutes);
    OneHourFrom(base, (minutes + 29) / 30 * 30, start, end);
}
