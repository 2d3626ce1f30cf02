// Picture headers read before decoding: sizes of each format, damaged and
// random data handled without reading outside it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "PictureFiles.h"
#include "imaging/PictureHeader.h"

namespace {

using pal::imaging::PictureFormat;
using pal::imaging::ReadPictureHeader;

// Small files are built in memory, some are damaged on purpose, and the header reader is asked for
// format and size from a pointer and a length. It answers with an optional value: a header when
// the data makes sense, nothing when it does not. The tests go from sound files through single
// broken fields to random bytes, and they check both what is accepted and what is refused.
TEST(PictureHeader, ReadsTheSizeOfEachFormat) {
    auto pixel = pal::testing::TwoHalves(37, 0xFF102030, 0xFF405060);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        PictureFormat format;
    } rows[] = {
        {"bmp", pal::testing::MakeBmp(37, 11, pixel), PictureFormat::Bmp},
        {"png", pal::testing::MakePng(37, 11, pixel), PictureFormat::Png},
        {"gif", pal::testing::MakeGif(37, 11, pixel), PictureFormat::Gif},
        {"jpeg", pal::testing::MakeJpeg(37, 11, pixel), PictureFormat::Jpeg},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto header = ReadPictureHeader(row.bytes.data(), row.bytes.size());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->format, row.format);
        EXPECT_EQ(header->width, 37);
        EXPECT_EQ(header->height, 11);
        // Every shorter prefix either reads the same size or nothing.
        for (size_t n = 0; n < row.bytes.size(); ++n) {
            // Here n is the length the reader is told, from 0 up to one byte short of the file. A
            // cut inside the size field must not yield a width made of half the bytes.
            auto prefix = ReadPictureHeader(row.bytes.data(), n);
            if (prefix) {
                EXPECT_EQ(prefix->width, 37);
            }
        }
    }
}

TEST(PictureHeader, TopDownBitmapsHaveAPositiveHeight) {
    auto bmp = pal::testing::MakeBmp(3, 5, pal::testing::TwoHalves(3, 0xFF000000, 0xFF000000));
    const int32_t negative = -5;
    // The height is at byte 22: 14 bytes of file header, then 4 of header size and 4 of width. A
    // negative height marks rows stored from the top down, and the reader has to give its
    // magnitude.
    std::memcpy(&bmp[22], &negative, 4);
    auto header = ReadPictureHeader(bmp.data(), bmp.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->height, 5);
}

TEST(PictureHeader, JpegSegmentsThatRunPastTheEndAreRefused) {
    // SOI, then an APP0 segment whose length runs past the data.
    const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 1, 2, 3};
    // The length bytes 0x40 0x00 mean 16384, but only 5 bytes are left, counting the length
    // itself.
    EXPECT_FALSE(ReadPictureHeader(bytes.data(), bytes.size()));
    // Scan data before any frame header.
    const std::vector<uint8_t> scan = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0, 0};
    // The scan segment's length of 2 is valid, so the refusal comes from the missing frame header,
    // the only place a JPEG states its size.
    EXPECT_FALSE(ReadPictureHeader(scan.data(), scan.size()));
}

// Each row overwrites one 32-bit field of a sound file: byte 10 holds the offset of the pixels, 14
// the size of the info header, 46 the number of colours used. Most limits are tested as a pair,
// the last value accepted and the first refused, such as 256 and 257 colours.
TEST(PictureHeader, BmpHeadersThatWouldSizeTheDecodersBuffersAreRefused) {
    const auto bmp = pal::testing::MakeBmp(6, 4, pal::testing::TwoHalves(6, 0xFF000000, 0xFFFFFFFF));
    struct Row {
        const char* name;
        size_t offset;
        uint32_t value;
        bool read;
    } rows[] = {
        {"a full colour table", 46, 256, true},
        {"more colours than a table holds", 46, 257, false},
        {"a colour count that overflows", 46, 0xF3000000u, false},
        {"the largest header defined", 14, 124, true},
        {"a larger header", 14, 125, false},
        {"a header of gigabytes", 14, 0xFFFFFFF0u, false},
        {"pixels at the end of the file", 10, static_cast<uint32_t>(bmp.size()), true},
        {"pixels past the end of the file", 10, static_cast<uint32_t>(bmp.size() + 1), false},
        {"pixels gigabytes away", 10, 0x5900001Au, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row keeps one row's damage out of the next.
        auto bytes = bmp;
        std::memcpy(&bytes[row.offset], &row.value, 4);
        EXPECT_EQ(ReadPictureHeader(bytes.data(), bytes.size()).has_value(), row.read);
    }
}

TEST(PictureHeader, RandomDataAfterEachSignatureIsHandled) {
    // The seed differs on each run and is shown when a check fails; put that number here to repeat
    // the run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const std::vector<std::vector<uint8_t>> signatures = {
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {0xFF, 0xD8, 0xFF}, {'G', 'I', 'F', '8', '9', 'a'}, {'B', 'M'}};
    for (int round = 0; round < 4000; ++round) {
        // The rounds take the four signatures in turn, 1000 rounds each. With 0 to 63 bytes added,
        // some inputs are a bare signature.
        std::vector<uint8_t> bytes = signatures[static_cast<size_t>(round) % signatures.size()];
        const size_t extra = random() % 64;
        for (size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<uint8_t>(random()));
        // Only the bytes given are read (AddressSanitizer checks the heap copy's bounds).
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        auto header = ReadPictureHeader(exact.data(), exact.size());
        if (header) {
            // Whatever the data, a header that is returned must have sides of at least 1, so
            // callers need not check for zero or negative sizes.
            EXPECT_GE(header->width, 1);
            EXPECT_GE(header->height, 1);
        }
    }
}

}  // namespace
