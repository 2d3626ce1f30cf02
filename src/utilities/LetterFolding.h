// The folding of accented Latin and Cyrillic letters to the plain capitals
// 'A' to 'Z' that keypad matching compares: a name written "Müller" is found
// by typing "MU". Only characters above U+007F fold.
#pragma once

#include "platform/types.h"

// The plain capital `c` folds to, or 0 when it folds to none.
WCHAR FoldToPlainCapital(WCHAR c);
// The characters that fold to the capital `base` ('A' to 'Z'), terminated;
// empty for any other character.
const WCHAR* CharactersFoldingTo(WCHAR base);
