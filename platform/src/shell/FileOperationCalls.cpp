// SHFileOperationW: deleting files and folders with their content. Paths
// are device paths, mapped below the device root; links met on the way are
// removed themselves and never followed, so a delete never reaches outside
// the folder it was given.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "device/PathMapper.h"
#include "kernel/FilePaths.h"
#include "kernel/HostError.h"
#include "kernel/StorageCards.h"
#include "platform/shell.h"
#include "runtime/Result.h"

namespace {

namespace fs = std::filesystem;

// Removes one entry: a file or link by unlinking it, a folder with its
// content. std::filesystem::remove_all looks at entries without following
// links and removes a link as a link.
pal::Status RemoveEntry(const fs::path& host) {
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0)
        return pal::Status::Error(errno == ENOENT ? ERROR_FILE_NOT_FOUND : pal::ErrorFromErrno(errno));
    if (!S_ISDIR(st.st_mode))
        return ::unlink(host.c_str()) == 0 ? pal::Status::Ok() : pal::Status::Error(pal::ErrorFromErrno(errno));
    std::error_code error;
    fs::remove_all(host, error);
    return error ? pal::Status::Error(pal::ErrorFromErrno(error.value())) : pal::Status::Ok();
}

bool HasWildcards(const std::u16string& name) { return name.find_first_of(u"*?") != std::u16string::npos; }

// Deletes what one path names: the entry itself, or with wildcards in its
// last component every entry of its folder that matches them.
pal::Status DeletePath(const WCHAR* path) {
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(path, mapped, pal::PathUse::Pattern); error != ERROR_SUCCESS)
        return pal::Status::Error(error);
    // The root and the storage cards' folders hold the device's stores.
    if (mapped.isRoot || pal::StorageCards::IsCardFolder(mapped.device)) return pal::Status::Error(ERROR_ACCESS_DENIED);
    const std::u16string name = mapped.device.substr(mapped.device.rfind(u'\\') + 1);
    if (!HasWildcards(name)) return RemoveEntry(mapped.host);
    std::error_code error;
    std::vector<fs::path> matches;
    fs::directory_iterator entries(mapped.host.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        if (pal::MatchesPattern(entries->path().filename().u16string(), name)) matches.push_back(entries->path());
    if (error) return pal::Status::Error(ERROR_PATH_NOT_FOUND);
    for (const fs::path& match : matches)
        if (pal::Status removed = RemoveEntry(match); !removed) return removed;
    return pal::Status::Ok();
}

}  // namespace

int SHFileOperationW(LPSHFILEOPSTRUCTW operation) {
    if (!operation || !operation->pFrom) return ERROR_INVALID_PARAMETER;
    operation->fAnyOperationsAborted = FALSE;
    if (operation->wFunc != FO_DELETE) return ERROR_INVALID_PARAMETER;
    // pFrom: each path ends with a terminator, the list with an empty path.
    for (const WCHAR* path = operation->pFrom; *path; path += std::char_traits<char16_t>::length(path) + 1) {
        if (pal::Status deleted = DeletePath(path); !deleted) {
            operation->fAnyOperationsAborted = TRUE;
            return static_cast<int>(deleted.error());
        }
    }
    return 0;
}
