// Times of the PIM store. Every item date is a local wall-clock value, kept
// as a count of 100-nanosecond ticks since 1 January 1601 (the FILETIME
// scale, with no time zone), to whole seconds. The object model gives the
// same value as an OLE date (days since 30 December 1899), and "no date" is
// 1 January 4501 on both faces (DATE_NONE, 949998.0, to the object model).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"

namespace pal::pim {

using LocalTicks = std::int64_t;

constexpr LocalTicks kTicksPerSecond = 10'000'000;
constexpr LocalTicks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr LocalTicks kTicksPerDay = 86400 * kTicksPerSecond;

constexpr double kDateNone = 949998.0;  // 1 January 4501 as an OLE date

// 1 January 4501 00:00: the value both faces give for "no date".
LocalTicks NoDateTicks();
// The latest date the store keeps; later dates stand for "no date".
LocalTicks LastDateTicks();  // 31 December 4500 23:59:59
// 1 January 1601 .. 31 December 4500.
bool IsStorableDate(LocalTicks ticks);

// Day number (days since 1 January 1601) and back.
std::int64_t DayOf(LocalTicks ticks);
LocalTicks StartOfDay(std::int64_t day);
LocalTicks TimeOfDay(LocalTicks ticks);
int WeekdayOfDay(std::int64_t day);  // 0 = Sunday

struct CivilDay {
    int year;
    int month;  // 1..12
    int day;    // 1..31
};
CivilDay CivilOfDay(std::int64_t day);
std::int64_t DayOfCivil(int year, int month, int day);
int DaysInMonthOf(int year, int month);

// OLE dates, converted with the platform's rules (SystemTimeToVariantTime and
// VariantTimeToSystemTime): the fraction is whole seconds over 86400, and a
// date is rounded to the nearest second. Nothing for a date outside the
// store's range.
double OleDateOf(LocalTicks ticks);
std::optional<LocalTicks> TicksOfOleDate(double date);

FILETIME FileTimeOf(LocalTicks ticks);
LocalTicks TicksOf(const FILETIME& time);

SYSTEMTIME SystemTimeOf(LocalTicks ticks);
std::optional<LocalTicks> TicksOf(const SYSTEMTIME& time);

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]" (local), and back (the short form
// when the time is midnight and `dateOnly` allows it).
std::optional<LocalTicks> ParseIsoLocal(const std::string& text);
std::string FormatIsoLocal(LocalTicks ticks, bool dateOnly = false);

// Now, as the device clock's local wall-clock time, to whole seconds.
LocalTicks NowLocal();

}  // namespace pal::pim
