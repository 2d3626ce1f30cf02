// CRemindSelValue: what the reminder lead-time control ("Corv.RemindSel.1")
// shows and returns: a number and a unit, set from and read as minutes,
// stepped by keys and taps and typed digit by digit. The control's window
// draws and lays out these texts; the arithmetic lives here.
#pragma once

#include <cstddef>

#include "platform/types.h"

class CRemindSelValue {
public:
    enum Unit { UNIT_MINUTES = 0, UNIT_HOURS = 1, UNIT_DAYS = 2, UNIT_WEEKS = 3 };
    static constexpr int kUnitCount = 4;
    // The widest number a field is sized for, whatever the value.
    static constexpr int kMinimumNumberDigits = 3;

    // 15 minutes, as a new control starts.
    CRemindSelValue() = default;

    // 0 is 0 minutes; whole weeks show as weeks, else whole days as days;
    // a value that is not whole hours stays in minutes, however large;
    // whole hours show as hours. A negative value ("none" to some callers)
    // shows as 0 minutes.
    void SetMinutes(LONG minutes);
    LONG GetMinutes() const;

    LONG GetNumber() const { return number; }
    Unit GetUnit() const { return unit; }
    bool IsDigitPending() const { return digitPending; }
    void ClearPending() { digitPending = false; }

    // number + n; above 98 it becomes 0, below 0 it becomes 60.
    void StepNumber(int n);
    // unit + n, wrapping between weeks and minutes both ways.
    void StepUnit(int n);
    // A typed digit: the number's second digit when one is pending (a
    // number that would reach 100 starts again from the digit), else the
    // first.
    void TypeDigit(int digit);
    // The action key (or Enter on a Smartphone) on the number field: minutes
    // go up to the next quarter hour until 90 and then to 0; other units
    // step by one.
    void StepNumberByAction();

    // The number as shown, "%d".
    void FormatNumber(WCHAR* out, size_t outChars) const;
    // The text the number field is measured with: "999", or as many nines
    // as the number has digits when it has more, so a large number of
    // minutes is shown in full.
    void FormatNumberMeasure(WCHAR* out, size_t outChars) const;
    // The language-module text naming `unit` in the plural.
    static UINT UnitTextId(Unit unit);
    static LONG MinutesPerUnit(Unit unit);

private:
    LONG number = 15;  // 0 and up; stepping keeps it within 0 to 98
    Unit unit = UNIT_MINUTES;
    bool digitPending = false;  // one digit was typed and a second may follow
};
