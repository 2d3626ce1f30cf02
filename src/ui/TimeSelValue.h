// CTimeSelValue: what the time control ("Corv.TimeSel.2") shows and returns:
// an hour and a minute, stepped field by field, typed digit by digit, and
// the hour's text in a 12- or 24-hour clock. The control's window lays out
// and draws these texts; the arithmetic lives here.
#pragma once

#include <cstddef>

#include "platform/types.h"

class CTimeSelValue {
public:
    enum Field { FIELD_HOUR = 0, FIELD_MINUTE = 1, FIELD_AMPM = 2 };
    enum class Clock { TwelveHour, TwentyFourHour };

    int GetHour() const { return hour; }
    int GetMinute() const { return minute; }
    // Out-of-range parts are brought into range (modulo 24, modulo 60).
    void Set(int hourOfDay, int minuteOfHour);

    bool IsDigitPending() const { return digitPending; }
    void ClearPending() { digitPending = false; }

    // hour + n, modulo 24.
    void StepHour(int n);
    // minute + n; above 59 it becomes 0, below 0 it becomes 59.
    void StepMinute(int n);
    // The other half of the day, the hour within it kept.
    void ToggleHalfDay();
    // Up (+1) or Down (-1) on a field; on the AM/PM field both toggle.
    void StepField(Field field, int n);
    // The action key (or Enter on a Smartphone) on a field: the minute goes
    // up to the next quarter hour and from the last quarter to 0, the hour
    // steps by one, AM/PM toggles. Ends a number being typed.
    void StepFieldByAction(Field field);
    // A typed digit (0-9) on a field. The hour keeps its half of the day in
    // a 12-hour clock, where a leading 0 is ignored and 1 then 2 is noon in
    // the afternoon and midnight in the morning.
    void TypeDigit(Field field, int digit, Clock clock);

    // The hour as shown: 0 as 12 and 13-23 less 12 in a 12-hour clock;
    // "%02d" with `leadingZero`, else "%d".
    void FormatHour(WCHAR* out, size_t outChars, Clock clock, bool leadingZero) const;
    // "%02d".
    void FormatMinute(WCHAR* out, size_t outChars) const;
    bool IsAfternoon() const { return hour >= 12; }

private:
    void TypeHour12(int digit);
    // The field's value after a typed digit: with a digit pending, the two
    // digits when they make at most `limit`, else the new digit alone.
    static int TypeTwoDigits(int current, int digit, int limit, bool& pending);

    int hour = 0;               // 0 to 23
    int minute = 0;             // 0 to 59
    bool digitPending = false;  // one digit was typed into a field and a second may follow
};
