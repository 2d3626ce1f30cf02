/*
 * Keeps an hour and a minute in range while they are set, stepped or typed, and turns them into
 * text. The hour is held as 0 to 23 throughout: a 12-hour clock changes only how digits are read
 * and how the hour is shown, and AM/PM follows from the hour. Typing carries one flag from call to
 * call, shared by the hour and the minute, so it must be cleared when typing moves to the other
 * field.
 */
#include "ui/TimeSelValue.h"

#include "platform/crt.h"

namespace {

constexpr int kHoursPerDay = 24;
constexpr int kHalfDay = 12;
constexpr int kLastMinute = 59;
constexpr int kQuarterHour = 15;

// The remainder of a negative value is negative, hence the second step: for 24 hours, -1 gives -1,
// then 23, while 24 gives 0.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

void CTimeSelValue::Set(int hourOfDay, int minuteOfHour) {
    hour = Wrap(hourOfDay, kHoursPerDay);
    minute = Wrap(minuteOfHour, kLastMinute + 1);
}

void CTimeSelValue::StepHour(int n) { hour = Wrap(hour + n, kHoursPerDay); }

void CTimeSelValue::StepMinute(int n) {
    // The overshoot is dropped and the hour is untouched: 58 stepped by 5 gives 0, not 3.
    const int stepped = minute + n;
    minute = stepped > kLastMinute ? 0 : stepped < 0 ? kLastMinute : stepped;
}

void CTimeSelValue::ToggleHalfDay() { StepHour(kHalfDay); }

void CTimeSelValue::StepField(Field field, int n) {
    switch (field) {
        case FIELD_HOUR: StepHour(n); break;
        case FIELD_MINUTE: StepMinute(n); break;
        case FIELD_AMPM: ToggleHalfDay(); break;
    }
}

void CTimeSelValue::StepFieldByAction(Field field) {
    digitPending = false;
    switch (field) {
        case FIELD_HOUR: StepHour(1); break;
        case FIELD_MINUTE: {
            // The next quarter hour; the hour stays as it is past the last.
            const int next = (minute / kQuarterHour + 1) * kQuarterHour;
            // Minute 7 goes to 15, 15 itself to 30, and 50 reaches 60, which becomes 0.
            minute = next > kLastMinute ? 0 : next;
            break;
        }
        case FIELD_AMPM: ToggleHalfDay(); break;
    }
}

int CTimeSelValue::TypeTwoDigits(int current, int digit, int limit, bool& pending) {
    if (!pending) {
        pending = true;
        return digit;
    }
    pending = false;
    // With limit 23, 2 then 3 gives 23, but 2 then 7 gives 7. Both end the number, so a third
    // digit starts a new one.
    const int typed = current * 10 + digit;
    return typed <= limit ? typed : digit;
}

void CTimeSelValue::TypeHour12(int digit) {
    const int halfStart = IsAfternoon() ? kHalfDay : 0;
    if (!digitPending) {
        if (digit == 0) return;
        hour = digit + halfStart;
        digitPending = true;
        return;
    }
    digitPending = false;
    // The remainder recovers the first digit without its half of the day. In the afternoon 1 is
    // stored as 13, so a following 1 makes 11 and stores 23; a following 5 makes 15, too large,
    // and stores 17.
    const int typed = digit + 10 * (hour % kHalfDay);
    if (typed > kHalfDay)
        hour = digit + halfStart;
    else if (typed == kHalfDay)
        hour = halfStart;  // 12 is noon in the afternoon, midnight in the morning
    else
        hour = typed + halfStart;
}

void CTimeSelValue::TypeDigit(Field field, int digit, Clock clock) {
    if (digit < 0 || digit > 9) return;
    switch (field) {
        case FIELD_HOUR:
            if (clock == Clock::TwelveHour)
                TypeHour12(digit);
            else
                hour = TypeTwoDigits(hour, digit, kHoursPerDay - 1, digitPending);
            break;
        case FIELD_MINUTE: minute = TypeTwoDigits(minute, digit, kLastMinute, digitPending); break;
        case FIELD_AMPM: ToggleHalfDay(); break;
    }
}

void CTimeSelValue::FormatHour(WCHAR* out, size_t outChars, Clock clock, bool leadingZero) const {
    if (!out || outChars == 0) return;
    int shown = hour;
    if (clock == Clock::TwelveHour) shown = hour == 0 ? kHalfDay : hour > kHalfDay ? hour - kHalfDay : hour;
    _snwprintf(out, outChars, leadingZero ? u"%02d" : u"%d", shown);
}

void CTimeSelValue::FormatMinute(WCHAR* out, size_t outChars) const {
    if (out && outChars > 0) _snwprintf(out, outChars, u"%02d", minute);
}
