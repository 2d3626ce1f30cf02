/*
 * Finds or builds the data of a locale and answers queries for its items. An LCID leads either to
 * the device's own locale or to a name, and a name is brought to its BCP 47 form, the key under
 * which one shared object is cached. A locale not yet cached is built from the fixed en-US values
 * or from ICU. The mutex guards the map alone: entries are const and are not removed here, so
 * callers read them without a lock.
 */
#include "locale/LocaleData.h"

#include <unicode/uloc.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "device/Device.h"

namespace pal {

namespace {

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::u16string Decimal(int value) { return Ascii(std::to_string(value).c_str()); }

LocaleData::Item Text(const std::u16string& text) { return LocaleData::Item{text, false, 0}; }
// Carries the value both as decimal text and as a number, so a query can be answered in either
// form.
LocaleData::Item Number(int value) { return LocaleData::Item{Decimal(value), true, static_cast<DWORD>(value)}; }

// ICU's locale id ("de_DE") and BCP 47 name ("de-DE") of a name in either form.
bool Canonicalise(const std::string& name, std::string& icuName, std::string& bcp47) {
    UErrorCode status = U_ZERO_ERROR;
    char id[ULOC_FULLNAME_CAPACITY] = {};
    uloc_forLanguageTag(name.c_str(), id, sizeof id, nullptr, &status);
    if (U_FAILURE(status) || !id[0]) {
        // The second try reads the name as an ICU id. The status must be cleared first, since ICU
        // calls return at once on an earlier failure.
        status = U_ZERO_ERROR;
        uloc_canonicalize(name.c_str(), id, sizeof id, &status);
        if (U_FAILURE(status) || !id[0]) return false;
    }
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    // Not strict: parts that have no valid BCP 47 form are left out instead of failing the call.
    uloc_toLanguageTag(id, tag, sizeof tag, false, &status);
    if (U_FAILURE(status) || !tag[0]) return false;
    // Written only after every step has succeeded, so a false return leaves both outputs
    // untouched.
    icuName = id;
    bcp47 = tag;
    return true;
}

std::string NameForLcid(LCID lcid) {
    UErrorCode status = U_ZERO_ERROR;
    char id[ULOC_FULLNAME_CAPACITY] = {};
    const int32_t length = uloc_getLocaleForLCID(lcid, id, sizeof id, &status);
    if (U_FAILURE(status) || length <= 0) return std::string();
    return id;
}

struct Cache {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const LocaleData>> byName;
};

Cache& TheCache() {
    // Built on first use, which C++ makes thread-safe and independent of the order in which other
    // statics start.
    static Cache cache;
    return cache;
}

std::shared_ptr<const LocaleData> UserLocale() {
    const Profile& profile = Device::Current().GetProfile();
    // The locale's name is the profile's fact; its LCID only stands in when
    // the name is missing.
    std::string name = profile.localeName;
    if (name.empty()) name = NameForLcid(profile.userLocale);
    if (name.empty()) name = "en-US";
    thread_local std::string lastName;
    thread_local std::shared_ptr<const LocaleData> lastData;
    // Remembering the last result per thread spares repeated calls the canonicalising and the
    // lock. The name is compared every time, so a changed profile takes effect on the next call.
    if (!lastData || lastName != name) {
        lastData = LocaleNamed(name);
        lastName = name;
    }
    return lastData;
}

}  // namespace

std::shared_ptr<const LocaleData> LocaleNamed(const std::string& name) {
    std::string icuName, bcp47;
    if (!Canonicalise(name, icuName, bcp47)) {
        // An unreadable name becomes en-US, so this function does not report it as an error.
        icuName = "en_US";
        bcp47 = "en-US";
    }
    Cache& cache = TheCache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        // Keyed by the canonical name, so "de_DE" and "de-DE" share one entry.
        auto it = cache.byName.find(bcp47);
        if (it != cache.byName.end()) return it->second;
    }
    // Built outside the lock: ICU's data loading may take a while, and two
    // threads building the same locale at once build equal data.
    std::shared_ptr<LocaleData> data;
    if (bcp47 == "en-US") {
        data = BuildEnglishUnitedStates();
    } else {
        data = BuildFromIcu(bcp47, static_cast<LCID>(uloc_getLCID(icuName.c_str())));
    }
    // Both names must be set before the object enters the map, where other threads can see it and
    // it is const.
    data->name = bcp47;
    data->icuName = icuName;
    std::lock_guard<std::mutex> guard(cache.lock);
    // If another thread stored the same locale meanwhile, emplace keeps that entry and this copy
    // is dropped, so both callers get the same object.
    return cache.byName.emplace(bcp47, std::move(data)).first->second;
}

