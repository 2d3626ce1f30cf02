// Values: types, the size and buffer rules of reading, names, deletion and
// enumeration.
#include <gtest/gtest.h>

#include "RegistryTestSupport.h"
#include "TempDevice.h"
#include "platform/registry.h"

namespace pal::testing {
namespace {

// Gives each test an open key under HKEY_CURRENT_USER. The fatal assertion in SetUp keeps a test
// body from running without it, and the ScopedKey closes the handle when the fixture is destroyed.
class RegistryValues : public DeviceTest {
protected:
    void SetUp() override { ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, u"Software\\Values", key_), ERROR_SUCCESS); }
    ScopedKey key_;
};

// Takes the size in bytes, not characters, and copies terminators along with the text when the
// size includes them.
std::vector<BYTE> Bytes(const void* data, size_t size) {
    auto* p = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(p, p + size);
}

TEST_F(RegistryValues, EachTypeKeepsItsTypeAndBytes) {
    const char16_t sz[] = u"Corv";
    // With the literal's own terminator this is 4 + 4 + 1 = 9 characters, so sizeof gives 18
    // bytes. That last terminator is the closing empty string.
    const char16_t multi[] = u"one\0two\0";  // two strings and the closing empty one
    const BYTE binary[] = {0, 1, 2, 0xFF};
    DWORD dword = 0xDEADBEEF;
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Sizes include the terminator: u"%windir%" is 8 + 1 characters, hence 18 bytes. The two empty
    // cases may pass a null data pointer, which is accepted because their size is 0.
    const Case cases[] = {
        {u"sz", REG_SZ, Bytes(sz, sizeof sz)},
        {u"expand", REG_EXPAND_SZ, Bytes(u"%windir%", 18)},
        {u"binary", REG_BINARY, Bytes(binary, sizeof binary)},
        {u"empty binary", REG_BINARY, {}},
        {u"dword", REG_DWORD, Bytes(&dword, sizeof dword)},
        {u"multi", REG_MULTI_SZ, Bytes(multi, sizeof multi)},
        {u"none", REG_NONE, {}},
    };
    // All values are written before the first is read, so one value spoiling another would be
    // noticed.
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueExW(key_.get(), c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    for (const auto& c : cases) {
        // 99 is the type of none of the cases, so a type left unwritten by the call would fail the
        // comparison.
        DWORD type = 99, size = 0;
        ASSERT_EQ(RegQueryValueExW(key_.get(), c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.data.size());
        // Four spare bytes give even the empty values a real buffer and make the room larger than
        // the data. The call must then lower `room` from size + 4 to the true size, and the resize
        // cuts off the filler before comparing.
        std::vector<BYTE> read(size + 4, 0xCC);
        DWORD room = static_cast<DWORD>(read.size());
        ASSERT_EQ(RegQueryValueExW(key_.get(), c.name, nullptr, nullptr, read.data(), &room), ERROR_SUCCESS);
        EXPECT_EQ(room, c.data.size());
        read.resize(room);
        EXPECT_EQ(read, c.data);
    }
}

TEST_F(RegistryValues, ReadingFollowsThePlatformsSizeRules) {
    ASSERT_EQ(SetString(key_.get(), u"Text", u"0123456789"), ERROR_SUCCESS);  // 22 bytes
    DWORD size = 0;
    // No buffer: only the size.
    ASSERT_EQ(RegQueryValueExW(key_.get(), u"Text", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 22u);
    // A buffer too small: ERROR_MORE_DATA and the size needed.
    BYTE small[10];
    // The size is both input and output. It holds 22 from the previous call and must be set to the
    // real 10 bytes, or the call would be told of room that the buffer lacks.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key_.get(), u"Text", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 22u);
    // A buffer without a size is a caller's mistake.
    EXPECT_EQ(RegQueryValueExW(key_.get(), u"Text", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    // Nothing wanted but the type.
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key_.get(), u"Text", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // A missing value.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key_.get(), u"Missing", nullptr, &type, small, &size), ERROR_FILE_NOT_FOUND);
    // Null data is refused when the size claims 4 bytes; with a size of 0 there would be nothing
    // to read.
    EXPECT_EQ(RegSetValueExW(key_.get(), u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, NamesMatchIgnoringCaseAndKeepTheirFirstCase) {
    ASSERT_EQ(SetDword(key_.get(), u"HasKeyboard", 1), ERROR_SUCCESS);
    // These names take the matching beyond ASCII: the Greek omega must match in either case, while
    // ß stays the same letter in the upper-case spelling and is not turned into SS.
    ASSERT_EQ(SetDword(key_.get(), u"Straße", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key_.get(), u"Ωmega", 3), ERROR_SUCCESS);
    DWORD value = 0;
    EXPECT_EQ(GetDword(key_.get(), u"haskeyboard", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(GetDword(key_.get(), u"STRAßE", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(GetDword(key_.get(), u"ωMEGA", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);

    // Writing again through another case changes the value, not its name or
    // its place.
    ASSERT_EQ(SetDword(key_.get(), u"HASKEYBOARD", 5), ERROR_SUCCESS);
    WCHAR name[32];
    // The name size counts characters and the data size counts bytes.
    DWORD nameSize = 32, type = 0, data = 0, dataSize = sizeof data;
    // Index 0 still yields the value set first, now with the data 5 but spelled HasKeyboard as at
    // its first write.
    ASSERT_EQ(RegEnumValueW(key_.get(), 0, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&data), &dataSize),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"HasKeyboard");
    EXPECT_EQ(nameSize, 11u);
    EXPECT_EQ(data, 5u);
}

TEST_F(RegistryValues, TheDefaultValueHasTheEmptyName) {
    // Null and the empty string name the same value: it is written through null, read through u"",
    // and deleted through null again.
    ASSERT_EQ(SetString(key_.get(), nullptr, u"default"), ERROR_SUCCESS);
    WCHAR text[16];
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueExW(key_.get(), u"", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    // The stored bytes include the terminator, 8 * 2 = 16 of the 32 available, so the buffer can
    // be read as a string.
    EXPECT_EQ(std::u16string(text), u"default");
    EXPECT_EQ(RegDeleteValueW(key_.get(), nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key_.get(), nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, DeletingValues) {
    ASSERT_EQ(SetDword(key_.get(), u"Gone", 1), ERROR_SUCCESS);
    // Deletion ignores case as reading does. A second deletion reports the value as missing and
    // does not succeed quietly.
    EXPECT_EQ(RegDeleteValueW(key_.get(), u"GONE"), ERROR_SUCCESS);
    DWORD value = 0;
    EXPECT_EQ(GetDword(key_.get(), u"Gone", value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key_.get(), u"Gone"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, EnumerationGoesInTheOrderValuesWereFirstSet) {
    // The names are not in alphabetical order, so the check tells first-set order from the sorting
    // by name that subkeys get.
    const std::vector<std::u16string> order = {u"zeta", u"Alpha", u"mid"};
    for (const auto& name : order) ASSERT_EQ(SetString(key_.get(), name.c_str(), name + u" text"), ERROR_SUCCESS);
    // Writing zeta again must not move it to the end. It also sets the data whose size is checked
    // below.
    ASSERT_EQ(SetString(key_.get(), u"zeta", u"rewritten"), ERROR_SUCCESS);
    std::vector<std::u16string> seen;
    for (DWORD i = 0;; ++i) {
        WCHAR name[32];
        DWORD nameSize = 32;
        LONG result = RegEnumValueW(key_.get(), i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        seen.push_back(name);
    }
    EXPECT_EQ(seen, order);

    // The name buffer and the data buffer each follow the size rules.
    WCHAR name[4];
    // "zeta" fills all 4 characters and leaves no room for its terminator, so 5 would be needed.
    DWORD nameSize = 4;
    EXPECT_EQ(RegEnumValueW(key_.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    WCHAR big[32];
    nameSize = 32;
    BYTE data[4];
    DWORD dataSize = sizeof data, type = 0;
    // The name fits this time, so the error comes from the data alone: "rewritten" takes (9 + 1) *
    // 2 = 20 bytes and the buffer has 4.
    EXPECT_EQ(RegEnumValueW(key_.get(), 0, big, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 20u);  // "rewritten" and its terminator
    nameSize = 32;
    dataSize = 0;
    // A null data buffer with a size pointer asks for the size, so it succeeds although the size
    // passed in is 0.
    EXPECT_EQ(RegEnumValueW(key_.get(), 0, big, &nameSize, nullptr, &type, nullptr, &dataSize), ERROR_SUCCESS);
    EXPECT_EQ(dataSize, 20u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

}  // namespace
}  // namespace pal::testing
