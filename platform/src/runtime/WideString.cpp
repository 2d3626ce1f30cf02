// String, character-class and number functions of the wide runtime.

#include <unicode/uchar.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/crt.h"

// Counts UTF-16 units, so a surrogate pair counts as 2; s must not be null.
size_t wcslen(const WCHAR* s) {
    const WCHAR* p = s;
    while (*p) ++p;
    return static_cast<size_t>(p - s);
}

// The bound is tested before the unit is read, so s needs no terminator within max units.
size_t wcsnlen(const WCHAR* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
    WCHAR* d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

// Writes exactly count units. A short source is padded with zeros, but one of count or more units
// leaves dst without a terminator.
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t count) {
    size_t i = 0;
    for (; i < count && src[i]; ++i) dst[i] = src[i];
    for (; i < count; ++i) dst[i] = 0;
    return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

// The count excludes the terminator, so dst needs room for its old text plus count + 1 units.
WCHAR* wcsncat(WCHAR* dst, const WCHAR* src, size_t count) {
    WCHAR* d = dst + wcslen(dst);
    size_t i = 0;
    for (; i < count && src[i]; ++i) d[i] = src[i];
    d[i] = 0;
    return dst;
}

// Orders by code unit value, not by language rules, and returns -1, 0 or 1.
int wcscmp(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    return (*a > *b) - (*a < *b);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) return (a[i] > b[i]) - (a[i] < b[i]);
        if (!a[i]) return 0;
    }
    return 0;
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Folding to upper case decides the order against the signs between Z and a: "_" (5F)
        // sorts after "a", which folds to 41.
        WCHAR ca = towupper(a[i]), cb = towupper(b[i]);
        if (ca != cb) return (ca > cb) - (ca < cb);
        if (!ca) return 0;
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, SIZE_MAX); }

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        // The match is tested before the end, so searching for 0 returns the terminator's position
        // instead of null.
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}
// The cast to const selects the overload above; without it this function would call itself.
WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (!*s) return found;
    }
}
WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
    size_t n = wcslen(find);
    if (n == 0) return s;
    // The comparison ends at a terminator in s, so a partial match near the end reads nothing past
    // it.
    for (; *s; ++s)
        if (*s == *find && wcsncmp(s, find, n) == 0) return s;
    return nullptr;
}
WCHAR* wcsstr(WCHAR* s, const WCHAR* find) { return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), find)); }

const WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set) {
    for (; *s; ++s)
        if (wcschr(set, *s)) return s;
    return nullptr;
}
WCHAR* wcspbrk(WCHAR* s, const WCHAR* set) { return const_cast<WCHAR*>(wcspbrk(static_cast<const WCHAR*>(s), set)); }

// The test of s[n] must come first: wcschr finds 0 at the end of any set, so the loop would
// otherwise run past the terminator.
size_t wcsspn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] && wcschr(set, s[n])) ++n;
    return n;
}

size_t wcscspn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] && !wcschr(set, s[n])) ++n;
    return n;
}

// Works in place, as each unit maps to exactly one unit and the length stays the same.
WCHAR* _wcslwr(WCHAR* s) {
    for (WCHAR* p = s; *p; ++p) *p = towlower(*p);
    return s;
}

WCHAR* _wcsupr(WCHAR* s) {
    for (WCHAR* p = s; *p; ++p) *p = towupper(*p);
    return s;
}

// The copy comes from malloc and belongs to the caller, who releases it with free. Null input or a
// failed allocation gives null.
WCHAR* _wcsdup(const WCHAR* s) {
    if (!s) return nullptr;
    size_t n = wcslen(s) + 1;
    auto* copy = static_cast<WCHAR*>(std::malloc(n * sizeof(WCHAR)));
    if (copy) std::memcpy(copy, s, n * sizeof(WCHAR));
    return copy;
}

