// GetFileAttributesW and SetFileAttributesW. Of the attributes a program can
// set, the device keeps FILE_ATTRIBUTE_READONLY, as the owner-write permission
// of a file (see FileInfo.h); the others (hidden, system, archive) are
// accepted and not kept, and a folder is never read-only.
#include <cerrno>

#include "device/PathMapper.h"
#include "kernel/FileInfo.h"
#include "kernel/FilePaths.h"
#include "kernel/HostError.h"
#include "platform/kernel.h"

namespace {

DWORD Lookup(LPCWSTR path, pal::MappedPath& mapped, pal::HostFileInfo& info) {
    if (DWORD error = pal::MapDevicePath(path, mapped); error != ERROR_SUCCESS) return error;
    if (pal::QueryFileInfo(mapped.host, info)) return ERROR_SUCCESS;
    if (errno == ENOENT) return pal::MissingEntryError(mapped);
    if (errno == ENOTDIR) return ERROR_PATH_NOT_FOUND;
    return pal::ErrorFromErrno(errno);
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR path) {
    pal::MappedPath mapped;
    pal::HostFileInfo info;
    if (DWORD error = Lookup(path, mapped, info); error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    return pal::AttributesOf(info, mapped.device);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    pal::MappedPath mapped;
    pal::HostFileInfo info;
    if (DWORD error = Lookup(path, mapped, info); error != ERROR_SUCCESS) return pal::Fail(error);
    if (info.isDirectory) return TRUE;
    if (!pal::SetReadOnly(mapped.host, (attributes & FILE_ATTRIBUTE_READONLY) != 0)) return pal::FailWithErrno();
    return TRUE;
}
