// Reads a bus payload written by BusPayloadWriter. The bytes came from
// another process: every read checks that they are there and fails, leaving
// the reader failed, when they are not.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pal {

class BusPayloadReader {
public:
    // The reader refers to `bytes`, which must outlive it.
    explicit BusPayloadReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    explicit BusPayloadReader(std::vector<std::uint8_t>&&) = delete;

    bool U32(std::uint32_t* value);
    bool U64(std::uint64_t* value);
    bool I64(std::int64_t* value);
    bool Text(std::string* utf8);
    bool Wide(std::u16string* text);
    // True when every byte was read and no read failed.
    bool Finished() const { return ok_ && offset_ == bytes_.size(); }
    bool Ok() const { return ok_; }

private:
    bool Take(std::size_t count, const std::uint8_t** at);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace pal
