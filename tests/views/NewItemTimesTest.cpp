// New appointment times: the default hour of a day, and the half hour after
// a selected appointment.
#include "views/NewItemTimes.h"

#include <gtest/gtest.h>

#include "utilities/DateTime.h"

namespace {

// Month and year are fixed to December 2025, so the cases differ only in day and time of day.
DATE At(int day, int hour, int minute) { return MakeDate(12, day, 2025, hour, minute); }

// The time of day inside the day argument does not matter, only which day it is: 8 December at
// 15:00 with now at 23:30 still gives 22:00, and 7 December at 18:00 gives noon.
TEST(NewItemTimes, DefaultHourOfADay) {
    struct Case {
        const char* name;
        DATE day;
        DATE now;
        DATE start;
    } cases[] = {
        {"today at 10:05", At(8, 0, 0), At(8, 10, 5), At(8, 12, 0)},
        {"today at 21:30 capped to 22:00", At(8, 0, 0), At(8, 21, 30), At(8, 22, 0)},
        {"today at 23:30 capped to 22:00", At(8, 15, 0), At(8, 23, 30), At(8, 22, 0)},
        {"another day at noon", At(9, 0, 0), At(8, 10, 5), At(9, 12, 0)},
        {"yesterday at noon", At(7, 18, 0), At(8, 7, 0), At(7, 12, 0)},
    };
    for (const Case& c : cases) {
        DATE start = 0;
        DATE end = 0;
        GetDefaultAppointmentTimes(c.day, c.now, &start, &end);
        // A DATE is a double that counts days, so minutes are fractions that rarely come out
        // exact; the comparison allows the last few bits to differ.
        EXPECT_DOUBLE_EQ(start, c.start) << c.name;
        DATE expectedEnd = c.start;
        AddMinutes(expectedEnd, 60);
        EXPECT_DOUBLE_EQ(end, expectedEnd) << c.name;
    }
}

// A time already on a half hour is kept and a later minute goes up to the next one, so 10:01
// becomes 10:30 and 23:31 rolls over into 9 December.
TEST(NewItemTimes, HalfHourAfterTheSelectedAppointment) {
    struct Case {
        const char* name;
        DATE previousEnd;
        DATE start;
    } cases[] = {
        {"10:10 to 10:30", At(8, 10, 10), At(8, 10, 30)},
        {"10:40 to 11:00", At(8, 10, 40), At(8, 11, 0)},
        {"10:00 stays", At(8, 10, 0), At(8, 10, 0)},
        {"10:30 stays", At(8, 10, 30), At(8, 10, 30)},
        {"10:01 to 10:30", At(8, 10, 1), At(8, 10, 30)},
        {"23:31 to the next day's 00:00", At(8, 23, 31), At(9, 0, 0)},
        {"23:59 to the next day's 00:00", At(8, 23, 59), At(9, 0, 0)},
    };
    for (const Case& c : cases) {
        DATE start = 0;
        DATE end = 0;
        GetAppointmentTimesAfter(c.previousEnd, &start, &end);
        EXPECT_DOUBLE_EQ(start, c.start) << c.name;
        DATE expectedEnd = c.start;
        AddMinutes(expectedEnd, 60);
        EXPECT_DOUBLE_EQ(end, expectedEnd) << c.name;
    }
}

}  // namespace
