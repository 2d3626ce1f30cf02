// The share modes of the files this process has open.
//
// The platform lets a second open of a file succeed only when it is
// compatible with every handle already open: the new access must be shared by
// each earlier handle, and the new share mode must allow each earlier handle's
// access. Deleting, renaming or replacing a file needs FILE_SHARE_DELETE from
// every open handle. Other processes of the device are not seen here.
#pragma once

#include <mutex>
#include <vector>

#include "kernel/FileInfo.h"
#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

class ShareTable {
public:
    // ERROR_SHARING_VIOLATION when an open with `access` and `share`
    // conflicts with a handle already open on `file`.
    static Status Check(const FileId& file, DWORD access, DWORD share);
    // Check, and on success record the open under `owner` (one entry per
    // owner), atomically.
    static Status Register(const FileId& file, DWORD access, DWORD share, const void* owner);
    static void Unregister(const void* owner);
    // ERROR_SHARING_VIOLATION unless every handle open on `file` allows delete.
    static Status CheckDelete(const FileId& file);

private:
    struct Entry {
        FileId file;
        DWORD access;
        DWORD share;
        const void* owner;
    };
    static std::mutex& Lock();
    static std::vector<Entry>& Entries();
    static Status CheckLocked(const FileId& file, DWORD access, DWORD share);
};

}  // namespace pal
