/*
 * Converts the store's local wall-clock ticks (100 ns units, 0 at the start of 1 January 1601) to
 * and from day numbers, calendar dates, OLE dates, FILETIME, SYSTEMTIME and ISO text. Most
 * conversions split the ticks with DayOf and TimeOfDay and reach the calendar through day counts
 * based on 1970. Input that makes no valid time gives nullopt instead of being adjusted. No
 * conversion shifts between time zones; only NowLocal starts from UTC.
 */
#include "pim/store/PimTime.h"

#include <cmath>
#include <cstdio>

#include "device/DeviceClock.h"
#include "runtime/CivilDate.h"

namespace pal::pim {

namespace {

// Days from 1 January 1601 to 1 January 1970, and to 30 December 1899.
constexpr std::int64_t kDays1601To1970 = 134774;
const std::int64_t kDays1601To1899 = DaysFromCivil(1899, 12, 30) + kDays1601To1970;

}  // namespace

// 1 January 1601 gives 0 and 1 January 1970 gives 134774.
std::int64_t DayOfCivil(int year, int month, int day) { return DaysFromCivil(year, month, day) + kDays1601To1970; }

CivilDay CivilOfDay(std::int64_t day) {
    const CivilDate c = CivilFromDays(day - kDays1601To1970);
    return CivilDay{static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day)};
}

int DaysInMonthOf(int year, int month) { return static_cast<int>(DaysInMonth(year, month)); }

// Midnight of 1 January 4501 stands for "no date", so the last real date is one second earlier, 31
// December 4500 at 23:59:59, and IsStorableDate refuses the marker itself.
LocalTicks NoDateTicks() { return DayOfCivil(4501, 1, 1) * kTicksPerDay; }
LocalTicks LastDateTicks() { return NoDateTicks() - kTicksPerSecond; }
bool IsStorableDate(LocalTicks ticks) { return ticks >= 0 && ticks <= LastDateTicks(); }

// Rounds down for negative ticks too, where plain division would round towards zero: -1 is on day
// -1, not day 0. Window arithmetic such as that in ExpandSeries can go below 0.
std::int64_t DayOf(LocalTicks ticks) {
    return ticks >= 0 ? ticks / kTicksPerDay : -((-ticks + kTicksPerDay - 1) / kTicksPerDay);
}
LocalTicks StartOfDay(std::int64_t day) { return day * kTicksPerDay; }
// Because DayOf rounds down, this lies from 0 to one tick short of a day, for negative ticks as
// well.
LocalTicks TimeOfDay(LocalTicks ticks) { return ticks - StartOfDay(DayOf(ticks)); }
int WeekdayOfDay(std::int64_t day) {
    // 1 January 1601 was a Monday.
    std::int64_t w = (day + 1) % 7;
    // Sunday is 0. The remainder is negative before day -1: day -2 gives -1, which becomes 6, a
    // Saturday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

// Parts of a second are dropped. Noon on 1 January 1900 is two and a half days after the epoch and
// gives 2.5.
double OleDateOf(LocalTicks ticks) {
    const std::int64_t day = DayOf(ticks);
    const std::int64_t seconds = TimeOfDay(ticks) / kTicksPerSecond;
    // The platform's arithmetic: the day, plus the seconds of the day over
    // 86400 (after the epoch; these dates never precede it).
    return static_cast<double>(day - kDays1601To1899) + static_cast<double>(seconds) / 86400.0;
}

std::optional<LocalTicks> TicksOfOleDate(double date) {
    // NaN and infinities must go before the casts to integer below, which are undefined for them.
    if (!std::isfinite(date)) return std::nullopt;
    const double whole = std::trunc(date);
    if (whole < -109205.0 || whole > 1000000.0) return std::nullopt;  // before 1601 or far beyond 4501
    // The fraction counts forward whatever the sign: -1.25 is 29 December 1899 at 06:00.
    const double fraction = std::fabs(date - whole);
    // Rounds to the nearest second, since most times have no exact binary fraction: 08:00 is a
    // third of a day and may come out just below 28800. The small extra lets a half second that
    // fell slightly short still round up.
    std::int64_t seconds = static_cast<std::int64_t>(std::floor(fraction * 86400.0 + 0.5 + 1e-4));
    std::int64_t day = static_cast<std::int64_t>(whole);
    // Before the epoch the whole part counts back while the fraction counts
    // forward from the start of that day.
    if (seconds >= 86400) {
        // Rounding can fill the day: 23:59:59.6 gives 86400 seconds, which is 00:00 of the next
        // day.
        seconds -= 86400;
        ++day;
    }
    const LocalTicks ticks = (day + kDays1601To1899) * kTicksPerDay + seconds * kTicksPerSecond;
    if (ticks < 0) return std::nullopt;
    return ticks;
}

// The FILETIME carries local time, split into two 32-bit halves without any shift to UTC.
FILETIME FileTimeOf(LocalTicks ticks) {
    const auto value = static_cast<std::uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value & 0xffffffffu), static_cast<DWORD>(value >> 32)};
}

