/*
 * Checks the file calls on a device whose root is a folder on the host: opening, sharing, reading,
 * writing, positions, attributes and times. Tests act through device paths and often confirm the
 * result on the host side through device_, so a wrong effect on disk shows even when the call
 * reports success. Many are tables of cases run in a loop, with handles held in ScopedHandle so
 * that one case's claim on a file ends before the next begins. Where an error code matters, the
 * last error is often preset, so that a stale value cannot pass for the call's own.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "KernelTestSupport.h"
#include "TempDevice.h"
#include "platform/kernel.h"

namespace {

using pal::testing::MakeDeviceFile;
using pal::testing::ReadDeviceFile;
using pal::testing::ScopedHandle;
using pal::testing::WriteAll;

// Adds nothing to DeviceTest, which supplies device_; it gives these tests their suite name.
class FileApiTest : public pal::testing::DeviceTest {};

// Returns the raw handle, so the caller must close it, either with CloseHandle or by putting it in
// a ScopedHandle.
HANDLE Create(const WCHAR* path, DWORD access, DWORD share, DWORD creation, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    return CreateFileW(path, access, share, nullptr, creation, attributes, nullptr);
}

TEST_F(FileApiTest, PathsOutsideTheRootAreRefused) {
    pal::testing::TempFolder outside;
    device_.WriteHostFile("Windows/inside.txt", "in");
    std::filesystem::create_directory_symlink(outside.Path(), device_.HostPath("Out"));
    std::filesystem::create_symlink("/etc/hostname", device_.HostPath("host.txt"));
    // The target does not exist, so a create that followed this link would make a new file outside
    // the root.
    std::filesystem::create_symlink(outside.Path() / "nothing-here", device_.HostPath("dangling.txt"));

    const struct {
        const char* name;
        const WCHAR* path;
        DWORD creation;
    } refused[] = {
        {"dot-dot past the root", u"\\..\\escape.txt", CREATE_ALWAYS},
        {"dot-dot past the root from a folder", u"\\Windows\\..\\..\\escape.txt", CREATE_ALWAYS},
        {"a host path", u"/tmp/escape.txt", CREATE_ALWAYS},
        {"through a folder link out of the root", u"\\Out\\escape.txt", CREATE_ALWAYS},
        {"a file link out of the root", u"\\host.txt", OPEN_EXISTING},
        {"a dangling link", u"\\dangling.txt", CREATE_ALWAYS},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        ScopedHandle file(Create(c.path, GENERIC_READ | GENERIC_WRITE, 0, c.creation));
        EXPECT_FALSE(file.IsValid());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // A refused create could still have left a file behind before reporting its error; the empty
    // folder shows that neither link let one through.
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));

    // Dots are fine while the path stays below the root: this one goes up from Windows to the root
    // and back down to the same file.
    ScopedHandle inside(Create(u"\\Windows\\..\\Windows\\.\\inside.txt", GENERIC_READ, 0, OPEN_EXISTING));
    EXPECT_TRUE(inside.IsValid());
}

TEST_F(FileApiTest, OpensIgnoringCaseAndKeepsTheCreatedCase) {
    ASSERT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
    ASSERT_TRUE(MakeDeviceFile(u"\\My Documents\\Notes.TXT", "hello"));
    EXPECT_TRUE(std::filesystem::exists(device_.HostPath("My Documents/Notes.TXT")));

    EXPECT_EQ(ReadDeviceFile(u"\\MY DOCUMENTS\\notes.txt"), "hello");
    // Overwriting through another spelling replaces the same file.
    ASSERT_TRUE(MakeDeviceFile(u"\\my documents\\NOTES.txt", "again"));
    EXPECT_EQ(device_.ReadHostFile("My Documents/Notes.TXT"), "again");
    // On a host that tells case apart, a create that missed the existing name would leave two
    // files, so the entries are counted as well.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(device_.HostPath("My Documents")))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// One way of opening a file, with `exists` saying whether it holds "old" beforehand. An empty
// `content` means the file is there with no bytes, which differs from "-".
struct DispositionCase {
    const char* name;
    DWORD creation;
    bool exists;
    bool succeeds;
    // Successful calls have an expected value too: CREATE_ALWAYS and OPEN_ALWAYS report
    // ERROR_ALREADY_EXISTS when the file was there, and the other successes report ERROR_SUCCESS.
    DWORD error;          // last error after the call
    std::string content;  // the file afterwards ("-" for none)
};

TEST_F(FileApiTest, CreationDispositions) {
    const DispositionCase cases[] = {
        {"CREATE_NEW, missing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {"CREATE_NEW, existing", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {"CREATE_ALWAYS, missing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"CREATE_ALWAYS, existing", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {"OPEN_EXISTING, missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
        {"OPEN_EXISTING, existing", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {"OPEN_ALWAYS, missing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"OPEN_ALWAYS, existing", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {"TRUNCATE_EXISTING, missing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
        {"TRUNCATE_EXISTING, existing", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const DispositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. The result is ignored because there may be no file.
        DeleteFileW(u"\\f.txt");
        if (c.exists) {
            ASSERT_TRUE(MakeDeviceFile(u"\\f.txt", "old"));
        }
        {
            // No case expects this value, so a successful open must set the last error itself. The
            // block closes the handle before the content is looked at.
            SetLastError(12345);
            ScopedHandle file(Create(u"\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.creation));
            EXPECT_EQ(file.IsValid(), c.succeeds);
            EXPECT_EQ(GetLastError(), c.error);
        }
        if (c.content == "-") {
            EXPECT_EQ(GetFileAttributesW(u"\\f.txt"), INVALID_FILE_ATTRIBUTES);
        } else {
            EXPECT_EQ(device_.ReadHostFile("f.txt"), c.content);
        }
    }
}

TEST_F(FileApiTest, CreationErrors) {
    ASSERT_TRUE(CreateDirectoryW(u"\\Folder", nullptr));
    ASSERT_TRUE(MakeDeviceFile(u"\\plain.txt", "x"));
    // The error depends on which part of the path fails: a missing or non-folder parent gives
    // ERROR_PATH_NOT_FOUND, while an existing folder opened as a file gives ERROR_ACCESS_DENIED,
    // also under another spelling. Truncating needs write access, so asking for it with
    // GENERIC_READ is a bad parameter.
    const struct {
        const char* name;
        const WCHAR* path;
        DWORD access;
        DWORD creation;
        DWORD error;
    } cases[] = {
        {"missing folder", u"\\Nowhere\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"missing folder, open", u"\\Nowhere\\f.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"below a file", u"\\plain.txt\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"a folder opened as a file", u"\\Folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"a folder replaced by a file", u"\\FOLDER", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {"the root", u"\\", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"bad disposition", u"\\plain.txt", GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
        {"truncate without write access", u"\\plain.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
        {"bad characters", u"\\a|b.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        ScopedHandle file(Create(c.path, c.access, 0, c.creation));
        EXPECT_FALSE(file.IsValid());
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The refused truncation and the bad disposition both named this file, and neither may have
    // touched it.
    EXPECT_EQ(device_.ReadHostFile("plain.txt"), "x");
}

// Two opens of the same file, the second made while the first handle is still open.
struct ShareCase {
    const char* name;
    DWORD firstAccess, firstShare;
    DWORD secondAccess, secondShare;
    bool secondOpens;
};

TEST_F(FileApiTest, ShareModesBetweenHandles) {
    constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
    // The check runs both ways: each handle must share what the other one accesses. A writer that
    // shares reading admits a reader, but only if that reader shares writing in turn; with
    // FILE_SHARE_READ alone it is refused because of the write access already held. An open that
    // asks for no access passes even beside a handle that shares nothing.
    const ShareCase cases[] = {
        {"two readers sharing reading", R, SR, R, SR, true},
        {"reader not sharing", R, 0, R, SR, false},
        {"second reader not sharing the first's reading", R, SR, R, 0, false},
        {"writer sharing reading, then a reader", W, SR, R, SR | SW, true},
        {"writer sharing reading, then a reader not sharing writing", W, SR, R, SR, false},
        {"writer sharing reading, then a writer", W, SR, W, SR | SW, false},
        {"writers sharing both", R | W, SR | SW, R | W, SR | SW, true},
        {"query access conflicts with nothing", R | W, 0, 0, SR | SW, true},
    };
    ASSERT_TRUE(MakeDeviceFile(u"\\shared.txt", "data"));
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both handles close at the end of the pass, so no claim carries over into the next case.
        ScopedHandle first(Create(u"\\shared.txt", c.firstAccess, c.firstShare, OPEN_EXISTING));
        ASSERT_TRUE(first.IsValid());
        SetLastError(0);
        // The other spelling shows that claims are kept for the file and not for the text of the
        // path.
        ScopedHandle second(Create(u"\\SHARED.TXT", c.secondAccess, c.secondShare, OPEN_EXISTING));
        EXPECT_EQ(second.IsValid(), c.secondOpens);
        if (!c.secondOpens) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
    }
    // Closing the handle ends its claim at once.
    HANDLE exclusive = Create(u"\\shared.txt", R | W, 0, OPEN_EXISTING);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Create(u"\\shared.txt", R, SR | SW, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(exclusive));
    ScopedHandle after(Create(u"\\shared.txt", R, SR | SW, OPEN_EXISTING));
    EXPECT_TRUE(after.IsValid());
}

TEST_F(FileApiTest, ConflictingCreateAlwaysLeavesTheContent) {
    ASSERT_TRUE(MakeDeviceFile(u"\\keep.txt", "precious"));
    ScopedHandle reader(Create(u"\\keep.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    ASSERT_TRUE(reader.IsValid());
    // The reader does not share writing, so this open conflicts. The sharing check has to come
    // before the truncation that CREATE_ALWAYS brings, or the content would be lost although the
    // call failed.
    EXPECT_EQ(Create(u"\\keep.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(device_.ReadHostFile("keep.txt"), "precious");
}

TEST_F(FileApiTest, AccessIsCheckedPerHandle) {
    ASSERT_TRUE(MakeDeviceFile(u"\\a.txt", "abc"));
    // Both handles share reading and writing, so they can be open together and the refusals below
    // come from each handle's own access.
    ScopedHandle reader(Create(u"\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    // Starts at a value other than 0 to show that the failed write sets the count.
    DWORD n = 99;
    EXPECT_FALSE(WriteFile(reader.Get(), "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(SetEndOfFile(reader.Get()));
    ScopedHandle writer(Create(u"\\a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    char c;
    EXPECT_FALSE(ReadFile(writer.Get(), &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileApiTest, ClosedAndForgedHandlesAreRefused) {
    // Held raw, because the test closes it by hand and then goes on using the old value.
    HANDLE file = Create(u"\\a.txt", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    DWORD n;
    EXPECT_FALSE(WriteFile(file, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &n, 1, &n, nullptr));
    EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A search handle is not a file.
    WIN32_FIND_DATAW data;
    // This handle is open and valid but of another kind, so WriteFile has to check what a handle
    // refers to as well as whether it is open.
    ScopedHandle find(FindFirstFileW(u"\\*", &data));
    ASSERT_TRUE(find.IsValid());
    EXPECT_FALSE(WriteFile(find.Get(), "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileApiTest, ReadWriteAndPositions) {
    ScopedHandle file(
        Create(u"\\pos.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_NEW));
    ASSERT_TRUE(file.IsValid());
    ASSERT_TRUE(WriteAll(file.Get(), "0123456789"));
    EXPECT_EQ(GetFileSize(file.Get(), nullptr), 10u);

    // From 2, reading three bytes moves the position to 5, and one back is 4. Three before the end
    // of ten is 7, where a read of up to 16 bytes returns the three that remain.
    EXPECT_EQ(SetFilePointer(file.Get(), 2, nullptr, FILE_BEGIN), 2u);
    char buffer[16] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file.Get(), buffer, 3, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "234");
    EXPECT_EQ(SetFilePointer(file.Get(), -1, nullptr, FILE_CURRENT), 4u);
    EXPECT_EQ(SetFilePointer(file.Get(), -3, nullptr, FILE_END), 7u);
    ASSERT_TRUE(ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "789");
    // At the end a read succeeds with nothing.
    ASSERT_TRUE(ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);

    // Before the start: the position stays where it was.
    SetLastError(0);
    // The target would be 10 - 11 = -1. Moving by 0 from the current position then reads the
    // position without changing it, and it is still 10.
    EXPECT_EQ(SetFilePointer(file.Get(), -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file.Get(), 0, nullptr, FILE_CURRENT), 10u);
    EXPECT_EQ(SetFilePointer(file.Get(), 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // Each handle has its own position.
    ScopedHandle other(CreateFileW(u"\\pos.bin", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other.IsValid());
    ASSERT_TRUE(ReadFile(other.Get(), buffer, 2, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "01");
    // The read through the other handle moved that handle to 2 and left this one at the end.
    EXPECT_EQ(SetFilePointer(file.Get(), 0, nullptr, FILE_CURRENT), 10u);
}

TEST_F(FileApiTest, SetFilePointerWithAHighPart) {
    ScopedHandle file(Create(u"\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW));
    ASSERT_TRUE(file.IsValid());
    // 4 GiB + 5: past what a 32-bit position can say.
    LONG high = 1;
    // Preset to an error so that success has to clear it. Callers need that to recognise a valid
    // position whose low part equals INVALID_SET_FILE_POINTER.
    SetLastError(77);
    EXPECT_EQ(SetFilePointer(file.Get(), 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // A low part of 0xFFFFFFFF is a position, told apart by the last error.
    high = 0;
    EXPECT_EQ(SetFilePointer(file.Get(), -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(high, 0);
    // Going back with a negative 64-bit distance.
    high = -1;
    // High -1 with low 0xFFFFFFF0 is the 64-bit distance -16, and 0xFFFFFFFF - 16 is 0xFFFFFFEF.
    // With a high part given, the low part counts as unsigned.
    EXPECT_EQ(SetFilePointer(file.Get(), -0x10, &high, FILE_CURRENT), 0xFFFFFFEFu);
    EXPECT_EQ(high, 0);
    high = -1;
    // High -1 with low 0 is 4 GiB before the start of the file.
    EXPECT_EQ(SetFilePointer(file.Get(), 0, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // Without a high part the new position must fit in 32 bits.
    high = 1;
    // Puts the position at exactly 4 GiB, whose low half is 0. The next call moves by nothing and
    // still fails, because it has nowhere to return the upper half.
    ASSERT_EQ(SetFilePointer(file.Get(), 0, &high, FILE_BEGIN), 0u);
    EXPECT_EQ(SetFilePointer(file.Get(), 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileApiTest, SetEndOfFileCutsAndExtends) {
    ScopedHandle file(Create(u"\\cut.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
    ASSERT_TRUE(WriteAll(file.Get(), "0123456789"));
    ASSERT_EQ(SetFilePointer(file.Get(), 4, nullptr, FILE_BEGIN), 4u);
    ASSERT_TRUE(SetEndOfFile(file.Get()));
    // Preset so that the check for 0 shows GetFileSize wrote the high part.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file.Get(), &high), 4u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(device_.ReadHostFile("cut.txt"), "0123");
    // Writing goes on at the position, which SetEndOfFile left alone.
    ASSERT_TRUE(WriteAll(file.Get(), "X"));
    EXPECT_EQ(device_.ReadHostFile("cut.txt"), "0123X");
    // Position 8 lies past the five bytes present. Moving there does not grow the file;
    // SetEndOfFile does, and bytes 5 to 7 read as zeros.
    ASSERT_EQ(SetFilePointer(file.Get(), 8, nullptr, FILE_BEGIN), 8u);
    ASSERT_TRUE(SetEndOfFile(file.Get()));
    EXPECT_EQ(GetFileSize(file.Get(), nullptr), 8u);
    // The length is given because the string constructor would otherwise stop at the first zero
    // byte.
    EXPECT_EQ(device_.ReadHostFile("cut.txt"), std::string("0123X\0\0\0", 8));
    // Cut to nothing and start again, as a log that rolls over does.
    ASSERT_EQ(SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN), 0u);
    ASSERT_TRUE(SetEndOfFile(file.Get()));
    ASSERT_TRUE(WriteAll(file.Get(), "new"));
    ASSERT_TRUE(FlushFileBuffers(file.Get()));
    EXPECT_EQ(device_.ReadHostFile("cut.txt"), "new");
}

TEST_F(FileApiTest, ShortWriteIsReportedAsAFullDisk) {
    // The host refuses to grow a file past 16 bytes: a write that crosses
    // that line is cut short, like a write to a full store.
    ::signal(SIGXFSZ, SIG_IGN);
    ScopedHandle file(Create(u"\\full.bin", GENERIC_WRITE, 0, CREATE_ALWAYS));
    ASSERT_TRUE(file.IsValid());
    // The limit holds for the whole process, so the old one is kept and put back before the final
    // check.
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limit{16, old.rlim_max};  // the soft limit alone, so that it can be lifted again
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    DWORD written = 0;
    // Ten of the sixteen bytes are used here, which leaves room for six. The next write stores
    // "abcdef" and fails, yet still reports those 6 bytes, and the one after finds no room and
    // reports 0.
    ASSERT_TRUE(WriteFile(file.Get(), "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    SetLastError(0);
    EXPECT_FALSE(WriteFile(file.Get(), "abcdefghij", 10, &written, nullptr));
    EXPECT_EQ(written, 6u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(WriteFile(file.Get(), "z", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(device_.ReadHostFile("full.bin"), "0123456789abcdef");
}

TEST_F(FileApiTest, ReadOnlyFiles) {
    ASSERT_TRUE(MakeDeviceFile(u"\\ro.txt", "locked"));
    ASSERT_TRUE(SetFileAttributesW(u"\\ro.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(u"\\ro.txt"), FILE_ATTRIBUTE_READONLY);
    // Pairs of access and disposition. GENERIC_READ with CREATE_ALWAYS is refused as well, since
    // it would replace the content although the handle could not write.
    const DWORD refused[][2] = {
        {GENERIC_WRITE, OPEN_EXISTING}, {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS}, {GENERIC_WRITE, CREATE_ALWAYS},
        {GENERIC_READ, CREATE_ALWAYS},  {GENERIC_WRITE, TRUNCATE_EXISTING},
    };
    for (const auto& r : refused) {
        SetLastError(0);
        ScopedHandle file(Create(u"\\ro.txt", r[0], 0, r[1]));
        EXPECT_FALSE(file.IsValid());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(ReadDeviceFile(u"\\ro.txt"), "locked");
    EXPECT_FALSE(DeleteFileW(u"\\ro.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // Setting the normal attribute removes the read-only mark, after which the file can be
    // replaced again.
    ASSERT_TRUE(SetFileAttributesW(u"\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(u"\\ro.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(MakeDeviceFile(u"\\ro.txt", "free"));

    // Made read-only at creation: the creating handle still writes.
    ScopedHandle created(Create(u"\\new-ro.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(created.IsValid());
    EXPECT_TRUE(WriteAll(created.Get(), "first"));
    // The mark is on the file already, so the write above went through on the access granted when
    // the handle was opened.
    EXPECT_EQ(GetFileAttributesW(u"\\new-ro.txt"), FILE_ATTRIBUTE_READONLY);
}

TEST_F(FileApiTest, FileTimes) {
    ScopedHandle file(Create(u"\\t.txt", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS));
    ASSERT_TRUE(file.IsValid());
    // 1 June 2007 12:00:00.5 UTC.
    SYSTEMTIME st{2007, 6, 0, 1, 12, 0, 0, 500};
    FILETIME when;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &when));
    // The null pointers leave the creation and access times alone, so the last write time is the
    // one compared.
    ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &when));
    FILETIME creation, access, write;
    ASSERT_TRUE(GetFileTime(file.Get(), &creation, &access, &write));
    EXPECT_EQ(CompareFileTime(&write, &when), 0);
    WIN32_FIND_DATAW data;
    // The search reports the time while the file is still open without sharing, so it does not
    // need a share of its own.
    ScopedHandle find(FindFirstFileW(u"\\t.txt", &data));
    ASSERT_TRUE(find.IsValid());
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &when), 0);

    // CREATE_ALWAYS makes the file even with read access alone, but the handle gets no more than
    // it asked for and cannot set times.
    ScopedHandle reader(Create(u"\\t2.txt", GENERIC_READ, 0, CREATE_ALWAYS));
    EXPECT_FALSE(SetFileTime(reader.Get(), nullptr, nullptr, &when));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
