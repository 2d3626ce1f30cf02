// GetFileAttributesW and SetFileAttributesW. Of the attributes a program can
// set, the device keeps FILE_ATTRIBUTE_READONLY, as the owner-write permission
// of a file (see FileInfo.h); the others (hidden, system, archive) are
// accepted and not kept, and a folder is never read-only.
#include "device/PathMapper.h"
#include "kernel/FileInfo.h"
#include "kernel/FilePaths.h"
#include "kernel/HostError.h"
#include "platform/kernel.h"
#include "runtime/Result.h"

namespace {

struct Entry {
    pal::MappedPath mapped;
    pal::HostFileInfo info;
};

pal::Result<Entry> Lookup(LPCWSTR path) {
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(path, mapped); error != ERROR_SUCCESS) return pal::Status::Error(error);
    auto info = pal::ExistingEntry(mapped);
    if (!info) return info.status();
    return Entry{std::move(mapped), *info};
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR path) {
    auto entry = Lookup(path);
    if (!entry) return pal::FailWith(entry.status(), INVALID_FILE_ATTRIBUTES);
    return pal::AttributesOf(entry->info, entry->mapped.device);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    auto entry = Lookup(path);
    if (!entry) return pal::FailWith(entry.status(), FALSE);
    if (entry->info.isDirectory) return TRUE;
    if (!pal::SetReadOnly(entry->mapped.host, (attributes & FILE_ATTRIBUTE_READONLY) != 0)) return pal::FailWithErrno();
    return TRUE;
}
