/*
 * Hands out a search's stored entries one at a time under a lock, and builds such entries from
 * host file details.
 */
#include "kernel/FindObject.h"

#include <algorithm>

namespace pal {

bool FindObject::Next(WIN32_FIND_DATAW& out) {
    std::lock_guard<std::mutex> guard(lock_);
    if (next_ >= entries_.size()) return false;
    out = entries_[next_++];
    return true;
}

WIN32_FIND_DATAW MakeFindData(const HostFileInfo& info, const std::u16string& name, DWORD attributes) {
    WIN32_FIND_DATAW data{};
    data.dwFileAttributes = attributes;
    data.ftCreationTime = info.creation;
    data.ftLastAccessTime = info.lastAccess;
    data.ftLastWriteTime = info.lastWrite;
    // The 64-bit size is split in two: 0x100000005 bytes gives high 1 and low 5.
    data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info.size);
    // Longer names are cut, leaving room for the terminator.
    size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.data(), n, data.cFileName);
    data.cFileName[n] = 0;
    return data;
}

}  // namespace pal
