#include <gtest/gtest.h>

#include <cmath>

#include "FrozenClock.h"
#include "SystemTimes.h"
#include "TempDevice.h"
#include "utilities/DateTime.h"

namespace {

using pal::testing::SystemTimeOf;

DATE D(int year, int month, int day, int hour = 0, int minute = 0) {
    return SystemTimeToDate(SystemTimeOf(year, month, day, hour, minute));
}

TEST(DateTime, MonthLengths) {
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2007, 4), 30);
    EXPECT_EQ(DaysInMonth(2007, 13), 0);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
}

TEST(DateTime, MonthSteps) {
    const struct {
        DATE from;
        DATE next;
        DATE previous;
    } cases[] = {
        {D(2007, 1, 31, 10, 30), D(2007, 2, 28, 10, 30), D(2006, 12, 31, 10, 30)},
        {D(2008, 3, 31, 8, 15), D(2008, 4, 30, 8, 15), D(2008, 2, 29, 8, 15)},
        {D(2008, 12, 15), D(2009, 1, 15), D(2008, 11, 15)},
        {D(2009, 1, 15, 23, 59), D(2009, 2, 15, 23, 59), D(2008, 12, 15, 23, 59)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextMonth(c.from), c.next);
        EXPECT_EQ(PreviousMonth(c.from), c.previous);
    }
}

TEST(DateTime, WeekStarts) {
    const DATE wednesday = D(2008, 1, 9, 12);
    EXPECT_EQ(StartOfWeek(wednesday, 1), D(2008, 1, 7));
    EXPECT_EQ(StartOfWeek(wednesday, 0), D(2008, 1, 6));
    EXPECT_EQ(StartOfWeek(wednesday, 6), D(2008, 1, 5));
    const DATE monday = D(2008, 1, 7, 9, 30);
    EXPECT_EQ(StartOfWeek(monday, 1), monday);  // the time of day stays
    EXPECT_EQ(StartOfWeek(wednesday, 9), D(2008, 1, 2));
    EXPECT_EQ(StartOfMonthWeek(D(2008, 3, 20), 0), D(2008, 2, 24));
}

TEST(DateTime, IsoWeekNumbers) {
    EXPECT_EQ(GetIsoWeekNumber(D(2007, 12, 31)), 1);
    EXPECT_EQ(GetIsoWeekNumber(D(2008, 1, 3)), 1);
    EXPECT_EQ(GetIsoWeekNumber(D(2010, 1, 1)), 53);
    // A Sunday counts with the Monday after it...
    EXPECT_EQ(GetIsoWeekNumber(D(2008, 1, 6)), 2);
    // ...a Saturday stays with the Monday before it, as ISO 8601 has it.
    EXPECT_EQ(GetIsoWeekNumber(D(2008, 1, 5)), 1);
    EXPECT_EQ(GetIsoWeek1Monday(2009), D(2008, 12, 29));
    EXPECT_EQ(GetIsoWeek1Monday(2010), D(2010, 1, 4));
}

struct WeekRow {
    int year, month, day;
    int rule0Monday, rule0Sunday, rule0Saturday, rule1, rule3Sunday, rule3Monday, rule3Saturday;
};

