// One-to-one case mapping: every character maps to exactly one, so texts keep
// their lengths (full mappings such as German sharp s to "SS" are not used).
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "locale/LocaleData.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/locale.h"

namespace {

enum class Case { Upper, Lower };

// Turkish and Azeri pair dotted and dotless i differently.
bool HasTurkicCasing(const pal::LocaleData& locale) { return locale.iso639 == u"tr" || locale.iso639 == u"az"; }

UChar32 MapCodePoint(UChar32 c, Case to, bool turkic) {
    if (turkic) {
        if (to == Case::Upper && c == 'i') return 0x130;
        if (to == Case::Lower && c == 'I') return 0x131;
    }
    return to == Case::Upper ? u_toupper(c) : u_tolower(c);
}

// Maps `length` units of `in` into `out` (which may be `in`).
void MapText(const WCHAR* in, WCHAR* out, size_t length, Case to, bool turkic) {
    // Each step reads its units before it writes to the same positions, which is what lets `out`
    // be `in`.
    size_t i = 0;
    while (i < length) {
        const WCHAR unit = in[i];
        if (U16_IS_LEAD(unit) && i + 1 < length && U16_IS_TRAIL(in[i + 1])) {
            const UChar32 mapped = MapCodePoint(U16_GET_SUPPLEMENTARY(unit, in[i + 1]), to, turkic);
            // A pair stays a pair; a mapping that would change the length is not taken.
            const WCHAR trail = in[i + 1];
            // For example, U+10428 (D801 DC28) becomes U+10400 (D801 DC00) in upper case.
            if (U_IS_SUPPLEMENTARY(mapped)) {
                out[i] = U16_LEAD(mapped);
                out[i + 1] = U16_TRAIL(mapped);
            } else {
                out[i] = unit;
                out[i + 1] = trail;
            }
            i += 2;
            continue;
        }
        // Half a pair on its own is no character and is copied unchanged, also when the text ends
        // between the two halves.
        const UChar32 mapped = U16_IS_SURROGATE(unit) ? unit : MapCodePoint(unit, to, turkic);
        // A mapping that would need two units doesn't fit in one, so the character stays as it is.
        out[i] = U_IS_BMP(mapped) ? static_cast<WCHAR>(mapped) : unit;
        ++i;
    }
}

WCHAR MapChar(WCHAR c, Case to) {
    WCHAR out = c;
    MapText(&c, &out, 1, to, false);
    return out;
}

// The argument is either a character in the low 16 bits or a pointer to writable, terminated text;
// the result has the same form. The value 0x61 comes back as 0x41 in upper case, and null counts
// as character 0 and comes back as null.
LPWSTR MapCharOrText(LPWSTR textOrChar, Case to) {
    const auto value = reinterpret_cast<ULONG_PTR>(textOrChar);
    if ((value >> 16) == 0) {
        return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(MapChar(static_cast<WCHAR>(value), to)));
    }
    MapText(textOrChar, textOrChar, wcslen(textOrChar), to, false);
    return textOrChar;
}

// Maps exactly `length` units; a terminator among them doesn't stop it.
DWORD MapBuffer(LPWSTR text, DWORD length, Case to) {
    if (!text) return 0;
    MapText(text, text, length, to, false);
    return length;
}

}  // namespace

int LCMapStringW(LCID lcid, DWORD flags, LPCWSTR source, int sourceLength, LPWSTR out, int outMax) {
    const DWORD mapping = flags & (LCMAP_LOWERCASE | LCMAP_UPPERCASE);
    if (!source || sourceLength == 0 || sourceLength < -1 || outMax < 0 || (outMax > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Exactly one direction must be given: neither and both are refused alike, and so is any other
    // mapping flag.
    if ((flags & ~(LCMAP_LOWERCASE | LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING)) ||
        (mapping != LCMAP_LOWERCASE && mapping != LCMAP_UPPERCASE)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1: the text with its terminator.
    const size_t length = sourceLength < 0 ? wcslen(source) + 1 : static_cast<size_t>(sourceLength);
    // A size of 0 asks for the length needed. For "abc" with sourceLength -1 that is 4, terminator
    // included, so a buffer of 3 fails below.
    if (outMax == 0) return static_cast<int>(length);
    if (static_cast<size_t>(outMax) < length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const bool turkic = (flags & LCMAP_LINGUISTIC_CASING) && HasTurkicCasing(*locale);
    MapText(source, out, length, mapping == LCMAP_UPPERCASE ? Case::Upper : Case::Lower, turkic);
    return static_cast<int>(length);
}

LPWSTR CharUpperW(LPWSTR textOrChar) { return MapCharOrText(textOrChar, Case::Upper); }
LPWSTR CharLowerW(LPWSTR textOrChar) { return MapCharOrText(textOrChar, Case::Lower); }
DWORD CharUpperBuffW(LPWSTR text, DWORD length) { return MapBuffer(text, length, Case::Upper); }
DWORD CharLowerBuffW(LPWSTR text, DWORD length) { return MapBuffer(text, length, Case::Lower); }
// These tests see a single unit, so half of a surrogate pair gives FALSE even where the whole
// character is a letter.
BOOL IsCharAlphaW(WCHAR c) { return u_isalpha(c) ? TRUE : FALSE; }
BOOL IsCharAlphaNumericW(WCHAR c) { return u_isalnum(c) ? TRUE : FALSE; }
BOOL IsCharUpperW(WCHAR c) { return u_isupper(c) ? TRUE : FALSE; }
BOOL IsCharLowerW(WCHAR c) { return u_islower(c) ? TRUE : FALSE; }
