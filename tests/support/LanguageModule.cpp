/*
 * Turns the bytes of a little-endian UTF-16 file into UTF-8.
 */
#include "LanguageModule.h"

#include "Utf8.h"

namespace programtest {

std::string Utf16FileToUtf8(const std::string& bytes) {
    std::u16string text;
    // Starts at 2 to step over the byte order mark; an odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return pal::testing::ToUtf8(text);
}

}  // namespace programtest
