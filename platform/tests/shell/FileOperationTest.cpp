// SHFileOperationW deleting files and folders: folders with their content,
// wildcards, the root refused, and links removed without being followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDevice.h"
#include "platform/kernel.h"
#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// Deletes through SHFileOperationW using device paths, then looks at the host's file system to see
// what is gone. Delete builds the request and returns the call's error code, with 0 for success,
// while Exists asks the host directly and so does not depend on the code being tested. Tests first
// write their files under the fixture's device folder.
class FileOperations : public pal::testing::DeviceTest {
protected:
    int Delete(const std::u16string& paths, UINT function = FO_DELETE) {
        std::u16string list = paths;
        // The pFrom list ends each path with a null and the whole list with one more. The local
        // copy must live until the call returns, since pFrom points into it.
        list.push_back(u'\0');
        list.push_back(u'\0');
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = function;
        operation.pFrom = list.c_str();
        operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
        return SHFileOperationW(&operation);
    }
    bool Exists(const std::string& relative) const {
        std::error_code error;
        // Looks at a link itself, not its target, so a link left behind counts as existing even if
        // its target is gone. The error_code form keeps a missing path from throwing.
        return fs::symlink_status(device_.HostPath(relative), error).type() != fs::file_type::not_found;
    }
};

TEST_F(FileOperations, DeletesFilesAndFoldersWithTheirContent) {
    device_.WriteHostFile("Images/Appt/apptbkg.bmp", "x");
    device_.WriteHostFile("Images/Appt/Old/older.bmp", "x");
    device_.WriteHostFile("Images/Task/taskbkg.bmp", "x");
    EXPECT_EQ(Delete(u"\\images\\APPT"), 0);  // names match in any case
    EXPECT_FALSE(Exists("Images/Appt"));
    EXPECT_TRUE(Exists("Images/Task/taskbkg.bmp"));
    EXPECT_EQ(Delete(u"\\Images\\Task\\taskbkg.bmp"), 0);
    EXPECT_FALSE(Exists("Images/Task/taskbkg.bmp"));
    // Deleting the last file in a folder leaves the folder.
    EXPECT_TRUE(Exists("Images/Task"));
}

TEST_F(FileOperations, WildcardsDeleteTheMatchingEntries) {
    device_.WriteHostFile("Icons/a.ico", "x");
    device_.WriteHostFile("Icons/b.ICO", "x");
    device_.WriteHostFile("Icons/readme.txt", "x");
    EXPECT_EQ(Delete(u"\\Icons\\*.ico"), 0);
    EXPECT_FALSE(Exists("Icons/a.ico"));
    EXPECT_FALSE(Exists("Icons/b.ICO"));
    EXPECT_TRUE(Exists("Icons/readme.txt"));
}

TEST_F(FileOperations, FailuresAreReported) {
    EXPECT_EQ(Delete(u"\\nothing.bmp"), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Delete(u"\\"), static_cast<int>(ERROR_ACCESS_DENIED));
    // A path climbing above the root is refused with the same code as the root itself.
    EXPECT_EQ(Delete(u"\\..\\..\\etc"), static_cast<int>(ERROR_ACCESS_DENIED));
    device_.WriteHostFile("keep.txt", "x");
    EXPECT_EQ(Delete(u"\\keep.txt", FO_COPY), static_cast<int>(ERROR_INVALID_PARAMETER));
    // An operation other than deleting must be refused without touching the file.
    EXPECT_TRUE(Exists("keep.txt"));
    EXPECT_EQ(SHFileOperationW(nullptr), static_cast<int>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileOperations, LinksAreRemovedAndNeverFollowed) {
    // The link targets live outside the device folder, so a delete that followed a link would show
    // up as a lost file here.
    pal::testing::TempFolder outside;
    std::ofstream(outside.Path() / "precious.txt") << "keep me";
    fs::create_directories(outside.Path() / "tree");
    std::ofstream(outside.Path() / "tree" / "leaf.txt") << "keep me too";
    device_.WriteHostFile("Themes/Blue/colors.dat", "x");
    // One link to a file and one to a folder, because a recursive delete could handle the first
    // correctly and still descend into the second.
    fs::create_symlink(outside.Path() / "precious.txt", device_.HostPath("Themes/Blue/file-link"));
    fs::create_directory_symlink(outside.Path() / "tree", device_.HostPath("Themes/Blue/folder-link"));
    EXPECT_EQ(Delete(u"\\Themes\\Blue"), 0);
    EXPECT_FALSE(Exists("Themes/Blue"));
    EXPECT_TRUE(fs::exists(outside.Path() / "precious.txt"));
    EXPECT_TRUE(fs::exists(outside.Path() / "tree" / "leaf.txt"));
}

}  // namespace
