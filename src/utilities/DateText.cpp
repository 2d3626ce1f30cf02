/*
 * Turns dates and times into text in the user's locale, written into buffers the callers supply.
 * LocaleText reads the locale items afresh on each call, so nothing is cached here. Most text is
 * made by handing GetDateFormatW or GetTimeFormatW a picture; separators, initials and week labels
 * go into it through QuoteForPicture, so that their letters are not taken as codes.
 * BuildDatePicture and FormatDateWithWeek work as a pair: the first may leave the placeholders W
 * and K in its picture, the second replaces them with the weekday's initial and the week number
 * before formatting.
 */
#include "utilities/DateText.h"

#include <algorithm>
#include <string>

#include "platform/crt.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"

namespace {

// Copies at most length - 1 characters and terminates; nothing without room.
void CopyText(const std::u16string& text, WCHAR* out, int length) {
    if (!out || length <= 0) return;
    const size_t count = std::min(text.size(), static_cast<size_t>(length - 1));
    text.copy(out, count);
    out[count] = 0;
}

std::u16string LocaleText(LCTYPE type, int chars = 128) {
    std::u16string text(static_cast<size_t>(chars), u'\0');
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text.data(), chars);
    // The returned count includes the terminator: "86" gives 3, and the text is resized to 2. An
    // item longer than `chars` makes the call fail, so it comes back empty, not cut.
    text.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return text;
}

// A locale number item ("0", "1"); a value of 48 or more is a character code.
int LocaleNumber(LCTYPE type) {
    // The text "49" is the code of '1' and gives 1; an item that cannot be read is empty and
    // counts as 0.
    int value = _wtoi(LocaleText(type, 8).c_str());
    if (value >= 48) value -= 48;
    return value;
}

LCTYPE DayNameItem(int weekday, bool abbreviated) {
    // Sunday is the locale's seventh day, Monday its first.
    const int index = weekday == 0 ? 6 : weekday - 1;
    // Relies on the platform numbering the seven items consecutively: weekday 3 (Wednesday) has
    // index 2 and reads the third name. Callers check the range 0 to 6 first.
    return (abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + static_cast<LCTYPE>(index);
}

std::u16string AbbreviatedDay(int weekday, int chars) {
    if (weekday < 0 || weekday > 6) return std::u16string();
    return LocaleText(DayNameItem(weekday, true), chars);
}

// The character that names the day in a Chinese abbreviated name ("星期日",
// "周日"): the third, or the last of a shorter name.
WCHAR ChineseDayCharacter(const std::u16string& name) {
    if (name.empty()) return 0;
    return name.size() >= 3 ? name[2] : name.back();
}

bool Format(const SYSTEMTIME& t, const WCHAR* picture, DWORD flags, WCHAR* out, int length) {
    if (!out || length <= 0) return false;
    // GetDateFormatW takes a flag such as DATE_SHORTDATE only with a null picture, so callers pass
    // one or the other. It also fails when the text does not fit, which leaves an empty text.
    if (GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, out, length) > 0) return true;
    out[0] = 0;
    return false;
}

std::u16string FormatToText(const SYSTEMTIME& t, const std::u16string& picture) {
    WCHAR text[256];
    Format(t, picture.c_str(), 0, text, 256);
    return text;
}

// Text shown as it stands inside a picture: in single quotes, an apostrophe
// doubled. `insideQuotes` says whether it lands inside a quoted part already.
std::u16string QuoteForPicture(const std::u16string& text, bool insideQuotes) {
    // The text o'clock becomes 'o''clock' with quotes of its own, and o''clock when the
    // surrounding quotes are already there.
    std::u16string quoted;
    if (!insideQuotes) quoted += u'\'';
    for (WCHAR c : text) {
        quoted += c;
        if (c == u'\'') quoted += u'\'';
    }
    if (!insideQuotes) quoted += u'\'';
    return quoted;
}

// Whether position `at` of a picture lies inside a quoted part.
bool InsideQuotes(const std::u16string& picture, size_t at) {
    // In 'W' d the W is at position 1 with one quote before it, so it counts as inside.
    bool inside = false;
    for (size_t i = 0; i < at && i < picture.size(); ++i)
        if (picture[i] == u'\'') inside = !inside;  // a doubled quote flips twice
    return inside;
}

std::u16string DecimalText(int value) {
    WCHAR text[16];
    _snwprintf(text, 16, u"%d", value);
    return text;
}

}  // namespace

