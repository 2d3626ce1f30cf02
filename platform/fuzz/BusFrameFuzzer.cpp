// Feeds the device bus's frame reader what a peer may write on a
// connection: the input is read as a stream of frames, a byte more at a
// time when the reader asks for more, as the listener and the client read
// it. Each frame read is encoded again and must read back the same, and its
// payload is read as integers and texts in the order its topic's letters
// pick. No device is needed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "device/BusFrame.h"
#include "device/BusPayloadReader.h"

namespace {

void ReadPayload(const pal::BusFrame& frame) {
    pal::BusPayloadReader in(frame.payload);
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    std::int64_t i64 = 0;
    std::string text;
    std::u16string wide;
    const std::string script = frame.topic.empty() ? std::string("awt") : frame.topic;
    for (char step : script) {
        switch (static_cast<unsigned char>(step) % 5) {
            case 0: in.U32(&u32); break;
            case 1: in.U64(&u64); break;
            case 2: in.I64(&i64); break;
            case 3: in.Text(&text); break;
            default: in.Wide(&wide); break;
        }
    }
    static_cast<void>(in.Finished());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const std::uint8_t> stream(data, size);
    // How much of the stream has arrived: the reader sees it grow.
    std::size_t arrived = 0;
    for (;;) {
        pal::BusFrame frame;
        std::size_t consumed = 0;
        const auto parsed = pal::BusFrame::Parse(stream.first(arrived), &frame, &consumed);
        if (parsed == pal::BusFrame::Parsed::Invalid) break;
        if (parsed == pal::BusFrame::Parsed::NeedMore) {
            if (arrived == stream.size()) break;
            // Only the magic and the header are worth feeding byte by byte.
            arrived = arrived < pal::BusFrame::kHeaderSize ? arrived + 1 : stream.size();
            continue;
        }
        if (consumed == 0 || consumed > arrived || !frame.IsValid()) __builtin_trap();
        const auto encoded = frame.Encode();
        if (encoded.size() != consumed || !std::equal(encoded.begin(), encoded.end(), stream.begin())) __builtin_trap();
        ReadPayload(frame);
        stream = stream.subspan(consumed);
        arrived = 0;
    }
    return 0;
}
