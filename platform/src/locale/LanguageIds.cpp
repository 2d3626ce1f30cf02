// The language and locale ids of platform/locale.h, from the device profile.
#include "device/Device.h"
#include "platform/locale.h"

namespace {
// Asked anew on each call, so the ids follow the current device's profile.
const pal::Profile& CurrentProfile() { return pal::Device::Current().GetProfile(); }
}  // namespace

LANGID GetUserDefaultUILanguage() { return CurrentProfile().uiLanguage; }
LANGID GetSystemDefaultUILanguage() { return CurrentProfile().systemUiLanguage; }
LANGID GetUserDefaultLangID() { return LANGIDFROMLCID(CurrentProfile().userLocale); }
// User and system share the profile's one regional locale, here and in the LCID pair below; only
// the interface languages have separate fields.
LANGID GetSystemDefaultLangID() { return LANGIDFROMLCID(CurrentProfile().userLocale); }
LCID GetUserDefaultLCID() { return CurrentProfile().userLocale; }
LCID GetSystemDefaultLCID() { return CurrentProfile().userLocale; }
