// English (United States): the platform's own values, item for item, so that
// texts and pictures built from them read exactly as on the device.
#include "locale/LocaleData.h"

namespace pal {

// Sets everything but `name` and `icuName`, which LocaleNamed fills in afterwards. The numeric
// items must be kept in step with the pictures by hand: "M/d/yyyy" has single day and month
// letters, hence leading zeros of 0, and a four-letter year, hence a century of 1.
std::shared_ptr<LocaleData> BuildEnglishUnitedStates() {
    auto d = std::make_shared<LocaleData>();
    d->lcid = 0x0409;
    d->shortDate = u"M/d/yyyy";
    d->longDate = u"dddd, MMMM dd, yyyy";
    d->timeFormat = u"h:mm:ss tt";
    d->yearMonth = u"MMMM, yyyy";
    d->dateSeparator = u"/";
    d->timeSeparator = u":";
    d->am = u"AM";
    d->pm = u"PM";
    d->era = u"A.D.";
    // Same code as DateOrder gives: 0 for month first, 1 for day first, 2 for year first.
    d->dateOrder = 0;
    d->longDateOrder = 0;
    d->clock24 = 0;
    d->timeMarkBefore = 0;
    d->century = 1;
    d->hourLeadingZero = 0;
    d->dayLeadingZero = 0;
    d->monthLeadingZero = 0;
    d->firstDayOfWeek = 6;  // Sunday
    d->firstWeekOfYear = 0;
    d->countryCode = 1;
    // Must start with Monday, because DayName and the day items index the array that way.
    d->dayNames = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"};
    d->abbrevDayNames = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
    d->monthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                     u"July",    u"August",   u"September", u"October", u"November", u"December"};
    d->abbrevMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    // English has one form for both uses. The copy has to follow the filling of monthNames, or it
    // would take empty names.
    d->genitiveMonthNames = d->monthNames;
    d->decimalSeparator = u".";
    d->thousandSeparator = u",";
    d->language = u"English (United States)";
    d->englishLanguage = u"English";
    d->nativeLanguage = u"English";
    d->iso639 = u"en";
    d->iso3166 = u"US";
    return d;
}

}  // namespace pal
