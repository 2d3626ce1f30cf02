// Locales other than en-US, from ICU's CLDR data, in the platform's form.
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>

#include "locale/CallingCodes.h"
#include "locale/IcuPicture.h"
#include "locale/LocaleData.h"

namespace pal {

namespace {

// Copies by length because ICU's buffer need not end in a terminator.
std::u16string FromIcu(const icu::UnicodeString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
}

// Widens byte by byte, which is right only for ASCII such as language and country codes.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// A null format fails the cast just as a format of another class does, so either gives an empty
// pattern, and from that an empty picture.
std::u16string PatternOf(icu::DateFormat* format) {
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    if (!simple) return std::u16string();
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return FromIcu(pattern);
}

// The factory hands over ownership, and the format can be freed on return because the pattern has
// been copied out.
std::u16string DatePattern(icu::DateFormat::EStyle style, const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, locale));
    return PatternOf(format.get());
}

std::u16string TimePattern(icu::DateFormat::EStyle style, const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(style, locale));
    return PatternOf(format.get());
}

// LOCALE_IDATE's code for the order of day, month and year in a picture.
int DateOrder(const std::vector<PictureToken>& tokens) {
    // These are token indexes with literals counted in. Only their order matters, -1 means not
    // seen, and the first field of a kind wins.
    int day = -1, month = -1, year = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const PictureToken& t = tokens[i];
        if (!t.field) continue;
        const int at = static_cast<int>(i);
        // Weekday names ("ddd") do not count as the day.
        if (t.letter == 'd' && t.count <= 2 && day < 0) day = at;
        if (t.letter == 'M' && month < 0) month = at;
        if (t.letter == 'y' && year < 0) year = at;
    }
    // "yyyy-MM-dd" puts year, month and day at 0, 2 and 4 and gives 2; "dd.MM.yyyy" has the day at
    // 0 before the month at 2 and gives 1; "M/d/yyyy" gives 0. A missing day or month does not
    // stop the year from coming first, and 0 is also the answer when no order can be told.
    if (year >= 0 && (day < 0 || year < day) && (month < 0 || year < month)) return 2;
    if (day >= 0 && month >= 0 && day < month) return 1;
    return 0;
}

// The result points into the caller's vector and is good only while that vector stays unchanged.
// Letters are matched by case, which keeps "H" and "h" apart.
const PictureToken* FindField(const std::vector<PictureToken>& tokens, char16_t letter) {
    for (const PictureToken& t : tokens)
        if (t.field && t.letter == letter) return &t;
    return nullptr;
}

// The literal between the first two numeric fields, unquoted.
std::u16string SeparatorBetweenFields(const std::vector<PictureToken>& tokens, std::u16string fallback) {
    // The test adds to i because size() - 2 would wrap round to a huge number for fewer than two
    // tokens. "dd.MM.yyyy" stops at the first step with ".".
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].field && !tokens[i + 1].field && tokens[i + 2].field) return tokens[i + 1].text;
    }
    return fallback;
}

// A null source or one that is too short leaves the remaining entries of `out` as they were, and
// names beyond N are ignored.
template <size_t N>
void CopyNames(const icu::UnicodeString* names, int32_t count, int32_t first, std::array<std::u16string, N>& out) {
    for (size_t i = 0; i < N; ++i) {
        const int32_t at = first + static_cast<int32_t>(i);
        if (names && at < count) out[i] = FromIcu(names[at]);
    }
}

}  // namespace

