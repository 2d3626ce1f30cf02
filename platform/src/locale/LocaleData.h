// The facts of one locale in the platform's form: pictures such as
// "M/d/yyyy", numeric flags, names. Built once per locale and shared,
// immutable, by every thread.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/locale.h"

namespace pal {

struct LocaleData {
    std::string name;     // BCP 47 ("en-US"), the key of the caches
    std::string icuName;  // ICU's form ("en_US")
    LCID lcid = 0;

    // Pictures and separators.
    std::u16string shortDate;   // LOCALE_SSHORTDATE
    std::u16string longDate;    // LOCALE_SLONGDATE
    std::u16string timeFormat;  // LOCALE_STIMEFORMAT
    std::u16string yearMonth;   // LOCALE_SYEARMONTH
    std::u16string dateSeparator;
    std::u16string timeSeparator;
    std::u16string am;   // LOCALE_S1159
    std::u16string pm;   // LOCALE_S2359
    std::u16string era;  // the era of the Gregorian calendar's present ("A.D.")

    // Numeric items.
    int dateOrder = 0;         // LOCALE_IDATE: 0 M-D-Y, 1 D-M-Y, 2 Y-M-D
    int longDateOrder = 0;     // LOCALE_ILDATE
    int clock24 = 0;           // LOCALE_ITIME
    int timeMarkBefore = 0;    // LOCALE_ITIMEMARKPOSN
    int century = 1;           // LOCALE_ICENTURY
    int hourLeadingZero = 0;   // LOCALE_ITLZERO
    int dayLeadingZero = 0;    // LOCALE_IDAYLZERO
    int monthLeadingZero = 0;  // LOCALE_IMONLZERO
    int firstDayOfWeek = 6;    // LOCALE_IFIRSTDAYOFWEEK: 0 Monday .. 6 Sunday
    int firstWeekOfYear = 0;   // LOCALE_IFIRSTWEEKOFYEAR
    int countryCode = 1;       // LOCALE_ICOUNTRY (telephone)

    // Names; days Monday first, as LOCALE_SDAYNAME1..7 count them.
    std::array<std::u16string, 7> dayNames;
    std::array<std::u16string, 7> abbrevDayNames;
    std::array<std::u16string, 12> monthNames;  // on their own (nominative)
    std::array<std::u16string, 12> abbrevMonthNames;
    std::array<std::u16string, 12> genitiveMonthNames;  // next to a day number ("MMMM" with "d")

    std::u16string decimalSeparator;
    std::u16string thousandSeparator;
    std::u16string language;         // LOCALE_SLANGUAGE
    std::u16string englishLanguage;  // LOCALE_SENGLANGUAGE
    std::u16string nativeLanguage;   // LOCALE_SNATIVELANGNAME
    std::u16string iso639;
    std::u16string iso3166;

    struct Item {
        std::u16string text;
        bool numeric;  // a LOCALE_I* item, which LOCALE_RETURN_NUMBER may read as a number
        DWORD number;  // its value when numeric
    };
    // The value of a LOCALE_* item (flags removed), or nothing for an item the
    // device does not know.
    std::optional<Item> Get(LCTYPE type) const;

    // Day name by SYSTEMTIME weekday (0 = Sunday).
    const std::u16string& DayName(unsigned weekday, bool abbreviated) const;
};

// The locale an LCID names: LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and
// LOCALE_NEUTRAL are the device profile's user locale. Null when the LCID
// names no locale.
std::shared_ptr<const LocaleData> LocaleFor(LCID lcid);
// The locale of a BCP 47 name ("de-DE"); never null (ICU falls back to its
// root data for a name it does not know).
std::shared_ptr<const LocaleData> LocaleNamed(const std::string& name);

// Builders (one per source of data).
std::shared_ptr<LocaleData> BuildEnglishUnitedStates();
std::shared_ptr<LocaleData> BuildFromIcu(const std::string& bcp47Name, LCID lcid);

}  // namespace pal
