// CeKeyboardMap's tables: the built-in keys and the device's key map.
#include "utilities/CeKeyboardMap.h"

#include <mutex>

#include "platform/crt.h"
#include "platform/registry.h"
#include "utilities/DeviceInfo.h"
#include "utilities/KeyboardMapTables.h"
#include "utilities/LetterFolding.h"
#include "utilities/ScopedHandle.h"

namespace {

// The letters of a phone's keys '0' to '9'.
constexpr const char* kBuiltInLetters[10] = {"", "", "abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};

constexpr WCHAR kKeyMapPath[] = u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits";
constexpr DWORD kValueNameChars = 32;
constexpr DWORD kValueDataBytes = 128;

bool IsDigitChar(WCHAR c) { return c >= u'0' && c <= u'9'; }

// Appends `c` to the terminated `chars` while there is room.
void Append(WCHAR* chars, int& count, WCHAR c) {
    if (count >= CeKeyboardMap::kKeyChars - 1) return;
    chars[count++] = c;
    chars[count] = 0;
}

// A value's text lists character codes in hexadecimal separated by ","; a
// digit among them names the key itself, not a character it carries.
void ReadKeyCharacters(const WCHAR* text, CKeyRecord& record) {
    int count = 0;
    record.chars[0] = 0;
    for (const WCHAR* piece = text; *piece;) {
        WCHAR* end = nullptr;
        const WCHAR c = static_cast<WCHAR>(wcstoul(piece, &end, 16) & 0xFFFF);
        if (end != piece && c != 0 && !IsDigitChar(c)) Append(record.chars, count, c);
        const WCHAR* comma = wcschr(piece, u',');
        if (!comma) break;
        piece = comma + 1;
    }
}

// The key map of a Smartphone. A key that cannot be opened or holds no
// values is no error: the device then matches texts as key digits.
void ReadDeviceKeyMap(CKeyboardMapTables& tables) {
    HKEY opened = nullptr;
    DWORD values = 0;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyMapPath, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        tables.digitMode = true;
        return;
    }
    const ScopedRegKey key(opened);
    if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS ||
        values == 0) {
        tables.digitMode = true;
        return;
    }
    tables.keyMapPresent = true;
    // Reading ends at the first value that cannot be read (its name or text
    // too long), and once the map is full.
    for (DWORD index = 0; tables.deviceKeyCount < CeKeyboardMap::kMaxDeviceKeys; ++index) {
        WCHAR name[kValueNameChars] = {};
        // One character beyond what a value may fill: a text of exactly
        // kValueDataBytes carries no terminator of its own.
        WCHAR text[kValueDataBytes / sizeof(WCHAR) + 1] = {};
        DWORD nameSize = kValueNameChars, textSize = kValueDataBytes;
        if (RegEnumValueW(key.Get(), index, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                          &textSize) != ERROR_SUCCESS)
            break;
        CKeyRecord& record = tables.deviceKeys[tables.deviceKeyCount++];
        record.key = name[0];
        ReadKeyCharacters(text, record);
        // Keys with three or more letters are a phone keypad's: typed
        // letters are then ambiguous and only their digits can be compared.
        if (wcslen(record.chars) > 2) tables.digitMode = true;
    }
}

void BuildTables() {
    CKeyboardMapTables& tables = KeyboardMapTables();
    for (int k = 0; k < 10; ++k) {
        tables.builtIn[k].key = static_cast<WCHAR>(u'0' + k);
        CeKeyboardMap::LoadBuiltInTable(kBuiltInLetters[k], tables.builtIn[k].chars);
    }
    // A Pocket PC never has a key map and never matches by digits.
    tables.smartphone = CDeviceInfo().IsSmartphone() != FALSE;
    if (tables.smartphone) ReadDeviceKeyMap(tables);
}

}  // namespace

void CeKeyboardMap::Init() {
    static std::once_flag built;
    std::call_once(built, BuildTables);
}

BOOL CeKeyboardMap::IsDigitMode() {
    Init();
    return KeyboardMapTables().digitMode ? TRUE : FALSE;
}

BOOL CeKeyboardMap::HasKeyMap() {
    Init();
    return KeyboardMapTables().keyMapPresent ? TRUE : FALSE;
}

// A key carries its letters in both cases and every accented form that
// folds to them, so that MapText turns any of them into the key's digit.
void CeKeyboardMap::LoadBuiltInTable(const char* storedLetters, WCHAR* keyChars) {
    int count = 0;
    keyChars[0] = 0;
    if (!storedLetters) return;
    for (const char* letter = storedLetters; *letter; ++letter) Append(keyChars, count, static_cast<WCHAR>(*letter));
    for (const char* letter = storedLetters; *letter; ++letter) {
        const WCHAR capital = towupper(static_cast<WCHAR>(*letter));
        Append(keyChars, count, capital);
        for (const WCHAR* folding = CharactersFoldingTo(capital); *folding; ++folding)
            Append(keyChars, count, *folding);
    }
}
