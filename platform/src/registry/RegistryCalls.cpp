// The registry calls of platform/registry.h over RegistryStore.
#include <cstring>

#include "platform/registry.h"
#include "registry/RegistryKeyTable.h"
#include "registry/RegistryName.h"
#include "registry/RegistryStore.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

using pal::OpenRegistryKey;
using pal::RegistryKeyTable;

namespace {

// The registry calls report a failure as their return value.
LONG ErrorOf(pal::Status status) { return static_cast<LONG>(status.error()); }

// Splits the 64-bit count of 100 ns units into its two halves: 0x01D9000012345678 gives
// dwLowDateTime 0x12345678 and dwHighDateTime 0x01D90000.
FILETIME ToFileTime(pal::FileTime100ns value) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

// Copies a name and its terminator when it fits in `size` characters.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
    // On entry `size` counts the terminator, on success it is returned without it: "Time" needs at
    // least 5 and returns 4. When the name doesn't fit, neither the buffer nor `size` is changed,
    // so a caller can't learn the needed length here; RegQueryInfoKeyW gives the longest one.
    if (name.size() + 1 > *size) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The platform's rules for returning value data: with no buffer only the
// size; with a buffer too small ERROR_MORE_DATA and the size needed.
LONG CopyData(const std::vector<unsigned char>& value, LPBYTE data, LPDWORD dataSize) {
    // Without a size pointer the caller learns only that the value exists (and its type).
    if (!dataSize) return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(value.size());
    if (data) {
        // For an 8-byte value and a 4-byte buffer, `dataSize` becomes 8 and the buffer stays
        // untouched; no partial data is copied.
        if (*dataSize < needed) {
            *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        // An empty value may have a null data(), which must not go to memcpy.
        if (needed) std::memcpy(data, value.data(), needed);
    }
    *dataSize = needed;
    return ERROR_SUCCESS;
}

std::u16string_view ValueName(LPCWSTR name) { return pal::View(name); }

}  // namespace

// A null or empty `subKey` splits into no names, so the result is a second handle to `key` itself,
// to be closed on its own. `options` and `access` are not looked at. The result stays null on
// every failure after the first check.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto path = pal::SplitKeyPath(subKey);
    if (!path) return ErrorOf(path.status());
    auto from = RegistryKeyTable::Resolve(key);
    if (!from) return ErrorOf(from.status());
    auto opened = from->store->OpenKey(from->id, *path);
    if (!opened) return ErrorOf(opened.status());
    *result = RegistryKeyTable::Insert(OpenRegistryKey{from->store, *opened});
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    // Unlike RegOpenKeyExW, a null `subKey` is refused; an empty one is accepted and opens `key`
    // itself.
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto path = pal::SplitKeyPath(subKey);
    if (!path) return ErrorOf(path.status());
    auto from = RegistryKeyTable::Resolve(key);
    if (!from) return ErrorOf(from.status());
    auto made = from->store->CreateKey(from->id, *path);
    if (!made) return ErrorOf(made.status());
    // The disposition speaks of the last name of the path only: for "A\B" with A present and B
    // missing it is REG_CREATED_NEW_KEY.
    if (disposition) *disposition = made->created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = RegistryKeyTable::Insert(OpenRegistryKey{from->store, made->id});
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    // Root keys are constants with no entry in the table, so closing one succeeds and leaves it
    // usable.
    if (RegistryKeyTable::IsRootKey(key)) return ERROR_SUCCESS;
    // Only the table is touched, so a handle whose key was deleted meanwhile still closes
    // normally. A second close of the same handle gives ERROR_INVALID_HANDLE.
    return RegistryKeyTable::Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // A buffer without its size is refused, since its capacity would be unknown.
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    auto value = k->store->QueryValue(k->id, ValueName(valueName));
    if (!value) return ErrorOf(value.status());
    // Set before the data is copied, so the type is valid even when the call returns
    // ERROR_MORE_DATA.
    if (type) *type = value->type;
    return CopyData(value->data, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize) {
    // Null data with size 0 is allowed and stores an empty value.
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    std::u16string_view name = ValueName(valueName);
    // SetValue doesn't check the length itself, and the bus refuses a change with a longer value
    // name when it decodes it, so the limit has to hold here.
    if (name.size() > pal::kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    return ErrorOf(k->store->SetValue(k->id, name, type, data, dataSize));
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    return ErrorOf(k->store->DeleteValue(k->id, ValueName(valueName)));
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    auto path = pal::SplitKeyPath(subKey);
    if (!path) return ErrorOf(path.status());
    // DeleteKey would take an empty path as `key` itself; a null, empty or "\" path must therefore
    // stop here.
    if (path->empty()) return ERROR_INVALID_PARAMETER;
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    // Other handles to the deleted keys stay in the table; calls that look for their key then get
    // ERROR_KEY_DELETED.
    return ErrorOf(k->store->DeleteKey(k->id, *path));
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime) {
    if (!name || !nameSize || reserved) return ERROR_INVALID_PARAMETER;
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    // Each call looks up the position afresh, so changes between calls shift it: with subkeys A, B
    // and C, deleting A after index 0 makes index 1 return C and skip B.
    auto subKey = k->store->EnumKey(k->id, index);
    if (!subKey) return ErrorOf(subKey.status());
    if (LONG error = CopyName(subKey->name, name, nameSize); error != ERROR_SUCCESS) return error;
    // Keys have no class on this device.
    if (keyClass && classSize && *classSize > 0) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (lastWriteTime) *lastWriteTime = ToFileTime(subKey->modified);
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
    if (!valueName || !valueNameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    auto value = k->store->EnumValue(k->id, index);
    if (!value) return ErrorOf(value.status());
    // The name goes first: if it doesn't fit, type and data are left alone. If only the data
    // doesn't fit, the name and the type are already filled in when ERROR_MORE_DATA is returned.
    if (LONG error = CopyName(value->name, valueName, valueNameSize); error != ERROR_SUCCESS) return error;
    if (type) *type = value->type;
    return CopyData(value->data, data, dataSize);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    if (reserved) return ERROR_INVALID_PARAMETER;
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    auto queried = k->store->QueryInfo(k->id);
    if (!queried) return ErrorOf(queried.status());
    const pal::RegistryKeyInfo& info = *queried;
    if (keyClass && classSize && *classSize > 0) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (subKeys) *subKeys = info.subKeys;
    // Name lengths are in characters without the terminator, so a buffer for RegEnumKeyExW needs
    // one more. maxValueLength below is in bytes.
    if (maxSubKeyLength) *maxSubKeyLength = info.maxSubKeyLength;
    if (maxClassLength) *maxClassLength = 0;
    if (values) *values = info.values;
    if (maxValueNameLength) *maxValueNameLength = info.maxValueNameLength;
    if (maxValueLength) *maxValueLength = info.maxValueLength;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = ToFileTime(info.modified);
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
    auto k = RegistryKeyTable::Resolve(key);
    if (!k) return ErrorOf(k.status());
    // Flush works on the whole database and knows no key, so a deleted key has to be detected
    // separately.
    if (pal::Status present = k->store->CheckKey(k->id); !present) return ErrorOf(present);
    return ErrorOf(k->store->Flush());
}
