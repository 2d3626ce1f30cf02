// Dates as text: VarBstrFromDate and VarDateFromStr, in a locale's form.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "locale/DateTimePicture.h"
#include "locale/LocaleData.h"
#include "ole/OleDate.h"
#include "platform/crt.h"
#include "platform/kernel.h"
#include "platform/ole.h"
#include "runtime/CivilDate.h"

namespace {

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

enum class TokenKind { Number, Month, Designator, DateSeparator, TimeSeparator };

struct Token {
    TokenKind kind;
    unsigned value;   // Number: the value; Month: 1..12; Designator: 0 AM, 1 PM
    unsigned digits;  // Number: how many digits it had
};

bool IsLetter(char16_t c) { return IsCharAlphaW(c); }

bool EqualsIgnoringCase(std::u16string_view word, const std::u16string& name) {
    // A name left empty in the locale data matches nothing. The lengths must agree too, so a mere
    // prefix such as "Ma" is no month.
    return !name.empty() && word.size() == name.size() &&
           CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, word.data(), static_cast<int>(word.size()), name.data(),
                          static_cast<int>(name.size())) == CSTR_EQUAL;
}

// What a word is: a month, a weekday (ignored), AM or PM; false for any other.
bool ClassifyWord(std::u16string_view word, const pal::LocaleData& locale, std::vector<Token>& tokens) {
    static const pal::LocaleData& english = *pal::LocaleNamed("en-US");
    // The locale's own names come first, so a word known to both takes the locale's meaning;
    // English names are accepted in every locale.
    for (const pal::LocaleData* names : {&locale, &english}) {
        for (unsigned m = 0; m < 12; ++m) {
            if (EqualsIgnoringCase(word, names->monthNames[m]) ||
                EqualsIgnoringCase(word, names->genitiveMonthNames[m]) ||
                EqualsIgnoringCase(word, names->abbrevMonthNames[m])) {
                tokens.push_back(Token{TokenKind::Month, m + 1, 0});
                return true;
            }
        }
        // No token is pushed for a weekday, so it may stand anywhere and is not compared with the
        // date.
        for (unsigned d = 0; d < 7; ++d) {
            if (EqualsIgnoringCase(word, names->dayNames[d]) || EqualsIgnoringCase(word, names->abbrevDayNames[d]))
                return true;
        }
        if (EqualsIgnoringCase(word, names->am)) {
            tokens.push_back(Token{TokenKind::Designator, 0, 0});
            return true;
        }
        if (EqualsIgnoringCase(word, names->pm)) {
            tokens.push_back(Token{TokenKind::Designator, 1, 0});
            return true;
        }
    }
    return false;
}

// Splits the text from left to right and gives up at the first word or character it does not know.
// Blanks and commas end a token but leave none themselves, so "March 9, 2008" becomes a month and
// two numbers.
bool Tokenise(std::u16string_view text, const pal::LocaleData& locale, std::vector<Token>& tokens) {
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c >= '0' && c <= '9') {
            unsigned value = 0, digits = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Nine digits at most keep the value below 1,000,000,000, which fits both
                // `unsigned` and the later casts to int.
                if (++digits > 9) return false;
                value = value * 10 + (text[i++] - '0');
            }
            tokens.push_back(Token{TokenKind::Number, value, digits});
            continue;
        }
        if (IsLetter(c)) {
            size_t end = i;
            while (end < text.size() && IsLetter(text[end])) ++end;
            // "A.M." and "Sept." end with a period that belongs to the word.
            if (!ClassifyWord(text.substr(i, end - i), locale, tokens)) {
                // Letters alone were tried first, so in "Mar.9" the period is left over as a
                // separator. Only a word unknown without its periods is read on through them; the
                // failed try has pushed no token.
                size_t dotted = end;
                while (dotted < text.size() && (IsLetter(text[dotted]) || text[dotted] == '.')) ++dotted;
                if (!ClassifyWord(text.substr(i, dotted - i), locale, tokens)) return false;
                end = dotted;
            }
            i = end;
            continue;
        }
        // Tried before the date separator, so where a locale uses the same text for both, it
        // counts as the time separator.
        if (!locale.timeSeparator.empty() && text.substr(i, locale.timeSeparator.size()) == locale.timeSeparator) {
            tokens.push_back(Token{TokenKind::TimeSeparator, 0, 0});
            i += locale.timeSeparator.size();
            continue;
        }
        if (c == ':') {
            tokens.push_back(Token{TokenKind::TimeSeparator, 0, 0});
            ++i;
            continue;
        }
        if (!locale.dateSeparator.empty() && text.substr(i, locale.dateSeparator.size()) == locale.dateSeparator) {
            tokens.push_back(Token{TokenKind::DateSeparator, 0, 0});
            i += locale.dateSeparator.size();
            continue;
        }
        if (c == '/' || c == '-' || c == '.') {
            tokens.push_back(Token{TokenKind::DateSeparator, 0, 0});
            ++i;
            continue;
        }
        if (c == ' ' || c == ',' || c == '\t' || c == 0xA0) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// Two-digit years count from 1930 to 2029, as OLE automation reads them.