std::shared_ptr<const LocaleData> LocaleFor(LCID lcid) {
    // Keeps the low 16 bits and so drops the sort order: 0x00010407 becomes 0x0407.
    const LANGID language = LANGIDFROMLCID(lcid);
    // Every neutral form (LOCALE_NEUTRAL, LOCALE_USER_DEFAULT,
    // LOCALE_SYSTEM_DEFAULT and their kin) is the device's one locale.
    if (PRIMARYLANGID(language) == 0) return UserLocale();
    // The device's own language must go through the profile's name too, which may say more than
    // the name ICU finds for the LCID.
    if (language == LANGIDFROMLCID(Device::Current().GetProfile().userLocale)) return UserLocale();
    const std::string name = NameForLcid(language);
    // Null tells the caller that the LCID is unknown; GetDateFormatW and GetTimeFormatW answer it
    // with ERROR_INVALID_PARAMETER.
    if (name.empty()) return nullptr;
    return LocaleNamed(name);
}

// Sunday: (0 + 6) % 7 = 6. Monday: (1 + 6) % 7 = 0. Adding 6 rather than taking away 1 keeps the
// unsigned value from wrapping on Sunday, which would give 3.
const std::u16string& LocaleData::DayName(unsigned weekday, bool abbreviated) const {
    // SYSTEMTIME counts from Sunday, the locale items from Monday.
    const unsigned index = (weekday + 6) % 7;
    return abbreviated ? abbrevDayNames[index] : dayNames[index];
}

std::optional<LocaleData::Item> LocaleData::Get(LCTYPE type) const {
    // The ranges rely on the constants of a group being consecutive, so the distance from the
    // first one is the array index.
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7) return Text(dayNames[type - LOCALE_SDAYNAME1]);
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
        return Text(abbrevDayNames[type - LOCALE_SABBREVDAYNAME1]);
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12) return Text(monthNames[type - LOCALE_SMONTHNAME1]);
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
        return Text(abbrevMonthNames[type - LOCALE_SABBREVMONTHNAME1]);
    switch (type) {
        case LOCALE_ILANGUAGE: {
            // Four hexadecimal digits, "0409" for en-US, with 1033 as the number. A LANGID has 16
            // bits, so the text always fits.
            char text[8];
            std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(LANGIDFROMLCID(lcid)));
            return Item{Ascii(text), true, LANGIDFROMLCID(lcid)};
        }
        case LOCALE_SLANGUAGE: return Text(language);
        case LOCALE_SENGLANGUAGE: return Text(englishLanguage);
        case LOCALE_SNATIVELANGNAME: return Text(nativeLanguage);
        case LOCALE_ICOUNTRY: return Number(countryCode);
        case LOCALE_SDECIMAL: return Text(decimalSeparator);
        case LOCALE_STHOUSAND: return Text(thousandSeparator);
        case LOCALE_SDATE: return Text(dateSeparator);
        case LOCALE_STIME: return Text(timeSeparator);
        case LOCALE_SSHORTDATE: return Text(shortDate);
        case LOCALE_SLONGDATE: return Text(longDate);
        case LOCALE_STIMEFORMAT: return Text(timeFormat);
        case LOCALE_SYEARMONTH: return Text(yearMonth);
        case LOCALE_IDATE: return Number(dateOrder);
        case LOCALE_ILDATE: return Number(longDateOrder);
        case LOCALE_ITIME: return Number(clock24);
        case LOCALE_ITIMEMARKPOSN: return Number(timeMarkBefore);
        case LOCALE_ICENTURY: return Number(century);
        case LOCALE_ITLZERO: return Number(hourLeadingZero);
        case LOCALE_IDAYLZERO: return Number(dayLeadingZero);
        case LOCALE_IMONLZERO: return Number(monthLeadingZero);
        case LOCALE_S1159: return Text(am);
        case LOCALE_S2359: return Text(pm);
        case LOCALE_ICALENDARTYPE: return Number(1);  // the Gregorian calendar
        case LOCALE_IFIRSTDAYOFWEEK: return Number(firstDayOfWeek);
        case LOCALE_IFIRSTWEEKOFYEAR: return Number(firstWeekOfYear);
        // A thirteenth month is a known item without a name in this calendar, so it gives an empty
        // text, unlike an unknown type, which gives no item.
        case LOCALE_SMONTHNAME13:
        case LOCALE_SABBREVMONTHNAME13: return Text(std::u16string());
        case LOCALE_SISO639LANGNAME: return Text(iso639);
        case LOCALE_SISO3166CTRYNAME: return Text(iso3166);
        default: return std::nullopt;
    }
}

}  // namespace pal
