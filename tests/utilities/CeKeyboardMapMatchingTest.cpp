// CeKeyboardMap's matching: texts prepared for word-start searching, and
// typed texts found in them literally, as key digits or key by key. Each
// test case runs in a process of its own, as the tables are built once.
#include <gtest/gtest.h>

#include <string>

#include "PhoneKeyMap.h"
#include "TempDevice.h"
#include "utilities/CeKeyboardMap.h"

namespace {

using keypad_testing::KeyboardDigits;
using keypad_testing::SetKeyMap;
using pal::testing::TempDevice;

// Cannot be mistaken for a place, as places are offsets from 0 upwards.
constexpr int kNone = -1;

// A prepared text with its separators shown as '|'.
std::u16string Shown(std::u16string text) {
    // Works on the parameter's own copy, so the caller's prepared text keeps its real separators.
    for (char16_t& c : text)
        if (c == CeKeyboardMap::kWordSeparator) c = u'|';
    return text;
}

std::u16string Prepared(const std::u16string& text, BOOL bracketsOnly) {
    // Large enough for the longest text prepared here, 64 characters and the terminator, in the
    // test of the search limit.
    WCHAR out[128];
    CeKeyboardMap::PrepareText(text.c_str(), out, 128, bracketsOnly);
    return out;
}

// Where `typed` matches in `prepared`, kNone for no match.
int MatchPlace(const std::u16string& prepared, const std::u16string& typed) {
    // The match is a pointer into the prepared text, so its distance from the start is the place.
    // As preparing keeps the length, the same number is also the place in the text as displayed.
    const WCHAR* found = CeKeyboardMap::FindMatch(prepared.c_str(), typed.c_str());
    return found ? static_cast<int>(found - prepared.c_str()) : kNone;
}

// A name typed on a device that matches by key digits: each typed letter
// turned into its digit the way the Contacts view does.
std::u16string AsDigits(const std::u16string& typed) {
    std::u16string digits;
    // Digits stay and letters become their key: JO turns into 56.
    for (char16_t c : typed) digits += c >= u'0' && c <= u'9' ? c : CeKeyboardMap::LetterToDigit(c);
    return digits;
}

struct MatchCase {
    const char* edge;
    std::u16string text;
    BOOL bracketsOnly;
    std::u16string typed;
    int place;
};

// Prepares the text for whatever device is current, so a test sets up its TempDevice, and its key
// map if it has one, before calling this.
void ExpectMatches(const MatchCase& c, bool typedAsDigits) {
    const std::u16string prepared = Prepared(c.text, c.bracketsOnly);
    const std::u16string typed = typedAsDigits ? AsDigits(c.typed) : c.typed;
    EXPECT_EQ(MatchPlace(prepared, typed), c.place) << c.edge;
}

TEST(CeKeyboardMapMatching, OnAPocketPCTypedLettersFindWordStarts) {
    TempDevice device("pocketpc");
    // Places count the separators too: in "Smith (Home)" the blank is 5 and the bracket 6, so HO
    // is found at 7. With brackets only, the hyphen stays part of the word and LU begins none;
    // otherwise it parts the words and LU is at 7.
    const MatchCase cases[] = {
        {"the first word", u"Smith John", TRUE, u"SM", 0},
        {"a later word", u"Smith John", TRUE, u"JO", 6},
        {"inside a word is no match", u"Smith John", TRUE, u"MI", kNone},
        {"a whole last word", u"Anne Marie Smith", TRUE, u"SMITH", 11},
        {"a middle word", u"Anne Marie Smith", TRUE, u"MA", 5},
        {"more than the word holds", u"Anne Marie Smith", TRUE, u"SMITHS", kNone},
        {"small letters are prepared as capitals", u"smith", TRUE, u"SM", 0},
        {"no such word", u"Smith John", TRUE, u"X", kNone},
        {"nothing typed matches the start", u"Smith John", TRUE, u"", 0},
        {"an empty text matches nothing", u"", TRUE, u"", kNone},
        {"the word, not an earlier one ending the same", u"Anna Na", TRUE, u"NA", 5},
        {"the word, not an earlier one holding it", u"Johnson Son", TRUE, u"SON", 8},
        {"a word after brackets", u"Smith (Home)", TRUE, u"HO", 7},
        {"a hyphen joins a name", u"Müller-Lüdenscheid", TRUE, u"LU", kNone},
        {"a hyphen parts an address", u"Müller-Lüdenscheid", FALSE, u"LU", 7},
        {"accents fold", u"Łukasz Ørsted", TRUE, u"OR", 7},
        {"Cyrillic folds", u"Дмитрий", TRUE, u"DMITRIJ", 0},
        {"digits of a number", u"555-1234", FALSE, u"12", 4},
        {"a number's start", u"+1 (555) 1234", FALSE, u"555", 4},
    };
    for (const MatchCase& c : cases) ExpectMatches(c, false);
}

TEST(CeKeyboardMapMatching, OnlyTheFirst62CharactersAreSearched) {
    TempDevice device("pocketpc");
    for (int start : {57, 60, 61, 62}) {
        // Puts the B exactly at index start: for 57 there are 56 letters A at 0 to 55, a blank at
        // 56 and the B at 57. At 61 it is the 62nd character and still found, at 62 it is one too
        // far.
        const std::u16string prepared = Prepared(std::u16string(static_cast<size_t>(start - 1), u'A') + u" BC", TRUE);
        const bool within = start + 1 <= CeKeyboardMap::kSearchChars;  // the typed B lies within the searched text
        EXPECT_EQ(MatchPlace(prepared, u"B"), within ? start : kNone) << start;
    }
    // Typed text is cut the same way.
    const std::u16string word(70, u'A');
    // Both sides are 70 long and agree over the part that is compared, so the match is at the
    // start.
    EXPECT_EQ(MatchPlace(word, word), 0);
}

TEST(CeKeyboardMapMatching, PreparedTextsKeepTheirLengthAndMarkWords) {
    TempDevice device("pocketpc");
    // Each character gives exactly one: "Smith (Home)" has 12 and so has its result, with two
    // separators in a row for the blank and the bracket. Runs are not merged, as that would shift
    // the places.
    struct Case {
        const char* edge;
        std::u16string text;
        BOOL bracketsOnly;
        std::u16string shown;
    } cases[] = {
        {"a name with a bracketed word", u"Smith (Home)", TRUE, u"SMITH||HOME|"},
        {"every bracket and a blank", u"<Jo> [x]", TRUE, u"|JO|||X|"},
        {"a name keeps its hyphen", u"Müller-Lüdenscheid", TRUE, u"MULLER-LUDENSCHEID"},
        {"an address parts at it", u"Müller-Lüdenscheid", FALSE, u"MULLER|LUDENSCHEID"},
        {"a mail address", u"a.b@c.de", FALSE, u"A|B|C|DE"},
        {"sharp s folds without growing", u"Straße", FALSE, u"STRASE"},
        {"digits stay", u"Flat 4b", FALSE, u"FLAT|4B"},
        {"empty", u"", TRUE, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(Prepared(c.text, c.bracketsOnly)), c.shown) << c.edge;
}

TEST(CeKeyboardMapMatching, MapTextTurnsLettersIntoKeyDigitsOrPlainCapitals) {
    TempDevice device("pocketpc");
    struct Case {
        const char* edge;
        std::u16string text;
        BOOL toDigits;
        std::u16string out;
    } cases[] = {
        {"both cases to digits", u"aA zZ", TRUE, u"22 99"},
        {"accents to digits", u"\u00E9\u00C7\u0142", TRUE, u"325"},
        {"digits and marks stay", u"1-0#", TRUE, u"1-0#"},
        {"a letter no key carries", u"\u0416", TRUE, u"\u0416"},
        {"folded capitals", u"\u00E9\u00C7\u0142", FALSE, u"ECL"},
        {"a capital without folding", u"\u0436", FALSE, u"\u0416"},
    };
    for (const Case& c : cases) {
        WCHAR out[16];
        // A length of -1 means up to the terminator. The result counts the characters written,
        // without the terminator.
        EXPECT_EQ(CeKeyboardMap::MapText(c.text.c_str(), -1, out, 16, c.toDigits), static_cast<int>(c.out.size()))
            << c.edge;
        EXPECT_EQ(std::u16string(out), c.out) << c.edge;
    }
}

// A given length beyond the output's room maps only what the scratch copy
// holds, and the output stays terminated.
TEST(CeKeyboardMapMatching, MapTextReadsNoMoreThanItsScratchCopy) {
    TempDevice device("pocketpc");
    const std::u16string text = u"abcdefghijklmnop";
    for (int length : {4, 5, 16}) {
        // Filled with marks so that a terminator that was never written would show.
        WCHAR out[5] = {u'!', u'!', u'!', u'!', u'!'};
        EXPECT_EQ(CeKeyboardMap::MapText(text.c_str(), length, out, 5, FALSE), 4) << length;
        // Compares all five characters, including the terminator. Each length gives ABCD, as a
        // room of 5 holds four letters and the end.
        EXPECT_EQ(std::u16string(out, 5), std::u16string(u"ABCD\0", 5)) << length;
    }
    WCHAR out[8];
    // Here the given length is the limit: a, b and c are all on key 2.
    EXPECT_EQ(CeKeyboardMap::MapText(text.c_str(), 3, out, 8, TRUE), 3);
    EXPECT_EQ(std::u16string(out), u"222");
    // A length of 0 is not the same as -1: nothing is read, and the 222 from before is replaced by
    // an empty text.
    EXPECT_EQ(CeKeyboardMap::MapText(text.c_str(), 0, out, 8, TRUE), 0);
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_EQ(CeKeyboardMap::MapText(nullptr, -1, out, 8, TRUE), 0);
    EXPECT_EQ(CeKeyboardMap::MapText(text.c_str(), -1, nullptr, 8, TRUE), 0);
}

TEST(CeKeyboardMapMatching, TheHighlightIsTheDisplayTextFromTheMatchedWord) {
    TempDevice device("pocketpc");
    // The shorter of the two limits wins: a size of 4 leaves room for three letters and the
    // terminator, so "Smi", while a cut of 2 gives "Jo" in a buffer of 16.
    struct Case {
        const char* edge;
        std::u16string display, typed;
        int size, cut;
        BOOL found;
        std::u16string out;
        int position;
    } cases[] = {
        {"the matched word on", u"Anna Na", u"NA", 16, 16, TRUE, u"Na", 5},
        {"cut after the typed length", u"Smith John", u"JO", 16, 2, TRUE, u"Jo", 6},
        {"cut to the buffer", u"Smith John", u"SM", 4, 16, TRUE, u"Smi", 0},
        {"accented display", u"Ørsted", u"OR", 16, 2, TRUE, u"Ør", 0},
        {"no match", u"Smith John", u"MI", 16, 16, FALSE, u"", -7},
    };
    for (const Case& c : cases) {
        const std::u16string prepared = Prepared(c.display, TRUE);
        WCHAR out[16] = {};
        // A value no match can give, so the last row shows that the position is left untouched
        // when nothing is found.
        int position = -7;
        EXPECT_EQ(CeKeyboardMap::GetMatchHighlight(c.display.c_str(), prepared.c_str(), out, c.size, &position,
                                                   c.typed.c_str(), c.cut),
                  c.found)
            << c.edge;
        EXPECT_EQ(std::u16string(out), c.out) << c.edge;
        EXPECT_EQ(position, c.position) << c.edge;
    }
}

TEST(CeKeyboardMapMatching, ASmartphoneWithoutKeyMapMatchesKeyDigits) {
    TempDevice device("smartphone");
    ASSERT_TRUE(CeKeyboardMap::IsDigitMode());
    // The prepared text itself is in digits here: SMITH becomes 76484 and HOME 4663, with the
    // separators where they would be among letters.
    EXPECT_EQ(Shown(Prepared(u"Smith (Home)", TRUE)), u"76484||4663|");
    EXPECT_EQ(Shown(Prepared(u"Müller 555-12", FALSE)), u"685537|555|12");
    // JO and LM both become 56 and so both find John, which is 5646. MI becomes 64, which occurs
    // inside 76484 but begins no word.
    const MatchCase cases[] = {
        {"a later word by its digits", u"Smith John", TRUE, u"JO", 6},
        {"a word by the other letters of its keys", u"Smith John", TRUE, u"LM", 6},
        {"inside a word is no match", u"Smith John", TRUE, u"MI", kNone},
        {"accents are on their letter's key", u"Ørsted", TRUE, u"OR", 0},
        {"digits match digits", u"555 1234", FALSE, u"12", 4},
        {"the word, not an earlier one ending the same", u"Anna Na", TRUE, u"NA", 5},
    };
    for (const MatchCase& c : cases) ExpectMatches(c, true);
}

// On a keyboard phone a typed letter that begins no word can still find one
// through the key it is on: 'E' is on the key '2'.
TEST(CeKeyboardMapMatching, AKeyboardPhoneMatchesKeyByKey) {
    TempDevice device("smartphone");
    // Comes after the device is set up and before the first use of the matching, as the tables are
    // built once from what they find then.
    SetKeyMap(KeyboardDigits());
    ASSERT_FALSE(CeKeyboardMap::IsDigitMode());
    // A key pairs one letter with one digit: E finds the 2 of 2368 and EY its 23, while R finds
    // nothing. In "X2 2" the first 2 is inside a word, so the place is 3.
    const MatchCase cases[] = {
        {"a letter literally", u"Eve 2368", FALSE, u"E", 0},
        {"a digit by its letter", u"Bob 2368", FALSE, u"E", 4},
        {"two keys", u"Bob 2368", FALSE, u"EY", 4},
        {"a letter by its digit", u"Bob Eve", FALSE, u"2", 4},
        {"the key's other letters do not match", u"Bob 2368", FALSE, u"R", kNone},
        {"a word shorter than the keys", u"Bob 2", FALSE, u"EE", kNone},
        {"the word, not an earlier one holding it", u"X2 2", FALSE, u"E", 3},
    };
    for (const MatchCase& c : cases) ExpectMatches(c, false);
}

TEST(CeKeyboardMapMatching, MatchKeySequenceGivesTheSeparatorBeforeTheWord) {
    TempDevice device("smartphone");
    SetKeyMap(KeyboardDigits());
    // The literal is split because a hex escape takes in every hex digit that follows, so the 2
    // would otherwise become part of the separator. The pieces give separator, X, 2, separator, 2.
    const std::u16string prepared =
        u"\x02X2\x02"
        u"2";
    const WCHAR* found = CeKeyboardMap::MatchKeySequence(
        u"\x02"
        u"E",
        prepared.c_str());
    ASSERT_NE(found, nullptr);
    // Index 3 is the second separator; the word itself begins at 4.
    EXPECT_EQ(found - prepared.c_str(), 3);
    EXPECT_EQ(CeKeyboardMap::MatchKeySequence(u"\x02", prepared.c_str()), nullptr) << "no keys spell no word";
    EXPECT_EQ(CeKeyboardMap::MatchKeySequence(u"\x02"
                                              u"R",
                                              prepared.c_str()),
              nullptr);
}

}  // namespace