LocalTicks TicksOf(const FILETIME& time) {
    // The high half is widened first, as shifting a 32-bit value by 32 is undefined.
    return static_cast<LocalTicks>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

SYSTEMTIME SystemTimeOf(LocalTicks ticks) {
    const std::int64_t day = DayOf(ticks);
    const CivilDay c = CivilOfDay(day);
    const std::int64_t seconds = TimeOfDay(ticks) / kTicksPerSecond;
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(c.year);
    t.wMonth = static_cast<WORD>(c.month);
    t.wDay = static_cast<WORD>(c.day);
    t.wDayOfWeek = static_cast<WORD>(WeekdayOfDay(day));
    t.wHour = static_cast<WORD>(seconds / 3600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    // A millisecond is 10000 ticks; anything finer is lost.
    t.wMilliseconds = static_cast<WORD>(TimeOfDay(ticks) % kTicksPerSecond / 10000);
    return t;
}

std::optional<LocalTicks> TicksOf(const SYSTEMTIME& t) {
    // From 1601 on the result cannot be negative. The month is checked here before it is used to
    // look up the month's length; wDayOfWeek is not looked at.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12) return std::nullopt;
    if (t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth)) return std::nullopt;
    if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) return std::nullopt;
    return StartOfDay(DayOfCivil(t.wYear, t.wMonth, t.wDay)) +
           (t.wHour * 3600LL + t.wMinute * 60LL + t.wSecond) * kTicksPerSecond + t.wMilliseconds * 10000LL;
}

// The length picks the form: 10 characters for a date, 16 with minutes, 19 with seconds. Fields
// the text lacks stay 0.
std::optional<LocalTicks> ParseIsoLocal(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    int consumed = 0;
    if (text.size() == 10) {
        // The %n count is not part of sscanf's result; it proves that the whole text was used,
        // since %2d is also content with one digit.
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10) {
            return std::nullopt;
        }
    } else if (text.size() == 16) {
        if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &consumed) != 5 ||
            consumed != 16) {
            return std::nullopt;
        }
    } else if (text.size() == 19) {
        if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
            consumed != 19) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    (void)tail;
    // Each field must be its digits alone: sscanf accepts signs and blanks.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (separator) continue;
        // For example "2024-+1-05" has the right length and gets through sscanf, but stops here.
        if (c < '0' || c > '9') return std::nullopt;
    }
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() > 10 && (text[10] != 'T' || text[13] != ':')) return std::nullopt;
    if (text.size() > 16 && text[16] != ':') return std::nullopt;
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    auto ticks = TicksOf(t);
    // The "no date" value itself is accepted: "4501-01-01" parses, anything later does not.
    if (!ticks || *ticks > NoDateTicks()) return std::nullopt;
    return ticks;
}

// dateOnly takes effect only at midnight, so a time of day is not silently lost: 09:30 is still
// written as "T09:30". Seconds appear only when they are not 0, and milliseconds are dropped.
std::string FormatIsoLocal(LocalTicks ticks, bool dateOnly) {
    const SYSTEMTIME t = SystemTimeOf(ticks);
    char buffer[64];
    if (dateOnly && t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0) {
        std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
    } else if (t.wSecond == 0) {
        std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                      t.wMinute, t.wSecond);
    }
    return buffer;
}

LocalTicks NowLocal() {
    const auto local = static_cast<LocalTicks>(DeviceClock::UtcToLocal(DeviceClock::NowUtc()));
    // Cut to the whole second, the finest step the OLE and text forms keep.
    return local - local % kTicksPerSecond;
}

}  // namespace pal::pim
