// COptionDayOfWeek: a day of the week, 0 = Sunday to 6 = Saturday, chosen
// among the days of a 7-bit mask (bit 0 Sunday .. bit 6 Saturday), each shown
// with the user locale's full or abbreviated day name.
#pragma once

#include "options/OptionDword.h"

class COptionDayOfWeek : public COptionDword {
public:
    COptionDayOfWeek() = default;

    BOOL Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText, DWORD dayMask,
              DWORD defaultDay, BOOL abbreviated, BOOL inlineFits);

protected:
    CeString ChoiceText(int index) const override;

private:
    bool abbreviatedNames = false;
};
