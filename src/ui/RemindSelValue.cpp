/*
 * Splits a lead time in minutes into a number and a unit, joins them again, and applies the user's
 * steps and typed digits. SetMinutes picks the unit and GetMinutes multiplies back, so a value of
 * 0 or more returns unchanged. Stepping the unit keeps the number: 15 minutes becomes 15 hours.
 */
#include "ui/RemindSelValue.h"

#include <algorithm>

#include "platform/crt.h"
#include "utilities/ResourceIds.h"

namespace {

constexpr LONG kHighestSteppedNumber = 98;
constexpr LONG kNumberBelowZero = 60;
constexpr LONG kQuarterHour = 15;
constexpr LONG kLastQuarterStep = 90;

}  // namespace

LONG CRemindSelValue::MinutesPerUnit(Unit unit) {
    switch (unit) {
        case UNIT_HOURS: return 60;
        case UNIT_DAYS: return 1440;
        case UNIT_WEEKS: return 10080;
        case UNIT_MINUTES: break;
    }
    return 1;
}

UINT CRemindSelValue::UnitTextId(Unit unit) {
    switch (unit) {
        case UNIT_HOURS: return IDS_UNIT_HOURS;
        case UNIT_DAYS: return IDS_UNIT_DAYS;
        case UNIT_WEEKS: return IDS_UNIT_WEEKS;
        case UNIT_MINUTES: break;
    }
    return IDS_UNIT_MINUTES;
}

void CRemindSelValue::SetMinutes(LONG minutes) {
    minutes = std::max<LONG>(minutes, 0);
    // Zero is caught first because it divides evenly by every unit and would come out as weeks. 90
    // stays 90 minutes, 1500 becomes 25 hours and 2880 becomes 2 days.
    if (minutes == 0 || minutes % 60 != 0)
        unit = UNIT_MINUTES;
    else if (minutes % MinutesPerUnit(UNIT_WEEKS) == 0)
        unit = UNIT_WEEKS;
    else if (minutes % MinutesPerUnit(UNIT_DAYS) == 0)
        unit = UNIT_DAYS;
    else
        unit = UNIT_HOURS;
    number = minutes / MinutesPerUnit(unit);
}

LONG CRemindSelValue::GetMinutes() const { return number * MinutesPerUnit(unit); }

void CRemindSelValue::StepNumber(int n) {
    const LONG stepped = number + n;
    number = stepped > kHighestSteppedNumber ? 0 : stepped < 0 ? kNumberBelowZero : stepped;
}

void CRemindSelValue::StepUnit(int n) {
    // n % kUnitCount lies between -3 and 3, so adding kUnitCount keeps the sum from going
    // negative: minutes with n = -1 gives 3, weeks.
    const int stepped = (static_cast<int>(unit) + n % kUnitCount + kUnitCount) % kUnitCount;
    unit = static_cast<Unit>(stepped);
}

void CRemindSelValue::TypeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    if (digitPending) {
        const LONG typed = number * 10 + digit;
        number = typed >= 100 ? digit : typed;
        digitPending = false;
    } else {
        number = digit;
        digitPending = true;
    }
}

void CRemindSelValue::StepNumberByAction() {
    digitPending = false;
    if (unit != UNIT_MINUTES) {
        StepNumber(1);
        return;
    }
    // Integer division finds the quarter at or below the number: 7 gives 15, 15 gives 30, 89 gives
    // 90.
    number = number >= kLastQuarterStep ? 0 : (number / kQuarterHour + 1) * kQuarterHour;
}

void CRemindSelValue::FormatNumber(WCHAR* out, size_t outChars) const {
    if (out && outChars > 0) _snwprintf(out, outChars, u"%d", static_cast<int>(number));
}

void CRemindSelValue::FormatNumberMeasure(WCHAR* out, size_t outChars) const {
    if (!out || outChars == 0) return;
    WCHAR shown[16];
    FormatNumber(shown, 16);
    const size_t digits = std::max<size_t>(wcslen(shown), kMinimumNumberDigits);
    // The last slot is kept for the terminator, so a short buffer gets fewer nines.
    const size_t written = std::min(digits, outChars - 1);
    std::fill(out, out + written, u'9');
    out[written] = 0;
}