// Expected values worked out independently (ISO calendar of the host's
// standard library, weeks counted by hand for rules 1 and 3).
const WeekRow kYearEnds[] = {
    {2004, 12, 29, 53, 53, 53, 52, 52, 52, 52},  // Wed
    {2004, 12, 31, 53, 53, 53, 53, 52, 52, 52},  // Fri
    {2005, 1, 1, 53, 53, 1, 1, 52, 52, 1},       // Sat
    {2005, 1, 2, 1, 1, 1, 1, 1, 52, 1},          // Sun
    {2005, 1, 3, 1, 1, 1, 1, 1, 1, 1},           // Mon
    {2005, 1, 6, 1, 1, 1, 1, 1, 1, 1},           // Thu
    {2005, 12, 29, 52, 52, 52, 52, 52, 52, 52},  // Thu
    {2005, 12, 31, 52, 52, 1, 53, 52, 52, 53},   // Sat
    {2006, 1, 1, 1, 1, 1, 1, 1, 52, 53},         // Sun
    {2006, 1, 2, 1, 1, 1, 1, 1, 1, 53},          // Mon
    {2006, 1, 3, 1, 1, 1, 1, 1, 1, 53},          // Tue
    {2006, 1, 6, 1, 1, 1, 1, 1, 1, 53},          // Fri
    {2006, 12, 29, 52, 52, 52, 52, 52, 52, 51},  // Fri
    {2006, 12, 31, 1, 1, 1, 53, 53, 52, 52},     // Sun
    {2007, 1, 1, 1, 1, 1, 1, 53, 1, 52},         // Mon
    {2007, 1, 2, 1, 1, 1, 1, 53, 1, 52},         // Tue
    {2007, 1, 3, 1, 1, 1, 1, 53, 1, 52},         // Wed
    {2007, 1, 6, 1, 1, 2, 1, 53, 1, 1},          // Sat
    {2007, 12, 29, 52, 52, 1, 52, 51, 52, 52},   // Sat
    {2007, 12, 31, 1, 1, 1, 53, 52, 53, 52},     // Mon
    {2008, 1, 1, 1, 1, 1, 1, 52, 53, 52},        // Tue
    {2008, 1, 2, 1, 1, 1, 1, 52, 53, 52},        // Wed
    {2008, 1, 3, 1, 1, 1, 1, 52, 53, 52},        // Thu
    {2008, 1, 6, 2, 2, 2, 1, 1, 53, 1},          // Sun
    {2008, 12, 29, 1, 1, 1, 52, 52, 52, 52},     // Mon
    {2008, 12, 31, 1, 1, 1, 53, 52, 52, 52},     // Wed
    {2009, 1, 1, 1, 1, 1, 1, 52, 52, 52},        // Thu
    {2009, 1, 2, 1, 1, 1, 1, 52, 52, 52},        // Fri
    {2009, 1, 3, 1, 1, 2, 1, 52, 52, 1},         // Sat
    {2009, 1, 6, 2, 2, 2, 1, 1, 1, 1},           // Tue
    {2009, 12, 29, 53, 53, 53, 52, 52, 52, 52},  // Tue
    {2009, 12, 31, 53, 53, 53, 53, 52, 52, 52},  // Thu
    {2010, 1, 1, 53, 53, 53, 1, 52, 52, 52},     // Fri
    {2010, 1, 2, 53, 53, 1, 1, 52, 52, 1},       // Sat
    {2010, 1, 3, 1, 1, 1, 1, 1, 52, 1},          // Sun
    {2010, 1, 6, 1, 1, 1, 1, 1, 1, 1},           // Wed
    {2010, 12, 29, 52, 52, 52, 52, 52, 52, 52},  // Wed
    {2010, 12, 31, 52, 52, 52, 53, 52, 52, 52},  // Fri
    {2011, 1, 1, 52, 52, 1, 1, 52, 52, 1},       // Sat
    {2011, 1, 2, 1, 1, 1, 1, 1, 52, 1},          // Sun
    {2011, 1, 3, 1, 1, 1, 1, 1, 1, 1},           // Mon
    {2011, 1, 6, 1, 1, 1, 1, 1, 1, 1},           // Thu
};

