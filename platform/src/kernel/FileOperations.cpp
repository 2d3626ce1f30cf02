// DeleteFileW, CopyFileW and MoveFileW.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "device/PathMapper.h"
#include "device/UniqueFd.h"
#include "kernel/FileInfo.h"
#include "kernel/FilePaths.h"
#include "kernel/HostError.h"
#include "kernel/ShareTable.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

namespace {

// A rename is kept by the folder that holds the name: until the folder is
// flushed, a power loss can undo a rename the caller was told had happened,
// and bring back the file a save had replaced. A move or copy that reports
// success is kept across a power loss. The rename has happened either way,
// so a folder that cannot be flushed does not fail the call.
void SyncFolderOf(const std::filesystem::path& entry) {
    const std::filesystem::path folder = entry.has_parent_path() ? entry.parent_path() : ".";
    pal::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.Get());
}

// Copies every byte of `from` into `to` from their current positions.
bool CopyContent(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (w == 0) {
                errno = ENOSPC;
                return false;
            }
            done += w;
        }
    }
}

// A temporary file next to `target`, hidden from the device's listings.
pal::UniqueFd MakeTempBeside(const std::filesystem::path& target, std::string& name) {
    name = (target.parent_path() / (std::string(pal::kLayerTempPrefix) + "copy-XXXXXX")).string();
    return pal::UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
}

}  // namespace

BOOL DeleteFileW(LPCWSTR path) {
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(path, mapped); error != ERROR_SUCCESS) return pal::Fail(error);
    if (mapped.isRoot) return pal::Fail(ERROR_ACCESS_DENIED);
    auto info = pal::ExistingEntry(mapped);
    if (!info) return pal::FailWith(info.status(), FALSE);
    if (info->isDirectory || info->readOnly) return pal::Fail(ERROR_ACCESS_DENIED);
    if (pal::Status unshared = pal::ShareTable::CheckDelete(info->id); !unshared) return pal::FailWith(unshared, FALSE);
    // A link is removed itself; what it points to stays.
    if (::unlink(mapped.host.c_str()) != 0) return pal::FailWithErrno();
    return TRUE;
}

