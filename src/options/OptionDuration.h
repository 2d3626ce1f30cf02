// COptionDuration: a span in minutes (60 at first), at most a maximum (31
// days at first), shown as "15 minutes", "2 hours", "1 day", "2 weeks". The
// none flag is the editor's; a value set from a VARIANT clears it.
#pragma once

#include <atomic>

#include "options/OptionValue.h"

class COptionDuration : public COptionValue<DWORD> {
public:
    COptionDuration();

    // The label is a string number; the description a text or string number.
    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, DWORD minutes,
              const WCHAR* noneText, BOOL allowNone, const WCHAR* descriptionText, DWORD maximum);
    BOOL AllowsNone() const { return allowNone; }
    BOOL IsNoneSet() const { return none.load(std::memory_order_relaxed); }
    void SetNone(BOOL isNone);
    DWORD GetMaximum() const { return maximumMinutes; }
    // FormatDuration of the current minutes and the none flag.
    void GetDisplayText(WCHAR* out, int size) const;

    BOOL GetValue(VARIANT* out) const override;
    // A text is read as a decimal number, anything else converted to VT_UI4;
    // capped at the maximum; the none flag is cleared.
    BOOL SetValue(const VARIANT* in) override;
    BOOL HasAllowedValue() const override { return GetCurrent() <= maximumMinutes; }

private:
    std::atomic<BOOL> none{FALSE};
    BOOL allowNone = FALSE;
    DWORD maximumMinutes = 44640;
    CeString noneText;
};

// A duration as text, at most `size` characters: the "none" text (IDS_NONE)
// with `none`; else the number and its unit (IDS_UNIT_MINUTE ... IDS_UNIT_WEEKS)
// in the language's order (IDS_DURATION_NUMBER_FIRST starting with '0' puts
// the unit first).
// Strings come from `option`'s module when given, else the program's.
void FormatDuration(DWORD minutes, BOOL none, WCHAR* out, int size, const COption* option = nullptr);
