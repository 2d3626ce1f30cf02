/*
 * Runs the Win32-style copy, move, delete, folder and attribute calls on a device file tree that
 * is stored in a host folder. The tests set up files through the device calls, run an operation,
 * and check its result and GetLastError. Where stored bytes or names matter, they also look at the
 * host side through device_. Device paths ignore case while the host side shows the stored
 * spelling, so the mixed spellings in the paths are part of what is tested. The table-driven tests
 * clear the last error before a call, so a code left by an earlier row can't pass for a fresh one.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "TempDevice.h"
#include "platform/kernel.h"

namespace {

using pal::testing::MakeDeviceFile;
using pal::testing::ReadDeviceFile;
using pal::testing::ScopedHandle;
using pal::testing::WriteAll;

// HostNames goes to the host folder directly and not through a device search, so it also shows
// entries that a search would filter out.
class FileOperationsTest : public pal::testing::DeviceTest {
protected:
    // Host names in a folder, to see that nothing was left behind.
    std::vector<std::string> HostNames(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(device_.HostPath(folder)))
            names.push_back(e.path().filename().string());
        // directory_iterator gives entries in no fixed order; sorting lets a test compare them
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The log handle stays open for the whole test, so both copies read a file that another handle
// holds with write access. The log's own share flags are what permit this.
TEST_F(FileOperationsTest, CopyWhileTheSourceIsOpenForWriting) {
    ASSERT_TRUE(CreateDirectoryW(u"\\Logs", nullptr));
    // The way a log is kept: open for reading and writing, shared both ways.
    ScopedHandle log(CreateFileW(u"\\Logs\\app.log", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(log.IsValid());
    ASSERT_TRUE(WriteAll(log.Get(), "line 1\r\nline 2\r\n"));
    ASSERT_TRUE(CopyFileW(u"\\Logs\\app.log", u"\\Logs\\app.log.old", FALSE));
    // The log has been neither closed nor flushed, so the copy has to see bytes written through a
    // handle that is still open.
    EXPECT_EQ(device_.ReadHostFile("Logs/app.log.old"), "line 1\r\nline 2\r\n");

    // Roll over: cut the log and write again, then copy over the old copy.
    ASSERT_EQ(SetFilePointer(log.Get(), 0, nullptr, FILE_BEGIN), 0u);
    // SetEndOfFile cuts at the current file position. The two 8-byte lines left it at 16, so
    // without the move to 0 nothing would be cut and the new text would follow the old.
    ASSERT_TRUE(SetEndOfFile(log.Get()));
    ASSERT_TRUE(WriteAll(log.Get(), "fresh\r\n"));
    ASSERT_TRUE(CopyFileW(u"\\logs\\APP.LOG", u"\\Logs\\App.Log.Old", FALSE));
    EXPECT_EQ(device_.ReadHostFile("Logs/app.log.old"), "fresh\r\n");
    // The target keeps its stored spelling although the second copy named it App.Log.Old:
    // replacing must neither rename it nor add a second file beside it.
    EXPECT_EQ(HostNames("Logs"), (std::vector<std::string>{"app.log", "app.log.old"}));
}

// A share mode of 0 shuts out other opens, even from the same process, so the copy fails when it
// tries to read the source.
TEST_F(FileOperationsTest, CopyHonoursTheSourcesShareMode) {
    ASSERT_TRUE(MakeDeviceFile(u"\\private.dat", "secret"));
    ScopedHandle exclusive(CreateFileW(u"\\private.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(exclusive.IsValid());
    EXPECT_FALSE(CopyFileW(u"\\private.dat", u"\\copy.dat", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The refusal must come before a target is created, or an empty copy.dat would be left.
    EXPECT_EQ(GetFileAttributesW(u"\\copy.dat"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOperationsTest, CopyErrors) {
    ASSERT_TRUE(MakeDeviceFile(u"\\a.txt", "A"));
    ASSERT_TRUE(MakeDeviceFile(u"\\b.txt", "B"));
    ASSERT_TRUE(CreateDirectoryW(u"\\Folder", nullptr));
    // The rows are expected to fail without side effects, so they can share the same two files and
    // folder in any order. "Onto itself" names one file in two spellings. "Out of the root" must
    // be refused, not folded back to \a.txt, which exists.
    const struct {
        const char* name;
        const WCHAR* from;
        const WCHAR* to;
        BOOL failIfExists;
        // Held as a DWORD, so the loop can compare it with GetLastError without the cast that the
        // bare ERROR_ constants get elsewhere.
        DWORD error;
    } cases[] = {
        {"target exists", u"\\a.txt", u"\\B.TXT", TRUE, ERROR_FILE_EXISTS},
        {"missing source", u"\\none.txt", u"\\c.txt", FALSE, ERROR_FILE_NOT_FOUND},
        {"source in a missing folder", u"\\Nowhere\\a.txt", u"\\c.txt", FALSE, ERROR_PATH_NOT_FOUND},
        {"target in a missing folder", u"\\a.txt", u"\\Nowhere\\c.txt", FALSE, ERROR_PATH_NOT_FOUND},
        {"a folder as the source", u"\\Folder", u"\\c.txt", FALSE, ERROR_ACCESS_DENIED},
        {"a folder as the target", u"\\a.txt", u"\\folder", FALSE, ERROR_ACCESS_DENIED},
        {"onto itself", u"\\a.txt", u"\\A.txt", FALSE, ERROR_SHARING_VIOLATION},
        {"out of the root", u"\\a.txt", u"\\..\\a.txt", FALSE, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_FALSE(CopyFileW(c.from, c.to, c.failIfExists));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Neither the refused overwrite nor the copy of a file onto itself may have cut or changed the
    // contents.
    EXPECT_EQ(device_.ReadHostFile("a.txt"), "A");
    EXPECT_EQ(device_.ReadHostFile("b.txt"), "B");
    // The same pair as in the first row, now with failIfExists off: this shows that the flag alone
    // caused the refusal.
    EXPECT_TRUE(CopyFileW(u"\\a.txt", u"\\b.txt", FALSE));
    EXPECT_EQ(device_.ReadHostFile("b.txt"), "A");
}

// Replacement must be all or nothing: a handle opened earlier keeps the old content, and a failed
// copy leaves the target untouched.
TEST_F(FileOperationsTest, CopyReplacesTheTargetAsAWhole) {
    ASSERT_TRUE(MakeDeviceFile(u"\\theme.dat", "old theme"));
    ASSERT_TRUE(MakeDeviceFile(u"\\source.dat", "new theme, longer"));
    // A reader of the target keeps reading the whole old file.
    ScopedHandle reader(pal::testing::OpenForReading(u"\\theme.dat", FILE_SHARE_READ | FILE_SHARE_WRITE));
    ASSERT_TRUE(reader.IsValid());
    ASSERT_TRUE(CopyFileW(u"\\source.dat", u"\\theme.dat", FALSE));
    char buffer[64];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(reader.Get(), buffer, sizeof buffer, &got, nullptr));
    // The buffer has no terminator, so the string is built from the count. Had the copy rewritten
    // the file in place, this read would give the 17 new bytes instead of the 9 old ones.
    EXPECT_EQ(std::string(buffer, got), "old theme");
    // A new open of the same path gets the new content while the earlier reader is still open on
    // the old.
    EXPECT_EQ(ReadDeviceFile(u"\\theme.dat"), "new theme, longer");

    // A copy that fails half-way leaves the target as it was and no trace.
    ::signal(SIGXFSZ, SIG_IGN);
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the
    // signal ignored, the write fails with an error instead. The 65536-byte source has to be made
    // before the limit drops to 4096, or making it would fail too.
    std::string big(64 * 1024, 'x');
    ASSERT_TRUE(MakeDeviceFile(u"\\big.dat", big));
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limit{4096, old.rlim_max};  // the soft limit alone, so that it can be lifted again
    // The limit applies to the whole process. Until it is restored, only EXPECT checks are used: a
    // failing ASSERT would leave the test with the limit still in force.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    SetLastError(0);
    EXPECT_FALSE(CopyFileW(u"\\big.dat", u"\\theme.dat", FALSE));
    // The last error is read before the limit is restored, so nothing in between can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(device_.ReadHostFile("theme.dat"), "new theme, longer");
    // The fragment marks a leftover of the failed copy; the message names the entry that carries
    // it.
    for (const std::string& name : HostNames("")) EXPECT_EQ(name.find(".~palvero"), std::string::npos) << name;
}

TEST_F(FileOperationsTest, CopyKeepsReadOnlyAndTheWriteTime) {
    ASSERT_TRUE(MakeDeviceFile(u"\\ro.ico", "icon"));
    // The third field is the day of the week, which SystemTimeToFileTime ignores; 29 is the day of
    // the month, valid because the year is a leap year.
    SYSTEMTIME st{2008, 2, 0, 29, 8, 30, 0, 0};
    FILETIME when;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &when));
    {
        // The inner scope closes this exclusive handle before the copy, which would otherwise meet
        // a sharing violation. The time is set before the file becomes read-only, since a
        // read-only file can't be opened for writing.
        ScopedHandle file(CreateFileW(u"\\ro.ico", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &when));
    }
    ASSERT_TRUE(SetFileAttributesW(u"\\ro.ico", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CopyFileW(u"\\ro.ico", u"\\copy.ico", FALSE));
    EXPECT_EQ(GetFileAttributesW(u"\\copy.ico"), FILE_ATTRIBUTE_READONLY);
    WIN32_FIND_DATAW data;
    // A search for a plain name returns that entry's data, including the write time, without
    // opening the file.
    ScopedHandle find(FindFirstFileW(u"\\copy.ico", &data));
    ASSERT_TRUE(find.IsValid());
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &when), 0);
    // A read-only target is not overwritten.
    ASSERT_TRUE(MakeDeviceFile(u"\\other.ico", "other"));
    EXPECT_FALSE(CopyFileW(u"\\other.ico", u"\\copy.ico", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Clearing the attribute makes the same copy succeed, so read-only was the reason for the
    // refusal.
    ASSERT_TRUE(SetFileAttributesW(u"\\copy.ico", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(CopyFileW(u"\\other.ico", u"\\copy.ico", FALSE));
}

TEST_F(FileOperationsTest, DeleteFile) {
    ASSERT_TRUE(MakeDeviceFile(u"\\gone.txt", "x"));
    ASSERT_TRUE(CreateDirectoryW(u"\\Folder", nullptr));
    EXPECT_TRUE(DeleteFileW(u"\\GONE.TXT"));
    EXPECT_EQ(GetFileAttributesW(u"\\gone.txt"), INVALID_FILE_ATTRIBUTES);
    // The first row depends on the delete above. A missing last name and a missing folder on the
    // way to it give different codes.
    const struct {
        const char* name;
        const WCHAR* path;
        DWORD error;
    } cases[] = {
        {"already gone", u"\\gone.txt", ERROR_FILE_NOT_FOUND},
        {"missing folder", u"\\Nowhere\\gone.txt", ERROR_PATH_NOT_FOUND},
        {"a folder", u"\\Folder", ERROR_ACCESS_DENIED},
        {"the root", u"\\", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_FALSE(DeleteFileW(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// Moving counts as deleting for the share mode: both need FILE_SHARE_DELETE from a handle that is
// already open.
TEST_F(FileOperationsTest, OpenFilesAreDeletedOrMovedOnlyWhenSharedForDelete) {
    ASSERT_TRUE(MakeDeviceFile(u"\\open.txt", "x"));
    {
        // Sharing for read and write isn't enough, and the refused calls must leave the file in
        // place for the second block.
        ScopedHandle file(pal::testing::OpenForReading(u"\\open.txt", FILE_SHARE_READ | FILE_SHARE_WRITE));
        EXPECT_FALSE(DeleteFileW(u"\\open.txt"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(MoveFileW(u"\\open.txt", u"\\moved.txt"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    {
        ScopedHandle file(pal::testing::OpenForReading(u"\\open.txt", FILE_SHARE_READ | FILE_SHARE_DELETE));
        // The handle is still open here, and the delete that follows has to work under the new
        // name.
        EXPECT_TRUE(MoveFileW(u"\\open.txt", u"\\moved.txt"));
        EXPECT_TRUE(DeleteFileW(u"\\moved.txt"));
    }
}

TEST_F(FileOperationsTest, MoveFile) {
    ASSERT_TRUE(MakeDeviceFile(u"\\a.txt", "A"));
    ASSERT_TRUE(MakeDeviceFile(u"\\b.txt", "B"));
    ASSERT_TRUE(CreateDirectoryW(u"\\Dir", nullptr));
    ASSERT_TRUE(MakeDeviceFile(u"\\Dir\\inner.txt", "I"));

    // Unlike CopyFileW with its flag off, a move doesn't replace an existing target, here found in
    // another case.
    EXPECT_FALSE(MoveFileW(u"\\a.txt", u"\\B.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(device_.ReadHostFile("b.txt"), "B");
    EXPECT_FALSE(MoveFileW(u"\\none.txt", u"\\c.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(MoveFileW(u"\\a.txt", u"\\Nowhere\\c.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A folder can't be moved below itself. The test asks just for failure, not for a particular
    // code.
    EXPECT_FALSE(MoveFileW(u"\\Dir", u"\\Dir\\Sub"));

    // The target folder is given as \dir but stored as Dir, so the file must arrive in the
    // existing folder and not in a new one.
    EXPECT_TRUE(MoveFileW(u"\\a.txt", u"\\dir\\moved.txt"));
    EXPECT_EQ(device_.ReadHostFile("Dir/moved.txt"), "A");
    EXPECT_TRUE(MoveFileW(u"\\Dir", u"\\Renamed"));
    EXPECT_EQ(device_.ReadHostFile("Renamed/inner.txt"), "I");
    // Only the case changes.
    EXPECT_TRUE(MoveFileW(u"\\renamed", u"\\RENAMED"));
    // Source and target match the same entry when case is ignored, so a plain check for an
    // existing target would refuse this rename. The two host checks tell the spellings apart on a
    // host file system that respects case.
    EXPECT_TRUE(std::filesystem::exists(device_.HostPath("RENAMED/inner.txt")));
    EXPECT_FALSE(std::filesystem::exists(device_.HostPath("Renamed")));
}

TEST_F(FileOperationsTest, Folders) {
    EXPECT_TRUE(CreateDirectoryW(u"\\Program Files", nullptr));
    // Levels are made one at a time, since a missing parent is an error and isn't created on the
    // way.
    EXPECT_TRUE(CreateDirectoryW(u"\\Program Files\\Palvero", nullptr));
    EXPECT_EQ(GetFileAttributesW(u"\\PROGRAM FILES\\palvero"), FILE_ATTRIBUTE_DIRECTORY);
    const struct {
        const char* name;
        const WCHAR* path;
        DWORD error;
    } createErrors[] = {
        {"exists", u"\\Program Files\\Palvero", ERROR_ALREADY_EXISTS},
        {"exists in another case", u"\\program files\\PALVERO", ERROR_ALREADY_EXISTS},
        {"the root", u"\\", ERROR_ALREADY_EXISTS},
        {"missing parent", u"\\Nowhere\\Sub", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : createErrors) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_FALSE(CreateDirectoryW(c.path, nullptr));
        EXPECT_EQ(GetLastError(), c.error);
    }
    ASSERT_TRUE(MakeDeviceFile(u"\\Program Files\\file.txt", "x"));
    // Files and folders share one set of names, so a file blocks a folder of the same name.
    EXPECT_FALSE(CreateDirectoryW(u"\\Program Files\\FILE.TXT", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    // The rows rely on the state built above: \Program Files holds Palvero and file.txt, so it
    // isn't empty. The root reports access denied here, but "already exists" on creation.
    const struct {
        const char* name;
        const WCHAR* path;
        DWORD error;
    } removeErrors[] = {
        {"not empty", u"\\Program Files", ERROR_DIR_NOT_EMPTY},
        {"missing", u"\\Program Files\\Nothing", ERROR_FILE_NOT_FOUND},
        {"missing parent", u"\\Nowhere\\Nothing", ERROR_PATH_NOT_FOUND},
        {"a file", u"\\Program Files\\file.txt", ERROR_DIRECTORY},
        {"the root", u"\\", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : removeErrors) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_FALSE(RemoveDirectoryW(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(RemoveDirectoryW(u"\\program files\\palvero"));
    EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Palvero"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOperationsTest, Attributes) {
    ASSERT_TRUE(MakeDeviceFile(u"\\plain.txt", ""));
    ASSERT_TRUE(CreateDirectoryW(u"\\Folder", nullptr));
    // FILE_ATTRIBUTE_NORMAL stands for "no other attribute" and is a value of its own, not 0.
    EXPECT_EQ(GetFileAttributesW(u"\\plain.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(u"\\Folder"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(u"\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // No reset is needed between these checks, as each expects a code different from the one
    // before it.
    EXPECT_EQ(GetFileAttributesW(u"\\Missing\\x.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(u"\\..\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // Hidden, system and archive are accepted and not kept; folders do not
    // become read-only.
    EXPECT_TRUE(SetFileAttributesW(u"\\plain.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // The call reports success although both bits are dropped, so a caller can't take TRUE as
    // proof that they were stored.
    EXPECT_EQ(GetFileAttributesW(u"\\plain.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(SetFileAttributesW(u"\\Folder", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(u"\\Folder"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(SetFileAttributesW(u"\\missing.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
