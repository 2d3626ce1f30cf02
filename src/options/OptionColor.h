// COptionColor: a COLORREF (0x00BBGGRR). In files and texts a colour is the
// hexadecimal 00RRGGBB; another VARIANT holds the COLORREF as it is.
#pragma once

#include <atomic>

#include "options/Option.h"

class COptionColor : public COption {
public:
    COptionColor() = default;

    // The label is a string number; with a prefix string the label reads
    // "prefix: label" and the description is the label alone.
    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, COLORREF color, UINT prefixId);

    BOOL IsDefault() const override { return GetCurrent() == defaultColor; }
    void ResetToDefault() override { current = defaultColor; }
    int SelectNext() override { return 0; }
    int SelectPrevious() override { return 0; }
    int GetChoiceTextLength(int) const override { return 0; }
    int GetChoiceText(int, WCHAR*, int) const override { return 0; }
    int GetCurrentIndex() const override { return 0; }
    BOOL SelectIndex(int) override { return TRUE; }
    BOOL GetValue(VARIANT* out) const override;
    BOOL SetValue(const VARIANT* in) override;

    COLORREF GetCurrent() const { return current.load(std::memory_order_relaxed); }
    COLORREF GetDefault() const { return defaultColor; }
    void SetCurrent(COLORREF color) { current = color; }

private:
    std::atomic<COLORREF> current{0};
    COLORREF defaultColor = 0;
};
