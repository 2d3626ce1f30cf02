/*
 * Checks what CDeviceInfo reports about a device: family, phone, keyboard, language, screen shape,
 * memory, storage and a one-line description. Apart from the static byte formatter, a test first
 * sets up a TempDevice from a profile, often with some facts replaced by text values, and then
 * constructs a CDeviceInfo to question. That order matters, since the answers must come from the
 * facts just set. Where several devices are compared, each lives in its own scope and is gone
 * before the next is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDevice.h"
#include "platform/registry.h"
#include "utilities/DeviceInfo.h"

namespace {

using pal::testing::TempDevice;

std::u16string ByteSize(ULONGLONG bytes) {
    WCHAR out[32];
    CDeviceInfo::FormatByteSize(bytes, out, 32);
    return out;
}

// Digits are cut, never rounded: 102399 / 1024 is 99.999 and shows as 99.99. KB values have two
// decimals below 100, one below 1000 and none from there to 1 MB; MB values have one below 100 and
// none above. There is no larger unit, so 8 GB is 8192 MB. The value 0xFFFFFFFF is shown as "None"
// instead of a size.
TEST(DeviceInfo, FormatByteSize) {
    struct Case {
        ULONGLONG bytes;
        const WCHAR* text;
    } cases[] = {
        {0xFFFFFFFFull, u"None"}, {0, u"0.00 KB"},          {1536, u"1.50 KB"},     {102399, u"99.99 KB"},
        {102400, u"100.0 KB"},    {154112, u"150.5 KB"},    {1023999, u"999.9 KB"}, {1024000, u"1000 KB"},
        {1025024, u"1001 KB"},    {1048576, u"1.0 MB"},     {1572864, u"1.5 MB"},   {104857599, u"99.9 MB"},
        {104857600, u"100 MB"},   {8ull << 30, u"8192 MB"},
    };
    for (const Case& c : cases) EXPECT_EQ(ByteSize(c.bytes), c.text) << c.bytes;
}

// Both spellings of Smartphone count, and an unknown type falls to the Pocket PC side, so exactly
// one of the two answers is TRUE.
TEST(DeviceInfo, PlatformTypeDecidesTheFamily) {
    struct Case {
        const char* type;
        bool smartphone;
    } cases[] = {{"Smartphone", true},
                 {"SmartPhone", true},
                 {"PocketPC", false},
                 {"Pocket PC", false},
                 {"Something else", false}};
    for (const Case& c : cases) {
        TempDevice device("pocketpc", {{"PlatformType", c.type}});
        CDeviceInfo info;
        // The bool is turned into TRUE or FALSE so that the exact BOOL value is compared, not just
        // its truth.
        EXPECT_EQ(info.IsSmartphone(), c.smartphone ? TRUE : FALSE) << c.type;
        EXPECT_EQ(info.IsPocketPC(), c.smartphone ? FALSE : TRUE) << c.type;
    }
}

TEST(DeviceInfo, PhoneComesFromThePhoneLibraryOnPocketPC) {
    {
        TempDevice device("pocketpc", {{"Phone", "0"}});
        CDeviceInfo info;
        EXPECT_FALSE(info.HasPhone());
    }
    {
        TempDevice device("pocketpc", {{"Phone", "1"}});
        CDeviceInfo info;
        EXPECT_TRUE(info.HasPhone());
    }
    {
        // A smartphone has a phone by definition, so the "0" that decides the answer on a Pocket
        // PC is ignored here.
        TempDevice device("smartphone", {{"Phone", "0"}});
        CDeviceInfo info;
        EXPECT_TRUE(info.HasPhone());
    }
}

TEST(DeviceInfo, KeyboardAndUnsignedPolicyComeFromTheRegistry) {
    TempDevice device;
    {
        // This object sees the registry before either value exists. Its scope ends before the
        // writes, and a new object reads the values afterwards.
        CDeviceInfo info;
        EXPECT_FALSE(info.HasKeyboard());        // missing value: no keyboard
        EXPECT_TRUE(info.AllowsUnsignedApps());  // missing policy: allowed
    }
    HKEY key;
    DWORD one = 1, zero = 0;
    // ASSERT, because key has no usable value for the calls below if creation fails.
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, u"HasKeyboard", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Security\\Policies\\Policies", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // A stored 0 forbids unsigned programs, while a missing value allows them, so the two must not
    // be treated alike.
    RegSetValueExW(key, u"00001006", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
    RegCloseKey(key);
    CDeviceInfo info;
    EXPECT_TRUE(info.HasKeyboard());
    EXPECT_FALSE(info.AllowsUnsignedApps());
}

// Japanese (1041) is also East Asian; Chinese (2052) and Korean (1042) are East Asian only.
TEST(DeviceInfo, EastAsianLanguages) {
    struct Case {
        std::uint32_t lcid;
        bool eastAsian, japanese;
    } cases[] = {{1033, false, false}, {1041, true, true}, {2052, true, false}, {1042, true, false}};
    for (const Case& c : cases) {
        TempDevice device("pocketpc", {{"UserLocale", std::to_string(c.lcid)}});
        CDeviceInfo info;
        EXPECT_EQ(info.IsEastAsian(), c.eastAsian ? TRUE : FALSE) << c.lcid;
        EXPECT_EQ(info.IsJapanese(), c.japanese ? TRUE : FALSE) << c.lcid;
    }
}

// The build number moves into parentheses: "5.2.1235" becomes "5.2 (1235)". An empty CSDVersion
// adds nothing, not even a space at the end.
TEST(DeviceInfo, DescriptionLine) {
    TempDevice device("pocketpc", {{"OemInfo", "Maker Device"}, {"OSVersion", "5.2.1235"}, {"CSDVersion", ""}});
    CDeviceInfo info;
    EXPECT_EQ(std::u16string(info.GetDescription()), u"PocketPC 5.2 (1235) Maker Device 240x320 (Phone enabled)");
}

// Without a phone the closing remark is left out, R marks a screen that can rotate, and CSDVersion
// comes last.
TEST(DeviceInfo, DescriptionOfARotatableVgaDeviceWithoutPhone) {
    TempDevice device("pocketpc-vga",
                      {{"OemInfo", "X"}, {"Phone", "0"}, {"CanRotate", "1"}, {"CSDVersion", "Build 2"}});
    CDeviceInfo info;
    EXPECT_EQ(std::u16string(info.GetDescription()), u"PocketPC 5.2 (21234) X 480x640 R Build 2");
}

// The two long texts alone make 256 characters. The last 127 must all be s, so the end of the line
// survives, and the length stays below kDescriptionChars to leave room for the terminator.
TEST(DeviceInfo, DescriptionIsBoundedForLongTexts) {
    TempDevice device("pocketpc", {{"OemInfo", std::string(129, 'o')}, {"CSDVersion", std::string(127, 's')}});
    CDeviceInfo info;
    std::u16string d = info.GetDescription();
    EXPECT_LT(d.size(), CDeviceInfo::kDescriptionChars);
    EXPECT_EQ(d.substr(d.size() - 127), std::u16string(127, u's'));
}

// Square is a shape of its own: such a screen is not landscape.
TEST(DeviceInfo, ScreenShape) {
    struct Case {
        const char* profile;
        bool landscape, square;
    } cases[] = {{"pocketpc", false, false}, {"pocketpc-landscape", true, false}, {"pocketpc-square", false, true}};
    for (const Case& c : cases) {
        TempDevice device(c.profile);
        CDeviceInfo info;
        EXPECT_EQ(info.IsLandscape(), c.landscape ? TRUE : FALSE) << c.profile;
        EXPECT_EQ(info.IsSquare(), c.square ? TRUE : FALSE) << c.profile;
    }
}

// Percentages are worked out in 64 bits: available x 100 overflows 32 bits
// for any memory above 42.9 MB, and free / size x 100 in integers is 0.
TEST(DeviceInfo, MemoryAndStorePercentages) {
    // Both memory sizes are above the signed 32-bit range but fit a DWORD. 2 GB of 3 GB is 66.67
    // percent, cut to 66.
    TempDevice device("pocketpc", {{"TotalPhys", std::to_string(3ull << 30)},
                                   {"AvailPhys", std::to_string(2ull << 30)},
                                   {"StoreSize", std::to_string(96ull << 20)},
                                   {"StoreFree", std::to_string(48ull << 20)}});
    CDeviceInfo info;
    DWORD total = 0, available = 0, percent = 0;
    MEMORYSTATUS copy;
    info.GetMemoryStatus(&total, &available, &percent, &copy);
    EXPECT_EQ(total, 3u << 30);
    EXPECT_EQ(available, 2u << 30);
    EXPECT_EQ(percent, 66u);
    EXPECT_EQ(copy.dwTotalPhys, total);
    // Each output pointer may be null when the caller does not want that value.
    info.GetMemoryStatus(nullptr, nullptr, nullptr, nullptr);

    DWORD size = 0, freeBytes = 0, storePercent = 0;
    info.GetStoreStatus(&size, &freeBytes, &storePercent);
    EXPECT_EQ(size, 96u << 20);
    EXPECT_EQ(freeBytes, 48u << 20);
    EXPECT_EQ(storePercent, 50u);
}

// A card is written as name:size:free, with semicolons between cards. 8 GB does not fit in 32
// bits, and 4 GB is exactly 2 to the 32nd, which would become 0 if cut to 32 bits.
TEST(DeviceInfo, StorageCardsKeepLargeSizesAndRespectTheCapacity) {
    TempDevice device(
        "pocketpc", {{"StorageCards", "Storage Card:" + std::to_string(8ull << 30) + ":" + std::to_string(6ull << 30) +
                                          ";Storage Card2:" + std::to_string(1ull << 30) + ":0;Storage Card3:" +
                                          std::to_string(4ull << 30) + ":" + std::to_string(1ull << 30)}});
    CDeviceInfo info;
    CStorageCardInfo cards[3];
    // The result is the number of entries filled, not of cards present: three cards with a
    // capacity of 2 give 2.
    ASSERT_EQ(info.GetStorageCards(cards, 2), 2);
    ASSERT_EQ(info.GetStorageCards(cards, 3), 3);
    EXPECT_EQ(std::u16string(cards[0].name), u"Storage Card");
    EXPECT_EQ(cards[0].totalBytes, 8ull << 30);
    EXPECT_EQ(cards[0].freeBytes, 6ull << 30);
    EXPECT_EQ(cards[0].percentFree, 75);
    EXPECT_EQ(cards[1].percentFree, 0);
    EXPECT_EQ(cards[2].totalBytes, 4ull << 30);
    EXPECT_EQ(cards[2].percentFree, 25);
}

}  // namespace
