#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ole.h"

namespace {

TEST(Bstr, NullIsEmpty) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(Bstr, LengthPrefixSitsBeforeTheText) {
    BSTR b = SysAllocString(u"Palvero");
    ASSERT_NE(b, nullptr);
    DWORD prefix;
    std::memcpy(&prefix, reinterpret_cast<const BYTE*>(b) - sizeof prefix, sizeof prefix);
    EXPECT_EQ(prefix, 14u);
    EXPECT_EQ(SysStringLen(b), 7u);
    EXPECT_EQ(b[7], 0);
    SysFreeString(b);
}

TEST(Bstr, EmbeddedZerosCount) {
    const WCHAR text[] = {u'a', 0, u'b', 0, 0};
    BSTR b = SysAllocStringLen(text, 4);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(SysStringByteLen(b), 8u);
    EXPECT_EQ(std::u16string(b, 4), std::u16string(text, 4));
    EXPECT_EQ(b[4], 0);
    SysFreeString(b);

    BSTR zeroed = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(SysStringLen(zeroed), 3u);
    EXPECT_EQ(zeroed[0] | zeroed[1] | zeroed[2] | zeroed[3], 0);
    SysFreeString(zeroed);
}

TEST(Bstr, OddByteLengths) {
    BSTR b = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringByteLen(b), 3u);
    EXPECT_EQ(SysStringLen(b), 1u);
    EXPECT_EQ(std::memcmp(b, "abc", 3), 0);
    EXPECT_EQ(reinterpret_cast<const char*>(b)[3], 0);
    SysFreeString(b);
}

TEST(Bstr, ReallocateFromItsOwnText) {
    BSTR b = SysAllocString(u"calendar");
    ASSERT_TRUE(SysReAllocString(&b, b + 4));
    EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"ndar");

    // Growing from the old text keeps it and zeroes what follows.
    ASSERT_TRUE(SysReAllocStringLen(&b, b, 6));
    ASSERT_EQ(SysStringLen(b), 6u);
    EXPECT_EQ(std::u16string(b, 4), u"ndar");
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[5], 0);

    ASSERT_TRUE(SysReAllocString(&b, nullptr));
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

}  // namespace
