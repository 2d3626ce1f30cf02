/*
 * Converts a text to its stream form and back: a 4-byte little-endian count, the UTF-16 units low
 * byte first, then a two-byte zero.
 */
#include "pim/store/PropValue.h"

#include <cstring>

namespace pal::pim {

// "Hi" gives 4 + 2 * 3 = 10 bytes: 02 00 00 00 48 00 69 00 00 00.
std::vector<std::uint8_t> BodyStreamOfText(const std::u16string& text) {
    const auto count = static_cast<std::uint32_t>(text.size());
    std::vector<std::uint8_t> stream(4 + 2 * (text.size() + 1), 0);
    for (int i = 0; i < 4; ++i) stream[i] = static_cast<std::uint8_t>(count >> (8 * i));
    for (std::size_t i = 0; i < text.size(); ++i) {
        stream[4 + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xff);
        stream[5 + 2 * i] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return stream;
}

// Leaves *text untouched unless the whole stream is valid. The shortest valid stream is 6 bytes,
// the empty text.
bool TextOfBodyStream(const std::vector<std::uint8_t>& stream, std::u16string* text) {
    if (stream.size() < 6 || stream.size() % 2 != 0) return false;
    std::uint32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= static_cast<std::uint32_t>(stream[i]) << (8 * i);
    // The size must match the count exactly, which keeps the reads below in bounds.
    if (stream.size() != 4 + 2 * (static_cast<std::size_t>(count) + 1)) return false;
    std::u16string out(count, u'\0');
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<char16_t>(stream[4 + 2 * i] | (stream[5 + 2 * i] << 8));
        if (out[i] == 0) return false;  // a text holds no zeros before its end
    }
    if (stream[4 + 2 * count] != 0 || stream[5 + 2 * count] != 0) return false;
    *text = std::move(out);
    return true;
}

}  // namespace pal::pim
