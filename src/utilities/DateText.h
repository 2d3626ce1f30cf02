// Dates and times as the user reads them: the user locale's weekday and month
// names, and the date and time texts of headings, rows and previews, all
// through the platform's GetDateFormatW and GetTimeFormatW. Stateless and
// safe on any thread. Every output buffer is given with its size in
// characters and is always terminated.
#pragma once

#include "platform/kernel.h"

// Date-picture style codes of BuildDatePicture (the values of the
// date-format options): 0 to 11, 20 to 41 and 50 to 59.
constexpr int DATEPIC_STYLE_MONTH_YEAR = 0;
constexpr int DATEPIC_STYLE_WEEKDAY_MONTHDAY = 23;
constexpr int DATEPIC_STYLE_WEEKDAY_DAYMONTH = 25;
constexpr int DATEPIC_STYLE_FULLWEEKDAY_MONTH_DAY = 56;
constexpr int DATEPIC_STYLE_FULLWEEKDAY_DAY_MONTH = 57;

// The user locale writes China's country code (86).
BOOL IsChineseLocale();
void GetMonthName(int month, WCHAR* out, int length);
void GetWeekdayName(int weekday, WCHAR* out, int length);
// The first character of the abbreviated name; in a Chinese locale the
// character that names the day (the third of "星期日", the last of a shorter
// name).
WCHAR GetWeekdayInitial(int weekday);
void GetWeekdayShortName(int weekday, WCHAR* out, int length);
void GetWeekdayAbbrev(int weekday, WCHAR* out, int length);
BOOL Is24HourClock();
// The short date's (or the long date's) order puts the month before the day.
BOOL IsMonthBeforeDay(BOOL longFormat);

void FormatShortDate(DATE date, WCHAR* out, int length);
void FormatTime(DATE date, WCHAR* out, int length, BOOL withSeconds);
// "%s %s" of the short date and the time without seconds.
void FormatDateTime(DATE date, WCHAR* out, int length);
// A file time read as it stands (no conversion to local time); null formats
// the current time. `flags` are GetTimeFormatW's.
void FormatFileTimeAsTime(const FILETIME* time, DWORD flags, WCHAR* out, int length);
// The locale's long date with abbreviated month and weekday names; the
// picture used goes to `picture` when one is given.
void FormatLongDateAbbrev(DATE date, WCHAR* out, int length, WCHAR* picture = nullptr, int pictureLength = 0);
// The time without seconds, its AM/PM shortened to one lower-case letter
// ("9:05p").
void FormatTimeShortAmPm(DATE date, WCHAR* out, int length);
// "9p", "9:30p"; on a 24-hour clock "21:00".
void FormatCompactTime(DATE date, WCHAR* out, int length, BOOL keepMinutes);
// A GetDateFormatW picture for a style code, with the week part "'K'" before
// or after it when asked; FALSE (and `out` untouched) for an unknown style.
BOOL BuildDatePicture(int style, WCHAR* out, int length, BOOL withWeek, BOOL weekLast);
// Formats with a picture of the program's extended form: the first "W"
// becomes the weekday's initial, a "K" the week text ("Week 5" with a label,
// "5" without); `forceWeek` adds the week text to a picture without "K",
// after it when `weekLast` is set. Returns 1.
int FormatDateWithWeek(DATE date, const WCHAR* picture, WCHAR* out, int length, const WCHAR* label, int rule,
                       int firstDay, BOOL forceWeek, BOOL weekLast);
