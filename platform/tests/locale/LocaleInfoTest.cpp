/*
 * Checks GetLocaleInfoW against tables of expected values, first for en-US and then for other
 * locales. Table rows are read through the Info helper, which turns a failed call into a marker
 * text, so a failure shows up as a wrong value. Buffer sizes, numeric results and error codes are
 * tested on direct calls. Rows for other locales are asked twice: as the user default of a device
 * with that locale, and by id from an en-US device.
 */
#include <gtest/gtest.h>

#include "LocaleTesting.h"
#include "runtime/Utf.h"

namespace {

using localetest::DeviceWithLocale;
using localetest::Info;

// One item and its expected text. Numeric items are texts as well unless LOCALE_RETURN_NUMBER is
// set, so LOCALE_IDATE is compared with "0", not with 0.
struct ItemCase {
    LCTYPE type;
    const char16_t* value;
};

// The platform's own en-US values, item for item.
const ItemCase kEnglishUnitedStates[] = {
    {LOCALE_SDATE, u"/"},
    {LOCALE_STIME, u":"},
    {LOCALE_SSHORTDATE, u"M/d/yyyy"},
    {LOCALE_SLONGDATE, u"dddd, MMMM dd, yyyy"},
    {LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
    {LOCALE_SYEARMONTH, u"MMMM, yyyy"},
    {LOCALE_IDATE, u"0"},
    {LOCALE_ILDATE, u"0"},
    {LOCALE_ITIME, u"0"},
    {LOCALE_ITIMEMARKPOSN, u"0"},
    {LOCALE_ICENTURY, u"1"},
    {LOCALE_ITLZERO, u"0"},
    {LOCALE_IDAYLZERO, u"0"},
    {LOCALE_IMONLZERO, u"0"},
    {LOCALE_S1159, u"AM"},
    {LOCALE_S2359, u"PM"},
    {LOCALE_ICALENDARTYPE, u"1"},
    {LOCALE_IFIRSTDAYOFWEEK, u"6"},
    {LOCALE_IFIRSTWEEKOFYEAR, u"0"},
    {LOCALE_ICOUNTRY, u"1"},
    {LOCALE_SDECIMAL, u"."},
    {LOCALE_STHOUSAND, u","},
    {LOCALE_ILANGUAGE, u"0409"},
    {LOCALE_SLANGUAGE, u"English (United States)"},
    {LOCALE_SENGLANGUAGE, u"English"},
    {LOCALE_SNATIVELANGNAME, u"English"},
    {LOCALE_SISO639LANGNAME, u"en"},
    {LOCALE_SISO3166CTRYNAME, u"US"},
    {LOCALE_SDAYNAME1, u"Monday"},
    {LOCALE_SDAYNAME2, u"Tuesday"},
    {LOCALE_SDAYNAME3, u"Wednesday"},
    {LOCALE_SDAYNAME4, u"Thursday"},
    {LOCALE_SDAYNAME5, u"Friday"},
    {LOCALE_SDAYNAME6, u"Saturday"},
    {LOCALE_SDAYNAME7, u"Sunday"},
    {LOCALE_SABBREVDAYNAME1, u"Mon"},
    {LOCALE_SABBREVDAYNAME4, u"Thu"},
    {LOCALE_SABBREVDAYNAME7, u"Sun"},
    {LOCALE_SMONTHNAME1, u"January"},
    {LOCALE_SMONTHNAME9, u"September"},
    {LOCALE_SMONTHNAME12, u"December"},
    {LOCALE_SMONTHNAME13, u""},
    {LOCALE_SABBREVMONTHNAME1, u"Jan"},
    {LOCALE_SABBREVMONTHNAME9, u"Sep"},
    {LOCALE_SABBREVMONTHNAME12, u"Dec"},
};

// The tests on this fixture rely on its device having en-US as user locale.
class LocaleInfo : public pal::testing::DeviceTest {};

// The user, system and neutral ids must all lead to the same values as the explicit en-US id, with
// and without LOCALE_NOUSEROVERRIDE.
TEST_F(LocaleInfo, EnglishUnitedStatesHasThePlatformsValues) {
    // The elements of a braced list must share one type for the loop to deduce it, hence LCID{}
    // around the plain number.
    for (LCID lcid : {LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL, LCID{0x0409}}) {
        for (const ItemCase& c : kEnglishUnitedStates) {
            EXPECT_EQ(Info(lcid, c.type), c.value) << "item 0x" << std::hex << c.type << " of locale 0x" << lcid;
            EXPECT_EQ(Info(lcid, c.type | LOCALE_NOUSEROVERRIDE), c.value);
        }
    }
}

TEST_F(LocaleInfo, SizesAndBuffers) {
    // "dddd, MMMM dd, yyyy" has 19 characters and the count includes the null, which makes 20. A
    // buffer of exactly 20 is therefore enough, with the null at index 19.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, nullptr, 0), 20);
    WCHAR small[5];
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, small, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    WCHAR exact[20];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, exact, 20), 20);
    EXPECT_EQ(exact[19], 0);

