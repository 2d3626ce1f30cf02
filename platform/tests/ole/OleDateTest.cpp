#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SystemTimes.h"
#include "platform/ole.h"

namespace {

using pal::testing::SystemTimeOf;

struct DateCase {
    const char* name;
    SYSTEMTIME time;
    double date;
    int weekday;
};

const DateCase kDates[] = {
    {"day zero", SystemTimeOf(1899, 12, 30), 0.0, 6},
    {"noon of day zero", SystemTimeOf(1899, 12, 30, 12), 0.5, 6},
    {"the day before day zero counts its time forward", SystemTimeOf(1899, 12, 29, 6), -1.25, 5},
    {"1 January 1900", SystemTimeOf(1900, 1, 1), 2.0, 1},
    {"a Sunday", SystemTimeOf(2008, 1, 6), 39453.0, 0},
    {"leap day", SystemTimeOf(2000, 2, 29, 18), 36585.75, 2},
    {"first valid day", SystemTimeOf(100, 1, 1), -657434.0, 5},
    {"last valid day", SystemTimeOf(9999, 12, 31), 2958465.0, 5},
    {"the none date", SystemTimeOf(4501, 1, 1), 949998.0, 6},
    {"last day the program accepts", SystemTimeOf(2999, 12, 31), 401768.0, 2},
};

TEST(OleDate, SystemTimeToVariantTimeAndBack) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.name);
        DATE date = -1;
        ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &date));
        EXPECT_DOUBLE_EQ(date, c.date);
        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, 0);
        EXPECT_EQ(back.wDayOfWeek, c.weekday);
        EXPECT_EQ(back.wMilliseconds, 0);
    }
}

TEST(OleDate, MillisecondsAreIgnoredOnTheWayIn) {
    SYSTEMTIME t = SystemTimeOf(1899, 12, 30, 12, 0, 0, 999);
    DATE date = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&t, &date));
    EXPECT_EQ(date, 0.5);
}

TEST(OleDate, InvalidSystemTimesAreRefused) {
    const SYSTEMTIME invalid[] = {
        SystemTimeOf(2008, 0, 1),        SystemTimeOf(2008, 13, 1),          SystemTimeOf(2008, 1, 0),
        SystemTimeOf(2007, 2, 29),       SystemTimeOf(2008, 4, 31),          SystemTimeOf(2008, 1, 1, 24),
        SystemTimeOf(2008, 1, 1, 0, 60), SystemTimeOf(2008, 1, 1, 0, 0, 60), SystemTimeOf(99, 12, 31),
        SystemTimeOf(10000, 1, 1),
    };
    for (const SYSTEMTIME& t : invalid) {
        DATE date = 123.0;
        EXPECT_FALSE(SystemTimeToVariantTime(&t, &date)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
        EXPECT_EQ(date, 123.0);
    }
    const SYSTEMTIME leap = SystemTimeOf(2008, 2, 29);
    DATE date = 0;
    EXPECT_TRUE(SystemTimeToVariantTime(&leap, &date));
    EXPECT_FALSE(SystemTimeToVariantTime(nullptr, &date));
    EXPECT_FALSE(SystemTimeToVariantTime(&leap, nullptr));
}

struct RoundCase {
    const char* name;
    double date;
    SYSTEMTIME expected;
};

TEST(OleDate, VariantTimeRoundsToTheNearestSecond) {
    const double day = 39447.0;  // 31 December 2007
    const RoundCase cases[] = {
        {"midnight", day, SystemTimeOf(2007, 12, 31)},
        {"23:59:59.5 rounds into the next day", day + 86399.5 / 86400, SystemTimeOf(2008, 1, 1)},
        {"23:59:59.4 stays", day + 86399.4 / 86400, SystemTimeOf(2007, 12, 31, 23, 59, 59)},
        {"12:00:00.4 rounds down", day + 43200.4 / 86400, SystemTimeOf(2007, 12, 31, 12)},
        {"12:00:00.5 rounds up", day + 43200.5 / 86400, SystemTimeOf(2007, 12, 31, 12, 0, 1)},
        {"negative date: the fraction counts forward from the day", -1.75, SystemTimeOf(1899, 12, 29, 18)},
        {"negative date rounding into the next day", -(1.0 + 86399.7 / 86400), SystemTimeOf(1899, 12, 30)},
        {"minus a half is the same moment as a half", -0.5, SystemTimeOf(1899, 12, 30, 12)},
        {"the last second there is", 2958465.0 + 86399.0 / 86400, SystemTimeOf(9999, 12, 31, 23, 59, 59)},
        {"the first day there is, at noon", -657434.5, SystemTimeOf(100, 1, 1, 12)},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        SYSTEMTIME t{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &t));
        EXPECT_EQ(t.wYear, c.expected.wYear);
        EXPECT_EQ(t.wMonth, c.expected.wMonth);
        EXPECT_EQ(t.wDay, c.expected.wDay);
        EXPECT_EQ(t.wHour, c.expected.wHour);
        EXPECT_EQ(t.wMinute, c.expected.wMinute);
        EXPECT_EQ(t.wSecond, c.expected.wSecond);
        EXPECT_EQ(t.wMilliseconds, 0);
    }
}

TEST(OleDate, DatesOutsideTheRangeAreRefused) {
    const double invalid[] = {
        -657435.0,                    // 31 December 99
        2958466.0,                    // 1 January 10000
        2958465.0 + 86399.6 / 86400,  // rounds into the year 10000
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (double date : invalid) {
        SYSTEMTIME t = SystemTimeOf(1, 2, 3);
        EXPECT_FALSE(VariantTimeToSystemTime(date, &t)) << date;
        EXPECT_EQ(t.wYear, 1);
    }
    EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));
}

// Every second of a few days survives the trip both ways, whatever the size
// of the day number (the double's precision shrinks as the number grows).
TEST(OleDate, EverySecondOfADayRoundTrips) {
    const SYSTEMTIME days[] = {SystemTimeOf(100, 1, 1),   SystemTimeOf(1899, 12, 29), SystemTimeOf(1899, 12, 30),
                               SystemTimeOf(2008, 2, 29), SystemTimeOf(4501, 1, 1),   SystemTimeOf(9999, 12, 31)};
    for (SYSTEMTIME t : days) {
        for (int second = 0; second < 86400; ++second) {
            t.wHour = static_cast<WORD>(second / 3600);
            t.wMinute = static_cast<WORD>(second / 60 % 60);
            t.wSecond = static_cast<WORD>(second % 60);
            DATE date;
            ASSERT_TRUE(SystemTimeToVariantTime(&t, &date));
            SYSTEMTIME back{};
            ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
            ASSERT_EQ(back.wYear, t.wYear);
            ASSERT_EQ(back.wDay, t.wDay);
            ASSERT_EQ(back.wHour * 3600 + back.wMinute * 60 + back.wSecond, second) << t.wYear;
        }
    }
}

}  // namespace
