// Locale services of the device.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// Language and locale ids (from the device profile)
// ---------------------------------------------------------------------------
// The user's and the system's user-interface languages, and the user's and the
// system's locale. The device has one locale, the profile's, for both.
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
