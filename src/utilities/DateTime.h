// Dates and times of the program: conversions between SYSTEMTIME and OLE
// automation dates, today and now, day and month arithmetic, week starts and
// week numbers.
//
// A date is an OLE automation date (days since 30 December 1899, the time of
// day as the fraction). A day number is the whole part of a date taken as an
// unsigned integer by truncation; two dates are on the same day when their day
// numbers are equal. A weekday is 0 (Sunday) to 6 (Saturday), as in
// SYSTEMTIME::wDayOfWeek. Everything here is stateless and may run on any
// thread; "now" is the device clock's local time.
#pragma once

#include "platform/kernel.h"

// 1 January 4501: the date that marks "no date".
constexpr DATE DATE_NONE = 949998.0;
// 31 December 2999, the last day the program accepts.
constexpr DWORD DATE_LAST_DAY = 401768;

// The day number of a date.
inline DWORD DayNumber(DATE date) { return static_cast<DWORD>(date); }

// The platform's SystemTimeToVariantTime; DATE_NONE for an invalid time.
DATE SystemTimeToDate(const SYSTEMTIME& time);
// The platform's VariantTimeToSystemTime (rounded to the second, weekday
// filled in); FALSE, and `time` untouched, for a date outside the calendar.
BOOL DateToSystemTime(DATE date, SYSTEMTIME& time);
// 1 January 4501, 00:00.
void SetNoDate(SYSTEMTIME& time);
// The years 1900 to 2999.
BOOL IsValidYear(const SYSTEMTIME& time);

DATE Now();
// Today at 00:00 (the weekday filled in).
void GetToday(SYSTEMTIME& today);
DATE TodayPlusDays(int days);
BOOL IsToday(DATE date);
int GetTodayWeekday();
void ClearTimeOfDay(SYSTEMTIME& time);
BOOL IsSameDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Whole seconds from `from` to `to`, truncated toward zero.
int SecondsBetween(const SYSTEMTIME& from, const SYSTEMTIME& to);

BOOL IsLeapYear(int year);
// Days of month 1 to 12; 0 for another month.
int DaysInMonth(int year, int month);
// Month 13 stands for the current month, day 0 for the last day of the
// month; seconds 0. DATE_NONE when the parts make no date.
DATE MakeDate(int month, int day, int year, int hour, int minute);
// Adds whole minutes. The sum is worked out in whole seconds, so that a date
// that reaches midnight is exactly the next day's number and never a hair
// below it.
void AddMinutes(DATE& date, int minutes);
void AddMinutesToSystemTime(SYSTEMTIME& time, int minutes);
// The day number plus `days`, at 00:00.
void AddDaysToSystemTime(SYSTEMTIME& time, int days);
int MinutesOfDay(DATE date);
int GetWeekday(DATE date);
// The last day on or before `date` that is `firstDay` (0..6), at 00:00; the
// date itself, time of day kept, when it is that weekday already. A first day
// outside 0..6 gives the day seven days earlier.
DATE StartOfWeek(DATE date, int firstDay);
// StartOfWeek of the first day of the date's month (time of day kept).
DATE StartOfMonthWeek(DATE date, int firstDay);
// The same day a month later or earlier, cut to the month's last day; the
// time of day stays.
DATE NextMonth(DATE date);
DATE PreviousMonth(DATE date);

// Week rules (the option "Cal.WeekOne"; 4 only when a caller passes it).
constexpr int WEEKRULE_ISO = 0;
constexpr int WEEKRULE_JANUARY1 = 1;
constexpr int WEEKRULE_ISO_FOURDAYS = 2;
constexpr int WEEKRULE_FIRSTFULLWEEK = 3;
constexpr int WEEKRULE_FROMDAY = 4;
// Weeks that start on `firstDay`, week 1 being the one that holds 1 January:
// what a locale means by its first-week value 0. No option chooses it.
constexpr int WEEKRULE_HOLDSJANUARY1 = 5;

// The Monday of the week that holds 4 January of `year`.
DATE GetIsoWeek1Monday(int year);
// ISO 8601 week number, except that a Sunday counts with the Monday after it
// (weeks shown from Sunday put it there).
int GetIsoWeekNumber(DATE date);
// The week number by rule: 0 and 2 ISO (with the Sunday rule above, and a
// Saturday counted with the Monday after it when weeks start on Saturday),
// 1 blocks of seven days from 1 January, 3 weeks starting on the first
// `firstDay` on or after 1 January, 4 blocks of seven days from `month`/`day`
// in the date's own year (or the year before when the date comes earlier),
// 5 weeks starting on `firstDay` counted from the one that holds 1 January
// (a week that holds the next 1 January is week 1 already);
// 0 for another rule.
int GetWeekNumber(int rule, int firstDay, DATE date, int month, int day);
