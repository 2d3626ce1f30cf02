// Numbers in text, as OLE automation reads and writes them: blanks around,
// an optional sign, digits with ',' grouping, a '.' fraction and an exponent,
// or "&H" hexadecimal and "&O" octal. The separators are the C locale's, so
// that a value written in one locale reads the same in every other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Result.h"

namespace pal {

struct TextNumber {
    double value = 0;  // always set, rounded to the nearest double
    // Set when the text is a whole number of at most 64 bits: its magnitude,
    // exactly (hexadecimal and octal texts are always whole).
    bool whole = false;
    bool negative = false;
    std::uint64_t magnitude = 0;
    bool bitPattern = false;  // "&H"/"&O": the digits are a bit pattern of the target's width
};

// The number a text holds; DISP_E_TYPEMISMATCH when it holds none, and
// DISP_E_OVERFLOW when it is beyond a double (or, in "&H"/"&O" form, beyond
// 64 bits), as OLE automation reports them.
Result<TextNumber> ParseTextNumber(std::u16string_view text);

// A double with at most `digits` significant digits, as OLE automation shows
// it: "0.1", "-12.5", "1E+20".
std::u16string FormatTextNumber(double value, int digits);

}  // namespace pal