    SetLastError(0);
    // An unknown item is reported as bad flags, while an unknown locale, tested further down, is a
    // bad parameter.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, exact, 20), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // A null buffer asks for the size only together with a length of 0; with a length of 4 it is
    // an error. The last error is still ERROR_INVALID_FLAGS from the call before, so the code
    // checked next must be new.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, nullptr, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// With LOCALE_RETURN_NUMBER the buffer receives a DWORD instead of text. Lengths are still counted
// in WCHARs, so its four bytes are 2, both as the size asked for and as the size written.
TEST_F(LocaleInfo, NumbersOnRequest) {
    DWORD value = 0;
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER, nullptr, 0), 2);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&value), 2),
              2);
    // Days count from Monday as 0, so 6 is Sunday.
    EXPECT_EQ(value, 6u);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&value), 2),
              2);
    // The language item is hexadecimal text: "0409" must come back as 0x409, not as decimal 409.
    EXPECT_EQ(value, 0x409u);
    SetLastError(0);
    // A separator has no numeric form, so asking for one is a flag error even though the item
    // itself exists.
    EXPECT_EQ(
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2),
        0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST_F(LocaleInfo, AnotherLocaleByItsId) {
    EXPECT_EQ(Info(0x0407, LOCALE_SSHORTDATE), u"dd.MM.yyyy");
    EXPECT_EQ(Info(0x0407, LOCALE_SDAYNAME1), u"Montag");
    // Asking for German items by id must leave the user default in English.
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), u"Monday");
    WCHAR text[8];
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(0x7777, LOCALE_SDATE, text, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The name and the id of a row must mean the same locale: the test builds one device from both,
// then asks a second device by the id alone. A row with a mismatched pair would test two different
// locales.
struct DerivedCase {
    const char* locale;
    LCID lcid;
    LCTYPE type;
    const char16_t* value;
};

// Other locales come from the CLDR data in the platform's form.
const DerivedCase kDerived[] = {
    {"de-DE", 0x0407, LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
    {"de-DE", 0x0407, LOCALE_SLONGDATE, u"dddd, d. MMMM yyyy"},
    {"de-DE", 0x0407, LOCALE_STIMEFORMAT, u"HH:mm:ss"},
    {"de-DE", 0x0407, LOCALE_SDATE, u"."},
    {"de-DE", 0x0407, LOCALE_STIME, u":"},
    {"de-DE", 0x0407, LOCALE_IDATE, u"1"},
    {"de-DE", 0x0407, LOCALE_ILDATE, u"1"},
    {"de-DE", 0x0407, LOCALE_ITIME, u"1"},
    {"de-DE", 0x0407, LOCALE_ITLZERO, u"1"},
    {"de-DE", 0x0407, LOCALE_IDAYLZERO, u"1"},
    {"de-DE", 0x0407, LOCALE_IMONLZERO, u"1"},
    {"de-DE", 0x0407, LOCALE_ICENTURY, u"1"},
    {"de-DE", 0x0407, LOCALE_SDAYNAME7, u"Sonntag"},
    {"de-DE", 0x0407, LOCALE_SMONTHNAME3, u"März"},
    {"de-DE", 0x0407, LOCALE_IFIRSTDAYOFWEEK, u"0"},
    {"de-DE", 0x0407, LOCALE_IFIRSTWEEKOFYEAR, u"2"},
    {"de-DE", 0x0407, LOCALE_ICOUNTRY, u"49"},
    {"de-DE", 0x0407, LOCALE_SDECIMAL, u","},
    {"de-DE", 0x0407, LOCALE_STHOUSAND, u"."},
    {"de-DE", 0x0407, LOCALE_ILANGUAGE, u"0407"},
    {"de-DE", 0x0407, LOCALE_SENGLANGUAGE, u"German"},
    {"de-DE", 0x0407, LOCALE_SNATIVELANGNAME, u"Deutsch"},
    {"de-DE", 0x0407, LOCALE_SLANGUAGE, u"German (Germany)"},
    {"sv-SE", 0x041D, LOCALE_SSHORTDATE, u"yyyy-MM-dd"},
    {"sv-SE", 0x041D, LOCALE_SDATE, u"-"},
    {"sv-SE", 0x041D, LOCALE_IDATE, u"2"},
    {"sv-SE", 0x041D, LOCALE_ICOUNTRY, u"46"},
    {"fr-FR", 0x040C, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
    {"fr-FR", 0x040C, LOCALE_SDAYNAME1, u"lundi"},
    {"en-GB", 0x0809, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
    {"en-GB", 0x0809, LOCALE_IFIRSTDAYOFWEEK, u"0"},
    {"en-GB", 0x0809, LOCALE_ICOUNTRY, u"44"},
    {"zh-CN", 0x0804, LOCALE_ICOUNTRY, u"86"},
    {"zh-CN", 0x0804, LOCALE_SSHORTDATE, u"yyyy/M/d"},
    {"ja-JP", 0x0411, LOCALE_IDATE, u"2"},
};

// Some rows check that items agree with each other. For de-DE the short date dd.MM.yyyy goes with
// date order 1 and with leading zeros for day and month, and HH:mm:ss goes with 24-hour value 1.
// The Swedish yyyy-MM-dd has date order 2 and the separator "-".
TEST(LocaleInfoDerived, FromTheProfile) {
    for (const DerivedCase& c : kDerived) {
        // A new device for each row keeps one row's locale from reaching the next.
        auto device = DeviceWithLocale(c.locale, c.lcid);
        EXPECT_EQ(pal::ToUtf8(Info(LOCALE_USER_DEFAULT, c.type)), pal::ToUtf8(c.value))
            << c.locale << " item 0x" << std::hex << c.type;
        // The same answer by the locale's id from an en-US device.
        auto english = DeviceWithLocale("en-US", 0x0409);
        EXPECT_EQ(pal::ToUtf8(Info(c.lcid, c.type)), pal::ToUtf8(c.value)) << c.locale;
    }
}

// The time picture and LOCALE_ITIME must tell the same story: a tt in the picture and 0 for the
// 12-hour clock. CLDR patterns can put U+202F, a narrow no-break space, before the marker; it must
// not reach the picture.
TEST(LocaleInfoDerived, TwelveHourLocalesGetTheMarker) {
    auto device = DeviceWithLocale("en-AU", 0x0C09);
    const std::u16string picture = Info(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT);
    EXPECT_NE(picture.find(u"tt"), std::u16string::npos) << pal::ToUtf8(picture);
    EXPECT_EQ(picture.find(u'\u202F'), std::u16string::npos);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ITIME), u"0");
}

}  // namespace