BOOL IsChineseLocale() {
    // The country code of the locale whose names the callers read.
    return LocaleText(LOCALE_ICOUNTRY, 8) == u"86";
}

void GetMonthName(int month, WCHAR* out, int length) {
    std::u16string name;
    if (month >= 1 && month <= 12) name = LocaleText(LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month - 1));
    CopyText(name, out, length);
}

void GetWeekdayName(int weekday, WCHAR* out, int length) {
    std::u16string name;
    if (weekday >= 0 && weekday <= 6) name = LocaleText(DayNameItem(weekday, false));
    CopyText(name, out, length);
}

WCHAR GetWeekdayInitial(int weekday) {
    const std::u16string name = AbbreviatedDay(weekday, 16);
    if (name.empty()) return 0;
    return IsChineseLocale() ? ChineseDayCharacter(name) : name[0];
}

void GetWeekdayShortName(int weekday, WCHAR* out, int length) {
    const std::u16string name = AbbreviatedDay(weekday, 32);
    if (IsChineseLocale() && !name.empty()) {
        CopyText(std::u16string(1, ChineseDayCharacter(name)), out, length);
        return;
    }
    CopyText(name.substr(0, 2), out, length);
}

void GetWeekdayAbbrev(int weekday, WCHAR* out, int length) {
    const std::u16string name = AbbreviatedDay(weekday, 32);
    // The length is tested before the locale: "Thurs" is cut to "Thu", while a three-character
    // "星期日" goes on to the Chinese branch and gives one character.
    if (name.size() >= 4) {
        CopyText(name.substr(0, 3), out, length);
    } else if (IsChineseLocale() && !name.empty()) {
        CopyText(std::u16string(1, ChineseDayCharacter(name)), out, length);
    } else {
        CopyText(name, out, length);
    }
}

BOOL Is24HourClock() { return LocaleNumber(LOCALE_ITIME) > 0; }

// The item is 0 for month-day-year, 1 for day-month-year and 2 for year-month-day, so both 0 and 2
// count as month first.
BOOL IsMonthBeforeDay(BOOL longFormat) { return LocaleNumber(longFormat ? LOCALE_ILDATE : LOCALE_IDATE) != 1; }

void FormatShortDate(DATE date, WCHAR* out, int length) {
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) {
        CopyText(std::u16string(), out, length);
        return;
    }
    Format(t, nullptr, DATE_SHORTDATE, out, length);
}

void FormatTime(DATE date, WCHAR* out, int length, BOOL withSeconds) {
    SYSTEMTIME t;
    if (!out || length <= 0) return;
    if (!DateToSystemTime(date, t) ||
        GetTimeFormatW(LOCALE_USER_DEFAULT, withSeconds ? 0 : TIME_NOSECONDS, &t, nullptr, out, length) == 0)
        out[0] = 0;
}

void FormatDateTime(DATE date, WCHAR* out, int length) {
    WCHAR day[64], time[32];
    FormatShortDate(date, day, 64);
    FormatTime(date, time, 32, FALSE);
    if (out && length > 0) _snwprintf(out, static_cast<size_t>(length), u"%s %s", day, time);
}

void FormatFileTimeAsTime(const FILETIME* time, DWORD flags, WCHAR* out, int length) {
    if (!out || length <= 0) return;
    SYSTEMTIME t;
    // Left null, it makes GetTimeFormatW use the current local time. A given file time is
    // converted without a time zone shift, so it must be local already to show as local time.
    const SYSTEMTIME* which = nullptr;
    if (time) {
        if (!FileTimeToSystemTime(time, &t)) {
            out[0] = 0;
            return;
        }
        which = &t;
    }
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, flags, which, nullptr, out, length) == 0) out[0] = 0;
}

void FormatLongDateAbbrev(DATE date, WCHAR* out, int length, WCHAR* picture, int pictureLength) {
    // The locale's long date may be up to 80 characters (quoted literals
    // make long pictures), so it is read whole.
    std::u16string pictureText = LocaleText(LOCALE_SLONGDATE, 80);
    // One letter is taken from each long form: "dddd, MMMM d, yyyy" becomes "ddd, MMM d, yyyy". A
    // picture without a weekday gets one in front, so "d MMMM yyyy" becomes "ddd, d MMM yyyy".
    size_t at = pictureText.find(u"MMMM");
    if (at != std::u16string::npos) pictureText.erase(at, 1);
    at = pictureText.find(u"dddd");
    if (at != std::u16string::npos) {
        pictureText.erase(at, 1);
    } else if (pictureText.find(u"ddd") == std::u16string::npos) {
        pictureText = u"ddd, " + pictureText;
    }
    // Handed out before the date is converted, so the caller has the picture even when the date
    // fails.
    if (picture) CopyText(pictureText, picture, pictureLength);
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) {
        CopyText(std::u16string(), out, length);
        return;
    }
    Format(t, pictureText.c_str(), 0, out, length);
}

