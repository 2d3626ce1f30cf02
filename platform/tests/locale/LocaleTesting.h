// Helpers of the locale tests: devices with a chosen user locale, and short
// ways to call the locale functions.
#pragma once

#include <memory>
#include <string>

#include "SystemTimes.h"
#include "TempDevice.h"
#include "device/Profile.h"
#include "platform/kernel.h"
#include "platform/locale.h"

namespace localetest {

// Makes a Pocket PC device and sets its locale by name and by id, which must belong together. The
// time zone is fixed to UTC so that results do not depend on the host. Hold the returned pointer
// for as long as the device is needed.
inline std::unique_ptr<pal::testing::TempDevice> DeviceWithLocale(const std::string& name, LCID lcid) {
    return std::make_unique<pal::testing::TempDevice>("pocketpc", [&](pal::Profile& p) {
        p.localeName = name;
        p.userLocale = lcid;
        p.timeZone = "UTC";
    });
}

// The returned count includes the null, so a result of 20 gives a text of 19 characters. A failed
// call gives "<failed>", which no expected value equals.
inline std::u16string Info(LCID lcid, LCTYPE type) {
    WCHAR text[128] = {};
    const int n = GetLocaleInfoW(lcid, type, text, 128);
    return n > 0 ? std::u16string(text, static_cast<size_t>(n - 1)) : u"<failed>";
}

using pal::testing::SystemTimeOf;

// A null picture means the locale's own format, chosen by the flags.
inline std::u16string Date(const SYSTEMTIME& t, const char16_t* picture, DWORD flags = 0,
                           LCID lcid = LOCALE_USER_DEFAULT) {
    WCHAR text[128] = {};
    const int n = GetDateFormatW(lcid, flags, &t, picture, text, 128);
    return n > 0 ? std::u16string(text, static_cast<size_t>(n - 1)) : u"<failed>";
}

// Works like Date, but for the time fields of t.
inline std::u16string TimeText(const SYSTEMTIME& t, const char16_t* picture, DWORD flags = 0,
                               LCID lcid = LOCALE_USER_DEFAULT) {
    WCHAR text[128] = {};
    const int n = GetTimeFormatW(lcid, flags, &t, picture, text, 128);
    return n > 0 ? std::u16string(text, static_cast<size_t>(n - 1)) : u"<failed>";
}

}  // namespace localetest
