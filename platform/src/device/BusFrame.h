// The device bus's one message form: a request (a topic naming what to do and
// a payload of bytes) or the reply to one. Only bytes cross: a payload holds
// integers and texts written by BusPayloadWriter, never a pointer.
//
// Layout (integers little-endian):
//   0  4  magic "PVB1"
//   4  1  kind (1 request, 2 reply)
//   5  1  0
//   6  2  status (replies: BusFrameStatus; requests: 0)
//   8  4  topic length (1 to kMaxTopic for requests, 0 for replies)
//  12  4  payload length (at most kMaxPayload)
//  16     topic bytes (printable ASCII without spaces), then payload bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pal {

enum class BusFrameKind : std::uint8_t { Request = 1, Reply = 2 };
enum class BusFrameStatus : std::uint16_t { Ok = 0, NoHandler = 1, HandlerFailed = 2 };

class BusFrame {
public:
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr std::size_t kMaxTopic = 128;
    static constexpr std::size_t kMaxPayload = 16u << 20;

    enum class Parsed { Complete, NeedMore, Invalid };

    static BusFrame Request(std::string topic, std::vector<std::uint8_t> payload);
    static BusFrame Reply(BusFrameStatus status, std::vector<std::uint8_t> payload = {});

    BusFrameKind kind = BusFrameKind::Request;
    BusFrameStatus status = BusFrameStatus::Ok;
    std::string topic;
    std::vector<std::uint8_t> payload;

    // False when the frame breaks the limits above.
    bool IsValid() const;
    std::vector<std::uint8_t> Encode() const;
    // Reads one frame from the front of `bytes`, which came from a peer and is
    // checked before use. On Complete, *frame and *consumed are set.
    static Parsed Parse(std::span<const std::uint8_t> bytes, BusFrame* frame, std::size_t* consumed);
    static bool IsValidTopic(const std::string& topic);
};

}  // namespace pal
