// The wide-character runtime of the device, on UTF-16 text.
//
// These overload the C library's names for WCHAR (char16_t) text. Numbers are
// read and written in the C locale. The formatter follows the platform's rules:
// %s and %c take wide text, %S and %C narrow text, %hs/%ls force narrow/wide,
// and the size prefix l means 32 bits (LONG, DWORD), ll and I64 mean 64 bits,
// I, z and t mean pointer size. Unlike the platform's own _snwprintf, every
// formatter here is bounded and always terminates the buffer: the result is the
// number of characters written, which on overflow is the truncated length.
#pragma once

// The standard library's own wide-character names are bound before these
// overloads are declared (its templates take their addresses), so this header
// can be included in any order.
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/types.h"

size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t max);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t count);
WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncat(WCHAR* dst, const WCHAR* src, size_t count);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
// Case-insensitive comparisons fold each UTF-16 unit with the simple
// (one-to-one) upper-case mapping.
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
inline int wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsicmp(a, b); }
inline int wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) { return _wcsnicmp(a, b, count); }
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
const WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set);
WCHAR* wcspbrk(WCHAR* s, const WCHAR* set);
size_t wcsspn(const WCHAR* s, const WCHAR* set);
size_t wcscspn(const WCHAR* s, const WCHAR* set);
WCHAR* _wcslwr(WCHAR* s);
WCHAR* _wcsupr(WCHAR* s);
// A copy from the C heap (free() releases it); null when out of memory.
WCHAR* _wcsdup(const WCHAR* s);

// Character classes and case mapping of one UTF-16 unit (Unicode properties).
int iswalpha(WCHAR c);
int iswdigit(WCHAR c);  // '0'..'9' only, as number parsing needs
int iswalnum(WCHAR c);
int iswspace(WCHAR c);
int iswupper(WCHAR c);
int iswlower(WCHAR c);
int iswpunct(WCHAR c);
int iswxdigit(WCHAR c);
int iswcntrl(WCHAR c);
WCHAR towupper(WCHAR c);
WCHAR towlower(WCHAR c);

// Numbers, C locale. wcstoul and wcstol are 32-bit as on the platform; out of
// range values saturate.
ULONG wcstoul(const WCHAR* s, WCHAR** end, int radix);
LONG wcstol(const WCHAR* s, WCHAR** end, int radix);
ULONGLONG _wcstoui64(const WCHAR* s, WCHAR** end, int radix);
LONGLONG _wcstoi64(const WCHAR* s, WCHAR** end, int radix);
double wcstod(const WCHAR* s, WCHAR** end);
int _wtoi(const WCHAR* s);
LONG _wtol(const WCHAR* s);
LONGLONG _wtoi64(const WCHAR* s);
double _wtof(const WCHAR* s);
// Integer to text in radix 2..36; the buffer holds at least 33 characters
// (65 for the 64-bit forms). Negative values get a sign only in radix 10.
WCHAR* _itow(int value, WCHAR* buffer, int radix);
WCHAR* _ltow(LONG value, WCHAR* buffer, int radix);
WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix);
WCHAR* _i64tow(LONGLONG value, WCHAR* buffer, int radix);
WCHAR* _ui64tow(ULONGLONG value, WCHAR* buffer, int radix);

// Formatting; `count` is the buffer size in characters, terminator included.
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
// The platform's wsprintf writes at most 1024 characters; so does this one.
int wvsprintfW(WCHAR* buffer, const WCHAR* format, va_list args);
int wsprintfW(WCHAR* buffer, const WCHAR* format, ...);
inline constexpr auto& wsprintf = wsprintfW;
inline constexpr auto& wvsprintf = wvsprintfW;
// Length the formatted text would have, without writing it.
int _vscwprintf(const WCHAR* format, va_list args);
int _scwprintf(const WCHAR* format, ...);
