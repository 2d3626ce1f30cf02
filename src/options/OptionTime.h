// COptionTime: a time of day in minutes since midnight (720 at first). The
// none flag is the editor's and not part of the value: files keep the minutes
// only, so after a restart the flag starts clear.
#pragma once

#include <atomic>

#include "options/OptionValue.h"

class COptionTime : public COptionValue<DWORD> {
public:
    COptionTime();

    // The label and the description are texts or string numbers.
    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, DWORD minutes,
              const WCHAR* noneText, BOOL allowNone, const WCHAR* descriptionText);
    BOOL AllowsNone() const { return allowNone; }
    BOOL IsNoneSet() const { return none.load(std::memory_order_relaxed); }
    // The editor's choice of none (the minutes go back to the default) or a time.
    void SetNone(BOOL isNone);
    // The minutes as a fraction of a day (the default's when none is set).
    double GetValueAsDays() const;
    // The "none" text, or the time without seconds in the system locale.
    void GetDisplayText(WCHAR* out, int size) const;

    BOOL GetValue(VARIANT* out) const override;
    // A text is read as a decimal number, anything else converted to VT_UI4;
    // a value above 1439 becomes 720 (noon).
    BOOL SetValue(const VARIANT* in) override;
    BOOL HasAllowedValue() const override { return GetCurrent() <= 1439; }

private:
    std::atomic<BOOL> none{FALSE};
    BOOL allowNone = FALSE;
    CeString noneText;
};
