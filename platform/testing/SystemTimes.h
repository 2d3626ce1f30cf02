// SYSTEMTIME values for tests.
#pragma once

#include "platform/kernel.h"

namespace pal::testing {

// The date and time with every other field (the day of the week included)
// zero.
SYSTEMTIME SystemTimeOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int milliseconds = 0);

}  // namespace pal::testing
