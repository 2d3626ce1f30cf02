/*
 * Asks the system what kind of device this is and turns the answers into flags, texts and figures.
 * The constructor settles platform type, version and language once; phone and keyboard are probed
 * on first demand and the answers kept in atomics. Screen, memory, store and card figures are read
 * afresh at each call. The description joins both kinds into one text.
 */
#include "utilities/DeviceInfo.h"

#include <cstring>

#include "platform/crt.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/user.h"
#include "utilities/ScopedHandle.h"

namespace {

constexpr WCHAR kPhoneLibrary[] = u"phone.dll";

// Registry DWORD, or nothing when the key or the value is missing.
bool ReadRegistryDword(HKEY root, const WCHAR* key, const WCHAR* name, DWORD& value) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    const ScopedRegKey hkey(opened);
    // `size` goes in as the room in `value` and comes back as the bytes stored, so the last test
    // turns down data of another length or type. `value` may have been written even then; callers
    // must look at the result first.
    DWORD type = 0, size = sizeof(DWORD);
    LONG r = RegQueryValueExW(hkey.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    return r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(DWORD);
}

// The 64-bit product keeps part * 100 from overflowing for sizes that fill a DWORD. The result is
// cut, not rounded: 2 of 3 gives 66.
DWORD PercentOf(ULONGLONG part, ULONGLONG whole) { return whole == 0 ? 0 : static_cast<DWORD>(part * 100 / whole); }

}  // namespace

CDeviceInfo::CDeviceInfo()
    : isPocketPC(TRUE), isSmartphone(FALSE), phoneState(0), eastAsian(FALSE), japanese(FALSE), keyboardState(0) {
    // Cleared first, so a query that fails without writing leaves empty texts and a zero version.
    std::memset(platformType, 0, sizeof platformType);
    std::memset(oemInfo, 0, sizeof oemInfo);
    std::memset(&osVersion, 0, sizeof osVersion);
    std::memset(description, 0, sizeof description);
    SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof platformType, platformType, 0);
    SystemParametersInfoW(SPI_GETOEMINFO, sizeof oemInfo, oemInfo, 0);
    osVersion.dwOSVersionInfoSize = sizeof osVersion;
    GetVersionExW(&osVersion);

    // Case is ignored. A platform type that is empty or unknown keeps the Pocket PC defaults set
    // above.
    if (_wcsicmp(platformType, u"Pocket PC") != 0 && _wcsicmp(platformType, u"PocketPC") != 0 &&
        _wcsicmp(platformType, u"Smartphone") == 0) {
        isSmartphone = TRUE;
        isPocketPC = FALSE;
    }
    // PRIMARYLANGID drops the sublanguage, so regional variants of a language compare equal. 17
    // sets both flags.
    WORD language = PRIMARYLANGID(GetUserDefaultLangID());
    eastAsian = (language == 4 || language == 17 || language == 18) ? TRUE : FALSE;
    japanese = language == 17 ? TRUE : FALSE;
}

// Two threads may both find 0 and both probe; that only repeats the load, so no lock is taken.
BOOL CDeviceInfo::HasPhone() {
    if (isSmartphone) return TRUE;
    int state = phoneState.load();
    if (state == 0) {
        // Only whether it loads counts: it is freed again at once.
        const ScopedLibrary phone(LoadLibraryW(kPhoneLibrary));
        state = phone ? 2 : 1;
        phoneState.store(state);
    }
    return state == 2;
}

// A missing registry value counts as no keyboard. The answer is kept for the life of the object,
// so a later change of the value goes unnoticed.
BOOL CDeviceInfo::HasKeyboard() {
    int state = keyboardState.load();
    if (state == 0) {
        DWORD value = 0;
        bool has =
            ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell", u"HasKeyboard", value) && value != 0;
        state = has ? 2 : 1;
        keyboardState.store(state);
    }
    return state == 2;
}

// CDS_TEST asks the driver without changing the mode. The supported rotations come back as bits in
// dmDisplayOrientation, 0 meaning none.
BOOL CDeviceInfo::CanRotateScreen() const {
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_DISPLAYQUERYORIENTATION;
    if (ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr) != DISP_CHANGE_SUCCESSFUL) return FALSE;
    return mode.dmDisplayOrientation != 0;
}

// The comparison is strict, so a square screen is not landscape.
BOOL CDeviceInfo::IsLandscape() const { return GetSystemMetrics(SM_CYSCREEN) < GetSystemMetrics(SM_CXSCREEN); }

BOOL CDeviceInfo::IsSquare() const { return GetSystemMetrics(SM_CYSCREEN) == GetSystemMetrics(SM_CXSCREEN); }

