// Keys: creation and opening, paths, handles, deletion, enumeration.
#include <gtest/gtest.h>

#include <filesystem>

#include "RegistryTestSupport.h"
#include "TempDevice.h"
#include "platform/registry.h"

namespace pal::testing {
namespace {

using RegistryKeys = DeviceTest;

TEST_F(RegistryKeys, CreateMakesTheWholePathAndReportsWhetherTheLastKeyIsNew) {
    ScopedKey key;
    DWORD disposition = 0;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Corv\\Palvero", key, &disposition), ERROR_SUCCESS);
    // The disposition speaks for the last key of the path only; the keys above it are made on the
    // way without being reported.
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

    // The same key in another case, and through a leading backslash, is the
    // existing one.
    ScopedKey again;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\corv\\PALVERO", again, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    // A new key below existing ones is new.
    ScopedKey child;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Corv\\Other", child, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

    // Nobody created Software\Corv by name, so opening it proves that the first call made the
    // middle key as a real one.
    ScopedKey middle;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\CORV", 0, KEY_READ, middle.Out()), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(device_.Root() / "registry.db"));
}

TEST_F(RegistryKeys, OpeningAMissingKeyFailsAndLeavesNoHandle) {
    // The handle starts as a non-null dummy so that the null check below proves the failed call
    // cleared it. A ScopedKey would not show this, because Out() already sets it to null.
    HKEY key = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // Root keys are separate trees.
    ScopedKey made;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Software\\Mine", made), ERROR_SUCCESS);
    ScopedKey other;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Mine", 0, KEY_READ, other.Out()), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, MalformedPathsAreRefused) {
    struct Case {
        const char* what;
        std::u16string path;
    };
    // The doubled separator makes an empty name between two backslashes, which is refused although
    // a single leading backslash is accepted. The second case is one character over the limit of
    // 255 for a name.
    const Case cases[] = {
        {"empty name inside", u"Software\\\\Corv"},
        {"name of 256 characters", u"Software\\" + std::u16string(256, u'x')},
    };
    for (const auto& c : cases) {
        ScopedKey key;
        EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, c.path.c_str(), key), ERROR_INVALID_PARAMETER) << c.what;
        EXPECT_EQ(key.get(), nullptr) << c.what;
    }
    // The limit applies to each name and not to the path: this path has 9 + 255 = 264 characters
    // and is still accepted.
    ScopedKey longest;
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, (u"Software\\" + std::u16string(255, u'x')).c_str(), longest),
              ERROR_SUCCESS);
}