void FormatTimeShortAmPm(DATE date, WCHAR* out, int length) {
    if (!out || length <= 0) return;
    FormatTime(date, out, length, FALSE);
    if (LocaleText(LOCALE_STIMEFORMAT, 64).find(u"tt") == std::u16string::npos) return;
    const std::u16string marker = LocaleText(MinutesOfDay(date) < 12 * 60 ? LOCALE_S1159 : LOCALE_S2359, 16);
    // A locale without AM/PM texts leaves the time as it is.
    if (marker.empty()) return;
    std::u16string text = out;
    const size_t at = text.find(marker);
    if (at == std::u16string::npos) return;
    const WCHAR letter = towlower(marker[0]);
    // In "9:30 AM" the marker is at 5; the blank before it goes too, leaving "9:30", and the
    // letter makes it "9:30a".
    if (at > 0 && text[at - 1] == u' ') {
        text.resize(at - 1);
    } else {
        text.resize(at);
    }
    text += letter;
    CopyText(text, out, length);
}

void FormatCompactTime(DATE date, WCHAR* out, int length, BOOL keepMinutes) {
    if (!out || length <= 0) return;
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) {
        out[0] = 0;
        return;
    }
    const std::u16string separator = LocaleText(LOCALE_STIME, 16);
    const std::u16string marker = LocaleText(t.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359, 16);
    const bool clock24 = Is24HourClock() != FALSE;
    std::u16string suffix;
    if (!clock24 && !marker.empty()) suffix = std::u16string(1, towlower(marker[0]));
    // With AM/PM texts and a colon, a 12-hour clock shows 9:00 as "9a", or "9:00a" with
    // `keepMinutes`, and 9:30 as "9:30a". A 24-hour clock keeps the minutes: "9:00".
    std::u16string picture = clock24 ? u"H" : u"h";
    // The separator is quoted: a locale's separator may hold picture letters.
    if (clock24 || t.wMinute != 0 || keepMinutes) picture += QuoteForPicture(separator, false) + u"mm";
    WCHAR text[32];
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, picture.c_str(), text, 32) == 0) text[0] = 0;
    CopyText(std::u16string(text) + suffix, out, length);
}