// The copy is written to a temporary file beside the target and renamed over
// it when complete, so that a reader of the target sees the old file or the
// whole new one, never a part. Like the platform, the copy takes the source's
// read-only attribute and last write time.
BOOL CopyFileW(LPCWSTR existing, LPCWSTR newPath, BOOL failIfExists) {
    pal::MappedPath source, target;
    if (DWORD error = pal::MapDevicePath(existing, source); error != ERROR_SUCCESS) return pal::Fail(error);
    if (DWORD error = pal::MapDevicePath(newPath, target); error != ERROR_SUCCESS) return pal::Fail(error);
    auto sourceEntry = pal::ExistingEntry(source);
    if (!sourceEntry) return pal::FailWith(sourceEntry.status(), FALSE);
    const pal::HostFileInfo& sourceInfo = *sourceEntry;
    if (sourceInfo.isDirectory || target.isRoot) return pal::Fail(ERROR_ACCESS_DENIED);

    pal::HostFileInfo targetInfo;
    bool targetExists = pal::QueryFileInfo(target.host, targetInfo);
    if (targetExists) {
        if (failIfExists) return pal::Fail(ERROR_FILE_EXISTS);
        if (targetInfo.isDirectory || targetInfo.readOnly) return pal::Fail(ERROR_ACCESS_DENIED);
        if (targetInfo.id == sourceInfo.id) return pal::Fail(ERROR_SHARING_VIOLATION);
        // The target is replaced as a whole: it must be open nowhere here
        // without shared writing.
        if (pal::Status shared =
                pal::ShareTable::Check(targetInfo.id, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
            !shared)
            return pal::FailWith(shared, FALSE);
    } else if (pal::MissingEntryError(target) == ERROR_PATH_NOT_FOUND) {
        return pal::Fail(ERROR_PATH_NOT_FOUND);
    }
    // The source is read the way CopyFile opens it: for reading, sharing
    // reading and writing, so a file another handle is writing can be copied.
    if (pal::Status shared = pal::ShareTable::Check(sourceInfo.id, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        !shared)
        return pal::FailWith(shared, FALSE);

    pal::UniqueFd from(::open(source.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!from) return pal::FailWithErrno();
    if (!pal::DescriptorStaysInRoot(from.Get())) return pal::Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (::fstat(from.Get(), &st) != 0) return pal::FailWithErrno();

    std::string tempName;
    pal::UniqueFd to = MakeTempBeside(target.host, tempName);
    if (!to) return pal::FailWithErrno();
    auto discard = [&](int error) {
        ::unlink(tempName.c_str());
        return pal::Fail(pal::ErrorFromErrno(error));
    };
    if (!CopyContent(from.Get(), to.Get())) return discard(errno);
    timespec times[2] = {st.st_atim, st.st_mtim};
    if (::fchmod(to.Get(), st.st_mode & 0777) != 0 || ::futimens(to.Get(), times) != 0 || ::fsync(to.Get()) != 0)
        return discard(errno);
    to.Reset();
    if (failIfExists) {
        // Atomically: a target that appeared meanwhile is not replaced.
        if (::renameat2(AT_FDCWD, tempName.c_str(), AT_FDCWD, target.host.c_str(), RENAME_NOREPLACE) != 0) {
            int error = errno;
            ::unlink(tempName.c_str());
            return pal::Fail(error == EEXIST ? ERROR_FILE_EXISTS : pal::ErrorFromErrno(error));
        }
    } else if (::rename(tempName.c_str(), target.host.c_str()) != 0) {
        return discard(errno);
    }
    SyncFolderOf(target.host);
    return TRUE;
}

// Renames a file or folder. As on the platform the target must not exist
// (ERROR_ALREADY_EXISTS), except that a name may change only its case.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR newPath) {
    pal::MappedPath source, target;
    if (DWORD error = pal::MapDevicePath(existing, source); error != ERROR_SUCCESS) return pal::Fail(error);
    if (DWORD error = pal::MapDevicePath(newPath, target); error != ERROR_SUCCESS) return pal::Fail(error);
    if (source.isRoot || target.isRoot) return pal::Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (::lstat(source.host.c_str(), &st) != 0) {
        if (errno == ENOENT) return pal::Fail(pal::MissingEntryError(source));
        return pal::Fail(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : pal::ErrorFromErrno(errno));
    }
    pal::HostFileInfo sourceInfo;
    if (pal::QueryFileInfo(source.host, sourceInfo)) {
        if (pal::Status unshared = pal::ShareTable::CheckDelete(sourceInfo.id); !unshared)
            return pal::FailWith(unshared, FALSE);
    }

    std::filesystem::path destination = target.host;
    if (target.host == source.host) {
        // The same entry: only the case of its name changes, to the case asked for.
        std::u16string requested = newPath;
        while (!requested.empty() && (requested.back() == u'\\' || requested.back() == u'/')) requested.pop_back();
        std::u16string wanted = pal::LastComponent(requested);
        if (wanted.empty() || wanted == u"." || wanted == u"..") return pal::Fail(ERROR_INVALID_NAME);
        destination = source.host.parent_path() / pal::ToUtf8(wanted);
        if (destination == source.host) return TRUE;
        if (::rename(source.host.c_str(), destination.c_str()) != 0) return pal::FailWithErrno();
        SyncFolderOf(destination);
        return TRUE;
    }
    if (::lstat(target.host.c_str(), &st) == 0) return pal::Fail(ERROR_ALREADY_EXISTS);
    if (pal::MissingEntryError(target) == ERROR_PATH_NOT_FOUND) return pal::Fail(ERROR_PATH_NOT_FOUND);
    if (::renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) return pal::Fail(ERROR_ALREADY_EXISTS);
        // A folder cannot move into itself.
        if (errno == EINVAL) return pal::Fail(ERROR_ACCESS_DENIED);
        return pal::FailWithErrno();
    }
    SyncFolderOf(destination);
    if (source.host.parent_path() != destination.parent_path()) SyncFolderOf(source.host);
    return TRUE;
}
