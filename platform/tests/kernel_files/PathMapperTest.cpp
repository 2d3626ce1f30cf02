/*
 * Checks how device paths are turned into host paths below a temporary device root, and how file
 * names are matched against wildcard patterns. The fixture builds a small tree with mixed-case
 * names, and table rows then ask for those entries in other spellings and compare the error code
 * and the normalised device path. A second table adds symbolic links to the tree and expects those
 * that leave the root to be refused. The pattern tests are plain string comparisons and need no
 * device.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempDevice.h"
#include "device/PathMapper.h"
#include "runtime/Utf.h"

namespace {

using pal::MappedPath;
using pal::PathUse;

class PathMapperTest : public pal::testing::DeviceTest {
protected:
    // The stored spelling matters: the tests ask for these entries in other cases and expect
    // exactly these names back.
    void SetUp() override {
        device_.WriteHostFile("Program Files/Palvero/palvero.dat", "x");
        std::filesystem::create_directories(device_.HostPath("Windows"));
    }
    // Supplies link targets that do not lie below the device root.
    pal::testing::TempFolder outside_;
};

struct MapCase {
    const char* name;
    const WCHAR* path;
    PathUse use;
    DWORD error;
    const char16_t* device;  // expected normalised device path on success
};

TEST_F(PathMapperTest, MapsAndNormalisesPaths) {
    // The table row keeps only the pointer from longPath.c_str(), so longPath must outlive the
    // table.
    const std::u16string longName(300, u'a');
    const std::u16string longPath = u"\\" + longName;
    const MapCase cases[] = {
        {"root", u"\\", PathUse::Any, ERROR_SUCCESS, u"\\"},
        {"stored case kept", u"\\PROGRAM FILES\\palvero\\PALVERO.DAT", PathUse::Any, ERROR_SUCCESS,
         u"\\Program Files\\Palvero\\palvero.dat"},
        {"missing part keeps the asked case", u"\\program files\\New Folder\\X.txt", PathUse::Any, ERROR_SUCCESS,
         u"\\Program Files\\New Folder\\X.txt"},
        {"forward slashes and doubled separators", u"\\windows//sub\\\\file", PathUse::Any, ERROR_SUCCESS,
         u"\\Windows\\sub\\file"},
        {"relative means from the root", u"windows", PathUse::Any, ERROR_SUCCESS, u"\\Windows"},
        {"dot-dot inside the root", u"\\Windows\\..\\Program Files\\.\\Palvero", PathUse::Any, ERROR_SUCCESS,
         u"\\Program Files\\Palvero"},
        {"dot-dot past the root", u"\\..\\etc\\passwd", PathUse::Any, ERROR_ACCESS_DENIED, nullptr},
        {"dot-dot past the root later", u"\\Windows\\..\\..\\x", PathUse::Any, ERROR_ACCESS_DENIED, nullptr},
        {"host absolute path", u"/etc/passwd", PathUse::Any, ERROR_ACCESS_DENIED, nullptr},
        {"empty", u"", PathUse::Any, ERROR_PATH_NOT_FOUND, nullptr},
        {"drive letter", u"C:\\Windows", PathUse::Any, ERROR_INVALID_NAME, nullptr},
        {"wildcard outside a pattern", u"\\Windows\\*.txt", PathUse::Any, ERROR_INVALID_NAME, nullptr},
        {"wildcard in a pattern", u"\\Windows\\*.txt", PathUse::Pattern, ERROR_SUCCESS, u"\\Windows\\*.txt"},
        {"wildcard in a folder of a pattern", u"\\Win*\\a.txt", PathUse::Pattern, ERROR_INVALID_NAME, nullptr},
        {"too long", longPath.c_str(), PathUse::Any, ERROR_FILENAME_EXCED_RANGE, nullptr},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        MappedPath out;
        EXPECT_EQ(pal::MapDevicePath(c.path, out, c.use), c.error);
        // Rows that expect an error hold a null device pointer, from which no string may be built,
        // so the output is compared only on success.
        if (c.error == ERROR_SUCCESS) {
            EXPECT_EQ(out.device, std::u16string(c.device));
            // Mapping the host path back must give the same device path. This also holds for names
            // that do not exist yet and for a wildcard in the last part.
            EXPECT_EQ(pal::DevicePathOf(out.host), out.device);
        }
    }
    // A null path gives the same error as an empty one. The use argument is left to its default
    // here.
    MappedPath out;
    EXPECT_EQ(pal::MapDevicePath(nullptr, out), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(PathMapperTest, CaseInsensitiveLookupFindsTheHostEntry) {
    MappedPath out;
    ASSERT_EQ(pal::MapDevicePath(u"\\program files\\PALVERO\\Palvero.Dat", out), static_cast<DWORD>(ERROR_SUCCESS));
    // The host path must carry the stored spelling, because a case-sensitive host file system
    // would not find the file under the spelling that was asked for.
    EXPECT_EQ(out.host, device_.HostPath("Program Files/Palvero/palvero.dat"));
    EXPECT_FALSE(out.isRoot);
}

TEST_F(PathMapperTest, LinksLeavingTheRootAreRefused) {
    std::filesystem::create_directories(outside_.Path() / "dir");
    std::filesystem::create_directory_symlink(outside_.Path() / "dir", device_.HostPath("Escape"));
    // The table asks for this link as HOSTNAME, so the lookup ignoring case has to find the link
    // before its target can be judged.
    std::filesystem::create_symlink("/etc/hostname", device_.HostPath("hostname"));
    // The target would lie inside the root but does not exist. Such a link is refused as well,
    // both by itself and as a folder in a longer path.
    std::filesystem::create_symlink(device_.Root() / "no-such-target", device_.HostPath("Dangling"));
    // Shows that links are not refused as such: the target is inside the root, so even a file that
    // does not exist below it maps successfully.
    std::filesystem::create_directory_symlink(device_.HostPath("Windows"), device_.HostPath("Inside"));

    const struct {
        const char* name;
        const WCHAR* path;
        DWORD error;
    } cases[] = {
        {"folder link out of the root", u"\\Escape", ERROR_ACCESS_DENIED},
        {"file below a folder link out", u"\\escape\\new.txt", ERROR_ACCESS_DENIED},
        {"file link out of the root", u"\\HOSTNAME", ERROR_ACCESS_DENIED},
        {"dangling link", u"\\Dangling", ERROR_ACCESS_DENIED},
        {"below a dangling link", u"\\Dangling\\x", ERROR_ACCESS_DENIED},
        {"link that stays inside", u"\\Inside\\file.txt", ERROR_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MappedPath out;
        EXPECT_EQ(pal::MapDevicePath(c.path, out), c.error);
    }
}

struct PatternCase {
    const char16_t* name;
    const char16_t* pattern;
    bool matches;
};

// A pattern must cover the whole name, so "*.ico" refuses "a.ico.bak". A trailing ".*" also
// accepts a name without a dot: "README" matches "*.*" and "palvero" matches "palvero.*", but
// "palveros" does not. For "abcabc" against "*abc" the star has to give up the first "abc" and
// take the second. Case is ignored beyond ASCII too, as the accented row shows.
TEST(MatchesPattern, WildcardsIgnoringCase) {
    const PatternCase cases[] = {
        {u"palvero.dat", u"*.*", true},
        {u"README", u"*.*", true},
        {u"anything", u"*", true},
        {u"Icon.ICO", u"*.ico", true},
        {u"icon.icon", u"*.ico", false},
        {u"a.ico.bak", u"*.ico", false},
        {u"ico", u"*.ico", false},
        {u"x.ico", u"?.ico", true},
        {u"xy.ico", u"?.ico", false},
        {u"Theme1", u"theme?", true},
        {u"Palvero.exe.0409.mui", u"palvero.exe.*.mui", true},
        {u"palvero", u"palvero.*", true},
        {u"palveros", u"palvero.*", false},
        {u"abcabc", u"*abc", true},
        {u"abcab", u"*abc", false},
        {u"aXbXc", u"a*b*c", true},
        {u"\u00e9t\u00e9.txt", u"\u00c9T\u00c9.TXT", true},
        {u"", u"*", true},
        {u"a", u"", false},
    };
    for (const PatternCase& c : cases) {
        // The names are UTF-16, so they are converted to UTF-8 to be readable in the failure
        // trace.
        SCOPED_TRACE(pal::ToUtf8(std::u16string(c.name)) + " ~ " + pal::ToUtf8(std::u16string(c.pattern)));
        EXPECT_EQ(pal::MatchesPattern(c.name, c.pattern), c.matches);
    }
}

}  // namespace
