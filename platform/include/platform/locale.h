// National language support of the device: locale information, date and time
// texts, string comparison and case mapping.
//
// The user's locale (and the system's, which is the same on this device) comes
// from the device profile. en-US answers with the platform's own values; any
// other locale is derived from the Unicode CLDR data (through ICU). Every call
// here is reentrant and may run on any thread.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// Locale identifiers
// ---------------------------------------------------------------------------
constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// ---------------------------------------------------------------------------
// Language and locale ids (from the device profile)
// ---------------------------------------------------------------------------
// The user's and the system's user-interface languages, and the user's and the
// system's locale. The device has one locale, the profile's, for both.
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();

// ---------------------------------------------------------------------------
// Locale information
// ---------------------------------------------------------------------------
constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000u;  // accepted; the device keeps no user overrides
constexpr LCTYPE LOCALE_USE_CP_ACP = 0x40000000u;
// With a numeric item (its name starts with LOCALE_I): the value as a DWORD
// written into the buffer, which must hold two characters; the result is 2.
constexpr LCTYPE LOCALE_RETURN_NUMBER = 0x20000000u;

constexpr LCTYPE LOCALE_ILANGUAGE = 0x01;        // language id, 4 hex digits ("0409")
constexpr LCTYPE LOCALE_SLANGUAGE = 0x02;        // "English (United States)"
constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;   // "English"
constexpr LCTYPE LOCALE_SNATIVELANGNAME = 0x04;  // "English"
constexpr LCTYPE LOCALE_ICOUNTRY = 0x05;         // telephone country code ("1")
constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;
constexpr LCTYPE LOCALE_SDATE = 0x1D;              // date separator
constexpr LCTYPE LOCALE_STIME = 0x1E;              // time separator
constexpr LCTYPE LOCALE_SSHORTDATE = 0x1F;         // short date picture
constexpr LCTYPE LOCALE_SLONGDATE = 0x20;          // long date picture
constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;      // time picture
constexpr LCTYPE LOCALE_SYEARMONTH = 0x1006;       // year-month picture
constexpr LCTYPE LOCALE_IDATE = 0x21;              // short date order: 0 M-D-Y, 1 D-M-Y, 2 Y-M-D
constexpr LCTYPE LOCALE_ILDATE = 0x22;             // long date order, the same codes
constexpr LCTYPE LOCALE_ITIME = 0x23;              // 0 AM/PM 12-hour clock, 1 24-hour clock
constexpr LCTYPE LOCALE_ITIMEMARKPOSN = 0x1005;    // 0 AM/PM after the time, 1 before
constexpr LCTYPE LOCALE_ICENTURY = 0x24;           // 1: four-digit years in the short date
constexpr LCTYPE LOCALE_ITLZERO = 0x25;            // 1: leading zero in hours
constexpr LCTYPE LOCALE_IDAYLZERO = 0x26;          // 1: leading zero in days of the short date
constexpr LCTYPE LOCALE_IMONLZERO = 0x27;          // 1: leading zero in months of the short date
constexpr LCTYPE LOCALE_S1159 = 0x28;              // AM designator
constexpr LCTYPE LOCALE_S2359 = 0x29;              // PM designator
constexpr LCTYPE LOCALE_ICALENDARTYPE = 0x1009;    // 1 Gregorian
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;  // 0 Monday .. 6 Sunday
constexpr LCTYPE LOCALE_IFIRSTWEEKOFYEAR =
    0x100D;                                // 0 the week of 1 January, 1 the first full week, 2 the first with four days
