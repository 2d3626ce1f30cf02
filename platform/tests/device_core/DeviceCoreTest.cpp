#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDevice.h"
#include "device/AtomicFile.h"
#include "device/Device.h"
#include "device/DeviceClock.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AtomicFile, ConcurrentWritersEachReplaceTheWholeFile) {
    pal::testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "state.ini";
    const std::string contents[2] = {std::string(5000, 'a'), std::string(7000, 'b')};
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 200; ++i)
                if (!pal::WriteFileAtomically(file, contents[w])) ++failures;
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures.load(), 0);
    std::string last = Read(file);
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    // No temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(Device, ProfileReadWhileAnotherThreadUpdatesIt) {
    pal::testing::TempDevice device;
    const pal::Profile& first = pal::Device::Current().GetProfile();
    const std::string firstOem = first.oemInfo;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            const pal::Profile& p = pal::Device::Current().GetProfile();
            ASSERT_FALSE(p.oemInfo.empty());
        }
    });
    for (int i = 0; i < 100; ++i) {
        pal::Profile p = pal::Device::Current().GetProfile();
        p.oemInfo = "Updated device number " + std::to_string(i) + std::string(64, 'x');
        p.clockOffsetSeconds = i;
        ASSERT_TRUE(pal::Device::Current().UpdateProfile(p));
    }
    done = true;
    reader.join();
    auto saved = pal::Profile::Load(device.Root() / "profile.ini");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->clockOffsetSeconds, 99);
    EXPECT_EQ(pal::Device::Current().GetProfile().clockOffsetSeconds, 99);
    // A reference taken before the updates still reads the version it named.
    EXPECT_EQ(first.oemInfo, firstOem);
}

TEST(DeviceClock, ParsesOnlyRealLocalTimes) {
    pal::testing::TempDevice device("pocketpc", [](pal::Profile& p) { p.timeZone = "UTC"; });
    EXPECT_TRUE(pal::DeviceClock::ParseLocalIso("2008-02-29T12:00:00").has_value());
    EXPECT_TRUE(pal::DeviceClock::ParseLocalIso("2026-12-31T23:30").has_value());
    EXPECT_FALSE(pal::DeviceClock::ParseLocalIso("2007-02-29T12:00:00").has_value());
    EXPECT_FALSE(pal::DeviceClock::ParseLocalIso("2026-04-31").has_value());
    EXPECT_FALSE(pal::DeviceClock::ParseLocalIso("2026-12-31T24:00").has_value());
    // 1 January 1970 00:00 UTC.
    EXPECT_EQ(pal::DeviceClock::ParseLocalIso("1970-01-01T00:00:00"),
              std::optional<pal::FileTime100ns>(pal::kFileTimeUnixEpoch));
}

}  // namespace
