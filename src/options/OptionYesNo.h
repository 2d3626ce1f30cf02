// COptionYesNo: 1 or 0, with the choice texts Yes/No (IDS_YES and IDS_NO)
// or, after UseAlternateTexts, On/Off (IDS_ON and IDS_OFF).
#pragma once

#include <atomic>

#include "options/Option.h"

class COptionYesNo : public COption {
public:
    COptionYesNo() = default;

    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, DWORD defaultValue,
              BOOL inlineFits);
    // One way: nothing here switches back to Yes and No. The flag is not atomic, so it is set
    // before other threads ask for texts.
    void UseAlternateTexts() { alternate = true; }
    // 0 when it was non-zero, else 1; the new value.
    DWORD Toggle();

    // Compares the numbers, not on against off: 2 is not at a default of 1, though IsOn is TRUE
    // for both.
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

    // Relaxed order is enough, since the number stands alone and no other data is published
    // through it.
    DWORD GetCurrent() const { return current.load(std::memory_order_relaxed); }
    DWORD GetDefault() const { return defaultValue; }
    BOOL IsOn() const { return GetCurrent() != 0; }
    void SetCurrent(DWORD value) { current = value; }

private:
    // A row's place in its table is the choice index.
    struct Row {
        UINT stringId;
        DWORD value;
    };
    const Row* Rows() const;

    // Atomic because worker threads read it while the UI thread sets it; the default below is
    // plain and set by Init.
    std::atomic<DWORD> current{0};
    DWORD defaultValue = 0;
    bool alternate = false;
};