constexpr LCTYPE LOCALE_SDAYNAME1 = 0x2A;  // Monday; SDAYNAME7 is Sunday
constexpr LCTYPE LOCALE_SDAYNAME2 = 0x2B;
constexpr LCTYPE LOCALE_SDAYNAME3 = 0x2C;
constexpr LCTYPE LOCALE_SDAYNAME4 = 0x2D;
constexpr LCTYPE LOCALE_SDAYNAME5 = 0x2E;
constexpr LCTYPE LOCALE_SDAYNAME6 = 0x2F;
constexpr LCTYPE LOCALE_SDAYNAME7 = 0x30;
constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x31;
constexpr LCTYPE LOCALE_SABBREVDAYNAME2 = 0x32;
constexpr LCTYPE LOCALE_SABBREVDAYNAME3 = 0x33;
constexpr LCTYPE LOCALE_SABBREVDAYNAME4 = 0x34;
constexpr LCTYPE LOCALE_SABBREVDAYNAME5 = 0x35;
constexpr LCTYPE LOCALE_SABBREVDAYNAME6 = 0x36;
constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = 0x37;
constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x38;
constexpr LCTYPE LOCALE_SMONTHNAME2 = 0x39;
constexpr LCTYPE LOCALE_SMONTHNAME3 = 0x3A;
constexpr LCTYPE LOCALE_SMONTHNAME4 = 0x3B;
constexpr LCTYPE LOCALE_SMONTHNAME5 = 0x3C;
constexpr LCTYPE LOCALE_SMONTHNAME6 = 0x3D;
constexpr LCTYPE LOCALE_SMONTHNAME7 = 0x3E;
constexpr LCTYPE LOCALE_SMONTHNAME8 = 0x3F;
constexpr LCTYPE LOCALE_SMONTHNAME9 = 0x40;
constexpr LCTYPE LOCALE_SMONTHNAME10 = 0x41;
constexpr LCTYPE LOCALE_SMONTHNAME11 = 0x42;
constexpr LCTYPE LOCALE_SMONTHNAME12 = 0x43;
constexpr LCTYPE LOCALE_SMONTHNAME13 = 0x100E;  // empty: the Gregorian year has twelve months
constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x44;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME2 = 0x45;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME3 = 0x46;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME4 = 0x47;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME5 = 0x48;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME6 = 0x49;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME7 = 0x4A;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME8 = 0x4B;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME9 = 0x4C;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME10 = 0x4D;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME11 = 0x4E;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME12 = 0x4F;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME13 = 0x100F;
constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x59;   // "en"
constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x5A;  // "US"

// The item's text with its terminator, and the number of characters written
// (terminator included). With `dataMax` 0 only the size needed is returned.
// Fails (0) with ERROR_INSUFFICIENT_BUFFER when the buffer is too small,
// ERROR_INVALID_FLAGS for an item the device does not know, and
// ERROR_INVALID_PARAMETER for an unknown locale.
int GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR data, int dataMax);
inline constexpr auto& GetLocaleInfo = GetLocaleInfoW;

// ---------------------------------------------------------------------------
// Date and time texts
// ---------------------------------------------------------------------------
constexpr DWORD DATE_SHORTDATE = 0x1;
constexpr DWORD DATE_LONGDATE = 0x2;
constexpr DWORD DATE_USE_ALT_CALENDAR = 0x4;
constexpr DWORD DATE_YEARMONTH = 0x8;
constexpr DWORD DATE_LTRREADING = 0x10;
constexpr DWORD DATE_RTLREADING = 0x20;

constexpr DWORD TIME_NOMINUTESORSECONDS = 0x1;  // leaves out minutes and seconds with their separators
constexpr DWORD TIME_NOSECONDS = 0x2;           // leaves out the seconds with the separator before them
constexpr DWORD TIME_NOTIMEMARKER = 0x4;        // leaves out the AM/PM designator
constexpr DWORD TIME_FORCE24HOURFORMAT = 0x8;   // h and hh count as H and HH

