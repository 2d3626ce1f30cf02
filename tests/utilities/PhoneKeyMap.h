// The device's keypad letter map in the registry, written by a test before
// the first keypad operation of its process builds the tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace keypad_testing {

using KeyValues = std::vector<std::pair<std::u16string, std::u16string>>;

// Sets one value's bytes as given: a text may leave out its terminator.
inline void SetKeyValueBytes(const std::u16string& name, const void* bytes, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

// One value per key, in order: its name begins with the key's character, its
// text lists character codes in hexadecimal ("41,42,43").
inline void SetKeyMap(const KeyValues& values) {
    for (const auto& [name, codes] : values)
        SetKeyValueBytes(name, codes.c_str(), static_cast<DWORD>((codes.size() + 1) * sizeof(char16_t)));
}

// The key without values: the device has a key map key, but no keys.
inline void SetEmptyKeyMap() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A phone's twelve-key pad: three or four capitals on each of '2' to '9'.
inline const KeyValues& TwelveKeyPad() {
    static const KeyValues keys = {{u"2", u"41,42,43"}, {u"3", u"44,45,46"},   {u"4", u"47,48,49"},
                                   {u"5", u"4a,4b,4c"}, {u"6", u"4d,4e,4f"},   {u"7", u"50,51,52,53"},
                                   {u"8", u"54,55,56"}, {u"9", u"57,58,59,5a"}};
    return keys;
}

// A keyboard phone: one letter, in both cases, on each digit key; '2' also
// lists its own digit, which names the key and is no character it carries.
inline const KeyValues& KeyboardDigits() {
    static const KeyValues keys = {{u"1", u"52,72"}, {u"2", u"32,45,65"}, {u"3", u"59,79"}, {u"*", u"55,75"}};
    return keys;
}

}  // namespace keypad_testing
