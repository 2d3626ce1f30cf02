/*
 * Checks the base of the device library, which is whole-file replacement, a profile shared between
 * threads and the device clock, and then the test kit built around it: frozen clocks, temporary
 * devices, golden files and build paths. Most tests make a temporary folder or device and read
 * results back from disk or through the current device. The current device, the frozen clock and
 * the environment variables belong to the whole process, so the order in which a test sets, reads
 * and restores them matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildPaths.h"
#include "FrozenClock.h"
#include "GoldenFile.h"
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
    // The two texts differ in letter and in length, so a mixed or cut-off file equals neither.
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
    // Which thread writes last is left open, so either text will do as long as it is whole.
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    // No temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(Device, ProfileReadWhileAnotherThreadUpdatesIt) {
    pal::testing::TempDevice device;
    const pal::Profile& first = pal::Device::Current().GetProfile();
    // A copy of the text, so the last check compares the old reference with something the updates
    // cannot touch.
    const std::string firstOem = first.oemInfo;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            const pal::Profile& p = pal::Device::Current().GetProfile();
            // In a lambda, a failed ASSERT leaves only the lambda: the reader stops, the test is
            // marked as failed and the updates go on.
            ASSERT_FALSE(p.oemInfo.empty());
        }
    });
    for (int i = 0; i < 100; ++i) {
        // The profile is copied, changed and handed over whole. The one that the reader may be
        // looking at is not edited here.
        pal::Profile p = pal::Device::Current().GetProfile();
        // The 64 extra characters make the text too long for the space inside a usual std::string,
        // so it lives on the heap and each version has a buffer of its own.
        p.oemInfo = "Updated device number " + std::to_string(i) + std::string(64, 'x');
        p.clockOffsetSeconds = i;
        ASSERT_TRUE(pal::Device::Current().UpdateProfile(p));
    }
    // The reader loops until it sees this flag, so it must be set before the join.
    done = true;
    reader.join();
    auto saved = pal::Profile::Load(device.Root() / "profile.ini");
    ASSERT_TRUE(saved.has_value());
    // The loop counts from 0 to 99, so 99 is the last update, both on disk and in memory.
    EXPECT_EQ(saved->clockOffsetSeconds, 99);
    EXPECT_EQ(pal::Device::Current().GetProfile().clockOffsetSeconds, 99);
    // A reference taken before the updates still reads the version it named.
    EXPECT_EQ(first.oemInfo, firstOem);
}

TEST(DeviceClock, ParsesOnlyRealLocalTimes) {
    // In UTC local time has no offset, so the first moment of 1970 must give exactly the Unix
    // epoch constant.
    pal::testing::TempDevice device("pocketpc", [](pal::Profile& p) { p.timeZone = "UTC"; });
    // 2008 is a leap year and 2007 is not, April has 30 days, and the hours end at 23. The seconds
    // may be left out.
    EXPECT_TRUE(pal::DeviceClock::ParseLocalIso("2008-02-29T12:00:00").has_value());
    EXPECT_TRUE(pal::DeviceClock::ParseLocalIso("2026-12-31T23:30").has_value());
    EXPECT_FALSE(pal::DeviceClock::ParseLocalIso("2007-02-29T12:00:00").has_value());
    EXPECT_FALSE(pal::DeviceClock::ParseLocalIso("2026-04-31").has_value());
    EXPECT_FALSE(pal::DeviceClock::ParseLocalIso("2026-12-31T24:00").has_value());
    // 1 January 1970 00:00 UTC.
    EXPECT_EQ(pal::DeviceClock::ParseLocalIso("1970-01-01T00:00:00"),
              std::optional<pal::FileTime100ns>(pal::kFileTimeUnixEpoch));
}

// The test kit's own pieces: the frozen clock, the test device's profile
// facts, the golden files.

pal::FileTime100ns Utc(const char* local) { return *pal::DeviceClock::ParseLocalIso(local); }

TEST(FrozenClock, StandsStillForItsScopeAndLeavesTheClockAsItFoundIt) {
    pal::testing::TempDevice device("pocketpc", {{"TimeZone", "Europe/Berlin"}});
    ASSERT_FALSE(pal::DeviceClock::FrozenAt().has_value());
    {
        pal::testing::FrozenClock clock("2026-12-31T23:30:00");
        // Utc reads its text as local time on the current device, here in Berlin, just as the
        // frozen clock does. It uses the parsed result unchecked, so its text must be a real time.
        EXPECT_EQ(pal::DeviceClock::NowUtc(), Utc("2026-12-31T23:30:00"));
        clock.Advance(std::chrono::seconds(90));
        EXPECT_EQ(pal::DeviceClock::NowUtc(), Utc("2026-12-31T23:31:30"));
        {
            // A guard inside another puts the outer one's time back.
            pal::testing::FrozenClock inner("2027-01-01T00:00:00");
            EXPECT_EQ(pal::DeviceClock::NowUtc(), Utc("2027-01-01T00:00:00"));
        }
        // What comes back is the outer clock's advanced time, 23:30:00 plus 90 seconds, and not
        // the time it was made with.
        EXPECT_EQ(pal::DeviceClock::NowUtc(), Utc("2026-12-31T23:31:30"));
        // Berlin is two hours ahead of UTC in July and one hour in December, so Set has to work
        // out the offset anew.
        clock.Set("2026-07-01T12:00");
        EXPECT_EQ(pal::DeviceClock::NowUtc(), Utc("2026-07-01T12:00:00"));
    }
    EXPECT_FALSE(pal::DeviceClock::FrozenAt().has_value()) << "the clock runs again";
    // 2026 has no 29 February. A constructor that throws gets no destructor call, so it must not
    // leave the clock frozen, as the next line checks.
    EXPECT_THROW(pal::testing::FrozenClock("2026-02-29T10:00"), std::invalid_argument);
    EXPECT_FALSE(pal::DeviceClock::FrozenAt().has_value());
}

TEST(TempDevice, ProfileFactsAreSetInTheProfileFilesWords) {
    {
        pal::testing::TempDevice device("pocketpc-vga", {{"TimeZone", "UTC"}, {"Dpi", "128"}, {"Phone", "no"}});
        const pal::Profile& p = pal::Device::Current().GetProfile();
        EXPECT_EQ(p.timeZone, "UTC");
        EXPECT_EQ(p.dpi, 128);
        EXPECT_FALSE(p.phone);
        EXPECT_EQ(p.screenWidth, 480) << "the rest is the named profile's";
    }
    // A misspelt fact would otherwise leave the device as it was.
    EXPECT_THROW(pal::testing::TempDevice("pocketpc", {{"Timezone", "UTC"}}), std::invalid_argument);
    EXPECT_THROW(pal::testing::TempDevice("pocketpc", {{"Dpi", "many"}}), std::invalid_argument);
}

// The golden files of one test, in a source tree of its own.
class GoldenFiles : public ::testing::Test {
protected:
    // Relative golden paths now resolve inside the temporary tree. The update switch is cleared
    // because, if inherited from the caller, it would rewrite goldens where these tests expect a
    // mismatch.
    GoldenFiles() {
        ::setenv("PALVERO_SOURCE_DIR", tree.Path().c_str(), 1);
        ::unsetenv("PALVERO_UPDATE_GOLDEN");
    }
    std::string Text(const std::string& relative) { return Read(tree.Path() / relative); }
    // Makes the parent folders first, since the tree starts empty and a stream does not create
    // them.
    void Write(const std::string& relative, const std::string& content) {
        std::filesystem::create_directories((tree.Path() / relative).parent_path());
        std::ofstream(tree.Path() / relative, std::ios::binary) << content;
    }
    bool Exists(const std::string& relative) { return std::filesystem::exists(tree.Path() / relative); }

    // Members are built before the constructor's body runs, so the path is already there when the
    // constructor puts it in the environment.
    pal::testing::TempFolder tree;
};

TEST_F(GoldenFiles, ADifferentTextFailsAtItsFirstDifferingLineAndIsSavedBesideTheGolden) {
    Write("tests/x/golden/out.dat.txt", "one\ntwo\nthree\n");
    const auto result = pal::testing::MatchesGoldenText("one\n2\nthree\n", "tests/x/golden/out.dat.txt");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("line 2: expected \"two\", got \"2\""), std::string::npos)
        << result.message();
    // Only the last extension moves: out.dat.txt is saved beside it as out.dat.actual.txt.
    EXPECT_EQ(Text("tests/x/golden/out.dat.actual.txt"), "one\n2\nthree\n");
    // A later match takes the stale output away.
    EXPECT_TRUE(pal::testing::MatchesGoldenText("one\ntwo\nthree\n", "tests/x/golden/out.dat.txt"));
    EXPECT_FALSE(Exists("tests/x/golden/out.dat.actual.txt"));
    // A missing last newline is a difference too.
    EXPECT_FALSE(pal::testing::MatchesGoldenText("one\ntwo\nthree", "tests/x/golden/out.dat.txt"));
}

TEST_F(GoldenFiles, AMissingGoldenFailsUnlessTheGoldensAreBeingRewritten) {
    // Without the update switch a missing golden is a failure, not a first recording, but the text
    // is still saved for comparison.
    EXPECT_FALSE(pal::testing::MatchesGoldenText("new\n", "tests/x/golden/new.txt"));
    EXPECT_EQ(Text("tests/x/golden/new.actual.txt"), "new\n");
    ::setenv("PALVERO_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(pal::testing::MatchesGoldenText("new\n", "tests/x/golden/new.txt"));
    ::unsetenv("PALVERO_UPDATE_GOLDEN");
    EXPECT_EQ(Text("tests/x/golden/new.txt"), "new\n");
    EXPECT_FALSE(Exists("tests/x/golden/new.actual.txt"));
    // Matched again with the switch off, so this time the golden on disk decides.
    EXPECT_TRUE(pal::testing::MatchesGoldenText("new\n", "tests/x/golden/new.txt"));
}

TEST_F(GoldenFiles, PicturesDifferingInOnePixelSayWhichAndHowMany) {
    // Three pixels wide and two high, stored row by row from the top.
    pal::testing::Picture picture{3, 2, {0x000000, 0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF}};
    ::setenv("PALVERO_UPDATE_GOLDEN", "1", 1);
    ASSERT_TRUE(pal::testing::MatchesGoldenPicture(picture, "tests/x/golden/frame.png"));
    ::unsetenv("PALVERO_UPDATE_GOLDEN");
    EXPECT_TRUE(pal::testing::MatchesGoldenPicture(picture, "tests/x/golden/frame.png")) << "it reads back exactly";
    // Index 4 in rows of three is x = 4 % 3 = 1 and y = 4 / 3 = 1, the (1, 1) of the message. Only
    // the last digit of the blue value changes, so a comparison with any tolerance would miss it.
    picture.pixels[4] = 0xAABBCD;
    const auto result = pal::testing::MatchesGoldenPicture(picture, "tests/x/golden/frame.png");
    ASSERT_FALSE(result);
    EXPECT_NE(
        std::string(result.message()).find("1 of 6 pixels differ; the first at (1, 1): expected #AABBCC, got #AABBCD"),
        std::string::npos)
        << result.message();
    EXPECT_EQ(pal::testing::ReadPng(std::filesystem::path(tree.Path()) / "tests/x/golden/frame.actual.png"), picture);
    // Eight pixels against six: a different size must fail by itself, without a pixel by pixel
    // comparison.
    const pal::testing::Picture wider{4, 2, std::vector<std::uint32_t>(8, 0)};
    EXPECT_FALSE(pal::testing::MatchesGoldenPicture(wider, "tests/x/golden/frame.png"));
}

// Started by hand, outside CTest, a test still finds the build and the
// source tree it was built from.
TEST(BuildPaths, WithoutCTestsVariablesTheyAreFoundFromTheExecutable) {
    // Read while the variables may still be set, both to compare with what is found without them
    // and to put them back at the end.
    const std::filesystem::path build = pal::testing::BuildDir();
    const std::filesystem::path source = pal::testing::SourceDir();
    ::unsetenv("PALVERO_BUILD_DIR");
    ::unsetenv("PALVERO_SOURCE_DIR");
    // Compared in canonical form, because a path found from the executable may be spelled
    // differently, for example through a symbolic link.
    EXPECT_EQ(std::filesystem::canonical(pal::testing::BuildDir()), std::filesystem::canonical(build));
    EXPECT_EQ(std::filesystem::canonical(pal::testing::SourceDir()), std::filesystem::canonical(source));
    EXPECT_TRUE(std::filesystem::exists(pal::testing::SourceDir() / "platform" / "testing" / "BuildPaths.h"));
    ::setenv("PALVERO_BUILD_DIR", build.c_str(), 1);
    ::setenv("PALVERO_SOURCE_DIR", source.c_str(), 1);
}

}  // namespace
