// COptionDuration: a span in minutes (60 at first), at most a maximum (31
// days at first), shown as "15 minutes", "2 hours", "1 day", "2 weeks". The
// none flag is the editor's; a value set from a VARIANT clears it.
#pragma once

#include <atomic>

#include "options/Option.h"

class COptionDuration : public COption {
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

    BOOL IsDefault() const override { return GetCurrent() == defaultMinutes; }
    void ResetToDefault() override { current = defaultMinutes; }
    int SelectNext() override { return 0; }
    int SelectPrevious() override { return 0; }
    int GetChoiceTextLength(int) const override { return 0; }
    int GetChoiceText(int, WCHAR*, int) const override { return 0; }
    int GetCurrentIndex() const override { return 0; }
    BOOL SelectIndex(int) override { return TRUE; }
    BOOL GetValue(VARIANT* out) const override;
    // A text is read as a decimal number, anything else converted to VT_UI4;
    // capped at the maximum; the none flag is cleared.
    BOOL SetValue(const VARIANT* in) override;
    BOOL HasAllowedValue() const override { return GetCurrent() <= maximumMinutes; }

    DWORD GetCurrent() const { return current.load(std::memory_order_relaxed); }
    DWORD GetDefault() const { return defaultMinutes; }
    void SetCurrent(DWORD minutes) { current = minutes; }

private:
    std::atomic<DWORD> current;
    DWORD defaultMinutes;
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