// ---------------------------------------------------------------------------
// Character classes. Surrogate halves have no class of their own.
// ---------------------------------------------------------------------------
int iswalpha(WCHAR c) { return u_isalpha(c) ? 1 : 0; }
int iswdigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
// u_isdigit accepts decimal digits of other scripts, so U+0661 counts here although iswdigit takes
// only ASCII digits.
int iswalnum(WCHAR c) { return iswalpha(c) || u_isdigit(c); }
int iswspace(WCHAR c) { return u_isspace(c) ? 1 : 0; }
int iswupper(WCHAR c) { return u_isupper(c) ? 1 : 0; }
int iswlower(WCHAR c) { return u_islower(c) ? 1 : 0; }
int iswpunct(WCHAR c) { return u_ispunct(c) ? 1 : 0; }
int iswxdigit(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
int iswcntrl(WCHAR c) { return u_iscntrl(c) ? 1 : 0; }

WCHAR towupper(WCHAR c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c;
    UChar32 u = u_toupper(c);
    // A mapping above U+FFFF would not fit in one WCHAR, so c is then returned unchanged.
    return u <= 0xFFFF ? static_cast<WCHAR>(u) : c;
}

WCHAR towlower(WCHAR c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c;
    UChar32 u = u_tolower(c);
    return u <= 0xFFFF ? static_cast<WCHAR>(u) : c;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------
namespace {

int DigitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // 99 lies above the largest radix, 36, so a single comparison with the radix rejects foreign
    // characters, the terminator and digits that are too large.
    return 99;
}

bool IsBlank(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Parses an optionally signed integer as the C library does; `overflow` is set
// when the magnitude does not fit in 64 bits.
ULONGLONG ParseInteger(const WCHAR* s, WCHAR** end, int radix, bool& negative, bool& overflow) {
    negative = false;
    overflow = false;
    const WCHAR* p = s;
    // Set first so that a failed parse leaves *end at the very start, before any skipped blanks or
    // sign.
    if (end) *end = const_cast<WCHAR*>(s);
    if (!s || radix < 0 || radix == 1 || radix > 36) return 0;
    while (IsBlank(*p)) ++p;
    if (*p == u'+' || *p == u'-') negative = (*p++ == u'-');
    // The prefix counts only when a hex digit follows: "0xg" parses as 0 and ends at the x.
    if ((radix == 0 || radix == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        p += 2;
        radix = 16;
    } else if (radix == 0) {
        radix = p[0] == u'0' ? 8 : 10;
    }
    ULONGLONG value = 0;
    const WCHAR* first = p;
    for (; DigitValue(*p) < radix; ++p) {
        ULONGLONG d = static_cast<ULONGLONG>(DigitValue(*p));
        // Tested before the multiplication, which would wrap. In radix 10 with d = 5, value may be
        // at most 1844674407370955161. The loop goes on after an overflow so that *end still
        // passes the whole number; callers must then go by the flag, not the value.
        if (value > (ULLONG_MAX - d) / static_cast<ULONGLONG>(radix)) overflow = true;
        value = value * static_cast<ULONGLONG>(radix) + d;
    }
    if (p == first) return 0;
    if (end) *end = const_cast<WCHAR*>(p);
    return value;
}

WCHAR* UnsignedToText(ULONGLONG value, WCHAR* buffer, int radix, bool negative) {
    // An unusable radix gives an empty string.
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // A 64-bit value in radix 2 needs 64 digits, the longest case.
    WCHAR digits[72];
    int n = 0;
    // The body runs at least once, so 0 gives "0".
    do {
        int d = static_cast<int>(value % static_cast<ULONGLONG>(radix));
        digits[n++] = static_cast<WCHAR>(d < 10 ? u'0' + d : u'a' + d - 10);
        value /= static_cast<ULONGLONG>(radix);
    } while (value);
    WCHAR* p = buffer;
    if (negative) *p++ = u'-';
    while (n) *p++ = digits[--n];
    *p = 0;
    return buffer;
}

}  // namespace

ULONG wcstoul(const WCHAR* s, WCHAR** end, int radix) {
    bool negative, overflow;
    ULONGLONG v = ParseInteger(s, end, radix, negative, overflow);
    // errno is written only on a range error, so a caller that wants to detect one must clear it
    // first.
    if (overflow || v > ULONG(0xFFFFFFFF)) {
        errno = ERANGE;
        return 0xFFFFFFFFu;
    }
    ULONG r = static_cast<ULONG>(v);
    // A minus sign wraps the value instead of failing: "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<ULONG>(0u - r) : r;
}

LONG wcstol(const WCHAR* s, WCHAR** end, int radix) {
    bool negative, overflow;
    ULONGLONG v = ParseInteger(s, end, radix, negative, overflow);
    if (negative) {
        // The negative side reaches one further than the positive: "-2147483648" is accepted,
        // while "2147483648" is clamped to INT32_MAX.
        if (overflow || v > 0x80000000ull) {
            errno = ERANGE;
            return INT32_MIN;
        }
        return static_cast<LONG>(-static_cast<LONGLONG>(v));
    }
    if (overflow || v > 0x7FFFFFFFull) {
        errno = ERANGE;
        return INT32_MAX;
    }
    return static_cast<LONG>(v);
}

ULONGLONG _wcstoui64(const WCHAR* s, WCHAR** end, int radix) {
    bool negative, overflow;
    ULONGLONG v = ParseInteger(s, end, radix, negative, overflow);
    if (overflow) {
        errno = ERANGE;
        return ULLONG_MAX;
    }
    return negative ? 0ull - v : v;
}

LONGLONG _wcstoi64(const WCHAR* s, WCHAR** end, int radix) {
    bool negative, overflow;
    ULONGLONG v = ParseInteger(s, end, radix, negative, overflow);
    if (negative) {
        if (overflow || v > 0x8000000000000000ull) {
            errno = ERANGE;
            return LLONG_MIN;
        }
        // The magnitude 2^63 has no positive LONGLONG form to negate, so it is handled separately.
        return v == 0x8000000000000000ull ? LLONG_MIN : -static_cast<LONGLONG>(v);
    }
    if (overflow || v > static_cast<ULONGLONG>(LLONG_MAX)) {
        errno = ERANGE;
        return LLONG_MAX;
    }
    return static_cast<LONGLONG>(v);
}

double wcstod(const WCHAR* s, WCHAR** end) {
    if (end) *end = const_cast<WCHAR*>(s);
    if (!s) return 0.0;
    // Only ASCII can be part of a number: copy the candidate prefix narrow and
    // let strtod_l in the C locale decide where it ends.
    const WCHAR* p = s;
    std::string narrow;
    while (*p && *p < 0x80 && narrow.size() < 512) narrow.push_back(static_cast<char>(*p++));
    // Created on the first call and kept for later ones. The C locale fixes the decimal point as
    // "." whatever locale the process has set.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* stop = nullptr;
    double v = strtod_l(narrow.c_str(), &stop, cLocale);
    // Each wide unit became one char, so the narrow offset is also the wide one; with no number
    // found it is 0 and *end is s.
    if (end) *end = const_cast<WCHAR*>(s + (stop - narrow.c_str()));
    return v;
}

// Out-of-range text is clamped by wcstol, so "99999999999" gives 2147483647; null gives 0.
int _wtoi(const WCHAR* s) { return static_cast<int>(wcstol(s, nullptr, 10)); }
LONG _wtol(const WCHAR* s) { return wcstol(s, nullptr, 10); }
LONGLONG _wtoi64(const WCHAR* s) { return _wcstoi64(s, nullptr, 10); }
double _wtof(const WCHAR* s) { return wcstod(s, nullptr); }

WCHAR* _itow(int value, WCHAR* buffer, int radix) { return _ltow(value, buffer, radix); }

WCHAR* _ltow(LONG value, WCHAR* buffer, int radix) {
    if (radix == 10 && value < 0)
        return UnsignedToText(static_cast<ULONGLONG>(-static_cast<LONGLONG>(value)), buffer, radix, true);
    // Outside radix 10 a negative value shows its 32-bit pattern. Casting to ULONG first prevents
    // sign extension, so -1 in radix 16 gives "ffffffff".
    return UnsignedToText(static_cast<ULONG>(value), buffer, radix, false);
}

WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix) { return UnsignedToText(value, buffer, radix, false); }

WCHAR* _i64tow(LONGLONG value, WCHAR* buffer, int radix) {
    // Negating as unsigned also handles LLONG_MIN, which prints as -9223372036854775808.
    if (radix == 10 && value < 0) return UnsignedToText(0ull - static_cast<ULONGLONG>(value), buffer, radix, true);
    return UnsignedToText(static_cast<ULONGLONG>(value), buffer, radix, false);
}

// The buffer must fit the radix: radix 2 can take 64 digits plus the terminator.
WCHAR* _ui64tow(ULONGLONG value, WCHAR* buffer, int radix) { return UnsignedToText(value, buffer, radix, false); }
