// CeKeyboardMap: which key a key press stands for.
#include "platform/crt.h"
#include "platform/user.h"
#include "utilities/CeKeyboardMap.h"
#include "utilities/KeyboardMapTables.h"

namespace {

// The star and pound keys as a key handler receives them.
constexpr WCHAR kStarKey = static_cast<WCHAR>(VK_TSTAR);
constexpr WCHAR kPoundKey = static_cast<WCHAR>(VK_TPOUND);

bool IsDigitChar(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The code of the key that `c` names, or 0.
int KeyCodeOf(WCHAR c) {
    if (c >= u'1' && c <= u'9') return c - u'0';
    if (c == u'0') return CeKeyboardMap::kZeroKeyCode;
    if (c == u'*' || c == kStarKey) return CeKeyboardMap::kStarKeyCode;
    if (c == u'#' || c == kPoundKey) return CeKeyboardMap::kPoundKeyCode;
    return 0;
}

// The key whose character is `c`, else the last key that carries it.
const CKeyRecord* FindDeviceKey(const CKeyboardMapTables& tables, WCHAR c) {
    for (int i = 0; i < tables.deviceKeyCount; ++i)
        if (tables.deviceKeys[i].key == c) return &tables.deviceKeys[i];
    for (int i = tables.deviceKeyCount - 1; i >= 0; --i)
        if (wcschr(tables.deviceKeys[i].chars, c)) return &tables.deviceKeys[i];
    return nullptr;
}

// `out` holds `c` alone, as far as `size` allows.
void WriteAlone(WCHAR* out, int size, WCHAR c) {
    if (out && size >= 2) out[0] = c;
}

}  // namespace

BOOL CeKeyboardMap::GetKeyLetters(WCHAR c, WCHAR* out, int size, WCHAR* keyChar, int* keyCode) {
    Init();
    const CKeyboardMapTables& tables = KeyboardMapTables();
    if (out)
        for (int i = 0; i < size; ++i) out[i] = 0;
    if (keyCode) *keyCode = 0;
    if (!tables.keyMapPresent || c < 1 || c > 255) {
        WriteAlone(out, size, c);
        return FALSE;
    }
    const CKeyRecord* record = FindDeviceKey(tables, c);
    if (keyCode && (c == kStarKey || c == kPoundKey)) *keyCode = KeyCodeOf(c);
    if (!record) {
        WriteAlone(out, size, c);
        if (!IsDigitChar(c)) return FALSE;
        if (keyChar) *keyChar = c;
        if (keyCode) *keyCode = KeyCodeOf(c);
        return TRUE;
    }
    if (out && size >= 2) {
        out[0] = record->key;
        int written = 1;
        for (const WCHAR* carried = record->chars; *carried && written < size - 1; ++carried) out[written++] = *carried;
    }
    if (keyChar) *keyChar = record->key;
    if (keyCode) {
        // The first character that names a key decides, the key's own first.
        int code = KeyCodeOf(record->key);
        for (const WCHAR* carried = record->chars; !code && *carried; ++carried) code = KeyCodeOf(*carried);
        if (code) *keyCode = code;
    }
    return TRUE;
}

BOOL CeKeyboardMap::KeyMatches(WCHAR c, WCHAR wanted) {
    if (c == wanted) return TRUE;
    if (wanted == 0) return FALSE;
    WCHAR letters[16];
    WCHAR keyChar = 0;
    GetKeyLetters(c, letters, 16, &keyChar, nullptr);
    return keyChar == wanted || wcschr(letters, wanted) ? TRUE : FALSE;
}

BOOL CeKeyboardMap::IsDigitKey(WCHAR c, WCHAR* keyChar) {
    WCHAR found = 0;
    WCHAR letters[16];
    GetKeyLetters(c, letters, 16, &found, nullptr);
    if (keyChar) *keyChar = found;
    return IsDigitChar(found) ? TRUE : FALSE;
}

WCHAR CeKeyboardMap::LetterToDigit(WCHAR c) {
    Init();
    if (c == 0) return 0;
    const CKeyboardMapTables& tables = KeyboardMapTables();
    for (const CKeyRecord& key : tables.builtIn)
        if (wcschr(key.chars, c)) return key.key;
    return 0;
}
