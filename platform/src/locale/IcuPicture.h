// Converts ICU (CLDR) date and time patterns into the platform's pictures:
// "EEEE, d. MMMM y" becomes "dddd, d. MMMM yyyy", "h:mm:ss a" "h:mm:ss tt".
// Fields the platform's pictures cannot show (time zones, fractions of a
// second, week numbers) are left out with the separator before them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pal {

struct PictureToken {
    bool field = false;
    char16_t letter = 0;  // a field: d M y g h H m s t
    int count = 0;        // a field: how often the letter repeats
    std::u16string text;  // a literal: the text it shows
};

// `fullYear` turns a two-digit year into "yyyy" (the platform's short dates
// show the century).
std::vector<PictureToken> ConvertIcuPattern(std::u16string_view pattern, bool fullYear);

// The picture of the tokens, literals quoted where they hold letters.
std::u16string JoinPicture(const std::vector<PictureToken>& tokens);

}  // namespace pal
