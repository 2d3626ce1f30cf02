// CeKeyboardMap: keys that carry several characters each. It tells which key
// a key press stands for and which characters that key carries (the star and
// pound keys in whatever form a device reports them, letters typed on digit
// keys), and whether a typed text begins a word of a name or number:
// literally, as key digits, or key by key.
//
// It has no object: every operation works on process-wide tables built on
// first use (Init) and only read afterwards. Three tables take part: the ten
// built-in keys '0' to '9' with the letters each carries, the device's own key
// map from the registry (Smartphone only), and the folding of accented Latin
// and Cyrillic letters to plain capitals.
//
// Texts are searched in a prepared form (PrepareText): upper-cased, folded or
// turned into key digits, one character for each character of the original,
// with the word separator between words. Callers prepare a text once and
// search it for every typed character.
#pragma once

#include "platform/types.h"

class CeKeyboardMap {
public:
    CeKeyboardMap() = delete;

    // Marks word boundaries in a prepared text; searches start only after it.
    static constexpr WCHAR kWordSeparator = 2;
    // A key's code is its place on the 3-by-4 keypad, row by row: 1 to 9
    // for '1' to '9', then the star key, '0' and the pound key. The star
    // and pound keys arrive as VK_TSTAR and VK_TPOUND (VK_F8 and VK_F9),
    // which read as 'w' and 'x'.
    static constexpr int kStarKeyCode = 10;
    static constexpr int kZeroKeyCode = 11;
    static constexpr int kPoundKeyCode = 12;
    // The device key map keeps this many keys; further registry values are
    // passed over.
    static constexpr int kMaxDeviceKeys = 48;
    // A key's characters with their terminator.
    static constexpr int kKeyChars = 64;
    // FindMatch searches this many characters of a prepared or typed text.
    static constexpr int kSearchChars = 62;

    // Builds the tables once; every other operation calls it first.
    static void Init();
    // Digit mode: texts are matched as key digits. On for a Smartphone whose
    // key map is missing, empty or has a key with more than two characters.
    static BOOL IsDigitMode();
    static BOOL HasKeyMap();

    // The device-map key that carries `c`: `out` (size characters) gets the
    // key's character followed by the characters it carries. FALSE when no
    // key carries `c` and it is no digit; `keyChar` (may be null) is then left
    // as it was. `keyCode` (may be null) gets the key's code, 0 when it has
    // none.
    static BOOL GetKeyLetters(WCHAR c, WCHAR* out, int size, WCHAR* keyChar, int* keyCode);
    // The key pressed carries `wanted` ('*', '#').
    static BOOL KeyMatches(WCHAR c, WCHAR wanted);
    // The key pressed is a digit key of the device key map; `keyChar` (may be
    // null) gets that digit, 0 otherwise.
    static BOOL IsDigitKey(WCHAR c, WCHAR* keyChar);
    // The digit of the first built-in key that carries `c`, or 0.
    static WCHAR LetterToDigit(WCHAR c);

    // `text` (`length` characters, -1 up to its terminator) upper-cased into
    // `out` (size characters, always terminated), then each character turned
    // into its key digit (`toDigits`) or folded to a plain capital. Returns
    // the characters written, at most size - 1; the length never changes.
    static int MapText(const WCHAR* text, int length, WCHAR* out, int size, BOOL toDigits);
    // `text` made ready for word-start searching. With `bracketsOnly` only
    // blanks and ()[]<> separate words (names); otherwise every character that
    // is neither letter nor digit does (numbers, addresses).
    static void PrepareText(const WCHAR* text, WCHAR* out, int size, BOOL bracketsOnly);
    // Where in `prepared` the word begins that `typed` begins, or null.
    static const WCHAR* FindMatch(const WCHAR* prepared, const WCHAR* typed);
    // Both texts begin with the word separator. The separator before the
    // first word of `markedPrepared` that the typed keys spell key by key, or
    // null.
    static const WCHAR* MatchKeySequence(const WCHAR* markedTyped, const WCHAR* markedPrepared);
    // The part of `display` (lined up with `prepared`) that shows the match
    // of `typed`: `out` (size characters) from the match on, cut after `cut`
    // characters when that is below size; `position` gets where it starts.
    static BOOL GetMatchHighlight(const WCHAR* display, const WCHAR* prepared, WCHAR* out, int size, int* position,
                                  const WCHAR* typed, int cut);
    // Fills one built-in key's characters from its stored letters.
    static void LoadBuiltInTable(const char* storedLetters, WCHAR* keyChars);
};
