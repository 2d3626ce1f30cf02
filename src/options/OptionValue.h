// COptionValue: the base of the options that hold one value their own
// editor sets whole (a colour, a date, a time of day, a duration). There are
// no choices to step through; the value goes back to the default Init gave.
// Other threads read the value while the UI thread sets it, so it is atomic.
#pragma once

#include <atomic>

#include "options/Option.h"

template <class Value>
class COptionValue : public COption {
public:
    BOOL IsDefault() const override { return GetCurrent() == defaultValue; }
    void ResetToDefault() override { current = defaultValue; }
    int SelectNext() override { return 0; }
    int SelectPrevious() override { return 0; }
    int GetChoiceTextLength(int) const override { return 0; }
    int GetChoiceText(int, WCHAR*, int) const override { return 0; }
    int GetCurrentIndex() const override { return 0; }
    BOOL SelectIndex(int) override { return TRUE; }

    Value GetCurrent() const { return current.load(std::memory_order_relaxed); }
    Value GetDefault() const { return defaultValue; }
    void SetCurrent(Value value) { current = value; }

protected:
    // Both the value and the default, until Init sets them.
    explicit COptionValue(Value initial) : current(initial), defaultValue(initial) {}

    std::atomic<Value> current;
    Value defaultValue;
};
