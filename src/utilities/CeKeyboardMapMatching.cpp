// CeKeyboardMap: preparing texts and finding typed text at word starts.
#include <algorithm>
#include <memory>
#include <new>

#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/KeyboardMapTables.h"
#include "utilities/LetterFolding.h"
#include "utilities/LogFile.h"

namespace {

constexpr int kMarkedChars = CeKeyboardMap::kSearchChars + 2;  // separator, text, terminator
constexpr int kKeyLetterChars = 15;
constexpr WCHAR kNameSeparators[] = u" ()[]<>";

// Upper-cases `count` characters of `source` into `out` with the user's
// locale, one character for one; throws the error code when it cannot.
void UpperCase(const WCHAR* source, int count, WCHAR* out, int size) {
    if (count == 0) return;
    if (LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, source, count, out, size) != count) {
        const DWORD error = GetLastError();
        throw error ? error : static_cast<DWORD>(ERROR_INVALID_PARAMETER);
    }
}

// The separator followed by `text`, cut to the search length.
void Mark(const WCHAR* text, WCHAR (&marked)[kMarkedChars]) {
    _snwprintf(marked, kMarkedChars, u"%c%s", CeKeyboardMap::kWordSeparator, text);
}

// Every key spells the word's character at its place.
bool KeysSpell(const WCHAR* keys, const WCHAR* word, size_t wordLength) {
    const size_t keyCount = wcslen(keys);
    if (keyCount == 0 || wordLength < keyCount) return false;
    for (size_t i = 0; i < keyCount; ++i) {
        WCHAR letters[kKeyLetterChars];
        CeKeyboardMap::GetKeyLetters(keys[i], letters, kKeyLetterChars, nullptr, nullptr);
        if (!wcschr(letters, word[i])) return false;
    }
    return true;
}

}  // namespace

int CeKeyboardMap::MapText(const WCHAR* text, int length, WCHAR* out, int size, BOOL toDigits) {
    Init();
    if (!text || !out || size <= 0) return 0;
    std::fill(out, out + size, WCHAR{0});
    // Never more than the scratch copy holds, whatever length is given.
    const size_t limit = static_cast<size_t>(size - 1);
    const int count =
        static_cast<int>(wcsnlen(text, length < 0 ? limit : std::min(limit, static_cast<size_t>(length))));
    std::unique_ptr<WCHAR[]> scratch(new (std::nothrow) WCHAR[size]);
    if (!scratch) return 0;
    std::copy(text, text + count, scratch.get());
    scratch[count] = 0;
    try {
        UpperCase(scratch.get(), count, out, size);
    } catch (DWORD code) {
        LogException(code, u"%s\tFile:%S Line %d", u"Exception thrown.", __FILE__, __LINE__);
        std::fill(out, out + size, WCHAR{0});
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (toDigits) {
            // The character as written: the built-in keys carry both cases.
            if (const WCHAR digit = LetterToDigit(scratch[i])) out[i] = digit;
        } else if (const WCHAR capital = FoldToPlainCapital(out[i])) {
            out[i] = capital;
        }
    }
    return count;
}

void CeKeyboardMap::PrepareText(const WCHAR* text, WCHAR* out, int size, BOOL bracketsOnly) {
    if (!text || !out) return;
    Init();
    const int count = MapText(text, -1, out, size, KeyboardMapTables().digitMode ? TRUE : FALSE);
    for (int i = 0; i < count; ++i) {
        const bool separates = bracketsOnly ? wcschr(kNameSeparators, out[i]) != nullptr : !IsCharAlphaNumericW(out[i]);
        if (separates) out[i] = kWordSeparator;
    }
}

const WCHAR* CeKeyboardMap::FindMatch(const WCHAR* prepared, const WCHAR* typed) {
    if (!prepared || !typed || !*prepared) return nullptr;
    Init();
    WCHAR markedPrepared[kMarkedChars];
    WCHAR markedTyped[kMarkedChars];
    Mark(prepared, markedPrepared);
    Mark(typed, markedTyped);
    const WCHAR* found = wcsstr(markedPrepared, markedTyped);
    const CKeyboardMapTables& tables = KeyboardMapTables();
    if (!found && tables.smartphone && !tables.digitMode) found = MatchKeySequence(markedTyped, markedPrepared);
    if (!found) return nullptr;
    // The marked text is the prepared one shifted by its separator: the
    // word after the separator found starts at the same offset in the
    // prepared text. Searching the prepared text again for the word would
    // find an earlier occurrence inside another word.
    return prepared + (found - markedPrepared);
}

const WCHAR* CeKeyboardMap::MatchKeySequence(const WCHAR* markedTyped, const WCHAR* markedPrepared) {
    if (!markedTyped || !markedPrepared || !*markedTyped) return nullptr;
    const WCHAR* keys = markedTyped + 1;
    for (const WCHAR* separator = wcschr(markedPrepared, kWordSeparator); separator;) {
        const WCHAR* word = separator + 1;
        const WCHAR* next = wcschr(word, kWordSeparator);
        const size_t wordLength = next ? static_cast<size_t>(next - word) : wcslen(word);
        if (wordLength > 0 && KeysSpell(keys, word, wordLength)) return separator;
        separator = next;
    }
    return nullptr;
}

BOOL CeKeyboardMap::GetMatchHighlight(const WCHAR* display, const WCHAR* prepared, WCHAR* out, int size, int* position,
                                      const WCHAR* typed, int cut) {
    if (!display || !prepared || !out || size <= 0) return FALSE;
    const WCHAR* match = FindMatch(prepared, typed);
    if (!match) return FALSE;
    const int place = static_cast<int>(match - prepared);
    // The display text lines up with its prepared text; a shorter one shows
    // nothing rather than what lies beyond its end.
    const WCHAR* from = display + wcsnlen(display, static_cast<size_t>(place));
    int chars = static_cast<int>(wcsnlen(from, static_cast<size_t>(size - 1)));
    if (cut >= 0 && cut < size) chars = std::min(chars, cut);
    std::copy(from, from + chars, out);
    out[chars] = 0;
    if (position) *position = place;
    return TRUE;
}
