// CeKeyboardMap's keys: the built-in letters, the device's key map and what
// a key press stands for. The tables are built once per process, and every
// test case runs in a process of its own, so each case sets up its device
// before its first keypad call.
#include <gtest/gtest.h>

#include <string>

#include "PhoneKeyMap.h"
#include "TempDevice.h"
#include "platform/crt.h"
#include "platform/user.h"
#include "utilities/CeKeyboardMap.h"

namespace {

using keypad_testing::KeyboardDigits;
using keypad_testing::KeyValues;
using keypad_testing::SetKeyMap;
using keypad_testing::SetKeyValueBytes;
using keypad_testing::TwelveKeyPad;
using pal::testing::TempDevice;

// The star and pound keys as a key handler sees them.
constexpr WCHAR kStarKey = static_cast<WCHAR>(VK_TSTAR);
constexpr WCHAR kPoundKey = static_cast<WCHAR>(VK_TPOUND);

struct KeyLetters {
    BOOL found;
    std::u16string letters;
    WCHAR keyChar;
    int keyCode;
};

KeyLetters LettersOf(WCHAR c, int size = 16) {
    KeyLetters result{FALSE, {}, u'?', -1};
    std::u16string out(static_cast<size_t>(size), u'!');
    result.found = CeKeyboardMap::GetKeyLetters(c, out.data(), size, &result.keyChar, &result.keyCode);
    result.letters = out.c_str();
    return result;
}

std::u16string Text(char16_t c) { return std::u16string(1, c); }

TEST(CeKeyboardMap, LetterToDigitUsesTheBuiltInKeysInBothCasesAndWithAccents) {
    TempDevice device("pocketpc");
    struct Case {
        const char* edge;
        WCHAR c, digit;
    } cases[] = {
        {"small letter", u'a', u'2'},
        {"capital letter", u'C', u'2'},
        {"four-letter key", u's', u'7'},
        {"last key", u'Z', u'9'},
        {"accented small", u'\u00E4', u'2'},
        {"accented capital", u'\u00C9', u'3'},
        {"sharp s", u'\u00DF', u'7'},
        {"Cyrillic", u'\u0414', u'3'},
        {"letter without folding", u'\u0416', 0},
        {"digit", u'1', 0},
        {"blank", u' ', 0},
        {"terminator", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CeKeyboardMap::LetterToDigit(c.c), c.digit) << c.edge;
}

TEST(CeKeyboardMap, OnAPocketPCAKeyIsOnlyItself) {
    TempDevice device("pocketpc");
    // A Pocket PC never reads the key map, even where the registry has one.
    SetKeyMap(TwelveKeyPad());
    EXPECT_FALSE(CeKeyboardMap::HasKeyMap());
    EXPECT_FALSE(CeKeyboardMap::IsDigitMode());
    for (WCHAR c : {u'a', u'A', u'2', u'0', u'*', u'#', kStarKey, kPoundKey}) {
        const KeyLetters got = LettersOf(c);
        EXPECT_FALSE(got.found) << int(c);
        EXPECT_EQ(got.letters, Text(c)) << int(c);
        EXPECT_EQ(got.keyChar, u'?') << "left as it was";
        EXPECT_EQ(got.keyCode, 0) << int(c);
        WCHAR keyChar = u'?';
        EXPECT_FALSE(CeKeyboardMap::IsDigitKey(c, &keyChar)) << int(c);
        EXPECT_EQ(keyChar, 0);
        EXPECT_EQ(CeKeyboardMap::KeyMatches(c, u'*'), c == u'*' ? TRUE : FALSE) << int(c);
    }
}

TEST(CeKeyboardMap, ASmartphoneWithoutKeyMapMatchesByDigits) {
    TempDevice device("smartphone");
    EXPECT_FALSE(CeKeyboardMap::HasKeyMap());
    EXPECT_TRUE(CeKeyboardMap::IsDigitMode());
    EXPECT_FALSE(LettersOf(u'2').found);
    EXPECT_FALSE(CeKeyboardMap::KeyMatches(kStarKey, u'*'));
}

TEST(CeKeyboardMap, ASmartphoneWithAnEmptyKeyMapMatchesByDigits) {
    TempDevice device("smartphone");
    keypad_testing::SetEmptyKeyMap();
    EXPECT_FALSE(CeKeyboardMap::HasKeyMap());
    EXPECT_TRUE(CeKeyboardMap::IsDigitMode());
}

TEST(CeKeyboardMap, ATwelveKeyPadGivesEachLetterItsDigitKey) {
    TempDevice device("smartphone");
    SetKeyMap(TwelveKeyPad());
    EXPECT_TRUE(CeKeyboardMap::HasKeyMap());
    EXPECT_TRUE(CeKeyboardMap::IsDigitMode()) << "keys with three letters";
    struct Case {
        const char* edge;
        WCHAR c;
        BOOL found;
        std::u16string letters;
        WCHAR keyChar;
        int keyCode;
    } cases[] = {
        {"a key by its digit", u'5', TRUE, u"5JKL", u'5', 5},
        {"a letter the key carries", u'B', TRUE, u"2ABC", u'2', 2},
        {"four letters", u'Z', TRUE, u"9WXYZ", u'9', 9},
        {"a digit without letters", u'1', TRUE, u"1", u'1', 1},
        {"zero has its own place", u'0', TRUE, u"0", u'0', CeKeyboardMap::kZeroKeyCode},
        {"a letter no key carries", u'b', FALSE, u"b", u'?', 0},
        {"the star key", kStarKey, FALSE, u"w", u'?', CeKeyboardMap::kStarKeyCode},
        {"the pound key", kPoundKey, FALSE, u"x", u'?', CeKeyboardMap::kPoundKeyCode},
        {"beyond 255", u'\u0411', FALSE, u"\u0411", u'?', 0},
    };
    for (const Case& c : cases) {
        const KeyLetters got = LettersOf(c.c);
        EXPECT_EQ(got.found, c.found) << c.edge;
        EXPECT_EQ(got.letters, c.letters) << c.edge;
        EXPECT_EQ(got.keyChar, c.keyChar) << c.edge;
        EXPECT_EQ(got.keyCode, c.keyCode) << c.edge;
    }
    // The letters are cut to the buffer, which stays terminated.
    EXPECT_EQ(LettersOf(u'7', 3).letters, u"7P");

    WCHAR keyChar = 0;
    EXPECT_TRUE(CeKeyboardMap::IsDigitKey(u'K', &keyChar));
    EXPECT_EQ(keyChar, u'5');
    EXPECT_FALSE(CeKeyboardMap::IsDigitKey(u'*', &keyChar));
    EXPECT_EQ(keyChar, 0);
    EXPECT_TRUE(CeKeyboardMap::KeyMatches(u'A', u'2'));
    EXPECT_TRUE(CeKeyboardMap::KeyMatches(u'2', u'C'));
    EXPECT_FALSE(CeKeyboardMap::KeyMatches(u'2', u'D'));
    EXPECT_FALSE(CeKeyboardMap::KeyMatches(u'A', 0));
}

TEST(CeKeyboardMap, AKeyboardPhoneKeepsTwoLettersAKeyAndDropsDigitCodes) {
    TempDevice device("smartphone");
    SetKeyMap(KeyboardDigits());
    EXPECT_TRUE(CeKeyboardMap::HasKeyMap());
    EXPECT_FALSE(CeKeyboardMap::IsDigitMode()) << "no key with more than two characters";
    for (WCHAR letter : {u'E', u'e'}) {
        WCHAR keyChar = 0;
        EXPECT_TRUE(CeKeyboardMap::IsDigitKey(letter, &keyChar)) << int(letter);
        EXPECT_EQ(keyChar, u'2');
    }
    EXPECT_EQ(LettersOf(u'2').letters, u"2Ee") << "the digit's own code is no letter of its key";
    // The star key by its character and by a letter it carries; VK_F8 on no
    // key is still known by its place.
    EXPECT_TRUE(CeKeyboardMap::KeyMatches(u'u', u'*'));
    EXPECT_FALSE(CeKeyboardMap::KeyMatches(u'E', u'*'));
    const KeyLetters star = LettersOf(kStarKey);
    EXPECT_FALSE(star.found);
    EXPECT_EQ(star.keyCode, CeKeyboardMap::kStarKeyCode);
    EXPECT_EQ(LettersOf(u'U').keyCode, CeKeyboardMap::kStarKeyCode);
}

// The text of a value may fill its 128 bytes with no terminator; it is read
// as the 64 characters it holds and no further.
TEST(CeKeyboardMap, AKeyMapTextOfExactly128BytesIsReadToItsEnd) {
    TempDevice device("smartphone");
    const std::u16string text = u"0041,0042,0043,0044,0045,0046,0047,0048,0049,004a,004b,004c,004d";
    ASSERT_EQ(text.size() * sizeof(char16_t), 128u);
    SetKeyValueBytes(u"7", text.data(), 128);
    const KeyLetters got = LettersOf(u'7', CeKeyboardMap::kKeyChars);
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.letters, u"7ABCDEFGHIJKLM");
}

// A value whose name or text does not fit ends the reading: the keys after it
// are not known.
TEST(CeKeyboardMap, AValueThatDoesNotFitEndsTheKeyMap) {
    TempDevice device("smartphone");
    SetKeyMap({{u"1", u"41"}, {u"2", u"42," + std::u16string(63, u'4')}, {u"3", u"43"}});
    EXPECT_TRUE(LettersOf(u'A').found);
    EXPECT_FALSE(LettersOf(u'C').found);
    EXPECT_FALSE(LettersOf(u'B').found);
}

TEST(CeKeyboardMap, ALongValueNameEndsTheKeyMap) {
    TempDevice device("smartphone");
    SetKeyMap({{u"1", u"41"}, {u"2" + std::u16string(31, u'x'), u"42"}, {u"3", u"43"}});
    EXPECT_TRUE(LettersOf(u'A').found);
    EXPECT_FALSE(LettersOf(u'B').found);
    EXPECT_FALSE(LettersOf(u'C').found);
}

// The key map holds 48 keys; the values after the 48th are never stored.
TEST(CeKeyboardMap, KeysBeyondTheFortyEighthArePassedOver) {
    TempDevice device("smartphone");
    KeyValues values;
    // Value names are told apart without regard to case.
    const std::u16string names = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ!$%&()+-./:;<=>?@[]^_{|}";
    ASSERT_EQ(names.size(), 50u);
    for (size_t i = 0; i < names.size(); ++i) {
        // Each key carries one accented letter of its own.
        const char16_t carried = static_cast<char16_t>(0xC0 + i);
        WCHAR code[8];
        _snwprintf(code, 8, u"%x", static_cast<unsigned>(carried));
        values.push_back({Text(names[i]), code});
    }
    SetKeyMap(values);
    EXPECT_FALSE(CeKeyboardMap::IsDigitMode());
    for (size_t i = 0; i < names.size(); ++i) {
        const bool stored = i < static_cast<size_t>(CeKeyboardMap::kMaxDeviceKeys);
        const KeyLetters byKey = LettersOf(names[i]);
        EXPECT_EQ(byKey.found, stored ? TRUE : FALSE) << i;
        EXPECT_EQ(LettersOf(static_cast<char16_t>(0xC0 + i)).found, stored ? TRUE : FALSE) << i;
        if (stored) {
            EXPECT_EQ(byKey.letters, Text(names[i]) + Text(static_cast<char16_t>(0xC0 + i))) << i;
        }
    }
}

}  // namespace
