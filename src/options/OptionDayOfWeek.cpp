/*
 * Builds a choice list of weekdays from a bit mask and names them from the locale; storage,
 * selection and conversion are left to COptionDword.
 */
#include "options/OptionDayOfWeek.h"

#include "platform/locale.h"

BOOL COptionDayOfWeek::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
                            DWORD dayMask, DWORD defaultDay, BOOL abbreviated, BOOL inlineFits) {
    InitDword(set, optionId, key, labelText, defaultDay, inlineFits);
    abbreviatedNames = abbreviated != FALSE;
    COptionChoice days[7];
    int count = 0;
    // Days are added in ascending order, so mask 0x3E gives five choices, index 0 being Monday
    // (value 1). The -1 below keeps the default InitDword stored.
    for (DWORD day = 0; day < 7; ++day)
        if (dayMask & (1u << day)) days[count++] = COptionChoice{day, 0, nullptr};
    SetChoices(count, days, -1);
    Register(set, add);
    return TRUE;
}

CeString COptionDayOfWeek::ChoiceText(int index) const {
    DWORD day = 0;
    GetChoiceValue(index, day);
    // Sunday is the locale's seventh day name, Monday its first.
    const LCTYPE first = abbreviatedNames ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1;
    const LCTYPE item = first + (day == 0 ? 6 : day - 1);
    WCHAR name[64];
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item, name, 64) == 0) name[0] = 0;
    return CeString(name);
}
