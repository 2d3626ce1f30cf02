// The device's registry: a tree of keys with typed values, kept in the device
// and shared by every process that runs on it.
//
// Key and value names are matched without regard to case and keep the case
// they were created with. The calls return ERROR_SUCCESS or an error code; they
// do not set the last error. As on the device, the access mask of the open and
// create calls is accepted and not checked, and RegDeleteKeyW removes the key
// with everything below it.
#pragma once

#include "platform/types.h"

typedef DWORD REGSAM;

// The root keys. Their values are the platform's: the 32-bit constants
// 0x80000000.. sign-extended to the pointer's width.
#define PALVERO_ROOT_HKEY(value) \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(value)))))
#define HKEY_CLASSES_ROOT PALVERO_ROOT_HKEY(0x80000000u)
#define HKEY_CURRENT_USER PALVERO_ROOT_HKEY(0x80000001u)
#define HKEY_LOCAL_MACHINE PALVERO_ROOT_HKEY(0x80000002u)
#define HKEY_USERS PALVERO_ROOT_HKEY(0x80000003u)

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Access rights (accepted, not checked).
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// Dispositions of RegCreateKeyExW.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Sub-key paths are separated by '\'; a leading '\' is ignored. Each name has
// at most 255 characters.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Creates the missing keys along the path; `disposition` tells whether the
// last one was created or already there.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);

// A null or empty value name is the key's default value. With null `data`,
// *dataSize receives the value's size in bytes; with a buffer smaller than the
// value, the result is ERROR_MORE_DATA and *dataSize the size needed. A
// missing value gives ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// The bytes are stored as given: a string's size includes its terminator.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes the named sub-key together with all its sub-keys and values.
// Handles still open on a deleted key then report ERROR_KEY_DELETED.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// Enumeration by index, from 0 until ERROR_NO_MORE_ITEMS. Sub-keys come in
// the order of their names ignoring case, values in the order they were first
// set. *nameSize is the buffer size in characters on entry and the name's
// length without its terminator on return; a name that does not fit gives
// ERROR_MORE_DATA.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
// Name lengths are in characters without the terminator, value sizes in bytes.
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);
// Every change is already committed when its call returns; flushing also
// writes the changes into the registry's main file.
LONG RegFlushKey(HKEY key);

inline constexpr auto& RegOpenKeyEx = RegOpenKeyExW;
inline constexpr auto& RegCreateKeyEx = RegCreateKeyExW;
inline constexpr auto& RegQueryValueEx = RegQueryValueExW;
inline constexpr auto& RegSetValueEx = RegSetValueExW;
inline constexpr auto& RegDeleteValue = RegDeleteValueW;
inline constexpr auto& RegDeleteKey = RegDeleteKeyW;
inline constexpr auto& RegEnumKeyEx = RegEnumKeyExW;
inline constexpr auto& RegEnumValue = RegEnumValueW;
inline constexpr auto& RegQueryInfoKey = RegQueryInfoKeyW;

// ---------------------------------------------------------------------------
// The state and notification broker: a window is posted a message whenever a
// registry value changes, in any process of the device.
//
// The device keeps its state values here: "Time" under HKEY_LOCAL_MACHINE
// "System\State\DateTime" (the device's local time to the minute, a
// FILETIME as REG_BINARY) changes at every minute of the device clock,
// midnight included, and at once when the clock is set (SetLocalTime,
// SetSystemTime) in any process; "Synchronizing" under
// "System\State\ActiveSync" (REG_DWORD) is 0 unless something sets it.
// ---------------------------------------------------------------------------
PALVERO_DECLARE_HANDLE(HREGNOTIFY);

// Accepted in the signature; the device's broker takes no condition.
struct NOTIFICATIONCONDITION;

// Watches `valueName` (null or empty: the default value) of `subKey` under
// the root key `key` (HKEY_LOCAL_MACHINE ...; the key and value need not
// exist yet). Whenever the value's type or data differ from what was last
// seen, `message` is posted to `window` with wParam the new value when it is
// a REG_DWORD (0 otherwise, and when the value is gone) and lParam
// `userData`. A window that is gone ends the posting; the handle stays
// until RegistryCloseNotification. E_INVALIDARG for a key that is not a root
// key, a missing window or handle; E_NOTIMPL with a condition.
HRESULT RegistryNotifyWindow(HKEY key, LPCWSTR subKey, LPCWSTR valueName, HWND window, UINT message, DWORD userData,
                             NOTIFICATIONCONDITION* condition, HREGNOTIFY* notify);
// After it returns nothing more is posted for the handle. E_INVALIDARG for a
// handle that is not open.
HRESULT RegistryCloseNotification(HREGNOTIFY notify);
