/*
 * Appends values to one byte buffer in call order, with no type tags, so the reader must ask for
 * the same types in the same sequence.
 */
#include "device/BusPayloadWriter.h"

namespace pal {

BusPayloadWriter& BusPayloadWriter::U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
}

BusPayloadWriter& BusPayloadWriter::U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
}

// The cast keeps the bit pattern: -1 goes out as eight 0xFF bytes, and I64 on the reading side
// turns them back into -1.
BusPayloadWriter& BusPayloadWriter::I64(std::int64_t value) { return U64(static_cast<std::uint64_t>(value)); }

BusPayloadWriter& BusPayloadWriter::Text(std::string_view utf8) {
    U32(static_cast<std::uint32_t>(utf8.size()));
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
    return *this;
}

BusPayloadWriter& BusPayloadWriter::Wide(std::u16string_view text) {
    // Counts units, not bytes: u"ab" is written as length 2 and then 61 00 62 00.
    U32(static_cast<std::uint32_t>(text.size()));
    for (char16_t unit : text) {
        bytes_.push_back(static_cast<std::uint8_t>(unit));
        bytes_.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return *this;
}

}  // namespace pal
