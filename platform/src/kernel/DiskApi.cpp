// Free space and storage cards, from the device profile's figures: the
// store's size and free space for the device's own folders, a card's own
// figures for paths on that card.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "device/Device.h"
#include "device/PathMapper.h"
#include "kernel/FileInfo.h"
#include "kernel/FilePaths.h"
#include "kernel/FindObject.h"
#include "kernel/HostError.h"
#include "kernel/StorageCards.h"
#include "runtime/Utf.h"

namespace {

DWORD Clamp32(std::uint64_t value) { return static_cast<DWORD>(std::min<std::uint64_t>(value, 0xFFFFFFFFu)); }

}  // namespace

BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree) {
    // No folder means the current one, which on the device is the root.
    pal::MappedPath mapped;
    if (DWORD error = pal::MapDevicePath(folder && *folder ? folder : u"\\", mapped); error != ERROR_SUCCESS)
        return pal::Fail(error);
    std::optional<pal::StorageCard> card = pal::StorageCards::CardOf(mapped.device);
    if (card) pal::StorageCards::Mount();  // an inserted card's folder exists from now on
    pal::HostFileInfo info;
    if (!pal::QueryFileInfo(mapped.host, info)) return pal::Fail(ERROR_PATH_NOT_FOUND);

    std::uint64_t size, free;
    if (card) {
        size = card->totalBytes, free = card->freeBytes;
    } else {
        const pal::Profile& profile = pal::Device::Current().GetProfile();
        size = profile.storeSize, free = profile.storeFree;
    }
    free = std::min(free, size);
    if (freeToCaller) freeToCaller->QuadPart = free;
    if (total) total->QuadPart = size;
    if (totalFree) totalFree->QuadPart = free;
    return TRUE;
}

// The object store's figures in the platform's 32-bit fields, clamped.
BOOL GetStoreInformation(LPSTORE_INFORMATION info) {
    if (!info) return pal::Fail(ERROR_INVALID_PARAMETER);
    const pal::Profile& profile = pal::Device::Current().GetProfile();
    info->dwStoreSize = Clamp32(profile.storeSize);
    info->dwFreeSize = Clamp32(std::min(profile.storeFree, profile.storeSize));
    return TRUE;
}

// The cards of the profile, in its order, each as its folder at the root
// (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY). The search handle is
// closed with FindClose.
HANDLE FindFirstFlashCard(LPWIN32_FIND_DATAW data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATAW> entries;
    for (const auto& mounted : pal::StorageCards::Mount()) {
        pal::HostFileInfo info;
        if (!pal::QueryFileInfo(mounted.folder.host, info)) continue;
        std::u16string name = pal::LastComponent(mounted.folder.device);
        entries.push_back(pal::MakeFindData(info, name, pal::AttributesOf(info, mounted.folder.device)));
    }
    if (entries.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<pal::FindObject>(std::move(entries));
    find->Next(*data);
    SetLastError(ERROR_SUCCESS);
    return pal::HandleTable::Insert(std::move(find));
}

BOOL FindNextFlashCard(HANDLE find, LPWIN32_FIND_DATAW data) { return FindNextFileW(find, data); }
