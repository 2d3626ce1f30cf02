/*
 * Checks where a device's bus folder lies and which folders are accepted for it. The path tests
 * set or clear XDG_RUNTIME_DIR through EnvironmentGuard and compare what BusFolderPathFor returns.
 * The others hand PrepareBusFolder folders made in a scratch folder; it returns an empty text on
 * success and a non-empty one on refusal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "TempDevice.h"
#include "device/BusFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const char* value) : name_(name) {
        // The old value is copied, since the pointer from getenv may not outlast the change below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        // A variable that was not set before is removed again, not left as an empty text.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(BusFolderTest, OneFolderPerDeviceRootAndUser) {
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", nullptr);
    const fs::path a = pal::BusFolderPathFor("/home/ann/device");
    EXPECT_EQ(a, pal::BusFolderPathFor("/home/ann/device"));
    EXPECT_NE(a, pal::BusFolderPathFor("/home/ann/device2"));
    EXPECT_EQ(a.parent_path(), fs::temp_directory_path());
    const std::string name = a.filename().string();
    // Searching backwards from position 0 can match only at the start, so 0 means the name has
    // this prefix.
    EXPECT_EQ(name.rfind("palvero-" + std::to_string(::geteuid()) + "-bus-", 0), 0u) << name;
    // Linux allows 108 bytes for a socket path, so at most 89 here leave 19 for the slash, the
    // socket's name and the final zero.
    EXPECT_LT(a.string().size(), 90u) << "room for a socket name within sockaddr_un";
}

TEST(BusFolderTest, TheRuntimeFolderIsUsedWhenItIsOurs) {
    pal::testing::TempFolder runtimeFolder;
    {
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", runtimeFolder.Path().c_str());
        EXPECT_EQ(pal::BusFolderPathFor("/d").parent_path(), runtimeFolder.Path());
    }
    {
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", (runtimeFolder.Path() / "missing").c_str());
        EXPECT_EQ(pal::BusFolderPathFor("/d").parent_path(), fs::temp_directory_path());
    }
    {
        EnvironmentGuard runtime("XDG_RUNTIME_DIR", "relative/path");
        EXPECT_EQ(pal::BusFolderPathFor("/d").parent_path(), fs::temp_directory_path());
    }
}

TEST(BusFolderTest, OnlyAPrivateFolderOfOursIsAccepted) {
    pal::testing::TempFolder scratch;
    const fs::path made = scratch.Path() / "bus";
    ASSERT_EQ(pal::PrepareBusFolder(made), "");
    struct stat info {};
    ASSERT_EQ(::lstat(made.c_str(), &info), 0);
    // The mask keeps the setuid, setgid and sticky bits too, so 0700 must be the whole mode.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(pal::PrepareBusFolder(made), "") << "an existing good folder is fine";

    // Some modes differ by a single bit: 0701 lets others pass through, and 01700 only adds the
    // sticky bit.
    for (mode_t loose : {0755, 0770, 0701, 0711, 01700}) {
        const fs::path folder = scratch.Path() / ("loose" + std::to_string(loose));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // mkdir's mode is narrowed by the umask, chmod's is not, so the exact mode is set
        // afterwards.
        ASSERT_EQ(::chmod(folder.c_str(), loose), 0);
        EXPECT_NE(pal::PrepareBusFolder(folder), "") << std::oct << loose;
    }

    const fs::path link = scratch.Path() / "link";
    fs::create_directory_symlink(made, link);
    // The target was accepted above, so the link itself is the reason for the refusal.
    EXPECT_NE(pal::PrepareBusFolder(link), "") << "a link could lead anywhere";

    const fs::path file = scratch.Path() / "file";
    { std::ofstream(file) << "x"; }
    EXPECT_NE(pal::PrepareBusFolder(file), "");
}

TEST(BusFolderTest, AFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    pal::testing::TempFolder scratch;
    const fs::path folder = scratch.Path() / "theirs";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_NE(pal::PrepareBusFolder(folder), "");
}

}  // namespace