TEST(DateTime, EveryWeekRuleAroundYearEnds) {
    for (const WeekRow& r : kYearEnds) {
        SCOPED_TRACE(::testing::Message() << r.year << "-" << r.month << "-" << r.day);
        const DATE date = D(r.year, r.month, r.day, 15);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_ISO, 1, date, 1, 1), r.rule0Monday);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_ISO_FOURDAYS, 1, date, 1, 1), r.rule0Monday);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_ISO, 0, date, 1, 1), r.rule0Sunday);
        // Weeks that start on Saturday show it with the following Monday.
        EXPECT_EQ(GetWeekNumber(WEEKRULE_ISO, 6, date, 1, 1), r.rule0Saturday);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_JANUARY1, 0, date, 1, 1), r.rule1);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_FIRSTFULLWEEK, 0, date, 1, 1), r.rule3Sunday);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_FIRSTFULLWEEK, 1, date, 1, 1), r.rule3Monday);
        EXPECT_EQ(GetWeekNumber(WEEKRULE_FIRSTFULLWEEK, 6, date, 1, 1), r.rule3Saturday);
    }
}

TEST(DateTime, WeekRuleEdges) {
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(GetWeekNumber(WEEKRULE_JANUARY1, 1, D(2008, 1, day), 1, 1), 1);
    EXPECT_EQ(GetWeekNumber(WEEKRULE_JANUARY1, 1, D(2008, 1, 8), 1, 1), 2);
    EXPECT_EQ(GetWeekNumber(WEEKRULE_FIRSTFULLWEEK, 0, D(2008, 1, 6), 1, 1), 1);
    EXPECT_EQ(GetWeekNumber(WEEKRULE_FIRSTFULLWEEK, 0, D(2008, 1, 5), 1, 1), 52);
    EXPECT_EQ(GetWeekNumber(99, 1, D(2008, 1, 5), 1, 1), 0);
}

// Rule 4 counts from a month and day of the date's own year, with signed
// days: a date years back still has a week of its year, never a number past
// four billion.
TEST(DateTime, WeeksFromADayInTheDatesOwnYear) {
    const struct {
        DATE date;
        int month, day, week;
    } cases[] = {
        {D(2005, 3, 1), 1, 1, 9},  {D(1999, 12, 31), 1, 1, 53},
        {D(2008, 4, 1), 4, 1, 1},  {D(2008, 3, 31), 4, 1, 53},  // before 1 April: counted from 1 April 2007
        {D(2009, 3, 1), 2, 29, 1},                              // 29 February of a common year is its 28th
    };
    for (const auto& c : cases) EXPECT_EQ(GetWeekNumber(WEEKRULE_FROMDAY, 1, c.date, c.month, c.day), c.week);
}

// Weeks counted from the one that holds 1 January, which is week 1 even
// while most of it lies in December.
TEST(DateTime, WeeksFromTheOneHoldingJanuary1) {
    struct Case {
        DATE date;
        int firstDay;
        int week;
    };
    const Case cases[] = {
        // 1 January 2027 is a Friday.
        {D(2026, 12, 28), 1, 1},
        {D(2026, 12, 27), 1, 52},
        {D(2027, 1, 3), 1, 1},
        {D(2027, 1, 4), 1, 2},
        {D(2027, 1, 2), 0, 1},
        {D(2027, 1, 3), 0, 2},
        {D(2026, 12, 26), 6, 1},
        {D(2026, 12, 25), 6, 52},
        {D(2027, 1, 1), 6, 1},
        {D(2027, 1, 2), 6, 2},
        // 1 January 2023 is a Sunday: the Saturday before ends week 53.
        {D(2023, 1, 1), 0, 1},
        {D(2022, 12, 31), 0, 53},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWeekNumber(WEEKRULE_HOLDSJANUARY1, c.firstDay, c.date, 1, 1), c.week)
            << "day " << DayNumber(c.date) << ", first day " << c.firstDay;
}

TEST(DateTime, MakeDate) {
    EXPECT_EQ(MakeDate(2, 0, 2008, 0, 0), D(2008, 2, 29));
    EXPECT_EQ(MakeDate(12, 31, 2008, 22, 15), D(2008, 12, 31, 22, 15));
    EXPECT_EQ(MakeDate(2, 30, 2008, 0, 0), DATE_NONE);
}

