// The device's UTF-16 text and the host's UTF-8, for a test's messages and
// comparisons: the layer's own conversions.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace pal::testing {

// An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(const WCHAR* text);  // null gives ""
// An invalid sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace pal::testing
