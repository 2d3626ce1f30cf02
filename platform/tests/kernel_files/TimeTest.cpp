/*
 * Checks conversions between calendar dates and 64-bit file times, the shift between UTC and the
 * device's time zone, and the device clock. Small helpers pack, unpack and print the two time
 * structures so that tests can compare plain numbers and strings. The zone tests share a fixture
 * whose profile is set to Berlin, which makes them independent of the host's zone. Clock tests
 * either freeze the clock for exact results or set it and compare only down to the minute.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TempDevice.h"
#include "device/DeviceClock.h"
#include "device/Profile.h"
#include "platform/kernel.h"

namespace {

using pal::testing::TempDevice;

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1
// and low 0 give 0x100000000.
std::uint64_t Value(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Reverses Value(): the first cast keeps the low 32 bits, and the shift brings down the high ones.
FILETIME Make(std::uint64_t v) { return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

// The weekday sits between month and day in SYSTEMTIME, hence the fixed 0 in third place.
// Conversion to a file time ignores it.
SYSTEMTIME Date(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

// Fields are zero-padded, so callers can cut the text at a fixed length. With a four-digit year,
// 19 characters reach the seconds and 16 the minutes.
std::string Text(const SYSTEMTIME& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u (%u)", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return buf;
}

struct RoundTrip {
    const char* name;
    SYSTEMTIME time;
    std::uint64_t fileTime;
    // Counted from Sunday as 0, so the Monday of 1 January 1601 is 1.
    WORD dayOfWeek;
};

// File times count 100-nanosecond steps from the start of 1601. The Unix epoch lies 11644473600
// seconds later, which times 10000000 gives the value in the table. A time ending in 999
// milliseconds ends in 9990000 steps.
TEST(SystemTimeFileTime, RoundTrips) {
    const RoundTrip cases[] = {
        {"the first instant", Date(1601, 1, 1), 0, 1},
        {"the Unix epoch", Date(1970, 1, 1), 116444736000000000ull, 4},
        {"a leap day", Date(2000, 2, 29, 12, 0, 0, 0), 125962992000000000ull, 2},
        {"1900 has no leap day", Date(1900, 3, 1), 94405824000000000ull, 4},
        {"last millisecond of a year", Date(2008, 12, 31, 23, 59, 59, 999), 128752415999990000ull, 3},
        {"the last valid year", Date(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
        EXPECT_EQ(Value(ft), c.fileTime);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        SYSTEMTIME expected = c.time;
        // The input carries weekday 0, but the way back must work out the real one.
        expected.wDayOfWeek = c.dayOfWeek;
        EXPECT_EQ(Text(back), Text(expected));
    }
}

TEST(SystemTimeFileTime, RejectsFieldsOutOfRange) {
    const struct {
        const char* name;
        SYSTEMTIME time;
    } cases[] = {
        {"year before 1601", Date(1600, 12, 31)},
        {"year after 30827", Date(30828, 1, 1)},
        {"month 0", Date(2008, 0, 1)},
        {"month 13", Date(2008, 13, 1)},
        {"day 0", Date(2008, 1, 0)},
        {"29 February of a common year", Date(1900, 2, 29)},
        {"30 February of a leap year", Date(2000, 2, 30)},
        {"31 April", Date(2008, 4, 31)},
        {"hour 24", Date(2008, 1, 1, 24)},
        {"minute 60", Date(2008, 1, 1, 0, 60)},
        {"second 60", Date(2008, 1, 1, 0, 0, 60)},
        {"millisecond 1000", Date(2008, 1, 1, 0, 0, 0, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FILETIME ft{123, 456};
        // Clears the error so that a code left by the previous row cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&c.time, &ft));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        // Setting the clock must refuse the same dates as the conversion.
        EXPECT_FALSE(SetSystemTime(&c.time));
    }
    // The day of the week is not looked at.
    SYSTEMTIME wrongWeekday = Date(2008, 1, 1);
    wrongWeekday.wDayOfWeek = 6;
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(&wrongWeekday, &ft));

    SYSTEMTIME st;
    // The largest value with the top bit clear still converts, although it falls in year 30828,
    // which the opposite direction refuses. The next value up is an error.
    FILETIME top = Make(0x7FFFFFFFFFFFFFFFull);
    ASSERT_TRUE(FileTimeToSystemTime(&top, &st));
    // The five-digit year shifts the text by one, so 23 characters stop after two digits of the
    // milliseconds.
    EXPECT_EQ(Text(st).substr(0, 23), "30828-09-14 02:48:05.47");
    FILETIME tooLarge = Make(0x8000000000000000ull);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemTimeFileTime, CompareFileTime) {
    // The smaller time has the larger low half (5 against 0), so comparing the low halves first
    // would give the wrong order.
    FILETIME a = Make(5), b = Make(0x100000000ull), c = Make(0x100000000ull);
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&b, &c), 0);
}

class BerlinTime : public ::testing::Test {
protected:
    TempDevice device_{"pocketpc", [](pal::Profile& p) { p.timeZone = "Europe/Berlin"; }};

    static std::uint64_t Utc(const SYSTEMTIME& t) {
        FILETIME ft;
        // EXPECT is used because the fatal ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(SystemTimeToFileTime(&t, &ft));
        return Value(ft);
    }
    // Takes a UTC date through the local file time and returns its text without milliseconds or
    // weekday.
    static std::string LocalOf(const SYSTEMTIME& utc) {
        FILETIME ft = Make(Utc(utc)), local;
        EXPECT_TRUE(FileTimeToLocalFileTime(&ft, &local));
        SYSTEMTIME st;
        EXPECT_TRUE(FileTimeToSystemTime(&local, &st));
        return Text(st).substr(0, 19);
    }
    // Goes the opposite way from LocalOf(): the date given is read as local time.
    static std::string UtcOf(const SYSTEMTIME& local) {
        FILETIME ft = Make(Utc(local)), utc;
        EXPECT_TRUE(LocalFileTimeToFileTime(&ft, &utc));
        SYSTEMTIME st;
        EXPECT_TRUE(FileTimeToSystemTime(&utc, &st));
        return Text(st).substr(0, 19);
    }
};

TEST_F(BerlinTime, LocalFileTimesFollowTheZoneAcrossDaylightSaving) {
    // Summer time began at 01:00 UTC on 31 March 2024 and ended at 01:00 UTC
    // on 27 October 2024.
    EXPECT_EQ(LocalOf(Date(2024, 3, 31, 0, 30)), "2024-03-31 01:30:00");
    // Half an hour after the change the offset is two hours instead of one, so local times from
    // 02:00 to 02:59 do not occur that day.
    EXPECT_EQ(LocalOf(Date(2024, 3, 31, 1, 30)), "2024-03-31 03:30:00");
    EXPECT_EQ(LocalOf(Date(2024, 10, 27, 0, 30)), "2024-10-27 02:30:00");
    // This instant and the one above are an hour apart in UTC but share one local time. The way
    // back is ambiguous there, so it is checked only on dates far from a change.
    EXPECT_EQ(LocalOf(Date(2024, 10, 27, 1, 30)), "2024-10-27 02:30:00");
    EXPECT_EQ(UtcOf(Date(2024, 7, 1, 12, 0)), "2024-07-01 10:00:00");
    EXPECT_EQ(UtcOf(Date(2024, 1, 15, 12, 0)), "2024-01-15 11:00:00");
}

TEST_F(BerlinTime, ClockReadsInTheDeviceZone) {
    // Freezing the clock makes the two reads below describe the same instant, so even the
    // milliseconds can be compared.
    pal::DeviceClock::Freeze(Utc(Date(2026, 12, 31, 22, 30, 15, 250)));
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ(Text(utc), "2026-12-31 22:30:15.250 (4)");
    EXPECT_EQ(Text(local), "2026-12-31 23:30:15.250 (4)");
    // Summer time adds two hours, which carries 22:30 over midnight into the next day.
    pal::DeviceClock::Freeze(Utc(Date(2026, 7, 1, 22, 30)));
    GetLocalTime(&local);
    EXPECT_EQ(Text(local).substr(0, 19), "2026-07-02 00:30:00");
}

TEST_F(BerlinTime, SettingTheClockIsKeptInTheProfile) {
    SYSTEMTIME wanted = Date(2030, 7, 1, 12, 0);
    ASSERT_TRUE(SetLocalTime(&wanted));
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    // The clock runs on after being set, so seconds are left out. Noon in July is 10:00 UTC.
    EXPECT_EQ(Text(utc).substr(0, 16), "2030-07-01 10:00");
    // A process started later reads the same offset from the profile.
    auto saved = pal::Profile::Load(device_.Root() / "profile.ini");
    ASSERT_TRUE(saved.has_value());
    // Compared with a tolerance of one second rather than for an exact match.
    EXPECT_NEAR(static_cast<double>(saved->clockOffsetSeconds), static_cast<double>(pal::DeviceClock::OffsetSeconds()),
                1.0);
    EXPECT_GT(saved->clockOffsetSeconds, 0);

    // Starting at second 30 leaves half a minute before the compared minute would change.
    SYSTEMTIME system = Date(2031, 1, 1, 0, 0, 30);
    ASSERT_TRUE(SetSystemTime(&system));
    SYSTEMTIME local;
    GetLocalTime(&local);
    EXPECT_EQ(Text(local).substr(0, 16), "2031-01-01 01:00");
}

TEST(TickCount, NeverGoesBack) {
    DWORD first = GetTickCount();
    DWORD second = GetTickCount();
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 the
    // difference is 32. A step backwards would give a huge number and fail.
    EXPECT_LE(static_cast<DWORD>(second - first), 1000u);
}

}  // namespace