unsigned FullYear(const Token& year) {
    // The number of digits decides, not the value: "08" is 2008 and "30" is 1930, but "0008" stays
    // the year 8.
    if (year.digits > 2) return year.value;
    return year.value < 30 ? 2000 + year.value : 1900 + year.value;
}

// Works in passes over the tokens. The first takes out the time and the AM or PM, the second sorts
// the rest into numbers and at most one month name, and the count of numbers then decides how they
// form a date. "March 9, 2008 5:30 PM" gives hour 5, minute 30 and the designator, then month 3
// with the numbers 9 and 2008, and the hour ends as 17.
std::optional<double> ParseDate(std::u16string_view text, const pal::LocaleData& locale) {
    std::vector<Token> tokens;
    if (!Tokenise(text, locale, tokens) || tokens.empty()) return std::nullopt;

    // The time: a number followed by a time separator starts it.
    int hour = -1, minute = 0, second = 0, designator = -1;
    std::vector<Token> dateTokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Designator) {
            if (designator >= 0) return std::nullopt;
            designator = static_cast<int>(t.value);
            continue;
        }
        if (t.kind == TokenKind::Number && i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::TimeSeparator) {
            // A second time in the text is refused, and so is an hour whose separator has no
            // number after it.
            if (hour >= 0 || i + 2 >= tokens.size() || tokens[i + 2].kind != TokenKind::Number) return std::nullopt;
            hour = static_cast<int>(t.value);
            minute = static_cast<int>(tokens[i + 2].value);
            i += 2;
            // i now stands on the minutes. Seconds are optional and are taken only when both a
            // separator and a number follow.
            if (i + 2 < tokens.size() && tokens[i + 1].kind == TokenKind::TimeSeparator &&
                tokens[i + 2].kind == TokenKind::Number) {
                second = static_cast<int>(tokens[i + 2].value);
                i += 2;
            }
            continue;
        }
        // A separator that gets here belongs to no complete time, such as the last one in "12:30:"
        // or one at the start of the text.
        if (t.kind == TokenKind::TimeSeparator) return std::nullopt;
        dateTokens.push_back(t);
    }
    // "5 PM": an hour given by its designator alone.
    std::vector<Token> numbers;
    // Points into dateTokens, which must not grow or change while `month` is in use.
    const Token* month = nullptr;
    for (const Token& t : dateTokens) {
        // Date separators are dropped here, so "3/9/2008" and "3 9 2008" read alike.
        if (t.kind == TokenKind::Number) numbers.push_back(t);
        if (t.kind == TokenKind::Month) {
            if (month) return std::nullopt;
            month = &t;
        }
    }
    if (hour < 0 && designator >= 0 && !month && numbers.size() == 1) {
        hour = static_cast<int>(numbers[0].value);
        // The number has been used as the hour; left in place it would be read again as part of a
        // date.
        numbers.clear();
    }
    if (designator >= 0) {
        // Also refuses a designator without an hour, since hour is still -1 then: "March 9 PM"
        // fails here.
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 counts as 0 before the half day is added: 12 AM becomes 0, 12 PM becomes 12 and 5 PM
        // becomes 17.
        hour = hour % 12 + (designator == 1 ? 12 : 0);
    }
    if (hour < 0) hour = 0;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

    // A time alone is on day 0, 30 December 1899.
    unsigned year = 1899, monthNumber = 12, day = 30;
    if (month) {
        // A month name with the day and usually the year: "March 9, 2008",
        // "9 March 2008"; a number over 31 or of three digits is the year.
        monthNumber = month->value;
        if (numbers.empty() || numbers.size() > 2) return std::nullopt;
        if (numbers.size() == 1) {
            day = numbers[0].value;
            SYSTEMTIME now;
            GetLocalTime(&now);
            year = now.wYear;
        } else {
            // "2008 March 9" has its year first by this test. In "9 March 08" neither sign is
            // there, so 9 is the day and 08 becomes 2008.
            const bool firstIsYear = numbers[0].digits > 2 || numbers[0].value > 31;
            day = firstIsYear ? numbers[1].value : numbers[0].value;
            year = FullYear(firstIsYear ? numbers[0] : numbers[1]);
        }
    } else if (numbers.size() == 3) {
        // Order 2 is year, month, day; 1 is day, month, year; any other value is month, day, year.
        // "3/9/2008" is thus 3 September under order 1 and 9 March under order 0.
        int order = locale.dateOrder;
        if (numbers[0].digits > 2 || numbers[0].value > 31) order = 2;  // ISO yyyy-mm-dd
        const Token& a = numbers[0];
        const Token& b = numbers[1];
        const Token& c = numbers[2];
        if (order == 2) {
            year = FullYear(a), monthNumber = b.value, day = c.value;
        } else if (order == 1) {
            day = a.value, monthNumber = b.value, year = FullYear(c);
        } else {
            monthNumber = a.value, day = b.value, year = FullYear(c);
        }
    } else if (numbers.size() == 2) {
        // Month and day of the current year, in the locale's order.
        SYSTEMTIME now;
        GetLocalTime(&now);
        year = now.wYear;
        // Order 2 shares the other branch, because with the year left out it too has the month
        // before the day.
        if (locale.dateOrder == 1) {
            day = numbers[0].value, monthNumber = numbers[1].value;
        } else {
            monthNumber = numbers[0].value, day = numbers[1].value;
        }
    } else if (!numbers.empty()) {
        // A lone number that is not an hour, or more than three numbers, makes no date.
        return std::nullopt;
    }

    SYSTEMTIME st{};
    // The fields are 16 bits wide, so a value out of range becomes 0 before the cast. Otherwise
    // month 65537 would be cut down to 1 and pass for January. Whether the fields form a date is
    // left to OleDateFromSystemTime.
    st.wYear = static_cast<WORD>(year > 0xFFFF ? 0 : year);
    st.wMonth = static_cast<WORD>(monthNumber > 12 ? 0 : monthNumber);
    st.wDay = static_cast<WORD>(day > 31 ? 0 : day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    double date;
    if (!pal::OleDateFromSystemTime(st, date)) return std::nullopt;
    return date;
}

}  // namespace