// The pictures are turned into tokens first, and the order, zero and separator items are read off
// those same tokens, so they agree with the picture an application sees. A tag ICU cannot read
// gives United States data under the LCID that was passed in.
std::shared_ptr<LocaleData> BuildFromIcu(const std::string& bcp47Name, LCID lcid) {
    auto d = std::make_shared<LocaleData>();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(bcp47Name, status);
    if (U_FAILURE(status)) locale = icu::Locale::getUS();
    d->lcid = lcid;

    // The platform's short date always shows the century.
    const std::vector<PictureToken> shortTokens = ConvertIcuPattern(DatePattern(icu::DateFormat::kShort, locale), true);
    // The full style is taken for the long date because it is the one that carries the weekday.
    const std::vector<PictureToken> longTokens = ConvertIcuPattern(DatePattern(icu::DateFormat::kFull, locale), true);
    const std::vector<PictureToken> timeTokens = ConvertIcuPattern(TimePattern(icu::DateFormat::kMedium, locale), true);
    d->shortDate = JoinPicture(shortTokens);
    d->longDate = JoinPicture(longTokens);
    d->timeFormat = JoinPicture(timeTokens);
    // ICU calls do nothing when handed a status that already holds a failure, so it is reset
    // before each service. One that fails then leaves its own fields alone without stopping the
    // others.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status)) {
        // "yMMMM" only names the wanted fields; the generator puts them in the locale's order and
        // adds its literals.
        icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(u"yMMMM"), status);
        if (U_SUCCESS(status)) d->yearMonth = JoinPicture(ConvertIcuPattern(FromIcu(best), true));
    }
    // Covers a failed generator as well as a pattern with nothing left after conversion.
    if (d->yearMonth.empty()) d->yearMonth = u"MMMM yyyy";

    d->dateSeparator = SeparatorBetweenFields(shortTokens, u"/");
    d->dateOrder = DateOrder(shortTokens);
    d->longDateOrder = DateOrder(longTokens);
    const PictureToken* day = FindField(shortTokens, 'd');
    const PictureToken* month = FindField(shortTokens, 'M');
    const PictureToken* year = FindField(shortTokens, 'y');
    // A first "d" field that is a weekday name has a count of 3 or 4 and so gives 0, as does a
    // picture without a day.
    d->dayLeadingZero = day && day->count == 2 ? 1 : 0;
    d->monthLeadingZero = month && month->count == 2 ? 1 : 0;
    // A picture without a year counts as showing the century. The tokens were converted with full
    // years, so a year found here has a count of 4.
    d->century = !year || year->count == 4 ? 1 : 0;

    const PictureToken* hour24 = FindField(timeTokens, 'H');
    const PictureToken* hour12 = FindField(timeTokens, 'h');
    // The 24-hour field wins if a picture should hold both.
    const PictureToken* hour = hour24 ? hour24 : hour12;
    d->clock24 = hour24 ? 1 : 0;
    d->hourLeadingZero = hour && hour->count == 2 ? 1 : 0;
    d->timeMarkBefore = 0;
    // The scan ends at the hour, so a marker counts only in front of it: "tt h:mm" gives 1, while
    // "h:mm tt" stops at "h" with 0.
    for (const PictureToken& t : timeTokens) {
        if (!t.field) continue;
        if (t.letter == 't') d->timeMarkBefore = 1;
        if (t.letter == 'h' || t.letter == 'H') break;
    }
    d->timeSeparator = u":";
    // Hour, literal and minute must follow one another directly; "H.mm" gives ".", and anything
    // else keeps the colon.
    for (size_t i = 0; i + 2 < timeTokens.size(); ++i) {
        const PictureToken& t = timeTokens[i];
        if (t.field && (t.letter == 'h' || t.letter == 'H') && !timeTokens[i + 1].field && timeTokens[i + 2].field &&
            timeTokens[i + 2].letter == 'm') {
            d->timeSeparator = timeTokens[i + 1].text;
            break;
        }
    }

    status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        int32_t count = 0;
        const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
        if (count >= 2) {
            d->am = FromIcu(amPm[0]);
            d->pm = FromIcu(amPm[1]);
        }
        const icu::UnicodeString* eras = symbols.getEras(count);
        // In the Gregorian calendar index 0 is the era before year 1 and index 1 the current one.
        // `count` is overwritten by each getter, so it must be tested before the next call.
        if (count >= 2) d->era = FromIcu(eras[1]);
        // ICU counts weekdays from index 1 = Sunday; the platform's items
        // start with Monday (index 2), and Sunday comes last.
        std::array<std::u16string, 8> wide, abbreviated;
        const icu::UnicodeString* days =
            symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
        CopyNames(days, count, 0, wide);
        days = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
        CopyNames(days, count, 0, abbreviated);
        for (int i = 0; i < 7; ++i) {
            // Monday (i = 0) reads index 2, Saturday (i = 5) index 7 and Sunday (i = 6) index 1.
            // ICU leaves index 0 unused, hence arrays of eight.
            d->dayNames[i] = wide[i == 6 ? 1 : i + 2];
            d->abbrevDayNames[i] = abbreviated[i == 6 ? 1 : i + 2];
        }
        // Standalone names are for a month on its own, format names for one beside a day: Polish
        // has "lipiec" but "12 lipca". FormatDatePicture chooses between the two lists.
        const icu::UnicodeString* months =
            symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
        CopyNames(months, count, 0, d->monthNames);
        months = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
        CopyNames(months, count, 0, d->abbrevMonthNames);
        months = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
        CopyNames(months, count, 0, d->genitiveMonthNames);
    }

    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_SUCCESS(status)) {
        // ICU: 1 = Sunday .. 7 = Saturday; the platform: 0 = Monday .. 6 = Sunday.
        const int first = calendar->getFirstDayOfWeek(status);
        // Sunday: (1 + 5) % 7 = 6. Monday: (2 + 5) % 7 = 0. Saturday: (7 + 5) % 7 = 5.
        d->firstDayOfWeek = (first + 5) % 7;
        const int minimalDays = calendar->getMinimalDaysInFirstWeek();
        // A minimum of 7 days means the first full week (1), 4 to 6 the first week with at least
        // four days (2), and less the week that holds January 1 (0).
        d->firstWeekOfYear = minimalDays >= 7 ? 1 : minimalDays >= 4 ? 2 : 0;
    }

    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols numbers(locale, status);
    if (U_SUCCESS(status)) {
        d->decimalSeparator = FromIcu(numbers.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        d->thousandSeparator = FromIcu(numbers.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        // The platform's separators use the no-break space, never the narrow one.
        for (char16_t& c : d->thousandSeparator)
            if (c == u'\u202F') c = u'\u00A0';
    }

    icu::UnicodeString text;
    // The call returns a reference to `text`, so the name has to be copied out before `text` is
    // used again.
    d->language = FromIcu(locale.getDisplayName(icu::Locale::getEnglish(), text));
    text.remove();
    d->englishLanguage = FromIcu(locale.getDisplayLanguage(icu::Locale::getEnglish(), text));
    text.remove();
    d->nativeLanguage = FromIcu(locale.getDisplayLanguage(locale, text));
    d->iso639 = Ascii(locale.getLanguage());
    d->iso3166 = Ascii(locale.getCountry());
    // A locale without a region ("de") has the country code of its likely one.
    icu::Locale likely = locale;
    status = U_ZERO_ERROR;
    // Turns "de" into "de_Latn_DE". This works on a copy, so iso3166 keeps the region the locale
    // itself names, even if that is empty.
    likely.addLikelySubtags(status);
    d->countryCode = TelephoneCountryCode(U_SUCCESS(status) ? likely.getCountry() : locale.getCountry());
    return d;
}

}  // namespace pal
