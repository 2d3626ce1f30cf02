/*
 * Pins down the text, the return values and the error codes of GetDateFormatW and GetTimeFormatW.
 * Expected texts go through the Date and TimeText helpers, while sizes and failures are checked on
 * direct calls, because the helpers hide the count and the error. The fixture tests expect en-US
 * answers; the remaining tests set up a device of their own to choose the locale. Failure checks
 * set the last error to 0 first where an earlier code could pass for the new one.
 */
#include <gtest/gtest.h>

#include "LocaleTesting.h"
#include "device/DeviceClock.h"
#include "runtime/Utf.h"

namespace {

using localetest::Date;
using localetest::DeviceWithLocale;
using localetest::SystemTimeOf;
using localetest::TimeText;

// These tests never choose a locale: LOCALE_USER_DEFAULT on the fixture's device has to give en-US
// texts.
class DateFormat : public pal::testing::DeviceTest {};

TEST_F(DateFormat, LocalePictures) {
    const SYSTEMTIME sunday = SystemTimeOf(2008, 1, 6);
    EXPECT_EQ(Date(sunday, nullptr), u"1/6/2008");
    EXPECT_EQ(Date(sunday, nullptr, DATE_SHORTDATE), u"1/6/2008");
    EXPECT_EQ(Date(sunday, nullptr, DATE_LONGDATE), u"Sunday, January 06, 2008");
    EXPECT_EQ(Date(sunday, nullptr, DATE_YEARMONTH), u"January, 2008");
    // LOCALE_NOUSEROVERRIDE is accepted beside a format flag as long as no picture is passed, and
    // changes nothing here.
    EXPECT_EQ(Date(sunday, nullptr, DATE_LONGDATE | LOCALE_NOUSEROVERRIDE), u"Sunday, January 06, 2008");
}

// The length of a letter run picks the form: d is 6, dd is 06, ddd is Sun and dddd is Sunday, and
// longer runs act like four letters. A single y gives the year within its century without a zero,
// so 2008 becomes 8. Inside quotes a doubled quote stands for one: in ''''yy the first opens, the
// next two give ', the fourth closes, and yy adds 08. An unclosed quote runs to the end, and
// letters with no meaning in a date, such as w, h or t, are copied as they are.
TEST_F(DateFormat, PicturesAndQuoting) {
    SYSTEMTIME date = SystemTimeOf(2008, 1, 6);
    date.wDayOfWeek = 3;  // wrong on purpose: the weekday comes from the date
    const struct {
        const char16_t* picture;
        const char16_t* text;
    } cases[] = {
        {u"dddd', 'MMMM d", u"Sunday, January 6"},
        {u"ddd',' MMM dd yy", u"Sun, Jan 06 08"},
        {u"'week' ww", u"week ww"},
        {u"MMM ''''yy", u"Jan '08"},
        {u"'o''clock'", u"o'clock"},
        {u"''", u""},
        {u"'abc''bar'", u"abc'bar"},
        {u"'open to the end", u"open to the end"},
        {u"d/M/y", u"6/1/8"},
        {u"dd.MM.yyyy", u"06.01.2008"},
        {u"ddddd MMMMM yyyyy", u"Sunday January 2008"},
        {u"yyy", u"2008"},
        {u"gg yyyy", u"A.D. 2008"},
        {u"hh:mm tt", u"hh:mm tt"},
        {u"'W' d", u"W 6"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(Date(date, c.picture), c.text) << pal::ToUtf8(c.picture);
}

TEST_F(DateFormat, InvalidDatesAndFlags) {
    WCHAR text[64];
    // One row for each way to fail: a month past 12, a day past the month's end, 29 February
    // outside a leap year, a year before 1601, and a zero month or day.
    const SYSTEMTIME invalid[] = {SystemTimeOf(2008, 13, 1),  SystemTimeOf(2008, 2, 30), SystemTimeOf(2007, 2, 29),
                                  SystemTimeOf(1600, 12, 31), SystemTimeOf(2008, 0, 1),  SystemTimeOf(2008, 1, 0)};
    for (const SYSTEMTIME& t : invalid) {
        // Without the reset, the code left by the previous row would satisfy the check below.
        SetLastError(0);
        EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 64), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The first day of 1601 is the lower limit and still formats.
    const SYSTEMTIME ok = SystemTimeOf(1601, 1, 1);
    EXPECT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &ok, nullptr, text, 64), 0);

    SetLastError(0);
    // A picture and a format flag exclude each other, two format flags do too, and an unknown bit
    // is refused. These give ERROR_INVALID_FLAGS, unlike a bad date.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &ok, u"d", text, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    SetLastError(0);
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE | DATE_LONGDATE, &ok, nullptr, text, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    SetLastError(0);
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0x4000, &ok, nullptr, text, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST_F(DateFormat, SizeOnlyAndShortBuffers) {
    const SYSTEMTIME date = SystemTimeOf(2008, 12, 25);
    // The count includes the terminating null: the text has 27 characters, so 28 are needed. A
    // buffer of 27 fails with 0 rather than returning a shortened date.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, nullptr, 0), 28);
    WCHAR text[28];
    SetLastError(0);
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, text, 27), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, text, 28), 28);
    EXPECT_EQ(std::u16string(text), u"Thursday, December 25, 2008");
}

