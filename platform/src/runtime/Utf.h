// Conversions between the device's UTF-16 text and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace pal {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(const WCHAR* text);  // null gives ""
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);
// Narrow text of the C runtime: UTF-8 when it is valid UTF-8, else Latin-1.
std::u16string NarrowToUtf16(std::string_view text);
bool IsValidUtf8(std::string_view text);

inline std::u16string_view View(const WCHAR* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace pal