BOOL BuildDatePicture(int style, WCHAR* out, int length, BOOL withWeek, BOOL weekLast) {
    const std::u16string d = LocaleNumber(LOCALE_IDAYLZERO) != 0 ? u"dd" : u"d";
    const std::u16string m = LocaleNumber(LOCALE_IMONLZERO) != 0 ? u"MM" : u"M";
    // With "/" as the separator and both leading zeros on, `md` becomes MM'/'dd and `dm` becomes
    // dd'/'MM.
    const std::u16string separator = QuoteForPicture(LocaleText(LOCALE_SDATE, 16), false);
    const std::u16string md = m + separator + d;
    const std::u16string dm = d + separator + m;
    auto pair = [](const std::u16string& a, const std::u16string& b) { return a + u" " + b; };
    auto triple = [](const std::u16string& a, const std::u16string& b, const std::u16string& c) {
        return a + u" " + b + u" " + c;
    };
    // Styles 50 to 59 are 20 to 25 and 38 to 41 with the full weekday name.
    const bool fullDay = style >= 50 && style <= 59;
    const std::u16string day = fullDay ? u"dddd" : u"ddd";
    int base = style;
    // Style 57 becomes 39 and, with the full name, gives "dddd d MMM".
    if (style >= 50 && style <= 55) base = style - 30;
    if (style >= 56 && style <= 59) base = style - 18;
    std::u16string picture;
    switch (base) {
        case 0: picture = pair(u"MMM", u"yyyy"); break;
        case 1: picture = pair(u"yyyy", u"MMM"); break;
        case 2: picture = pair(u"MMMM", u"yyyy"); break;
        case 3: picture = pair(u"yyyy", u"MMMM"); break;
        case 4: picture = pair(u"MMMM", u"yy"); break;
        case 5: picture = pair(u"yy", u"MMMM"); break;
        case 6: picture = pair(u"MMM", u"yy"); break;
        case 7: picture = pair(u"yy", u"MMM"); break;
        // "''''" is one apostrophe: "Jan '08".
        case 8: picture = u"MMM ''''yy"; break;
        case 9: picture = u"''''yy MMM"; break;
        case 10: picture = u"MMMM ''''yy"; break;
        case 11: picture = u"''''yy MMMM"; break;
        case 20: picture = pair(day, d); break;
        case 21: picture = pair(d, day); break;
        case 22: picture = pair(md, day); break;
        case 23: picture = pair(day, md); break;
        case 24: picture = pair(dm, day); break;
        case 25: picture = pair(day, dm); break;
        case 26: picture = md; break;
        case 27: picture = dm; break;
        // The W is quoted, so the picture treats it as literal text; FormatDateWithWeek finds it
        // inside the quotes and swaps in the initial without adding more.
        case 28: picture = pair(u"'W'", d); break;
        case 29: picture = pair(d, u"'W'"); break;
        case 30: picture = pair(u"'W'", md); break;
        case 31: picture = pair(md, u"'W'"); break;
        case 32: picture = pair(u"'W'", dm); break;
        case 33: picture = pair(dm, u"'W'"); break;
        case 34: picture = triple(u"'W'", u"MMM", d); break;
        case 35: picture = triple(u"'W'", d, u"MMM"); break;
        case 36: picture = triple(u"MMM", d, u"'W'"); break;
        case 37: picture = triple(d, u"MMM", u"'W'"); break;
        case 38: picture = triple(day, u"MMM", d); break;
        case 39: picture = triple(day, d, u"MMM"); break;
        case 40: picture = triple(u"MMM", d, day); break;
        case 41: picture = triple(d, u"MMM", day); break;
        // An unknown style leaves `out` untouched, so callers must look at the result before using
        // the picture.
        default: return FALSE;
    }
    // With the md above, style 26 becomes 'K' '-' MM'/'dd, or MM'/'dd '-' 'K' with `weekLast`.
    if (withWeek) picture = weekLast ? picture + u" '-' 'K'" : u"'K' '-' " + picture;
    CopyText(picture, out, length);
    return TRUE;
}

int FormatDateWithWeek(DATE date, const WCHAR* picture, WCHAR* out, int length, const WCHAR* label, int rule,
                       int firstDay, BOOL forceWeek, BOOL weekLast) {
    std::u16string working = picture ? std::u16string(picture).substr(0, 127) : std::u16string();
    const size_t w = working.find(u'W');
    if (w != std::u16string::npos) {
        const WCHAR initial = GetWeekdayInitial(GetWeekday(date));
        // A bare W gets quotes of its own, a quoted one does not; either way the initial M ends up
        // as 'M'. A missing initial (0) puts in an empty text.
        working.replace(w, 1, QuoteForPicture(std::u16string(initial ? 1 : 0, initial), InsideQuotes(working, w)));
    }
    const size_t k = working.find(u'K');
    // A K in the picture decides where the week goes; `forceWeek` and `weekLast` matter only
    // without one, so the number is not added twice.
    if (k != std::u16string::npos || forceWeek) {
        const int number = GetWeekNumber(rule, firstDay, date, 1, 1);
        std::u16string week = DecimalText(number);
        if (label) week = std::u16string(label) + u" " + week;
        // The week text is shown as it stands: a label's letters never count
        // as picture letters, and its apostrophes are doubled.
        if (k != std::u16string::npos) {
            working.replace(k, 1, QuoteForPicture(week, InsideQuotes(working, k)));
        } else if (weekLast) {
            working = working + u" '-' " + QuoteForPicture(week, false);
        } else {
            // Label "Week", number 7 and picture "ddd d" give 'Week 7' '-' ddd d.
            working = QuoteForPicture(week, false) + u" '-' " + working;
        }
    }
    SYSTEMTIME t;
    if (!DateToSystemTime(date, t)) {
        CopyText(std::u16string(), out, length);
        // The result is 1 here too; a date that cannot be converted shows only in the empty text.
        return 1;
    }
    // Formatted into a larger buffer first, so a short `out` gets a cut text, where GetDateFormatW
    // writing into it directly would fail.
    CopyText(FormatToText(t, working), out, length);
    return 1;
}
