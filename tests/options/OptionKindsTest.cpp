// The option kinds: stepping, choice texts, values in and out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../support/LanguageModule.h"
#include "Utf8.h"
#include "options/OptionColor.h"
#include "options/OptionDate.h"
#include "options/OptionDayOfWeek.h"
#include "options/OptionDuration.h"
#include "options/OptionDword.h"
#include "options/OptionFontPick.h"
#include "options/OptionText.h"
#include "options/OptionTextPick.h"
#include "options/OptionTime.h"
#include "options/OptionYesNo.h"
#include "utilities/DateTime.h"

namespace {

// A VARIANT holding a text, cleared at the end of its scope.
struct Text : VARIANT {
    // SysAllocString makes a copy that this object owns and the destructor frees. Don't copy a
    // Text: both objects would free the same string.
    explicit Text(const char16_t* text) {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    ~Text() { VariantClear(this); }
};

// A VT_UI4 owns no memory, so unlike Text this needs no destructor.
struct Number : VARIANT {
    explicit Number(DWORD value) {
        VariantInit(this);
        vt = VT_UI4;
        ulVal = value;
    }
};

// Also checks that the announced length equals the number of characters written, for each text the
// tests read. An index of -1 asks for the current value's text.
std::u16string ChoiceText(const COption& option, int index) {
    WCHAR text[128];
    const int n = option.GetChoiceText(index, text, 128);
    EXPECT_EQ(n, option.GetChoiceTextLength(index));
    return std::u16string(text, static_cast<size_t>(n));
}

// The option classes share one language module for their strings. It is set for each test and
// taken away in TearDown, before the device it came from is destroyed.
class OptionKinds : public pal::testing::DeviceTest {
protected:
    void SetUp() override { SetOptionLanguageModule(programtest::InstallLanguageModule(device_)); }
    void TearDown() override { SetOptionLanguageModule(nullptr); }
};

// Each entry has a value, a string number and a text of its own. The three entries cover the order
// of preference: own text, then the value in digits if there is neither, then the numbered string.
constexpr COptionChoice kThree[] = {{2, 0, u"two"}, {5, 0, nullptr}, {9, 723, nullptr}};

TEST_F(OptionKinds, ChoiceSteppingWraps) {
    COptionDword option;
    option.Init(nullptr, FALSE, 9999, u"Test.Choice", u"Choice", 3, kThree, 5, TRUE);
    EXPECT_EQ(option.GetKind(), OPTKIND_CHOICE);
    EXPECT_EQ(option.GetChoiceCount(), 3);
    EXPECT_EQ(option.GetCurrentIndex(), 1);
    EXPECT_EQ(ChoiceText(option, 0), u"two");   // its own text
    EXPECT_EQ(ChoiceText(option, 1), u"5");     // no text: the value
    EXPECT_EQ(ChoiceText(option, 2), u"None");  // a language-module string
    EXPECT_EQ(ChoiceText(option, -1), u"5");
    // Index 3 equals the count and is past the end, which gives a length of 0.
    EXPECT_EQ(option.GetChoiceText(3, nullptr, 0), 0);
    EXPECT_EQ(option.SelectNext(), 2);
    EXPECT_EQ(option.SelectNext(), 0);  // past the last: the first
    EXPECT_EQ(option.GetCurrent(), 2u);
    EXPECT_EQ(option.SelectPrevious(), 2);  // before the first: the last
    EXPECT_FALSE(option.SelectIndex(3));
    EXPECT_FALSE(option.IsDefault());
    option.ResetToDefault();
    EXPECT_TRUE(option.IsDefault());

    // A value no choice has is kept; the list shows choice 0 for it.
    Text seven(u"7");
    ASSERT_TRUE(option.SetValue(&seven));
    EXPECT_EQ(option.GetCurrent(), 7u);
    EXPECT_EQ(option.GetCurrentIndex(), 0);
    EXPECT_FALSE(option.HasAllowedValue());
    // The value 7 counts as index 0, so the next choice is index 1 with the value 5.
    EXPECT_EQ(option.SelectNext(), 1);
    Text letters(u"12a");
    // The text is refused as a whole; its leading 12 isn't taken as the number.
    EXPECT_FALSE(option.SetValue(&letters));
    EXPECT_EQ(option.GetCurrent(), 5u);
}

TEST_F(OptionKinds, RangesAndMasks) {
    COptionDword range;
    range.InitRange(nullptr, FALSE, 9999, u"App.SplashDelay", nullptr, 0, 5000, 1500, TRUE);
    EXPECT_EQ(range.GetChoiceCount(), 5001);
    // The range starts at 0, so index and value are equal here.
    EXPECT_EQ(range.GetCurrentIndex(), 1500);
    EXPECT_EQ(ChoiceText(range, 4999), u"4999");
    range.SelectIndex(5000);
    EXPECT_EQ(range.SelectNext(), 0);
    Text outside(u"6000");
    // SetValue takes a number outside the range and returns success. Whoever needs a valid value
    // has to ask HasAllowedValue afterwards.
    ASSERT_TRUE(range.SetValue(&outside));
    EXPECT_FALSE(range.HasAllowedValue());

    COptionDword mask;
    mask.InitRange(nullptr, FALSE, 9999, u"App.UserTips", nullptr, 0, 0xFFFFFFFFu, 0, TRUE);
    // The full 32-bit range has too many values to count, so there are no choices to step through
    // and SelectNext gives 0.
    EXPECT_EQ(mask.GetChoiceCount(), 0);
    EXPECT_EQ(mask.SelectNext(), 0);
    Text all(u"4294967295");
    ASSERT_TRUE(mask.SetValue(&all));
    EXPECT_EQ(mask.GetCurrent(), 0xFFFFFFFFu);
    // A file written with a signed "%d" holds the high bit as a negative number.
    Text signedHigh(u"-2147483647");
    ASSERT_TRUE(mask.SetValue(&signedHigh));
    // -2147483647 plus 4294967296 is 2147483649, which is 0x80000001.
    EXPECT_EQ(mask.GetCurrent(), 0x80000001u);
    EXPECT_TRUE(mask.HasAllowedValue());
}

TEST_F(OptionKinds, YesNo) {
    COptionYesNo option;
    option.Init(nullptr, FALSE, 9999, u"Week.Tasks", OptionString(4121), 1, FALSE);
    EXPECT_EQ(std::u16string(option.GetLabel()), u"Show tasks");
    EXPECT_TRUE(option.inlineAlways);
    // Yes comes first, so index 0 is the value 1 and index 1 the value 0.
    EXPECT_EQ(ChoiceText(option, 0), u"Yes");
    EXPECT_EQ(ChoiceText(option, 1), u"No");
    option.UseAlternateTexts();
    EXPECT_EQ(ChoiceText(option, -1), u"On");
    EXPECT_EQ(option.Toggle(), 0u);
    EXPECT_EQ(option.GetCurrentIndex(), 1);
    Text five(u"5");
    // Any number but 0 acts as yes: 5 toggles to 0, and the next toggle gives 1 and not the old 5.
    // As a stored value, 5 is still not an allowed one.
    ASSERT_TRUE(option.SetValue(&five));
    EXPECT_EQ(option.Toggle(), 0u);
    EXPECT_EQ(option.Toggle(), 1u);
    ASSERT_TRUE(option.SetValue(&five));
    EXPECT_FALSE(option.HasAllowedValue());
}

TEST_F(OptionKinds, DaysOfTheWeek) {
    COptionDayOfWeek option;
    // The mask 0x43 has bits 0, 1 and 6 set, with bit 0 for Sunday, so the list is Sunday, Monday,
    // Saturday. Saturday thus has index 2 although its bit is 6.
    option.Init(nullptr, FALSE, 1100, u"Cal.1stDayOfWeek", OptionString(515), 0x43, 1, FALSE, TRUE);
    ASSERT_EQ(option.GetChoiceCount(), 3);
    EXPECT_EQ(ChoiceText(option, 0), u"Sunday");
    EXPECT_EQ(ChoiceText(option, 1), u"Monday");
    EXPECT_EQ(ChoiceText(option, 2), u"Saturday");
    EXPECT_EQ(option.GetCurrentIndex(), 1);
    COptionDayOfWeek abbreviated;
    // 0x7F sets all seven bits, so here index and day number agree and 3 is Wednesday.
    abbreviated.Init(nullptr, FALSE, 1100, u"X", nullptr, 0x7F, 0, TRUE, TRUE);
    EXPECT_EQ(ChoiceText(abbreviated, 3), u"Wed");
}

TEST_F(OptionKinds, ColoursReadAsRedGreenBlue) {
    COptionColor color;
    color.Init(nullptr, FALSE, 1000, u"Appt.Busy", 444, RGB(1, 2, 3), 1000);
    EXPECT_EQ(std::u16string(color.GetLabel()), u"Status: Busy");
    EXPECT_EQ(std::u16string(color.GetDescription()), u"Busy");
    // Texts are read as red, green, blue: FF8000 is 255, 128, 0. Text that isn't hex, and empty
    // text, give black, and SetValue still reports success.
    const struct {
        const char16_t* text;
        COLORREF color;
    } texts[] = {{u"00FF8000", RGB(255, 128, 0)},
                 {u"00ff8000", RGB(255, 128, 0)},
                 {u"00254f81", RGB(37, 79, 129)},
                 {u"zz", RGB(0, 0, 0)},
                 {u"", RGB(0, 0, 0)}};
    for (const auto& c : texts) {
        Text value(c.text);
        ASSERT_TRUE(color.SetValue(&value));
        EXPECT_EQ(color.GetCurrent(), c.color) << pal::testing::ToUtf8(c.text);
    }
    // A number is already a COLORREF: 0x0000FF is red.
    Number red(0x0000FF);
    ASSERT_TRUE(color.SetValue(&red));
    EXPECT_EQ(color.GetCurrent(), RGB(255, 0, 0));
    VARIANT out;
    ASSERT_TRUE(color.GetValue(&out));
    // The value comes out as a COLORREF number and not in the digit order of the file.
    EXPECT_EQ(out.vt, VT_UI4);
    EXPECT_EQ(out.ulVal, 0x0000FFu);
}

TEST_F(OptionKinds, DatesRejectWhatIsNoDate) {
    COptionDate option;
    option.Init(nullptr, FALSE, 9999, u"Test.Date", 0, 39453.0, nullptr, TRUE, nullptr, nullptr);
    // 401768 is the last day accepted; one more, a negative day, nan or infinity becomes
    // DATE_NONE. SetValue still returns true for these texts, so the caller must look at the date
    // itself.
    const struct {
        const char16_t* text;
        double date;
    } cases[] = {{u"401768", 401768.0}, {u"39453.5", 39453.5}, {u"-1", DATE_NONE},  {u"401769", DATE_NONE},
                 {u"nan", DATE_NONE},   {u"inf", DATE_NONE},   {u"-inf", DATE_NONE}};
    for (const auto& c : cases) {
        Text value(c.text);
        ASSERT_TRUE(option.SetValue(&value));
        EXPECT_EQ(option.GetCurrent(), c.date) << pal::testing::ToUtf8(c.text);
    }
    VARIANT nan;
    VariantInit(&nan);
    nan.vt = VT_R8;
    nan.dblVal = std::numeric_limits<double>::quiet_NaN();
    // Unlike the text "nan", a NaN passed as a number makes SetValue return false. The option
    // stays without a date, as the last case above left it.
    EXPECT_FALSE(option.SetValue(&nan));  // no VT_DATE for it
    EXPECT_TRUE(option.IsNone());
    WCHAR text[64];
    option.GetDisplayText(text, 64, TRUE, FALSE);
    EXPECT_EQ(std::u16string(text), u"<none>");
    option.SetCurrent(39453.0);
    option.GetDisplayText(text, 64, TRUE, FALSE);
    // Dates count days from 30 December 1899, so 39453 is 6 January 2008.
    EXPECT_EQ(std::u16string(text), u"Sun, Jan 06, 2008");
    option.SetFormat(u"d MMM");
    option.GetDisplayText(text, 64, FALSE, TRUE);
    EXPECT_EQ(std::u16string(text), u"6 Jan6 Jan");
}

TEST_F(OptionKinds, TimesAndDurations) {
    COptionTime time;
    time.Init(nullptr, FALSE, 9999, u"Rmd.Task", OptionString(665), 480, OptionString(723), TRUE, OptionString(513));
    EXPECT_EQ(std::u16string(time.GetDescription()), u"Reminder time for tasks");
    // A day has the minutes 0 to 1439. 1440 is one too many and becomes 720, noon, and not the
    // default of 480. Text without a number gives 0, and 75 is a quarter past one.
    const struct {
        const char16_t* text;
        DWORD minutes;
    } times[] = {{u"1439", 1439}, {u"1440", 720}, {u"abc", 0}, {u"75", 75}};
    for (const auto& c : times) {
        Text value(c.text);
        ASSERT_TRUE(time.SetValue(&value));
        EXPECT_EQ(time.GetCurrent(), c.minutes);
    }
    WCHAR text[64];
    time.GetDisplayText(text, 64);
    EXPECT_EQ(std::u16string(text), u"1:15 AM");
    time.SetNone(TRUE);
    time.GetDisplayText(text, 64);
    EXPECT_EQ(std::u16string(text), u"None");
    // With none set the time is the default again, 480 minutes or a third of a day, and not the 75
    // from the last text.
    EXPECT_DOUBLE_EQ(time.GetValueAsDays(), 480 / 1440.0);

    COptionDuration duration;
    // The last argument is the upper limit: 44640 minutes are 31 days.
    duration.Init(nullptr, FALSE, 9999, u"Rmd.Appt", 668, 15, OptionString(723), TRUE, OptionString(514), 44640);
    // The largest unit that divides the minutes evenly is used: 1500 isn't whole days but is 25
    // hours, while 1501 and 90 stay in minutes. A count of 1 takes the singular.
    const struct {
        DWORD minutes;
        const char16_t* text;
    } texts[] = {{20160, u"2 weeks"}, {10080, u"1 week"},  {1440, u"1 day"},       {2880, u"2 days"},
                 {90, u"90 minutes"}, {1, u"1 minute"},    {0, u"0 minutes"},      {120, u"2 hours"},
                 {60, u"1 hour"},     {1500, u"25 hours"}, {1501, u"1501 minutes"}};
    for (const auto& c : texts) {
        FormatDuration(c.minutes, FALSE, text, 64, &duration);
        EXPECT_EQ(std::u16string(text), c.text) << c.minutes;
    }
    // With the none flag the option's own text for none is shown and the 15 minutes don't matter.
    FormatDuration(15, TRUE, text, 64, &duration);
    EXPECT_EQ(std::u16string(text), u"None");
    duration.SetNone(TRUE);
    Text big(u"50000");
    ASSERT_TRUE(duration.SetValue(&big));
    EXPECT_EQ(duration.GetCurrent(), 44640u);  // capped
    EXPECT_FALSE(duration.IsNoneSet());        // a value clears the none flag
}

TEST_F(OptionKinds, Texts) {
    COptionText text;
    text.Init(nullptr, FALSE, 9999, u"Week.Categories", nullptr, nullptr, FALSE, FALSE);
    EXPECT_EQ(text.GetKind(), OPTKIND_TEXT);
    EXPECT_TRUE(text.IsDefault());  // both absent
    VARIANT value;
    ASSERT_TRUE(text.GetValue(&value));
    EXPECT_EQ(value.vt, VT_BSTR);
    // An absent text comes out as a BSTR that is null, so a reader has to check the pointer before
    // using it.
    EXPECT_EQ(value.bstrVal, nullptr);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = -42;
    // A text option takes a number too and stores its digits with the sign, which makes the length
    // below 3.
    ASSERT_TRUE(text.SetValue(&number));
    EXPECT_EQ(std::u16string(text.GetText()), u"-42");
    EXPECT_EQ(text.GetChoiceTextLength(0), 3);

    COptionText multi;
    multi.Init(nullptr, FALSE, 9999, u"X", nullptr, u"Work", TRUE, FALSE);
    EXPECT_EQ(multi.GetKind(), OPTKIND_TEXT_MULTILINE);
    multi.SetText(u"WORK");
    EXPECT_TRUE(multi.IsDefault());  // equal ignoring case
    // A free text has no list of choices, so selecting by index fails.
    EXPECT_FALSE(multi.SelectIndex(0));
}

// The columns are string number, text and item data. Tahoma appears twice with different data, so
// the tests can tell whether the first or the last match was taken.
constexpr COptionTextChoice kFaces[] = {{0, u"Tahoma", 1}, {0, u"Courier", 2}, {0, u"Tahoma", 3}, {723, nullptr, 4}};

TEST_F(OptionKinds, TextPicks) {
    COptionTextPick pick;
    // The default differs from the list's "Tahoma" in case and still matches it, but the current
    // text keeps its own spelling.
    pick.Init(nullptr, FALSE, 9999, u"X", nullptr, 4, kFaces, u"tahoma", TRUE);
    EXPECT_EQ(pick.GetCurrentIndex(), 0);  // the first choice with the current text
    EXPECT_EQ(ChoiceText(pick, 3), u"None");
    EXPECT_EQ(ChoiceText(pick, -1), u"tahoma");
    EXPECT_TRUE(pick.IsDefault());
    pick.SetText(u"Missing Face");
    // No choice has the current text: the last choice with the default's.
    EXPECT_EQ(pick.GetCurrentIndex(), 2);
    EXPECT_EQ(pick.GetCurrentItemData(), 3u);
    EXPECT_EQ(pick.SelectNext(), 3);
    // A choice without a text of its own leaves no current text, which counts
    // as choice 0.
    EXPECT_EQ(std::u16string(pick.GetCurrent()), u"");
    // From the empty text, counted as choice 0, the next one is choice 1.
    EXPECT_EQ(pick.SelectNext(), 1);
    EXPECT_EQ(std::u16string(pick.GetCurrent()), u"Courier");

    COptionTextPick empty;
    // Only the first two faces are passed, and there is no default text.
    empty.Init(nullptr, FALSE, 9999, u"Y", nullptr, 2, kFaces, nullptr, TRUE);
    EXPECT_FALSE(empty.IsDefault());  // no text on both sides is no default here
    EXPECT_EQ(empty.GetCurrentIndex(), 0);

    const WCHAR* families[] = {u"DejaVu Sans", u"Tahoma"};
    COptionFontPick font;
    font.Init(nullptr, FALSE, 1000, u"App.Font", nullptr, families, 2, u"Tahoma", TRUE);
    EXPECT_EQ(font.GetKind(), OPTKIND_TEXTPICK);
    // The list holds the family names in the order given, so the default Tahoma is found at index
    // 1.
    EXPECT_EQ(font.GetCurrentIndex(), 1);
    EXPECT_EQ(ChoiceText(font, 0), u"DejaVu Sans");
}

}  // namespace
