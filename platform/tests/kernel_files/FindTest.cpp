/*
 * Checks directory searches: which entries a pattern finds, their order and data, and the error
 * codes when a search fails or ends. FindAll runs a whole search and collects the results, Names
 * reduces them to names for comparison, and the fixture supplies a small folder tree. The snapshot
 * test steps through a search by hand, because it has to change the folder between two steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "TempDevice.h"
#include "platform/kernel.h"
#include "runtime/Utf.h"

namespace {

using pal::testing::MakeDeviceFile;
using pal::testing::ScopedHandle;

struct Found {
    std::string name;
    DWORD attributes;
    // The low 32 bits of the size, which is enough for the few bytes in these files.
    DWORD size;
};

// Every entry a search finds, in the order it reports them; the search's
// failure code when it finds nothing.
std::vector<Found> FindAll(const WCHAR* pattern, DWORD* error = nullptr) {
    std::vector<Found> out;
    WIN32_FIND_DATAW data;
    SetLastError(0);
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return out;
    }
    // FindFirstFileW has already filled in the first entry, so it is stored before the first
    // FindNextFileW call.
    do {
        out.push_back({pal::ToUtf8(data.cFileName), data.dwFileAttributes, data.nFileSizeLow});
    } while (FindNextFileW(find, &data));
    // Read before FindClose, which could change the last error. A complete listing therefore
    // reports ERROR_NO_MORE_FILES, not 0.
    if (error) *error = GetLastError();
    FindClose(find);
    return out;
}

std::vector<std::string> Names(const std::vector<Found>& found) {
    std::vector<std::string> names;
    for (const Found& f : found) names.push_back(f.name);
    return names;
}

class FindTest : public pal::testing::DeviceTest {
protected:
    // The names are edge cases for matching: an upper-case extension, a name with no dot, and
    // .icon, which merely begins like .ico. The sizes of 5, 2, 1 and 0 bytes tell the files apart.
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(u"\\Icons", nullptr));
        ASSERT_TRUE(MakeDeviceFile(u"\\Icons\\Red.ICO", "12345"));
        ASSERT_TRUE(MakeDeviceFile(u"\\Icons\\blue.ico", "12"));
        ASSERT_TRUE(MakeDeviceFile(u"\\Icons\\readme", "r"));
        ASSERT_TRUE(MakeDeviceFile(u"\\Icons\\x.icon", ""));
        ASSERT_TRUE(CreateDirectoryW(u"\\Icons\\Set One", nullptr));
        ASSERT_TRUE(CreateDirectoryW(u"\\Empty", nullptr));
    }
};

TEST_F(FindTest, ListsAFolderWithoutDotEntries) {
    DWORD error = 0;
    // The pattern *.* also has to match readme, which has no dot.
    std::vector<Found> all = FindAll(u"\\icons\\*.*", &error);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_FILES));
    // Names keep their stored case; the order ignores case.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"blue.ico", "readme", "Red.ICO", "Set One", "x.icon"}));
    // An ASSERT, because the indexed checks below would read past the end of a shorter list.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].attributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(all[0].size, 2u);
    EXPECT_EQ(all[2].size, 5u);
    EXPECT_EQ(all[3].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(Names(FindAll(u"\\Icons\\*")), Names(all));
    for (const Found& f : FindAll(u"\\*")) {
        EXPECT_NE(f.name, ".");
        EXPECT_NE(f.name, "..");
        EXPECT_EQ(f.attributes & FILE_ATTRIBUTE_INROM, 0u);
    }
}

TEST_F(FindTest, Wildcards) {
    const struct {
        const WCHAR* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {u"\\Icons\\*.ico", {"blue.ico", "Red.ICO"}},
        {u"\\ICONS\\R*", {"readme", "Red.ICO"}},
        {u"\\Icons\\????.ico", {"blue.ico"}},
        {u"\\Icons\\readme.*", {"readme"}},
        {u"\\Icons\\Set*", {"Set One"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(pal::ToUtf8(c.pattern));
        EXPECT_EQ(Names(FindAll(c.pattern)), c.names);
    }
}

TEST_F(FindTest, ANameWithoutWildcardsFindsThatEntry) {
    // Without a wildcard the folder itself is found, not its contents, and it is reported in its
    // stored spelling.
    std::vector<Found> folder = FindAll(u"\\ICONS");
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].name, "Icons");
    EXPECT_EQ(folder[0].attributes, FILE_ATTRIBUTE_DIRECTORY);
    std::vector<Found> file = FindAll(u"\\icons\\red.ico");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].name, "Red.ICO");
}

TEST_F(FindTest, FailuresAsThePlatformReportsThem) {
    // \Missing lacks just its last name, while \Missing\*.* lacks the folder to search, hence the
    // different codes. Wildcards are refused before the last part of a path, even though Ic* would
    // match Icons.
    const struct {
        const char* name;
        const WCHAR* pattern;
        DWORD error;
    } cases[] = {
        {"nothing matches", u"\\Icons\\*.bmp", ERROR_FILE_NOT_FOUND},
        {"empty folder", u"\\Empty\\*", ERROR_FILE_NOT_FOUND},
        {"missing entry", u"\\Missing", ERROR_FILE_NOT_FOUND},
        {"missing folder", u"\\Missing\\*.*", ERROR_PATH_NOT_FOUND},
        {"out of the root", u"\\..\\*", ERROR_ACCESS_DENIED},
        {"wildcard in a folder", u"\\Ic*\\*.ico", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD error = 0;
        EXPECT_TRUE(FindAll(c.pattern, &error).empty());
        EXPECT_EQ(error, c.error);
    }
    WIN32_FIND_DATAW data;
    EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FindTest, LinksLeavingTheRootAndHostOnlyNamesAreNotListed) {
    // This folder exists but holds no "none", so the second link points at nothing as well as
    // outside the root.
    pal::testing::TempFolder outside;
    std::filesystem::create_symlink("/etc/hostname", device_.HostPath("Icons/host.ico"));
    std::filesystem::create_symlink(outside.Path() / "none", device_.HostPath("Icons/dangling.ico"));
    // A link whose target lies within the root is listed under its own name.
    std::filesystem::create_symlink(device_.HostPath("Icons/blue.ico"), device_.HostPath("Icons/alias.ico"));
    // The byte 0xff can't occur in UTF-8, so this name has no device form. The escape ends at the
    // dot, which isn't a hex digit.
    device_.WriteHostFile("Icons/bad\xff.ico", "not UTF-8");
    EXPECT_EQ(Names(FindAll(u"\\Icons\\*.ico")), (std::vector<std::string>{"alias.ico", "blue.ico", "Red.ICO"}));
}

TEST_F(FindTest, TheSnapshotIsStableWhileTheFolderChanges) {
    WIN32_FIND_DATAW data;
    ScopedHandle find(FindFirstFileW(u"\\Icons\\*.ico", &data));
    ASSERT_TRUE(find.IsValid());
    EXPECT_EQ(pal::ToUtf8(data.cFileName), "blue.ico");
    // Red.ICO is deleted after the search began but before it was reported; it must still appear,
    // as the matches are fixed at the first call.
    ASSERT_TRUE(DeleteFileW(u"\\Icons\\Red.ico"));
    ASSERT_TRUE(FindNextFileW(find.Get(), &data));
    EXPECT_EQ(pal::ToUtf8(data.cFileName), "Red.ICO");
    EXPECT_FALSE(FindNextFileW(find.Get(), &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    // Release gives up ownership, so the ScopedHandle destructor doesn't close the handle a second
    // time.
    EXPECT_TRUE(FindClose(find.Release()));
}

}  // namespace