TEST(DateTime, MinutesAddUpToExactDays) {
    // Ninety-six quarter hours from midnight are the next midnight exactly,
    // so the day number moves on (a plain sum of doubles lands a hair short).
    DATE date = D(2008, 1, 6);
    for (int i = 0; i < 96; ++i) AddMinutes(date, 15);
    EXPECT_EQ(date, D(2008, 1, 7));
    EXPECT_EQ(DayNumber(date), DayNumber(D(2008, 1, 7)));
    DATE evening = D(2008, 1, 6, 10);
    AddMinutes(evening, 14 * 60);
    EXPECT_EQ(evening, D(2008, 1, 7));
    AddMinutes(evening, -1);
    EXPECT_EQ(evening, D(2008, 1, 6, 23, 59));

    SYSTEMTIME t = SystemTimeOf(2008, 2, 28, 23, 30);
    AddMinutesToSystemTime(t, 45);
    EXPECT_EQ(t.wDay, 29);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wMinute, 15);
    AddDaysToSystemTime(t, 2);
    EXPECT_EQ(t.wMonth, 3);
    EXPECT_EQ(t.wDay, 2);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wMinute, 0);
    EXPECT_EQ(MinutesOfDay(D(2008, 1, 6, 21, 5)), 21 * 60 + 5);
    EXPECT_EQ(GetWeekday(D(2008, 1, 6)), 0);
}

TEST(DateTime, SecondsBetweenTruncatesTowardZero) {
    SYSTEMTIME from = SystemTimeOf(2008, 1, 6, 10);
    SYSTEMTIME to = SystemTimeOf(2008, 1, 6, 9, 59, 58);
    to.wMilliseconds = 500;
    EXPECT_EQ(SecondsBetween(from, to), -1);
    EXPECT_EQ(SecondsBetween(to, from), 1);
    EXPECT_EQ(SecondsBetween(SystemTimeOf(2008, 1, 6), SystemTimeOf(2008, 1, 7)), 86400);
}

TEST(DateTime, ValidYearsAndTheNoneDate) {
    EXPECT_TRUE(IsValidYear(SystemTimeOf(1900, 1, 1)));
    EXPECT_TRUE(IsValidYear(SystemTimeOf(2999, 12, 31)));
    EXPECT_FALSE(IsValidYear(SystemTimeOf(1899, 12, 31)));
    SYSTEMTIME none;
    SetNoDate(none);
    EXPECT_FALSE(IsValidYear(none));
    EXPECT_EQ(SystemTimeToDate(none), DATE_NONE);
    SYSTEMTIME back;
    ASSERT_TRUE(DateToSystemTime(DATE_NONE, back));
    EXPECT_EQ(back.wDayOfWeek, none.wDayOfWeek);
    EXPECT_EQ(SystemTimeToDate(SystemTimeOf(2008, 2, 30)), DATE_NONE);
}

TEST(DateTime, TodayFromTheDeviceClock) {
    pal::testing::TempDevice device("pocketpc", {{"TimeZone", "UTC"}});
    pal::testing::FrozenClock clock("2026-12-31T23:30:00");
    SYSTEMTIME today;
    GetToday(today);
    EXPECT_EQ(today.wYear, 2026);
    EXPECT_EQ(today.wDay, 31);
    EXPECT_EQ(today.wHour, 0);
    EXPECT_EQ(today.wDayOfWeek, 4);
    EXPECT_EQ(GetTodayWeekday(), 4);
    EXPECT_TRUE(IsToday(D(2026, 12, 31, 8)));
    EXPECT_FALSE(IsToday(D(2027, 1, 1)));
    EXPECT_EQ(TodayPlusDays(1), D(2027, 1, 1));
    EXPECT_DOUBLE_EQ(Now(), D(2026, 12, 31, 23, 30));
    EXPECT_EQ(MakeDate(13, 1, 2008, 0, 0), D(2008, 12, 1));
}

}  // namespace
