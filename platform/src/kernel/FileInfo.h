// What the file calls report about a host file: its kind, size, times and the
// platform attributes it shows.
//
// Attributes: folders are FILE_ATTRIBUTE_DIRECTORY (storage-card folders at
// the root also FILE_ATTRIBUTE_TEMPORARY, as the platform marks them). A file
// is FILE_ATTRIBUTE_READONLY exactly when its host owner-write permission is
// off, and FILE_ATTRIBUTE_NORMAL when nothing else applies. The device keeps no
// other attribute; FILE_ATTRIBUTE_INROM is never set because nothing here is
// in ROM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/types.h"

struct statx;
struct statx_timestamp;
struct timespec;

namespace pal {

// Identity of a host file, the same for every path and descriptor naming it.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

struct HostFileInfo {
    FileId id;
    bool isDirectory = false;
    bool readOnly = false;   // owner-write permission off
    std::uint64_t size = 0;  // bytes; 0 for folders
    FILETIME creation{};     // the host's birth time where it keeps one, else the last write
    FILETIME lastAccess{};
    FILETIME lastWrite{};
};

// Follows links (the path mapping has already checked where they lead).
// False with errno set when the file cannot be examined.
bool QueryFileInfo(const std::filesystem::path& host, HostFileInfo& out);
bool QueryFileInfo(int fd, HostFileInfo& out);

// The attributes of a file at `devicePath` ("\Storage Card" is a card folder).
DWORD AttributesOf(const HostFileInfo& info, const std::u16string& devicePath);

FILETIME ToFileTime(std::int64_t seconds, std::uint32_t nanoseconds);
// A FILETIME as a host time stamp; false for values the host cannot hold.
bool ToTimespec(const FILETIME& time, timespec& out);

// Owner-write permission on or off, the platform's read-only attribute.
bool SetReadOnly(const std::filesystem::path& host, bool readOnly);
bool SetReadOnly(int fd, bool readOnly);

}  // namespace pal
