/*
 * Reads numbers from text and writes doubles as text. ParseTextNumber trims blanks, sends "&H" and
 * "&O" forms to ParseRadix, and otherwise collects sign, digits, point and exponent in one pass.
 * The decimal form is then evaluated twice: through strtod for the double, and in 64-bit integer
 * arithmetic for an exact magnitude, since a double cannot hold each 64-bit integer. Failures come
 * back as a Status carrying an OLE error code.
 */
#include "ole/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ole.h"

namespace pal {

namespace {

bool IsBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

Status NotANumber() { return Status::FromHresult(DISP_E_TYPEMISMATCH); }
Status Overflow() { return Status::FromHresult(DISP_E_OVERFLOW); }

// Takes the digits after the prefix, with no sign, grouping or blanks among them; a bare "&H" is
// not a number.
Result<TextNumber> ParseRadix(std::u16string_view digits, unsigned radix) {
    if (digits.empty()) return NotANumber();
    std::uint64_t value = 0;
    for (char16_t c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return NotANumber();
        }
        // Letters were accepted up to F whatever the radix, so this is what refuses "&O8" and
        // "&OA".
        if (d >= radix) return NotANumber();
        // Checks value * radix + d against 64 bits without computing it, as the product itself
        // could wrap.
        if (value > (UINT64_MAX - d) / radix) return Overflow();
        value = value * radix + d;
    }
    TextNumber number;
    number.whole = true;
    number.bitPattern = true;
    number.magnitude = value;
    number.value = static_cast<double>(value);
    return number;
}

}  // namespace

Result<TextNumber> ParseTextNumber(std::u16string_view text) {
    TextNumber number;
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
    if (text.empty()) return NotANumber();

    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') return ParseRadix(text.substr(2), 16);
        if (text[1] == 'O' || text[1] == 'o') return ParseRadix(text.substr(2), 8);
        return NotANumber();
    }

    size_t i = 0;
    // The magnitude never carries the sign; it stays in `negative`, also for "-0".
    if (text[i] == '+' || text[i] == '-') number.negative = text[i++] == '-';
    // The digits without grouping, and where the decimal point was.
    std::string digits;
    size_t integerDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsDigit(c)) {
            digits += static_cast<char>(c);
            if (!point) ++integerDigits;
        } else if (c == ',' && !point && integerDigits > 0) {
            continue;  // grouping, wherever it stands in the whole part
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A point or sign alone ends here, while ".5" and "5." pass with one digit each.
    if (digits.empty()) return NotANumber();
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i >= text.size() || !IsDigit(text[i])) return NotANumber();
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // Further digits are consumed but ignored once the exponent reaches 100000, so it
            // stays below 1000000 and cannot overflow a long.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    // Anything left over makes the whole text invalid, such as "12abc" or a comma after the point.
    if (i != text.size()) return NotANumber();

    std::string ascii = (number.negative ? "-" : "") + digits.substr(0, integerDigits) + "." +
                        digits.substr(integerDigits) + "e" + std::to_string(exponent);
    number.value = std::strtod(ascii.c_str(), nullptr);
    // Only overflow is an error; a value too small for a double becomes 0 or a denormal.
    if (std::isinf(number.value)) return Overflow();

    // Exact whole numbers: the value is digits x 10^scale.
    long scale = exponent - static_cast<long>(digits.size() - integerDigits);
    // Trailing zeros cancel against a negative scale: "1.50e1" gives digits 150 and scale -1,
    // which become 15 and 0, so it is whole. "12.50" stops at 125 and -1 and is not.
    std::string significant = digits;
    while (scale < 0 && !significant.empty() && significant.back() == '0') {
        significant.pop_back();
        ++scale;
    }
    // A nonzero number times 10^20 is beyond 64 bits, so a larger scale need not be tried, which
    // also bounds the loop below.
    if (scale >= 0 && scale <= 20) {
        std::uint64_t value = 0;
        bool fits = true;
        for (char c : significant) {
            const unsigned d = static_cast<unsigned>(c - '0');
            if (value > (UINT64_MAX - d) / 10) {
                fits = false;
                break;
            }
            value = value * 10 + d;
        }
        for (long k = 0; fits && k < scale; ++k) {
            if (value > UINT64_MAX / 10) {
                fits = false;
            } else {
                value *= 10;
            }
        }
        // A whole number that does not fit is still a success, with just `value` to represent it.
        if (fits) {
            number.whole = true;
            number.magnitude = value;
        }
    }
    return number;
}

std::u16string FormatTextNumber(double value, int digits) {
    if (value == 0) value = 0;  // no "-0"
    char text[64];
    // G drops trailing zeros and changes to an exponent when it is below -4 or not below `digits`:
    // with 15 digits, 1e14 is written out and 1e15 becomes "1E+15".
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace pal
