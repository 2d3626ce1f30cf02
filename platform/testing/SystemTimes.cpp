/*
 * Packs separate numbers into a SYSTEMTIME without any calendar check: 31 February stays as given,
 * and each part is narrowed to a 16-bit WORD.
 */
#include "SystemTimes.h"

namespace pal::testing {

SYSTEMTIME SystemTimeOf(int year, int month, int day, int hour, int minute, int second, int milliseconds) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    t.wMilliseconds = static_cast<WORD>(milliseconds);
    return t;
}

}  // namespace pal::testing