TEST_F(RegistryKeys, HandlesAreCheckedAndNeverReused) {
    // Raw handles are used here because the test needs the value after closing it, while a
    // ScopedKey forgets its handle on Reset.
    HKEY first = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\H", 0, nullptr, 0, 0, nullptr, &first, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(first, u"v", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(first), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(first, u"v", 2), ERROR_INVALID_HANDLE);

    HKEY second = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\H", 0, 0, &second), ERROR_SUCCESS);
    // The same key opened again must get a different handle value. Otherwise the stale `first`
    // would silently work again on whatever key received its number.
    EXPECT_NE(second, first);
    RegCloseKey(second);

    // A made-up number and null are refused in the same way as a closed handle.
    EXPECT_EQ(SetDword(reinterpret_cast<HKEY>(0x40001000), u"v", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(nullptr, u"v", 1), ERROR_INVALID_HANDLE);
    // Root keys are always open.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    ScopedKey key;
    // A null path opens the key that the handle itself names. Coming after the close above, it
    // also shows that closing a root key leaves it usable.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, 0, key.Out()), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, DeletingAKeyRemovesItsWholeSubtree) {
    ScopedKey deep, sibling;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Tree\\A\\B\\C", deep), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(deep.get(), u"deep", 1), ERROR_SUCCESS);
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Tree\\Z", sibling), ERROR_SUCCESS);

    ScopedKey tree;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Tree", 0, 0, tree.Out()), ERROR_SUCCESS);
    // The path is relative to the open handle and matches without regard to case, so "a" removes A
    // with B and C below it, while the sibling Z stays.
    ASSERT_EQ(RegDeleteKeyW(tree.get(), u"a"), ERROR_SUCCESS);

    ScopedKey gone;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Tree\\A", 0, 0, gone.Out()), ERROR_FILE_NOT_FOUND);
    // Out() closes and clears what the ScopedKey holds before handing out its address, so `gone`
    // can be used for a second open.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Tree\\Z", 0, 0, gone.Out()), ERROR_SUCCESS);

    // A handle open on a deleted key names nothing any more, even after a key
    // of the same name is made again.
    DWORD value = 0;
    EXPECT_EQ(GetDword(deep.get(), u"deep", value), ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(deep.get(), u"deep", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegFlushKey(deep.get()), ERROR_KEY_DELETED);
    ScopedKey remade;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Tree\\A\\B\\C", remade), ERROR_SUCCESS);
    // The remade key starts empty: its own handle reports a missing value, whereas the old handle
    // keeps reporting a deleted key. The two error codes tell these cases apart.
    EXPECT_EQ(GetDword(remade.get(), u"deep", value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetDword(deep.get(), u"deep", value), ERROR_KEY_DELETED);
    WCHAR name[16];
    DWORD size = 16;
    // Enumeration must report the deletion too, and not pass the key off as an empty one with
    // ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(RegEnumKeyExW(deep.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
}

TEST_F(RegistryKeys, DeleteKeyErrors) {
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Nothing"), ERROR_FILE_NOT_FOUND);
    // An empty or null path would name the root key itself, so deletion refuses it, unlike
    // RegOpenKeyExW, which accepts null.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyW(reinterpret_cast<HKEY>(0x40000004), u"x"), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryKeys, SubKeysEnumerateByNameIgnoringCaseWithTheirOwnCase) {
    ScopedKey parent;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Enum", parent), ERROR_SUCCESS);
    // The creation order differs from the expected order, so the sorted result cannot come from
    // insertion order.
    for (const char16_t* name : {u"delta", u"Alpha", u"charlie", u"BRAVO"}) {
        ScopedKey child;
        ASSERT_EQ(CreateKey(parent.get(), name, child), ERROR_SUCCESS);
    }
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
        WCHAR name[32];
        // The size goes in as the buffer's capacity and comes out as the name's length without
        // terminator, so it must be set again for each index.
        DWORD size = 32;
        FILETIME written{};
        LONG result = RegEnumKeyExW(parent.get(), i, name, &size, nullptr, nullptr, nullptr, &written);
        if (result == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(size, std::u16string(name).size());
        // A FILETIME counts 100 ns steps from 1601, so the high half of any present-day time is
        // nonzero. Zero would mean that the field was never filled.
        EXPECT_NE(written.dwHighDateTime, 0u);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"BRAVO", u"charlie", u"delta"}));

    // A buffer without room for the terminator is too small.
    WCHAR small[5];
    DWORD size = 5;
    // "Alpha" has 5 characters and needs room for 6. A size of 5 gives ERROR_MORE_DATA, and 6 is
    // just enough.
    EXPECT_EQ(RegEnumKeyExW(parent.get(), 0, small, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    WCHAR exact[6];
    size = 6;
    EXPECT_EQ(RegEnumKeyExW(parent.get(), 0, exact, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(exact), u"Alpha");
}

TEST_F(RegistryKeys, QueryInfoCountsSubKeysAndValues) {
    ScopedKey key;
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Software\\Info", key), ERROR_SUCCESS);
    // Starting at 9 makes sure that the zeros checked below were written by the call for a key
    // without subkeys or values.
    DWORD subKeys = 9, maxSubKey = 9, values = 9, maxName = 9, maxData = 9;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                               &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys + maxSubKey + values + maxName + maxData, 0u);

    ScopedKey a, b;
    ASSERT_EQ(CreateKey(key.get(), u"Short", a), ERROR_SUCCESS);
    ASSERT_EQ(CreateKey(key.get(), u"Much longer", b), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key.get(), u"Name", u"twelve chars"), ERROR_SUCCESS);  // 26 bytes with terminator
    ASSERT_EQ(SetDword(key.get(), u"A longer name", 7), ERROR_SUCCESS);
    FILETIME written{};
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                               &maxData, nullptr, &written),
              ERROR_SUCCESS);
    // Name lengths are in characters without terminator and data sizes in bytes. "Much longer"
    // gives 11, "A longer name" gives 13, and the string's (12 + 1) * 2 = 26 bytes exceed the 4 of
    // the DWORD. The longest name and the largest data thus come from different values.
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(maxSubKey, 11u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 13u);
    EXPECT_EQ(maxData, 26u);
    EXPECT_NE(written.dwHighDateTime, 0u);
    EXPECT_EQ(RegFlushKey(key.get()), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

}  // namespace
}  // namespace pal::testing
