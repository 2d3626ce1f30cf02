// COptionDword: a 32-bit number with a choice table (value, string number,
// own text) or a range first..last that stands for one choice per number. A
// range of the whole 32 bits has no choices and holds a plain number (the
// schema's bit masks).
#pragma once

#include <atomic>
#include <vector>

#include "options/Option.h"

// A row of a choice table as callers give it. `stringId` 0: no string;
// `text` null: no own text (the value is shown in decimal).
struct COptionChoice {
    DWORD value;
    UINT stringId;
    const WCHAR* text;
};

class COptionDword : public COption {
public:
    COptionDword() = default;

    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, int count,
              const COptionChoice* table, DWORD defaultValue, BOOL inlineFits);
    BOOL InitRange(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, DWORD first,
                   DWORD last, DWORD defaultValue, BOOL inlineFits);
    // Replaces the choices; unless `value` is -1 it becomes current and default.
    void SetChoices(int count, const COptionChoice* table, LONGLONG value);

    BOOL IsDefault() const override { return GetCurrent() == defaultValue; }
    void ResetToDefault() override { current = defaultValue; }
    int SelectNext() override { return Step(1); }
    int SelectPrevious() override { return Step(-1); }
    int GetChoiceTextLength(int index) const override;
    int GetChoiceText(int index, WCHAR* buffer, int size) const override;
    int GetCurrentIndex() const override;
    BOOL SelectIndex(int index) override;
    BOOL GetValue(VARIANT* out) const override;
    BOOL SetValue(const VARIANT* in) override;
    BOOL HasAllowedValue() const override;

    virtual DWORD GetCurrent() const { return current.load(std::memory_order_relaxed); }
    virtual DWORD GetDefault() const { return defaultValue; }
    // Sets the number as it is (the program's own changes, not the user's).
    void SetCurrent(DWORD value) { current = value; }

    // The value of choice `index`; FALSE out of range.
    BOOL GetChoiceValue(int index, DWORD& value) const;
    BOOL IsRange() const { return isRange; }

protected:
    struct Choice {
        DWORD value;
        UINT stringId;
        CeString text;
    };
    // The text of a choice, by its index (valid).
    virtual CeString ChoiceText(int index) const;
    void InitDword(COptionSet* set, int optionId, const WCHAR* key, const WCHAR* labelText, DWORD defaultValue,
                   BOOL inlineFits);

    std::atomic<DWORD> current{0};
    DWORD defaultValue = 0;
    std::vector<Choice> choices;
    bool isRange = false;
    DWORD first = 0;
    DWORD last = 0;
};

// Reads a VARIANT as a 32-bit number: a text or number is converted to
// VT_UI4 by the platform's rules; a negative number (as files written with a
// signed "%d" hold for values of 0x80000000 and above) counts as its 32-bit
// pattern. FALSE when it is no number.
BOOL VariantToDword(const VARIANT* in, DWORD& value);
// Reads a VARIANT as minutes: a text as a decimal number as far as it reads
// (letters give 0), anything else as VariantToDword does. FALSE when it is
// no number.
BOOL VariantToMinutes(const VARIANT* in, DWORD& minutes);
// `out` becomes the VT_UI4 of `value`; FALSE without `out`.
BOOL DwordToVariant(DWORD value, VARIANT* out);
