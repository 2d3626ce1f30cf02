/*
 * Builds and checks bus frames and converts them to and from bytes. Encode and Parse mirror each
 * other at fixed header offsets; Parse applies IsValid itself, while Encode relies on its caller
 * having done so. Parse works on whatever has arrived so far: a reader keeps appending bytes and
 * calls it again from the start of the buffer until the answer is no longer NeedMore.
 */
#include "device/BusFrame.h"

#include <cstring>

namespace pal {

namespace {

constexpr std::uint8_t kMagic[4] = {'P', 'V', 'B', '1'};

void PutU16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
    // Shifting instead of copying memory gives the same byte order on every host: 0x0102 is stored
    // as 02 01 00 00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t GetU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t GetU32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return v;
}

}  // namespace

BusFrame BusFrame::Request(std::string topic, std::vector<std::uint8_t> payload) {
    BusFrame frame;
    frame.kind = BusFrameKind::Request;
    frame.topic = std::move(topic);
    frame.payload = std::move(payload);
    return frame;
}

BusFrame BusFrame::Reply(BusFrameStatus status, std::vector<std::uint8_t> payload) {
    BusFrame frame;
    frame.kind = BusFrameKind::Reply;
    frame.status = status;
    frame.payload = std::move(payload);
    return frame;
}

bool BusFrame::IsValidTopic(const std::string& topic) {
    if (topic.empty() || topic.size() > kMaxTopic) return false;
    for (unsigned char c : topic) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

bool BusFrame::IsValid() const {
    if (payload.size() > kMaxPayload) return false;
    // A request has no status to report, so anything but Ok marks it broken; a reply in turn must
    // not carry a topic.
    if (kind == BusFrameKind::Request) return status == BusFrameStatus::Ok && IsValidTopic(topic);
    if (kind != BusFrameKind::Reply || !topic.empty()) return false;
    return status == BusFrameStatus::Ok || status == BusFrameStatus::NoHandler ||
           status == BusFrameStatus::HandlerFailed;
}

std::vector<std::uint8_t> BusFrame::Encode() const {
    std::vector<std::uint8_t> bytes(kHeaderSize + topic.size() + payload.size());
    std::memcpy(bytes.data(), kMagic, 4);
    bytes[4] = static_cast<std::uint8_t>(kind);
    bytes[5] = 0;
    PutU16(&bytes[6], static_cast<std::uint16_t>(status));
    PutU32(&bytes[8], static_cast<std::uint32_t>(topic.size()));
    PutU32(&bytes[12], static_cast<std::uint32_t>(payload.size()));
    std::memcpy(bytes.data() + kHeaderSize, topic.data(), topic.size());
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!payload.empty()) std::memcpy(bytes.data() + kHeaderSize + topic.size(), payload.data(), payload.size());
    return bytes;
}

BusFrame::Parsed BusFrame::Parse(std::span<const std::uint8_t> bytes, BusFrame* frame, std::size_t* consumed) {
    // Reject a bad header as soon as its bytes are there, before waiting for
    // (or allocating) a body of whatever size it claims.
    if (bytes.empty()) return Parsed::NeedMore;
    // Compares only the magic bytes present: "PV" goes on to NeedMore, while "PX" is Invalid after
    // two bytes.
    const std::size_t magicBytes = std::min<std::size_t>(bytes.size(), 4);
    if (std::memcmp(bytes.data(), kMagic, magicBytes) != 0) return Parsed::Invalid;
    if (bytes.size() < kHeaderSize) return Parsed::NeedMore;
    const std::uint8_t kind = bytes[4];
    const std::uint32_t topicSize = GetU32(&bytes[8]);
    const std::uint32_t payloadSize = GetU32(&bytes[12]);
    // Both lengths are capped before they are added, so total is at most 16 + 128 + 16777216 =
    // 16777360 and cannot overflow.
    if ((kind != 1 && kind != 2) || bytes[5] != 0 || topicSize > kMaxTopic || payloadSize > kMaxPayload) {
        return Parsed::Invalid;
    }
    const std::size_t total = kHeaderSize + topicSize + payloadSize;
    if (bytes.size() < total) return Parsed::NeedMore;
    BusFrame parsed;
    parsed.kind = static_cast<BusFrameKind>(kind);
    parsed.status = static_cast<BusFrameStatus>(GetU16(&bytes[6]));
    parsed.topic.assign(reinterpret_cast<const char*>(bytes.data() + kHeaderSize), topicSize);
    parsed.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + topicSize),
                          bytes.begin() + static_cast<std::ptrdiff_t>(total));
    // Catches what the header check let through, such as an unknown status, a topic with a space
    // or a request without a topic. *frame is still untouched here, so a caller sees no half-read
    // frame.
    if (!parsed.IsValid()) return Parsed::Invalid;
    *frame = std::move(parsed);
    *consumed = total;
    return Parsed::Complete;
}

}  // namespace pal
