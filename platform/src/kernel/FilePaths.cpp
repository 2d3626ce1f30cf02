/*
 * Chooses the platform error for entries that cannot be found, splits names, and checks that
 * resolved host paths stay under the device root. The descriptor check reuses the path check.
 */
#include "kernel/FilePaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "device/Device.h"
#include "kernel/HostError.h"

namespace pal {

namespace {

// Compares whole components, so "/data/root2" is not below "/data/root"; the root itself counts as
// below.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r) return false;
    return true;
}

}  // namespace

DWORD MissingEntryError(const MappedPath& path) {
    struct stat st;
    std::filesystem::path folder = path.host.parent_path();
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

Result<HostFileInfo> ExistingEntry(const MappedPath& path) {
    HostFileInfo info;
    if (QueryFileInfo(path.host, info)) return info;
    if (errno == ENOENT) return Status::Error(MissingEntryError(path));
    if (errno == ENOTDIR) return Status::Error(ERROR_PATH_NOT_FOUND);
    return Status::Error(ErrorFromErrno(errno));
}

std::u16string LastComponent(std::u16string_view devicePath) {
    // A trailing separator gives an empty name: "\A\" yields "".
    size_t slash = devicePath.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? devicePath : devicePath.substr(slash + 1));
}

bool IsLayerTempName(std::string_view hostName) {
    return hostName.substr(0, kLayerTempPrefix.size()) == kLayerTempPrefix;
}

bool StaysInRoot(const std::filesystem::path& host) {
    std::error_code ec;
    // Resolving needs an existing path, so a missing entry or a dangling link yields false.
    std::filesystem::path canonical = std::filesystem::canonical(host, ec);
    return !ec && IsBelow(canonical, Device::Current().CanonicalRoot());
}

// The /proc entry is a link to the open file, so the check covers what was really opened, even if
// the path used has since changed.
bool DescriptorStaysInRoot(int fd) { return StaysInRoot(std::filesystem::path("/proc/self/fd") / std::to_string(fd)); }

}  // namespace pal
