// The platform's date and time pictures, rendered with a locale's names.
//
// Quoting: a single quote starts literal text, which runs to the next single
// quote; two quotes inside literal text give one apostrophe ("'o''clock'"),
// so "''''" gives one apostrophe and "''" an empty text. A quote left open
// runs to the end. Characters that are no picture letters stand for
// themselves.
#pragma once

#include <string>
#include <string_view>

#include "locale/LocaleData.h"
#include "platform/types.h"

namespace pal {

// Date letters: d dd (day), ddd dddd (weekday, from the date itself),
// M MM MMM MMMM (month; the full name in its genitive form when the picture
// also shows the day number), y (last digit) yy (two digits) yyy+ (the whole
// year), g gg (era). The time fields of `date` are not read.
std::u16string FormatDatePicture(const LocaleData& locale, const SYSTEMTIME& date, std::u16string_view picture);

// Time letters: h hh H HH m mm s ss t tt, shaped by the TIME_* flags. A field
// the flags leave out goes with the text that joins it to the field before
// (or, for a leading field, to the field after).
std::u16string FormatTimePicture(const LocaleData& locale, const SYSTEMTIME& time, std::u16string_view picture,
                                 DWORD flags);

}  // namespace pal
