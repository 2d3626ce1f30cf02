// Device paths ("\Program Files\Palvero\palvero.dat") to host paths below the
// device root. Components match case-insensitively, as on the device's file
// system, and keep the case a file was created with. No path leaves the root:
// ".." past the root, host paths and links that point outside are refused.
#pragma once

#include <filesystem>
#include <string>

#include "platform/types.h"

namespace pal {

enum class PathUse {
    Any,      // the path may or may not exist
    Pattern,  // the last component may hold the wildcards '*' and '?'
};

struct MappedPath {
    std::filesystem::path host;  // below the device root
    std::u16string device;       // normalised: "\A\B", "\" for the root
    bool isRoot = false;
};

// ERROR_SUCCESS, or the error the platform reports for such a path:
// ERROR_ACCESS_DENIED (leaves the root), ERROR_INVALID_NAME (bad characters),
// ERROR_PATH_NOT_FOUND (empty), ERROR_FILENAME_EXCED_RANGE (too long).
DWORD MapDevicePath(const WCHAR* path, MappedPath& out, PathUse use = PathUse::Any);

// The device path of a host path below the root (empty when it is not below it).
std::u16string DevicePathOf(const std::filesystem::path& host);

// Names of the host file system, compared as the device does.
bool SameDeviceName(const std::u16string& a, const std::u16string& b);

// Wildcard match of a device name against a pattern with '*' and '?',
// ignoring case; "*.*" matches every name, with or without a dot.
bool MatchesPattern(const std::u16string& name, const std::u16string& pattern);

}  // namespace pal
