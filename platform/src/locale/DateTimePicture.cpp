/*
 * Renders a date or time picture in two steps: the picture is split into a list of fields and
 * literals, then the list is walked and the fields are replaced by digits or locale names. Dates
 * and times share the splitter and differ in the letters they hand to it; a letter outside that
 * set is plain text, so an "h" in a date picture shows as itself. Having the whole list first lets
 * the date side look ahead for a day number before it picks a month's form. The time side uses the
 * list to drop a field along with a neighbouring literal.
 */
#include "locale/DateTimePicture.h"

#include <cstdio>
#include <vector>

#include "runtime/CivilDate.h"

namespace pal {

namespace {

// `field` decides which members count: letter and count for a field, text for a literal.
struct Piece {
    bool field;
    char16_t letter;      // a field's letter
    size_t count;         // a field's length
    std::u16string text;  // a literal's text
};

bool IsFieldLetter(char16_t c, std::u16string_view letters) { return letters.find(c) != std::u16string_view::npos; }

// Splits a picture into fields (runs of one of `letters`) and literal text,
// following the quoting rules.
std::vector<Piece> Parse(std::u16string_view picture, std::u16string_view letters) {
    std::vector<Piece> pieces;
    // Extends a literal at the end of the list or starts a new one, so quoted and unquoted text
    // merge and two literals never stand side by side.
    auto literal = [&](char16_t c) {
        if (pieces.empty() || pieces.back().field) pieces.push_back(Piece{false, 0, 0, {}});
        pieces.back().text.push_back(c);
    };
    size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == '\'') {
            ++i;
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    // The doubled quote has to be tested before the closing one, or "'o''clock'"
                    // would end its literal after the "o".
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        literal('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(picture[i++]);
            }
            continue;
        }
        if (IsFieldLetter(c, letters)) {
            size_t count = 0;
            // The run ends at any other character, so "ddMM" gives two fields. An empty pair of
            // quotes also parts a run without adding a piece: "d''d" is two one-letter fields and
            // shows the 5th as "55".
            while (i < picture.size() && picture[i] == c) {
                ++count;
                ++i;
            }
            pieces.push_back(Piece{true, c, count, {}});
            continue;
        }
        literal(c);
        ++i;
    }
    return pieces;
}

// The width is a minimum, filled with zeros: 7 at width 2 gives "07", 2024 at width 1 gives
// "2024". The buffer holds the ten digits of the largest 32-bit value and the terminator.
std::u16string Digits(unsigned value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", width, value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::u16string FormatDatePicture(const LocaleData& locale, const SYSTEMTIME& date, std::u16string_view picture) {
    const std::vector<Piece> pieces = Parse(picture, u"dMyg");
    // Settled before any output, because the day number may come after the month: "MMMM d" needs
    // the genitive name although "d" is read later.
    bool showsDayNumber = false;
    for (const Piece& p : pieces)
        if (p.field && p.letter == 'd' && p.count <= 2) showsDayNumber = true;
    const unsigned weekday = WeekdayFromDays(DaysFromCivil(date.wYear, date.wMonth, date.wDay));
    // Turns the month into an array index, July (7) into 6. A month out of range uses index 0,
    // which keeps the name lookups inside their arrays.
    const unsigned month = date.wMonth >= 1 && date.wMonth <= 12 ? date.wMonth - 1u : 0u;

    std::u16string out;
    for (const Piece& p : pieces) {
        if (!p.field) {
            out += p.text;
            continue;
        }
        switch (p.letter) {
            case 'd':
                if (p.count <= 2) {
                    out += Digits(date.wDay, static_cast<int>(p.count));
                } else {
                    out += locale.DayName(weekday, p.count == 3);
                }
                break;
            case 'M':
                if (p.count <= 2) {
                    out += Digits(date.wMonth, static_cast<int>(p.count));
                } else if (p.count == 3) {
                    out += locale.abbrevMonthNames[month];
                } else {
                    out += showsDayNumber ? locale.genitiveMonthNames[month] : locale.monthNames[month];
                }
                break;
            case 'y':
                // The year 2005 gives "5" for y, "05" for yy and "2005" for any longer run.
                if (p.count == 1) {
                    out += Digits(date.wYear % 10u, 1);
                } else if (p.count == 2) {
                    out += Digits(date.wYear % 100u, 2);
                } else {
                    out += Digits(date.wYear, 1);
                }
                break;
            case 'g': out += locale.era; break;
            default: break;
        }
    }
    return out;
}

std::u16string FormatTimePicture(const LocaleData& locale, const SYSTEMTIME& time, std::u16string_view picture,
                                 DWORD flags) {
    const std::vector<Piece> pieces = Parse(picture, u"hHmst");
    const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
    const std::u16string& marker = time.wHour < 12 ? locale.am : locale.pm;

    std::u16string out;
    // Where the text after the last field shown begins; npos before the first.
    size_t afterLastField = std::u16string::npos;
    // A field left out before any field was shown takes the text after it.
    bool skipLiteral = false;
    for (const Piece& p : pieces) {
        if (!p.field) {
            if (!skipLiteral) out += p.text;
            continue;
        }
        // Leaving out minutes takes the seconds along. "h:mm:ss tt" at 9:05 with TIME_NOSECONDS:
        // after "mm" the text is "9:05" and afterLastField is 4, the next ":" is added, then "ss"
        // cuts back to 4, and " AM" follows to give "9:05 AM".
        const bool leftOut = ((p.letter == 'm' || p.letter == 's') && (flags & TIME_NOMINUTESORSECONDS)) ||
                             (p.letter == 's' && (flags & TIME_NOSECONDS)) ||
                             (p.letter == 't' && (flags & TIME_NOTIMEMARKER));
        if (leftOut) {
            if (afterLastField == std::u16string::npos) {
                // With "tt h:mm" and TIME_NOTIMEMARKER, the space after "tt" is skipped until "h"
                // is shown, so the result starts with the hour.
                skipLiteral = true;
            } else {
                out.resize(afterLastField);
            }
            continue;
        }
        skipLiteral = false;
        const int width = p.count >= 2 ? 2 : 1;
        switch (p.letter) {
            case 'h':
                if (force24) {
                    out += Digits(time.wHour, width);
                } else {
                    // The twelve-hour clock has no 0: hours 0 and 12 both show as 12, and 13 shows
                    // as 1.
                    const unsigned hour = time.wHour % 12u;
                    out += Digits(hour == 0 ? 12u : hour, width);
                }
                break;
            case 'H': out += Digits(time.wHour, width); break;
            case 'm': out += Digits(time.wMinute, width); break;
            case 's': out += Digits(time.wSecond, width); break;
            case 't':
                if (p.count == 1) {
                    // An empty marker has no first character to take, so nothing is added.
                    if (!marker.empty()) out += marker[0];
                } else {
                    out += marker;
                }
                break;
            default: break;
        }
        afterLastField = out.size();
    }
    return out;
}

}  // namespace pal
