/*
 * Fills the inherited choice list with one entry per font family, in the order given, before
 * registering the option; a null family array gives an empty list.
 */
#include "options/OptionFontPick.h"

BOOL COptionFontPick::Init(COptionSet* set, BOOL add, int optionId, const WCHAR* key, const WCHAR* labelText,
                           const WCHAR* const* families, int familyCount, const WCHAR* defaultFace, BOOL inlineFits) {
    InitPick(set, optionId, key, labelText, defaultFace, inlineFits);
    choices.clear();
    for (int i = 0; families && i < familyCount; ++i) choices.push_back(Choice{0, families[i], 0});
    choiceCount = static_cast<int>(choices.size());
    Register(set, add);
    return TRUE;
}
