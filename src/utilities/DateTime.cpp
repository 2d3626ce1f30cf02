#include "utilities/DateTime.h"

#include <cmath>

#include "platform/ole.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

SYSTEMTIME DateOnly(int year, int month, int day) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    return t;
}

DATE DayStart(long long dayNumber) { return static_cast<DATE>(dayNumber); }

// The SYSTEMTIME of a day number (whole days, 00:00).
bool DayToSystemTime(long long dayNumber, SYSTEMTIME& time) {
    return DateToSystemTime(DayStart(dayNumber), time) != FALSE;
}

int YearOf(DATE date) {
    SYSTEMTIME t;
    return DateToSystemTime(date, t) ? t.wYear : 0;
}

// Day number of a civil date (month and day must be valid).
long long DayOf(int year, int month, int day) {
    const SYSTEMTIME t = DateOnly(year, month, day);
    return static_cast<long long>(SystemTimeToDate(t));
}

// The date `months` months from `date`, the day cut to the new month's end.
DATE StepMonths(DATE date, int months) {
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) return date;
    int month = t.wMonth - 1 + months;
    int year = t.wYear + month / 12;
    month %= 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month + 1);
    const int last = DaysInMonth(year, month + 1);
    if (t.wDay > last) t.wDay = static_cast<WORD>(last);
    return SystemTimeToDate(t);
}

// Rule 3: the first `firstDay` on or after 1 January of `year`.
long long FirstFullWeekStart(int year, int firstDay) {
    const long long january1 = DayOf(year, 1, 1);
    const int weekday = GetWeekday(DayStart(january1));
    int offset = 0;
    switch (firstDay) {
        case 1: offset = weekday == 0 ? 1 : weekday == 1 ? 0 : 8 - weekday; break;
        case 6: offset = weekday == 6 ? 0 : 6 - weekday; break;
        case 0: offset = weekday == 0 ? 0 : 7 - weekday; break;
        default: break;
    }
    return january1 + offset;
}

}  // namespace

DATE SystemTimeToDate(const SYSTEMTIME& time) {
    DATE date;
    return SystemTimeToVariantTime(&time, &date) ? date : DATE_NONE;
}

BOOL DateToSystemTime(DATE date, SYSTEMTIME& time) { return VariantTimeToSystemTime(date, &time); }

void SetNoDate(SYSTEMTIME& time) {
    time = DateOnly(4501, 1, 1);
    time.wDayOfWeek = 6;  // 1 January 4501 is a Saturday
}

BOOL IsValidYear(const SYSTEMTIME& time) { return time.wYear >= 1900 && time.wYear <= 2999; }

DATE Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return SystemTimeToDate(now);
}

void GetToday(SYSTEMTIME& today) {
    GetLocalTime(&today);
    ClearTimeOfDay(today);
}

DATE TodayPlusDays(int days) {
    SYSTEMTIME today;
    GetToday(today);
    return SystemTimeToDate(today) + days;
}

BOOL IsToday(DATE date) { return DayNumber(date) == DayNumber(Now()); }

int GetTodayWeekday() {
    SYSTEMTIME today;
    GetLocalTime(&today);
    return today.wDayOfWeek;
}

void ClearTimeOfDay(SYSTEMTIME& time) { time.wHour = time.wMinute = time.wSecond = time.wMilliseconds = 0; }

BOOL IsSameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wDay == b.wDay && a.wMonth == b.wMonth && a.wYear == b.wYear;
}

int SecondsBetween(const SYSTEMTIME& from, const SYSTEMTIME& to) {
    FILETIME a, b;
    if (!SystemTimeToFileTime(&from, &a) || !SystemTimeToFileTime(&to, &b)) return 0;
    const auto ticks = [](const FILETIME& f) {
        return static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
    };
    // Integer division truncates toward zero, as the difference is meant to.
    return static_cast<int>((ticks(b) - ticks(a)) / 10000000LL);
}

BOOL IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    // The common year's months, then the leap year's.
    static const WORD kDays[24] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                   31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1 + (IsLeapYear(year) ? 12 : 0)];
}

DATE MakeDate(int month, int day, int year, int hour, int minute) {
    if (month == 13) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        month = now.wMonth;
    }
    if (day == 0) day = DaysInMonth(year, month);
    if (year < 0 || year > 0xFFFF || month < 1 || day < 1 || hour < 0 || minute < 0 || hour > 0xFFFF || minute > 0xFFFF)
        return DATE_NONE;
    SYSTEMTIME t = DateOnly(year, month, day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    return SystemTimeToDate(t);
}

void AddMinutes(DATE& date, int minutes) {
    if (date < 0) {
        // Before 30 December 1899 the fraction counts the other way; the
        // program never goes there, so the plain sum will do.
        date += minutes * (1.0 / 1440);
        return;
    }
    // Whole seconds of the date (rounding absorbs the double's error), plus
    // the minutes, back into days and a fraction formed as the platform forms
    // it, so that midnight gives an exact day number.
    const long long seconds = std::llround(date * kSecondsPerDay) + static_cast<long long>(minutes) * 60;
    if (seconds < 0) {
        date += minutes * (1.0 / 1440);
        return;
    }
    date = static_cast<double>(seconds / 86400) + static_cast<double>(seconds % 86400) / kSecondsPerDay;
}

