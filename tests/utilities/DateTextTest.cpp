/*
 * Checks the texts made from dates and times: pictures chosen by style number, month and weekday
 * names, clock texts, and the week number joined to a date. A DATE built from plain calendar
 * fields goes through a formatter into the test's own buffer, and the UTF-16 result is compared
 * with a literal. The expected literals depend on the current locale, so a device with that locale
 * must exist before a formatter is called. The English tests get it from their fixture; the others
 * create one as a local that lives to the end of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SystemTimes.h"
#include "TempDevice.h"
#include "Utf8.h"
#include "platform/locale.h"
#include "utilities/DateText.h"
#include "utilities/DateTime.h"

namespace {

// The name and the number must mean the same locale. The number is stored as decimal text, so
// 0x0407 becomes "1031". Callers hold the result in a local they never read, to keep the device
// alive during the formatting calls.
std::unique_ptr<pal::testing::TempDevice> DeviceWithLocale(const std::string& name, DWORD lcid) {
    return std::make_unique<pal::testing::TempDevice>(
        "pocketpc", pal::testing::ProfileFacts{{"LocaleName", name}, {"UserLocale", std::to_string(lcid)}});
}

DATE D(int year, int month, int day, int hour = 0, int minute = 0) {
    return SystemTimeToDate(pal::testing::SystemTimeOf(year, month, day, hour, minute));
}

// A refused style comes back as the text "<false>", so refused and accepted styles fit in one
// table.
std::u16string Picture(int style, BOOL withWeek = FALSE, BOOL weekLast = TRUE) {
    // Starting text makes a call that returns TRUE without writing show up as "untouched".
    WCHAR out[128] = u"untouched";
    if (!BuildDatePicture(style, out, 128, withWeek, weekLast)) return u"<false>";
    return out;
}

// A null label leaves the bare week number, and force adds the week to a picture that has no 'K'
// of its own. By default weeks follow rule 0 and start on Sunday.
std::u16string WithWeek(DATE date, const char16_t* picture, const char16_t* label, int rule = 0, int firstDay = 0,
                        BOOL force = FALSE) {
    WCHAR out[128];
    EXPECT_EQ(FormatDateWithWeek(date, picture, out, 128, label, rule, firstDay, force, TRUE), 1);
    return out;
}

class DateTextEnglish : public pal::testing::DeviceTest {};

// In the pictures 'W' holds the place of the weekday's initial and 'K' that of the week. Four
// quotes before yy are one quoted apostrophe: the outer pair delimits, the inner pair stands for
// the character. Styles 12, 42, 60 and -1 are refused, so the accepted numbers have gaps between
// them.
TEST_F(DateTextEnglish, BuildDatePictures) {
    const struct {
        int style;
        const char16_t* picture;
    } cases[] = {
        {0, u"MMM yyyy"},    {3, u"yyyy MMMM"},  {8, u"MMM ''''yy"},  {11, u"''''yy MMMM"}, {20, u"ddd d"},
        {23, u"ddd M'/'d"},  {25, u"ddd d'/'M"}, {27, u"d'/'M"},      {28, u"'W' d"},       {34, u"'W' MMM d"},
        {41, u"d MMM ddd"},  {50, u"dddd d"},    {53, u"dddd M'/'d"}, {56, u"dddd MMM d"},  {57, u"dddd d MMM"},
        {59, u"d MMM dddd"}, {12, u"<false>"},   {42, u"<false>"},    {60, u"<false>"},     {-1, u"<false>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Picture(c.style), c.picture) << c.style;
    EXPECT_EQ(Picture(0, TRUE, TRUE), u"MMM yyyy '-' 'K'");
    EXPECT_EQ(Picture(0, TRUE, FALSE), u"'K' '-' MMM yyyy");
    // At most length - 1 characters and the terminator.
    WCHAR small[5];
    // Four letters and the terminator fill the five places. ASSERT stops the test on failure,
    // because small has no starting value to compare.
    ASSERT_TRUE(BuildDatePicture(2, small, 5, FALSE, FALSE));
    EXPECT_EQ(std::u16string(small), u"MMMM");
}

TEST_F(DateTextEnglish, PicturesWithWeeksAndQuotes) {
    // This Sunday opens a new week when weeks start on Sunday: rule 0 gives it week 2, while rule
    // 1, which counts from 1 January, still gives week 1.
    const DATE sunday = D(2008, 1, 6);
    EXPECT_EQ(WithWeek(sunday, u"MMM ''''yy", nullptr), u"Jan '08");
    EXPECT_EQ(WithWeek(sunday, u"'W' d", nullptr), u"S 6");
    EXPECT_EQ(WithWeek(sunday, u"W d", nullptr), u"S 6");  // an unquoted W is not read as a picture letter
    EXPECT_EQ(WithWeek(sunday, u"MMM yyyy '-' 'K'", u"Week"), u"Jan 2008 - Week 2");
    EXPECT_EQ(WithWeek(sunday, u"MMM yyyy '-' 'K'", nullptr), u"Jan 2008 - 2");
    EXPECT_EQ(WithWeek(sunday, u"MMM yyyy", u"Week", 1, 0, TRUE), u"Jan 2008 - Week 1");
    // A label's letters stay letters and its apostrophe stays one.
    EXPECT_EQ(WithWeek(sunday, u"MMM yyyy", u"Tydzie\u0144 dd", 1, 0, TRUE), u"Jan 2008 - Tydzie\u0144 dd 1");
    EXPECT_EQ(WithWeek(sunday, u"MMM yyyy '-' 'K'", u"Wk'y"), u"Jan 2008 - Wk'y 2");
    EXPECT_EQ(WithWeek(sunday, u"'W' MMM d", u"Week", 0, 0, TRUE), u"S Jan 6 - Week 2");
    // Week number rules reach the text.
    EXPECT_EQ(WithWeek(D(2008, 1, 5), u"'K'", nullptr, 0, 6), u"2");
    // The same Saturday as in the line above. With weeks from Saturday it goes with Monday the
    // 7th, in week 2; with weeks from Monday it belongs to the week begun on 31 December, week 1.
    EXPECT_EQ(WithWeek(D(2008, 1, 5), u"'K'", nullptr, 0, 1), u"1");
}

TEST_F(DateTextEnglish, LocaleNames) {
    WCHAR text[64];
    GetMonthName(3, text, 64);
    EXPECT_EQ(std::u16string(text), u"March");
    GetWeekdayName(0, text, 64);
    EXPECT_EQ(std::u16string(text), u"Sunday");
    // Capacity counts the terminator: 4 leaves room for three letters of "Saturday".
    GetWeekdayName(6, text, 4);
    EXPECT_EQ(std::u16string(text), u"Sat");
    EXPECT_EQ(GetWeekdayInitial(3), u'W');
    GetWeekdayShortName(1, text, 64);
    EXPECT_EQ(std::u16string(text), u"Mo");
    GetWeekdayAbbrev(4, text, 64);
    EXPECT_EQ(std::u16string(text), u"Thu");
    // Months run from 1 to 12. The buffer still holds "Thu" here, so the empty result shows that
    // an invalid month clears it.
    GetMonthName(13, text, 64);
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_FALSE(Is24HourClock());
    EXPECT_TRUE(IsMonthBeforeDay(FALSE));
    EXPECT_TRUE(IsMonthBeforeDay(TRUE));
    EXPECT_FALSE(IsChineseLocale());
}

TEST_F(DateTextEnglish, DateAndTimeTexts) {
    WCHAR text[128];
    const DATE evening = D(2008, 1, 6, 21, 5);
    FormatShortDate(evening, text, 64);
    EXPECT_EQ(std::u16string(text), u"1/6/2008");
    FormatTime(evening, text, 32, FALSE);
    EXPECT_EQ(std::u16string(text), u"9:05 PM");
    FormatTime(evening, text, 32, TRUE);
    EXPECT_EQ(std::u16string(text), u"9:05:00 PM");
    FormatDateTime(evening, text, 128);
    EXPECT_EQ(std::u16string(text), u"1/6/2008 9:05 PM");
    // Six places keep five characters of "1/6/2008 9:05 PM".
    FormatDateTime(evening, text, 6);
    EXPECT_EQ(std::u16string(text), u"1/6/2");
    WCHAR picture[80];
    FormatLongDateAbbrev(evening, text, 128, picture, 80);
    EXPECT_EQ(std::u16string(text), u"Sun, Jan 06, 2008");
    EXPECT_EQ(std::u16string(picture), u"ddd, MMM dd, yyyy");
    FormatTimeShortAmPm(evening, text, 32);
    EXPECT_EQ(std::u16string(text), u"9:05p");
    FormatTimeShortAmPm(D(2008, 1, 6, 9, 5), text, 32);
    EXPECT_EQ(std::u16string(text), u"9:05a");

    // Full hours lose their minutes unless keepMinutes is set: 21:00 gives "9p", 21:30 gives
    // "9:30p". Noon and midnight both show 12 and differ only in the letter.
    const struct {
        DATE date;
        BOOL keepMinutes;
        const char16_t* text;
    } compact[] = {
        {D(2008, 1, 6, 21), FALSE, u"9p"},    {D(2008, 1, 6, 21, 30), FALSE, u"9:30p"},
        {D(2008, 1, 6, 12), FALSE, u"12p"},   {D(2008, 1, 6, 12), TRUE, u"12:00p"},
        {D(2008, 1, 6, 0, 0), FALSE, u"12a"}, {D(2008, 1, 6, 9, 5), FALSE, u"9:05a"},
    };
    for (const auto& c : compact) {
        FormatCompactTime(c.date, text, 32, c.keepMinutes);
        EXPECT_EQ(std::u16string(text), c.text);
    }
    FormatCompactTime(D(2008, 1, 6, 21, 30), text, 3, FALSE);
    EXPECT_EQ(std::u16string(text), u"9:");

    FILETIME file;
    const SYSTEMTIME t = pal::testing::SystemTimeOf(2008, 1, 6, 7, 45);
    ASSERT_TRUE(SystemTimeToFileTime(&t, &file));
    FormatFileTimeAsTime(&file, TIME_NOSECONDS, text, 32);
    EXPECT_EQ(std::u16string(text), u"7:45 AM");
}

TEST(DateTextLocales, TwentyFourHourDayMonthLocale) {
    auto device = DeviceWithLocale("de-DE", 0x0407);
    WCHAR text[128];
    EXPECT_TRUE(Is24HourClock());
    EXPECT_FALSE(IsMonthBeforeDay(FALSE));
    // English gives ddd d'/'M for this style; here the dot and the two-digit fields follow the
    // locale.
    EXPECT_EQ(Picture(25), u"ddd dd'.'MM");
    // Without an a or p to mark a bare 21 as a time, the minutes stay even though keepMinutes is
    // FALSE.
    FormatCompactTime(D(2008, 1, 6, 21), text, 32, FALSE);
    EXPECT_EQ(std::u16string(text), u"21:00");
    FormatTimeShortAmPm(D(2008, 1, 6, 21, 5), text, 32);
    EXPECT_EQ(std::u16string(text), u"21:05");
    FormatShortDate(D(2008, 1, 6), text, 64);
    EXPECT_EQ(std::u16string(text), u"06.01.2008");
    // The temporary string from Picture lives until the whole expression ends, so its pointer
    // stays valid during the call.
    EXPECT_EQ(WithWeek(D(2008, 1, 6), Picture(25).c_str(), nullptr), u"So. 06.01");
}

TEST(DateTextLocales, LongDatePicturesLongerThan32Characters) {
    // Basque's long date has quoted words: its picture runs to 34 characters.
    auto device = DeviceWithLocale("eu-ES", 0x042D);
    WCHAR text[128], picture[80];
    FormatLongDateAbbrev(D(2008, 1, 6), text, 128, picture, 80);
    // Cutting MMMM and dddd by one letter each takes the 34 characters down to 32, which still
    // need 33 places with the terminator.
    EXPECT_EQ(std::u16string(picture), u"yyyy'(e)ko 'MMM'ren 'd'(a), 'ddd");
    const std::string shown = pal::testing::ToUtf8(text);
    // Searching backwards from position 0 tests for a prefix. The month and weekday names are left
    // out of the comparison.
    EXPECT_EQ(shown.rfind("2008(e)ko ", 0), 0u) << shown;
    EXPECT_NE(shown.find("6(a), "), std::string::npos) << shown;
}

TEST(DateTextLocales, ChineseDayCharacters) {
    auto device = DeviceWithLocale("zh-CN", 0x0804);
    EXPECT_TRUE(IsChineseLocale());
    WCHAR text[16];
    // The abbreviated names are two characters long here: the day's own
    // character is the last, and nothing past the name is read.
    EXPECT_EQ(GetWeekdayInitial(0), u'\u65e5');
    GetWeekdayShortName(1, text, 16);
    EXPECT_EQ(std::u16string(text), u"\u4e00");
    // The abbreviation is three letters in English but a single character here, the same as the
    // short name.
    GetWeekdayAbbrev(1, text, 16);
    EXPECT_EQ(std::u16string(text), u"\u4e00");
}

}  // namespace
