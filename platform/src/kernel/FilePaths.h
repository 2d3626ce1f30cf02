// Helpers the file calls share on top of the device path mapping.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "device/PathMapper.h"
#include "kernel/FileInfo.h"
#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

// The error for a mapped path that does not exist: ERROR_FILE_NOT_FOUND when
// its folder exists, ERROR_PATH_NOT_FOUND when the folder is missing too.
DWORD MissingEntryError(const MappedPath& path);

// What the host says about the entry at a mapped path, links followed; when
// there is none, MissingEntryError's error, or ERROR_PATH_NOT_FOUND when a
// component on the way is a file.
Result<HostFileInfo> ExistingEntry(const MappedPath& path);

// The last component of a device path ("\A\b.txt" -> "b.txt"); empty for the root.
std::u16string LastComponent(std::u16string_view devicePath);

// Files the layer keeps for a moment while it replaces another file (CopyFile)
// start with this prefix; listings never show them.
inline constexpr std::string_view kLayerTempPrefix = ".~palvero-";
bool IsLayerTempName(std::string_view hostName);

// True when `host`, with every link resolved, lies below the device root.
bool StaysInRoot(const std::filesystem::path& host);
// The same for what an open descriptor refers to.
bool DescriptorStaysInRoot(int fd);

}  // namespace pal