// Pictures: text in single quotes is copied as it stands and two quotes in a
// quoted text give one ("'o''clock'"); other characters that are no picture
// letters are copied too.
//   GetDateFormatW: d dd (day), ddd dddd (weekday names), M MM MMM MMMM
//   (month), y yy yyyy (year: last digit, two digits, all), g gg (era).
//   GetTimeFormatW: h hh (12-hour), H HH (24-hour), m mm, s ss, t tt (the
//   designator's first letter, the designator).
// A null time means now (GetLocalTime). With a null picture the flags choose
// the locale's picture (DATE_SHORTDATE when none is given); flags that choose
// a picture together with a picture are ERROR_INVALID_FLAGS. An invalid date
// or time (GetDateFormatW: years 1601 to 30827) is ERROR_INVALID_PARAMETER.
// The result counts the terminator; with `outMax` 0 it is the size needed.
int GetDateFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR out, int outMax);
int GetTimeFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR out, int outMax);
inline constexpr auto& GetDateFormat = GetDateFormatW;
inline constexpr auto& GetTimeFormat = GetTimeFormatW;

// ---------------------------------------------------------------------------
// Comparison (the locale's collation)
// ---------------------------------------------------------------------------
constexpr DWORD NORM_IGNORECASE = 0x1;
constexpr DWORD NORM_IGNORENONSPACE = 0x2;  // ignore accents
constexpr DWORD NORM_IGNORESYMBOLS = 0x4;
constexpr DWORD NORM_IGNOREKANATYPE = 0x10000;
constexpr DWORD NORM_IGNOREWIDTH = 0x20000;
constexpr DWORD SORT_STRINGSORT = 0x1000;  // punctuation sorts as symbols (always so on this device)

constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// Lengths of -1 mean "up to the terminator". 0 with ERROR_INVALID_PARAMETER
// for a null text or an unknown locale, ERROR_INVALID_FLAGS for unknown flags.
int CompareStringW(LCID lcid, DWORD flags, LPCWSTR a, int aLength, LPCWSTR b, int bLength);
inline constexpr auto& CompareString = CompareStringW;
// The user locale's comparison (lstrcmpiW ignoring case): negative, 0 or
// positive. A null text sorts before every other text.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
inline constexpr auto& lstrcmp = lstrcmpW;
inline constexpr auto& lstrcmpi = lstrcmpiW;

// ---------------------------------------------------------------------------
// Case mapping: one character to one, so lengths never change.
// ---------------------------------------------------------------------------
constexpr DWORD LCMAP_LOWERCASE = 0x100;
constexpr DWORD LCMAP_UPPERCASE = 0x200;
constexpr DWORD LCMAP_LINGUISTIC_CASING = 0x01000000;  // the locale's rules (Turkish dotted and dotless i)

// Maps `sourceLength` characters (-1: with the terminator) into `out`, which
// may be the source itself; returns the characters written, or with `outMax`
// 0 the size needed. ERROR_INSUFFICIENT_BUFFER when `out` is too small.
int LCMapStringW(LCID lcid, DWORD flags, LPCWSTR source, int sourceLength, LPWSTR out, int outMax);
inline constexpr auto& LCMapString = LCMapStringW;

// A pointer whose high bits are zero carries one character in its low word,
// which is mapped and returned the same way; else the text is mapped in place
// and the pointer returned.
LPWSTR CharUpperW(LPWSTR textOrChar);
LPWSTR CharLowerW(LPWSTR textOrChar);
// Maps `length` characters in place; returns the number mapped.
DWORD CharUpperBuffW(LPWSTR text, DWORD length);
DWORD CharLowerBuffW(LPWSTR text, DWORD length);
BOOL IsCharAlphaW(WCHAR c);
BOOL IsCharAlphaNumericW(WCHAR c);
BOOL IsCharUpperW(WCHAR c);
BOOL IsCharLowerW(WCHAR c);
inline constexpr auto& CharUpper = CharUpperW;
inline constexpr auto& CharLower = CharLowerW;
inline constexpr auto& CharUpperBuff = CharUpperBuffW;
inline constexpr auto& CharLowerBuff = CharLowerBuffW;
inline constexpr auto& IsCharAlpha = IsCharAlphaW;
inline constexpr auto& IsCharAlphaNumeric = IsCharAlphaNumericW;
