/*
 * Forwards to the layer's conversions; the pal:: prefix keeps each function from calling itself.
 */
#include "Utf8.h"

#include "runtime/Utf.h"

namespace pal::testing {

std::string ToUtf8(std::u16string_view text) { return pal::ToUtf8(text); }

std::string ToUtf8(const WCHAR* text) { return pal::ToUtf8(text); }

std::u16string FromUtf8(std::string_view text) { return pal::FromUtf8(text); }

}  // namespace pal::testing
