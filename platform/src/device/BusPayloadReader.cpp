/*
 * Reads payload values in the order they were written, each through Take, the one place that
 * checks bounds and moves the offset. The first failure is permanent, so a caller can chain reads
 * and test the outcome once.
 */
#include "device/BusPayloadReader.h"

namespace pal {

bool BusPayloadReader::Take(std::size_t count, const std::uint8_t** at) {
    // offset_ never passes the size, so the subtraction cannot wrap, whereas offset_ + count
    // could.
    if (!ok_ || count > bytes_.size() - offset_) {
        ok_ = false;
        return false;
    }
    *at = bytes_.data() + offset_;
    offset_ += count;
    return true;
}

bool BusPayloadReader::U32(std::uint32_t* value) {
    const std::uint8_t* at = nullptr;
    if (!Take(4, &at)) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    *value = v;
    return true;
}

bool BusPayloadReader::U64(std::uint64_t* value) {
    const std::uint8_t* at = nullptr;
    if (!Take(8, &at)) return false;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    *value = v;
    return true;
}

bool BusPayloadReader::I64(std::int64_t* value) {
    std::uint64_t v = 0;
    if (!U64(&v)) return false;
    *value = static_cast<std::int64_t>(v);
    return true;
}

bool BusPayloadReader::Text(std::string* utf8) {
    std::uint32_t size = 0;
    const std::uint8_t* at = nullptr;
    if (!U32(&size) || !Take(size, &at)) return false;
    utf8->assign(reinterpret_cast<const char*>(at), size);
    return true;
}

bool BusPayloadReader::Wide(std::u16string* text) {
    std::uint32_t count = 0;
    const std::uint8_t* at = nullptr;
    // count is in 16-bit units and is widened before doubling: 0x80000001 doubled in 32 bits would
    // wrap to 2. Take also comes before resize, so a false count allocates nothing.
    if (!U32(&count) || !Take(std::size_t{count} * 2, &at)) return false;
    text->resize(count);
    for (std::uint32_t i = 0; i < count; ++i) (*text)[i] = static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
    return true;
}

}  // namespace pal
