// FindFirstFileW, FindNextFileW and FindClose.
//
// The pattern's last component may hold '*' and '?' ("*.*" matches every
// name); a last component without wildcards finds that one entry, so
// "\Windows" finds the folder itself. Listings never contain "." or "..",
// report names with the case they were created with, and come sorted by name
// ignoring case, as the platform's file systems list them.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "device/PathMapper.h"
#include "kernel/FileInfo.h"
#include "kernel/FilePaths.h"
#include "kernel/FindObject.h"
#include "kernel/HostError.h"
#include "platform/crt.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

namespace {

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

bool NameLess(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    int order = _wcsicmp(a.cFileName, b.cFileName);
    return order != 0 ? order < 0 : wcscmp(a.cFileName, b.cFileName) < 0;
}

// The entries of `folder` whose names match `pattern`, or why the folder
// cannot be listed.
pal::Result<std::vector<WIN32_FIND_DATAW>> ListFolder(const std::filesystem::path& folder,
                                                      const std::u16string& folderDevice,
                                                      const std::u16string& pattern) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return pal::Status::Error(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                                      : pal::ErrorFromErrno(errno));
    std::vector<WIN32_FIND_DATAW> out;
    while (dirent* e = ::readdir(dir)) {
        std::string hostName = e->d_name;
        if (hostName == "." || hostName == ".." || pal::IsLayerTempName(hostName)) continue;
        // A host name that is not UTF-8 has no device name that would open it.
        if (!pal::IsValidUtf8(hostName)) continue;
        std::u16string name = pal::FromUtf8(hostName);
        if (name.size() >= MAX_PATH || !pal::MatchesPattern(name, pattern)) continue;
        std::filesystem::path host = folder / hostName;
        // Links are listed only when they lead to something inside the root.
        struct stat st;
        if (::lstat(host.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode) && !pal::StaysInRoot(host)) continue;
        pal::HostFileInfo info;
        if (!pal::QueryFileInfo(host, info)) continue;
        std::u16string device = (folderDevice == u"\\" ? u"" : folderDevice) + u"\\" + name;
        out.push_back(pal::MakeFindData(info, name, pal::AttributesOf(info, device)));
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), NameLess);
    return out;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!data) return FailHandle(ERROR_INVALID_PARAMETER);
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(pattern, mapped, pal::PathUse::Pattern); error != ERROR_SUCCESS)
        return FailHandle(error);
    // The root has no entry of its own to find.
    if (mapped.isRoot) return FailHandle(ERROR_FILE_NOT_FOUND);
    std::u16string namePattern = pal::LastComponent(mapped.device);
    std::u16string folderDevice = mapped.device.substr(0, mapped.device.size() - namePattern.size());
    if (folderDevice.size() > 1) folderDevice.pop_back();  // "\A\" -> "\A"; the root stays "\"

    auto entries = ListFolder(mapped.host.parent_path(), folderDevice, namePattern);
    if (!entries) return FailHandle(entries.error());
    if (entries->empty()) return FailHandle(ERROR_FILE_NOT_FOUND);
    auto find = std::make_shared<pal::FindObject>(std::move(entries).value());
    find->Next(*data);
    SetLastError(ERROR_SUCCESS);
    return pal::HandleTable::Insert(std::move(find));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
    auto object = pal::HandleTable::Get<pal::FindObject>(find);
    if (!object) return FALSE;
    if (!data) return pal::Fail(ERROR_INVALID_PARAMETER);
    if (!object->Next(*data)) return pal::Fail(ERROR_NO_MORE_FILES);
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (!pal::HandleTable::Get<pal::FindObject>(find)) return FALSE;
    if (pal::Status closed = pal::HandleTable::Close(find); !closed) return pal::FailWith(closed, FALSE);
    return TRUE;
}
