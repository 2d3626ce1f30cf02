// COptionColor: a COLORREF (0x00BBGGRR). In files and texts a colour is the
// hexadecimal 00RRGGBB; another VARIANT holds the COLORREF as it is.
#pragma once

#include "options/OptionValue.h"

class COptionColor : public COptionValue<COLORREF> {
public:
    COptionColor() : COptionValue(0) {}

    // The label is a string number; with a prefix string the label reads
    // "prefix: label" and the description is the label alone.
    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, UINT labelId, COLORREF color, UINT prefixId);

    BOOL GetValue(VARIANT* out) const override;
    BOOL SetValue(const VARIANT* in) override;
};
