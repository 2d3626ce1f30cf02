// The tables behind CeKeyboardMap's operations. CeKeyboardMap::Init builds
// them once per process; afterwards they are only read, so a change of the
// device's key map takes effect at the next start.
#pragma once

#include "platform/types.h"
#include "utilities/CeKeyboardMap.h"

struct CKeyRecord {
    WCHAR key;                              // the key's character
    WCHAR chars[CeKeyboardMap::kKeyChars];  // the characters it carries, terminated
};

struct CKeyboardMapTables {
    CKeyRecord builtIn[10];                                // the keys '0' to '9', in that order
    CKeyRecord deviceKeys[CeKeyboardMap::kMaxDeviceKeys];  // the device's key map, in registry order
    int deviceKeyCount;                                    // 0 to kMaxDeviceKeys
    bool smartphone;
    bool keyMapPresent;  // the registry key has at least one value
    bool digitMode;
};

// Valid once CeKeyboardMap::Init has returned.
CKeyboardMapTables& KeyboardMapTables();