TEST(DateFormatNow, ANullDateIsTodayOnTheDeviceClock) {
    auto device = DeviceWithLocale("en-US", 0x0409);
    // The helper's device runs in UTC. Half an hour before the new year, a clock read in a zone
    // one hour ahead would already give another day and year.
    pal::DeviceClock::Freeze(*pal::DeviceClock::ParseLocalIso("2026-12-31T23:30:00"));
    WCHAR text[64];
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, text, 64), 0);
    EXPECT_EQ(std::u16string(text), u"Thursday, December 31, 2026");
    ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, text, 64), 0);
    EXPECT_EQ(std::u16string(text), u"11:30 PM");
    // The freeze is set on the class, not on this device, so it has to be lifted for later tests.
    pal::DeviceClock::Unfreeze();
}

class TimeFormat : public pal::testing::DeviceTest {};

// Dropping a part also drops the separator that led to it, so 1:05:09 PM becomes 1:05 PM and then
// 1 PM. The 24-hour flag changes only the hour and leaves the marker, which gives 13:05:09 PM
// unless TIME_NOTIMEMARKER is added. On the 12-hour clock both midnight and noon are 12.
TEST_F(TimeFormat, FlagsOnTheLocalePicture) {
    const SYSTEMTIME afternoon = SystemTimeOf(2008, 1, 6, 13, 5, 9);
    const struct {
        DWORD flags;
        const char16_t* text;
    } cases[] = {
        {0, u"1:05:09 PM"},
        {TIME_NOSECONDS, u"1:05 PM"},
        {TIME_NOMINUTESORSECONDS, u"1 PM"},
        {TIME_NOTIMEMARKER, u"1:05:09"},
        {TIME_NOSECONDS | TIME_NOTIMEMARKER, u"1:05"},
        {TIME_FORCE24HOURFORMAT, u"13:05:09 PM"},
        {TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, u"13:05:09"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeText(afternoon, nullptr, c.flags), c.text) << c.flags;
    EXPECT_EQ(TimeText(SystemTimeOf(2008, 1, 6, 0, 0, 0), nullptr), u"12:00:00 AM");
    EXPECT_EQ(TimeText(SystemTimeOf(2008, 1, 6, 12, 0, 0), nullptr, TIME_NOMINUTESORSECONDS), u"12 PM");
}

// Flags cut into a given picture too. H'h'mm without minutes loses the quoted h as well, leaving
// 9, and tt h:mm:ss without its marker loses the blank after it. One t gives only the marker's
// first letter, and date letters are plain text here.
TEST_F(TimeFormat, Pictures) {
    const SYSTEMTIME morning = SystemTimeOf(2008, 1, 6, 9, 7, 3);
    const struct {
        const char16_t* picture;
        DWORD flags;
        const char16_t* text;
    } cases[] = {
        {u"HH:mm", 0, u"09:07"},
        {u"H:m:s", 0, u"9:7:3"},
        {u"hh:mm:ss t", 0, u"09:07:03 A"},
        {u"h 'o''clock' tt", 0, u"9 o'clock AM"},
        {u"h:mm:ss tt", TIME_NOSECONDS, u"9:07 AM"},
        {u"tt h:mm:ss", TIME_NOTIMEMARKER, u"9:07:03"},
        {u"H'h'mm", TIME_NOMINUTESORSECONDS, u"9"},
        {u"dd/MM h", 0, u"dd/MM 9"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeText(morning, c.picture, c.flags), c.text) << pal::ToUtf8(c.picture);
}

TEST_F(TimeFormat, InvalidTimes) {
    WCHAR text[32];
    // Hour, minute and millisecond are each tried one past their highest value: 24, 60 and 1000.
    SYSTEMTIME t = SystemTimeOf(2008, 1, 1, 24, 0, 0);
    SetLastError(0);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    t = SystemTimeOf(2008, 1, 1, 0, 60, 0);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 32), 0);
    t = SystemTimeOf(2008, 1, 1, 0, 0, 0);
    t.wMilliseconds = 1000;
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 32), 0);
    // The date fields of a time are not looked at.
    t = SystemTimeOf(0, 0, 0, 8, 30, 0);
    EXPECT_EQ(TimeText(t, nullptr, TIME_NOSECONDS), u"8:30 AM");
    SetLastError(0);
    // With a picture, LOCALE_NOUSEROVERRIDE is an invalid flag, though a valid one for the
    // locale's own format.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &t, u"h", text, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST(DateTimeFormatDerived, GermanAndRussian) {
    {
        // Each block has its own scope, so the German device is gone before the Russian one is
        // made.
        auto device = DeviceWithLocale("de-DE", 0x0407);
        const SYSTEMTIME t = SystemTimeOf(2008, 3, 9, 21, 5, 0);
        EXPECT_EQ(Date(t, nullptr), u"09.03.2008");
        EXPECT_EQ(Date(t, nullptr, DATE_LONGDATE), u"Sonntag, 9. März 2008");
        EXPECT_EQ(TimeText(t, nullptr), u"21:05:00");
        EXPECT_EQ(TimeText(t, nullptr, TIME_NOSECONDS), u"21:05");
    }
    {
        // Month names next to a day number take their genitive form.
        auto device = DeviceWithLocale("ru-RU", 0x0419);
        const SYSTEMTIME t = SystemTimeOf(2008, 1, 6);
        EXPECT_EQ(pal::ToUtf8(Date(t, u"d MMMM")), "6 января");
        // With no day in the picture, the month keeps its nominative form.
        EXPECT_EQ(pal::ToUtf8(Date(t, u"MMMM yyyy")), "январь 2008");
    }
}

}  // namespace
