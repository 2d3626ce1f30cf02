// CreateDirectoryW and RemoveDirectoryW.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "device/PathMapper.h"
#include "kernel/FilePaths.h"
#include "kernel/HostError.h"
#include "kernel/StorageCards.h"
#include "platform/kernel.h"

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(path, mapped); error != ERROR_SUCCESS) return pal::Fail(error);
    if (mapped.isRoot) return pal::Fail(ERROR_ALREADY_EXISTS);
    if (::mkdir(mapped.host.c_str(), 0777) != 0) {
        // An existing file or folder of that name (in any case) is reported
        // as the platform does; a missing parent folder as a missing path.
        if (errno == EEXIST) return pal::Fail(ERROR_ALREADY_EXISTS);
        if (errno == ENOENT || errno == ENOTDIR) return pal::Fail(ERROR_PATH_NOT_FOUND);
        return pal::FailWithErrno();
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(path, mapped); error != ERROR_SUCCESS) return pal::Fail(error);
    // The root and the storage cards' folders are where the device's stores
    // are mounted; they cannot be removed.
    if (mapped.isRoot || pal::StorageCards::IsCardFolder(mapped.device)) return pal::Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (::lstat(mapped.host.c_str(), &st) != 0) {
        if (errno == ENOENT) return pal::Fail(pal::MissingEntryError(mapped));
        return pal::Fail(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : pal::ErrorFromErrno(errno));
    }
    if (!S_ISDIR(st.st_mode)) return pal::Fail(ERROR_DIRECTORY);
    if (::rmdir(mapped.host.c_str()) != 0) {
        if (errno == ENOTEMPTY || errno == EEXIST) return pal::Fail(ERROR_DIR_NOT_EMPTY);
        return pal::FailWithErrno();
    }
    return TRUE;
}
