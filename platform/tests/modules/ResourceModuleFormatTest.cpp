// The resource-module reader against damaged files: every file is either
// rejected or read with every text inside the file and terminated.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "ModulesTestSupport.h"

namespace pal::testing {
namespace {

// The bytes in a buffer aligned for UTF-16, as the loader keeps them.
class AlignedBytes {
public:
    // The division rounds down and the added unit makes up for it: 5 bytes get 3 units, and an
    // empty file still gets one, so data() never points to nothing.
    explicit AlignedBytes(const std::string& bytes)
        : storage_(std::make_unique<char16_t[]>(bytes.size() / 2 + 1)), size_(bytes.size()) {
        std::memcpy(storage_.get(), bytes.data(), bytes.size());
    }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(storage_.get()); }
    // The exact number of bytes, not the rounded storage, so that the reader is held to the file's
    // real end.
    size_t size() const { return size_; }

private:
    std::unique_ptr<char16_t[]> storage_;
    size_t size_;
};

// The texts in the result point into these bytes, so the bytes must outlive it. Callers that look
// at the texts keep them in a named variable.
std::optional<ParsedResourceModule> Parse(const AlignedBytes& bytes, std::string* why = nullptr) {
    return ParseResourceModule(bytes.data(), bytes.size(), why);
}

// What holds for any module the reader accepts.
void ExpectSound(const ParsedResourceModule& module, const AlignedBytes& bytes) {
    // The ASSERT macros return from this function only, so a caller that loops has to ask for a
    // fatal failure itself.
    const unsigned char* end = bytes.data() + bytes.size();
    for (size_t i = 0; i < module.texts.size(); ++i) {
        const auto& t = module.texts[i];
        const auto* first = reinterpret_cast<const unsigned char*>(t.text);
        ASSERT_GE(first, bytes.data());
        // The length counts UTF-16 units without the terminator, hence one more unit and two bytes
        // each. This has to hold before the next line may read the terminator.
        ASSERT_LE(first + (t.length + 1) * 2, end);
        ASSERT_EQ(t.text[t.length], 0);
        if (i > 0) {
            // Strictly rising, so no id occurs twice.
            ASSERT_GT(t.id, module.texts[i - 1].id);
        }
    }
}

// Writes the low byte first whatever the host's byte order: 40 becomes 28 00 00 00 in hexadecimal.
void Put32(std::string& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(ResourceModuleFormat, AWellFormedModuleReadsBack) {
    AlignedBytes bytes(BuildResourceModule(0x0409, SampleTexts()));
    auto module = Parse(bytes);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->language, 0x0409);
    ASSERT_EQ(module->texts.size(), SampleTexts().size());
    size_t i = 0;
    // The map runs through its ids in ascending order, the same order the module keeps, so a plain
    // index can follow along.
    for (const auto& [id, text] : SampleTexts()) {
        EXPECT_EQ(module->texts[i].id, id);
        EXPECT_EQ(std::u16string(module->texts[i].text, module->texts[i].length), text);
        ++i;
    }
    AlignedBytes empty(BuildResourceModule(0x0407, {}));
    ASSERT_TRUE(Parse(empty));
    EXPECT_TRUE(Parse(empty)->texts.empty());
}

TEST(ResourceModuleFormat, EveryTruncatedFileIsRejected) {
    std::string whole = BuildResourceModule(0x0409, SampleTexts());
    for (size_t size = 0; size < whole.size(); ++size) {
        AlignedBytes bytes(whole.substr(0, size));
        EXPECT_FALSE(Parse(bytes)) << "cut to " << size << " bytes";
    }
}

TEST(ResourceModuleFormat, DamagedFieldsAreRejected) {
    const std::string good = BuildResourceModule(0x0409, {{1, u"ab"}, {2, u"cd"}});
    // Layout: header 24, two entries of 12 from 24, texts from 48: "ab\0" at 0, "cd\0" at 6.
    struct Case {
        const char* what;
        size_t at;
        std::uint32_t value;
    };
    // An entry holds its id, text offset and length, four bytes each, so 24, 28 and 32 belong to
    // the first and 36, 40 and 44 to the second. The text area is 12 bytes long and ends the file,
    // so 14 is already too long. Some values are chosen to wrap in 32 bits: a length of 0x7FFFFFFF
    // plus its terminator, times two, would come out as 0 and seem to fit.
    const Case cases[] = {
        {"magic", 0, 0x4D525650 ^ 1},
        {"version", 4, 2},
        {"huge count", 8, 0xFFFFFFFFu},
        {"count past the table", 8, 3},
        {"table before the header's end", 12, 8},
        {"table past the end", 12, 0xFFFFFFF0u},
        {"text area overlapping the table", 16, 40},
        {"odd text area", 16, 49},
        {"text area too long", 20, 14},
        {"text area wrapping around", 20, 0xFFFFFFFFu},
        {"ids out of order", 36, 1},
        {"odd text offset", 28, 1},
        {"text offset past the area", 40, 0xFFFFFFFEu},
        {"length past the area", 32, 0x7FFFFFFFu},
        {"length missing its terminator", 44, 1},
        {"length running over the terminator", 32, 3},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        // Only the byte at 4 changes here; Put32 would also overwrite the three after it.
        if (std::string_view(c.what) == "version") {
            bytes[4] = 2;
        } else {
            Put32(bytes, c.at, c.value);
        }
        std::string why;
        EXPECT_FALSE(Parse(AlignedBytes(bytes), &why)) << c.what;
    }
    std::string zeroInside = good;
    zeroInside[48 + 2] = 0;  // "a\0" then the terminator: a 0 inside the text
    zeroInside[48 + 3] = 0;
    EXPECT_FALSE(Parse(AlignedBytes(zeroInside))) << "0 inside a text";
    // The undamaged module is accepted, so the refusals above come from the damage and not from
    // the sample.
    EXPECT_TRUE(Parse(AlignedBytes(good)));
}

TEST(ResourceModuleFormat, RandomlyDamagedFilesAreRejectedOrSound) {
    const std::string good = BuildResourceModule(0x0409, SampleTexts());
    const unsigned seed = std::random_device{}();
    // The seed differs in every run; printing it with a failure lets the same damage be made
    // again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0: bytes[at] = static_cast<char>(random()); break;                           // any byte
                case 1: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;  // one bit
                case 2: bytes.resize(at); break;                                                  // cut short
            }
            // Leaves the loop of changes, as the next one would take a remainder by a size of 0.
            // The empty file is still parsed below.
            if (bytes.empty()) break;
        }
        AlignedBytes aligned(bytes);
        if (auto module = Parse(aligned)) {
            ++accepted;
            ExpectSound(*module, aligned);
            // Without this the rounds would go on after a failure in ExpectSound, which ends only
            // that function.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    // Recorded and not checked, because how many damaged files are still acceptable depends on the
    // seed.
    RecordProperty("accepted", accepted);
}

}  // namespace
}  // namespace pal::testing
