/*
 * Checks the bus's frames and the payloads inside them. Frames are encoded and parsed back whole,
 * cut short or with altered bytes; Parse answers Complete, NeedMore or Invalid, and on Complete
 * also how many bytes the frame took. The payload tests chain values into a writer and read them
 * back in the same order, where one failed read makes the reader fail for good.
 */
#include <gtest/gtest.h>

#include "device/BusFrame.h"
#include "device/BusPayloadReader.h"
#include "device/BusPayloadWriter.h"

namespace {

using pal::BusFrame;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(BusFrameTest, RequestAndReplyRoundTripAndArriveInPieces) {
    // A request with a topic, a reply without payload, and a reply whose 70000 bytes do not fit a
    // 16-bit length.
    for (const BusFrame& frame :
         {BusFrame::Request("window.post", Bytes("abc")), BusFrame::Reply(pal::BusFrameStatus::NoHandler),
          BusFrame::Reply(pal::BusFrameStatus::Ok, std::vector<std::uint8_t>(70000, 7))}) {
        ASSERT_TRUE(frame.IsValid());
        std::vector<std::uint8_t> bytes = frame.Encode();
        BusFrame parsed;
        std::size_t used = 0;
        // The cuts go 0, 1, 2, 4, 7, 11, 17, 26 and so on: dense in the header, sparse later, so
        // the large frame needs few rounds.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 2) {
            ASSERT_EQ(BusFrame::Parse({bytes.data(), cut}, &parsed, &used), BusFrame::Parsed::NeedMore) << cut;
        }
        bytes.push_back(0xAA);  // the start of whatever follows
        ASSERT_EQ(BusFrame::Parse(bytes, &parsed, &used), BusFrame::Parsed::Complete);
        // The extra byte is not counted, so a caller can drop `used` bytes and go on with the next
        // frame.
        EXPECT_EQ(used, bytes.size() - 1);
        EXPECT_EQ(parsed.kind, frame.kind);
        EXPECT_EQ(parsed.status, frame.status);
        EXPECT_EQ(parsed.topic, frame.topic);
        EXPECT_EQ(parsed.payload, frame.payload);
    }
}

TEST(BusFrameTest, MalformedFramesAreRejectedFromTheirHeader) {
    const std::vector<std::uint8_t> good = BusFrame::Request("a.b", Bytes("xy")).Encode();
    struct Row {
        const char* edge;
        std::size_t offset;
        std::uint8_t value;
    };
    // Each row changes one byte of a good frame, so that byte alone causes the refusal. The topic
    // "a.b" starts at offset 16, right after the header; offset 15 is the highest byte of the
    // payload length.
    const Row rows[] = {
        {"wrong magic", 0, 'X'},
        {"unknown kind", 4, 9},
        {"reserved byte set", 5, 1},
        {"topic longer than allowed", 8, 200},
        {"payload length beyond the limit", 15, 0x7f},
        {"a request carrying a status", 6, 1},
        {"a topic with a space", 16, ' '},
        {"a topic with a control character", 17, '\n'},
    };
    for (const Row& row : rows) {
        std::vector<std::uint8_t> bytes = good;
        bytes[row.offset] = row.value;
        BusFrame parsed;
        std::size_t used = 0;
        EXPECT_EQ(BusFrame::Parse(bytes, &parsed, &used), BusFrame::Parsed::Invalid) << row.edge;
    }
    // A huge claimed payload is refused at once, not waited for.
    std::vector<std::uint8_t> header(good.begin(), good.begin() + BusFrame::kHeaderSize);
    // The length is stored lowest byte first: ff ff ff 01 reads as 0x01ffffff, one byte short of
    // 32 MiB.
    header[12] = header[13] = header[14] = 0xff;
    header[15] = 0x01;  // 32 MiB
    BusFrame parsed;
    std::size_t used = 0;
    EXPECT_EQ(BusFrame::Parse(header, &parsed, &used), BusFrame::Parsed::Invalid);
    // Two correct first bytes may still become a frame, while the three wrong ones below never
    // can.
    EXPECT_EQ(BusFrame::Parse({good.data(), 2}, &parsed, &used), BusFrame::Parsed::NeedMore);
    std::vector<std::uint8_t> junk = {'G', 'E', 'T'};
    EXPECT_EQ(BusFrame::Parse(junk, &parsed, &used), BusFrame::Parsed::Invalid) << "refused before a header is whole";
}

TEST(BusFrameTest, TopicsArePrintableWordsOfLimitedLength) {
    EXPECT_TRUE(BusFrame::IsValidTopic("window.find-by-class"));
    EXPECT_FALSE(BusFrame::IsValidTopic(""));
    EXPECT_FALSE(BusFrame::IsValidTopic("two words"));
    // One character over the limit.
    EXPECT_FALSE(BusFrame::IsValidTopic(std::string(BusFrame::kMaxTopic + 1, 'a')));
    EXPECT_FALSE(BusFrame::IsValidTopic("caf\xc3\xa9"));
    // A reply carries no topic and is valid all the same, though an empty topic is refused for
    // itself.
    EXPECT_TRUE(BusFrame::Reply(pal::BusFrameStatus::Ok).IsValid());
}

TEST(BusPayloadTest, IntegersAndTextsRoundTrip) {
    auto bytes = pal::BusPayloadWriter()
                     .U32(0x801E)
                     .U64(0x1122334455667788ull)
                     .I64(-42)
                     .Text("Corv.Palvero")
                     .Wide(u"\u00e9t\u00e9")
                     .Take();
    pal::BusPayloadReader in(bytes);
    std::uint32_t message = 0;
    std::uint64_t handle = 0;
    std::int64_t lParam = 0;
    std::string className;
    std::u16string title;
    // The reads must follow the order of the writes; && stops at the first one that fails.
    ASSERT_TRUE(in.U32(&message) && in.U64(&handle) && in.I64(&lParam) && in.Text(&className) && in.Wide(&title));
    EXPECT_TRUE(in.Finished());
    EXPECT_EQ(message, 0x801Eu);
    EXPECT_EQ(handle, 0x1122334455667788ull);
    EXPECT_EQ(lParam, -42);
    EXPECT_EQ(className, "Corv.Palvero");
    EXPECT_EQ(title, u"\u00e9t\u00e9");
}

TEST(BusPayloadTest, ShortOrLyingPayloadsFailCleanly) {
    auto bytes = pal::BusPayloadWriter().Text("abcdef").Take();
    // The length stands before the text, so its first byte now claims at least 255 bytes where six
    // follow.
    bytes[0] = 0xff;  // claims a longer text than there is
    pal::BusPayloadReader lying(bytes);
    std::string text;
    EXPECT_FALSE(lying.Text(&text));
    std::uint32_t value = 0;
    // Enough bytes remain for a U32, so only the earlier failure can make this read fail.
    EXPECT_FALSE(lying.U32(&value)) << "a failed reader stays failed";
    EXPECT_FALSE(lying.Finished());

    std::vector<std::uint8_t> three = {1, 2, 3};
    pal::BusPayloadReader shortOne(three);
    EXPECT_FALSE(shortOne.U32(&value));

    // The first four bytes are the number 1, and the 9 is left over: the read succeeds but
    // Finished does not.
    std::vector<std::uint8_t> five = {1, 0, 0, 0, 9};
    pal::BusPayloadReader extra(five);
    EXPECT_TRUE(extra.U32(&value));
    EXPECT_FALSE(extra.Finished()) << "bytes left over";
}

}  // namespace
