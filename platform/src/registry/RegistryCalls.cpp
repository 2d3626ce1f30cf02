// The registry calls of platform/registry.h over RegistryStore.
#include <cstring>

#include "platform/registry.h"
#include "registry/RegistryKeyTable.h"
#include "registry/RegistryName.h"
#include "registry/RegistryStore.h"
#include "runtime/Utf.h"

using pal::OpenRegistryKey;
using pal::RegistryKeyTable;

namespace {

FILETIME ToFileTime(pal::FileTime100ns value) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

// Copies a name and its terminator when it fits in `size` characters.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
    if (name.size() + 1 > *size) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The platform's rules for returning value data: with no buffer only the
// size; with a buffer too small ERROR_MORE_DATA and the size needed.
LONG CopyData(const std::vector<unsigned char>& value, LPBYTE data, LPDWORD dataSize) {
    if (!dataSize) return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(value.size());
    if (data) {
        if (*dataSize < needed) {
            *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        if (needed) std::memcpy(data, value.data(), needed);
    }
    *dataSize = needed;
    return ERROR_SUCCESS;
}

std::u16string_view ValueName(LPCWSTR name) { return pal::View(name); }

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::u16string> path;
    if (LONG error = pal::SplitKeyPath(subKey, path); error != ERROR_SUCCESS) return error;
    OpenRegistryKey from;
    if (LONG error = RegistryKeyTable::Resolve(key, from); error != ERROR_SUCCESS) return error;
    OpenRegistryKey opened{from.store, 0};
    if (LONG error = from.store->OpenKey(from.id, path, opened.id); error != ERROR_SUCCESS) return error;
    *result = RegistryKeyTable::Insert(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::u16string> path;
    if (LONG error = pal::SplitKeyPath(subKey, path); error != ERROR_SUCCESS) return error;
    OpenRegistryKey from;
    if (LONG error = RegistryKeyTable::Resolve(key, from); error != ERROR_SUCCESS) return error;
    OpenRegistryKey opened{from.store, 0};
    bool created = false;
    if (LONG error = from.store->CreateKey(from.id, path, opened.id, created); error != ERROR_SUCCESS) return error;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = RegistryKeyTable::Insert(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (RegistryKeyTable::IsRootKey(key)) return ERROR_SUCCESS;
    return RegistryKeyTable::Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    pal::RegistryValue value;
    if (LONG error = k.store->QueryValue(k.id, ValueName(valueName), value); error != ERROR_SUCCESS) return error;
    if (type) *type = value.type;
    return CopyData(value.data, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    std::u16string_view name = ValueName(valueName);
    if (name.size() > pal::kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    return k.store->SetValue(k.id, name, type, data, dataSize);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    return k.store->DeleteValue(k.id, ValueName(valueName));
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    std::vector<std::u16string> path;
    if (LONG error = pal::SplitKeyPath(subKey, path); error != ERROR_SUCCESS) return error;
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    return k.store->DeleteKey(k.id, path);
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime) {
    if (!name || !nameSize || reserved) return ERROR_INVALID_PARAMETER;
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    std::u16string subKey;
    pal::FileTime100ns modified = 0;
    if (LONG error = k.store->EnumKey(k.id, index, subKey, modified); error != ERROR_SUCCESS) return error;
    if (LONG error = CopyName(subKey, name, nameSize); error != ERROR_SUCCESS) return error;
    // Keys have no class on this device.
    if (keyClass && classSize && *classSize > 0) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (lastWriteTime) *lastWriteTime = ToFileTime(modified);
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
    if (!valueName || !valueNameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    pal::NamedRegistryValue value;
    if (LONG error = k.store->EnumValue(k.id, index, value); error != ERROR_SUCCESS) return error;
    if (LONG error = CopyName(value.name, valueName, valueNameSize); error != ERROR_SUCCESS) return error;
    if (type) *type = value.type;
    return CopyData(value.data, data, dataSize);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
    if (reserved) return ERROR_INVALID_PARAMETER;
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    pal::RegistryKeyInfo info;
    if (LONG error = k.store->QueryInfo(k.id, info); error != ERROR_SUCCESS) return error;
    if (keyClass && classSize && *classSize > 0) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (subKeys) *subKeys = info.subKeys;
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
    OpenRegistryKey k;
    if (LONG error = RegistryKeyTable::Resolve(key, k); error != ERROR_SUCCESS) return error;
    if (LONG error = k.store->CheckKey(k.id); error != ERROR_SUCCESS) return error;
    return k.store->Flush();
}