HRESULT VarBstrFromDate(DATE date, LCID lcid, ULONG flags, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) return E_INVALIDARG;
    SYSTEMTIME st;
    if (!pal::OleDateToSystemTime(date, st)) return DISP_E_OVERFLOW;
    // The date alone at midnight, the time alone on day 0, else both.
    bool showDate = true, showTime = true;
    // When both flags are set, the date wins.
    if (flags & VAR_DATEVALUEONLY) {
        showTime = false;
    } else if (flags & VAR_TIMEVALUEONLY) {
        showDate = false;
    } else {
        const bool midnight = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
        const bool dayZero = st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30;
        // Day 0 is tested before midnight, so the value 0.0 is written as a time. Were both tests
        // applied on their own, neither part would be shown and the text would be empty. By the
        // same rules 0.5 gives a time alone, 39516.0 a date alone and 39516.5 both.
        if (dayZero) {
            showDate = false;
        } else if (midnight) {
            showTime = false;
        }
    }
    std::u16string text;
    if (showDate) text = pal::FormatDatePicture(*locale, st, locale->shortDate);
    if (showTime) {
        if (!text.empty()) text += u' ';
        text += pal::FormatTimePicture(*locale, st, locale->timeFormat, 0);
    }
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT VarDateFromStr(LPCOLESTR text, LCID lcid, ULONG flags, DATE* out) {
    if (!text || !out) return E_INVALIDARG;
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) return E_INVALIDARG;
    // A text that cannot be read is a type mismatch, and `out` then keeps its old value.
    std::optional<double> date = ParseDate(text, *locale);
    if (!date) return DISP_E_TYPEMISMATCH;
    *out = *date;
    return S_OK;
}
