// Writes a bus payload: integers (little-endian, fixed widths) and texts
// (a 32-bit length, then the units). Pointers have no place in it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pal {

class BusPayloadWriter {
public:
    BusPayloadWriter& U32(std::uint32_t value);
    BusPayloadWriter& U64(std::uint64_t value);
    BusPayloadWriter& I64(std::int64_t value);
    BusPayloadWriter& Text(std::string_view utf8);
    BusPayloadWriter& Wide(std::u16string_view text);
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pal