void AddMinutesToSystemTime(SYSTEMTIME& time, int minutes) {
    DATE date = SystemTimeToDate(time);
    AddMinutes(date, minutes);
    DateToSystemTime(date, time);
}

void AddDaysToSystemTime(SYSTEMTIME& time, int days) {
    const long long day = static_cast<long long>(DayNumber(SystemTimeToDate(time))) + days;
    DayToSystemTime(day, time);
}

int MinutesOfDay(DATE date) {
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) return 0;
    return t.wHour * 60 + t.wMinute;
}

int GetWeekday(DATE date) {
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) return 0;
    return t.wDayOfWeek;
}

DATE StartOfWeek(DATE date, int firstDay) {
    int weekday = GetWeekday(date);
    if (weekday == firstDay) return date;
    int steps = 0;
    while (weekday != firstDay && steps < 7) {
        weekday = weekday == 0 ? 6 : weekday - 1;
        ++steps;
    }
    return DayStart(static_cast<long long>(DayNumber(date)) - steps);
}

DATE StartOfMonthWeek(DATE date, int firstDay) {
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) return date;
    t.wDay = 1;
    return StartOfWeek(SystemTimeToDate(t), firstDay);
}

DATE NextMonth(DATE date) { return StepMonths(date, 1); }

DATE PreviousMonth(DATE date) { return StepMonths(date, -1); }

DATE GetIsoWeek1Monday(int year) {
    const long long january4 = DayOf(year, 1, 4);
    int weekday = GetWeekday(DayStart(january4));
    if (weekday == 0) weekday = 7;
    return DayStart(january4 + 1 - weekday);
}

int GetIsoWeekNumber(DATE date) {
    long long day = DayNumber(date);
    // A Sunday counts with the Monday after it. A Saturday stays in the week
    // of the Monday before it, as ISO 8601 has it and as every week that
    // starts on Sunday or Monday shows it; GetWeekNumber moves it only for
    // weeks that start on Saturday.
    if (GetWeekday(DayStart(day)) == 0) day += 1;
    const int year = YearOf(DayStart(day));
    long long reference;
    if (day >= DayOf(year, 12, 29)) {
        reference = DayNumber(GetIsoWeek1Monday(year + 1));
        if (day < reference) reference = DayNumber(GetIsoWeek1Monday(year));
    } else {
        reference = DayNumber(GetIsoWeek1Monday(year));
        if (day < reference) reference = DayNumber(GetIsoWeek1Monday(year - 1));
    }
    return static_cast<int>((day - reference) / 7 + 1);
}

int GetWeekNumber(int rule, int firstDay, DATE date, int month, int day) {
    const long long dayNumber = DayNumber(date);
    switch (rule) {
        case WEEKRULE_ISO:
        case WEEKRULE_ISO_FOURDAYS:
            // Weeks that start on Saturday show it with the Monday after it.
            if (firstDay == 6 && GetWeekday(date) == 6) return GetIsoWeekNumber(DayStart(dayNumber + 2));
            return GetIsoWeekNumber(date);
        case WEEKRULE_JANUARY1: {
            const long long january1 = DayOf(YearOf(date), 1, 1);
            return static_cast<int>((dayNumber - january1 + 7) / 7);
        }
        case WEEKRULE_FIRSTFULLWEEK: {
            const int year = YearOf(date);
            long long start = FirstFullWeekStart(year, firstDay);
            if (dayNumber < start) start = FirstFullWeekStart(year - 1, firstDay);
            return static_cast<int>((dayNumber - start + 7) / 7);
        }
        case WEEKRULE_HOLDSJANUARY1: {
            const int year = YearOf(date);
            auto weekOne = [&](int y) { return DayNumber(StartOfWeek(DayStart(DayOf(y, 1, 1)), firstDay)); };
            // The last days of December share their week with next 1 January.
            if (dayNumber >= static_cast<long long>(weekOne(year + 1))) return 1;
            return static_cast<int>((dayNumber - static_cast<long long>(weekOne(year))) / 7 + 1);
        }
        case WEEKRULE_FROMDAY: {
            // The reference in the date's own year (or the year before), with
            // signed day counts: any date gives a week of 1 to 53.
            if (month < 1 || month > 12) return 0;
            const int year = YearOf(date);
            auto referenceIn = [&](int y) {
                const int last = DaysInMonth(y, month);
                return DayOf(y, month, day < 1 ? 1 : day > last ? last : day);
            };
            long long reference = referenceIn(year);
            if (dayNumber < reference) reference = referenceIn(year - 1);
            return static_cast<int>((dayNumber - reference + 7) / 7);
        }
        default: return 0;
    }
}