// Rewrites the member buffer on every call, so a pointer from an earlier call shows the new text.
const WCHAR* CDeviceInfo::GetDescription() {
    // Bounded: the platform type, maker's text and service-pack text together
    // may exceed any fixed guess, so every piece is cut to the buffer.
    int n = _snwprintf(description, kDescriptionChars, u"%s %d.%d (%d) %s %dx%d %s", platformType,
                       static_cast<int>(osVersion.dwMajorVersion), static_cast<int>(osVersion.dwMinorVersion),
                       static_cast<int>(osVersion.dwBuildNumber), oemInfo, GetSystemMetrics(SM_CXSCREEN),
                       GetSystemMetrics(SM_CYSCREEN), CanRotateScreen() ? u"R " : u"");
    if (HasPhone()) n += _snwprintf(description + n, kDescriptionChars - static_cast<size_t>(n), u"(Phone enabled)");
    _snwprintf(description + n, kDescriptionChars - static_cast<size_t>(n), u"%s", osVersion.szCSDVersion);
    return description;
}

// A policy that cannot be read counts as allowed; only a stored 0 gives FALSE.
BOOL CDeviceInfo::AllowsUnsignedApps() const {
    DWORD value = 0;
    if (!ReadRegistryDword(HKEY_LOCAL_MACHINE, u"Security\\Policies\\Policies", u"00001006", value)) return TRUE;
    return value != 0;
}

void CDeviceInfo::GetMemoryStatus(DWORD* total, DWORD* available, DWORD* percentAvailable, MEMORYSTATUS* copy) const {
    MEMORYSTATUS status;
    std::memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    if (total) *total = status.dwTotalPhys;
    if (available) *available = status.dwAvailPhys;
    if (percentAvailable) *percentAvailable = PercentOf(status.dwAvailPhys, status.dwTotalPhys);
    if (copy) *copy = status;
}

// For a store size of 0 `percentFree` is not written, unlike in GetMemoryStatus, which then gives
// 0. The caller should set it beforehand.
void CDeviceInfo::GetStoreStatus(DWORD* size, DWORD* freeBytes, DWORD* percentFree) const {
    STORE_INFORMATION info = {0, 0};
    GetStoreInformation(&info);
    if (size) *size = info.dwStoreSize;
    if (freeBytes) *freeBytes = info.dwFreeSize;
    if (percentFree && info.dwStoreSize != 0) *percentFree = PercentOf(info.dwFreeSize, info.dwStoreSize);
}

int CDeviceInfo::GetStorageCards(CStorageCardInfo* cards, int capacity) const {
    if (!cards || capacity <= 0) return 0;
    WIN32_FIND_DATAW data;
    const ScopedFind find(FindFirstFlashCard(&data));
    if (!find) return 0;
    int count = 0;
    do {
        WCHAR folder[MAX_PATH + 1];
        _snwprintf(folder, MAX_PATH + 1, u"\\%s", data.cFileName);
        ULARGE_INTEGER freeToCaller, total, totalFree;
        // `continue` jumps to the loop's condition, so a card that cannot be queried is passed
        // over without using up an entry.
        if (!GetDiskFreeSpaceExW(folder, &freeToCaller, &total, &totalFree)) continue;
        CStorageCardInfo& card = cards[count++];
        _snwprintf(card.name, MAX_PATH, u"%s", data.cFileName);
        card.totalBytes = total.QuadPart;
        card.freeBytes = totalFree.QuadPart;
        card.percentFree = static_cast<LONG>(PercentOf(card.freeBytes, card.totalBytes));
    } while (count < capacity && FindNextFlashCard(find.Get(), &data));
    return count;
}

// The limits are tested in rising order and digits are cut, not rounded: 1536 gives "1.50 KB",
// 102400 "100.0 KB", 1024000 "1000 KB", 1048576 "1.0 MB", 104857599 "99.9 MB" and 104857600 "100
// MB". The value 0xFFFFFFFF is a marker and has to be tested before them.
void CDeviceInfo::FormatByteSize(ULONGLONG bytes, WCHAR* out, size_t outChars) {
    constexpr ULONGLONG K = 1024, M = 1048576;
    if (!out || outChars == 0) return;
    if (bytes == 0xFFFFFFFFull)
        _snwprintf(out, outChars, u"None");
    else if (bytes < 102400)
        _snwprintf(out, outChars, u"%01d.%02d KB", static_cast<int>(bytes / K), static_cast<int>(bytes % K * 100 / K));
    else if (bytes < 1024000)
        _snwprintf(out, outChars, u"%d.%01d KB", static_cast<int>(bytes / K), static_cast<int>(bytes % K * 10 / K));
    else if (bytes < 1048576)
        _snwprintf(out, outChars, u"%d KB", static_cast<int>(bytes / K));
    else if (bytes <= 104857599)
        _snwprintf(out, outChars, u"%d.%01d MB", static_cast<int>(bytes / M), static_cast<int>(bytes % M * 10 / M));
    else
        _snwprintf(out, outChars, u"%I64u MB", bytes / M);
}
