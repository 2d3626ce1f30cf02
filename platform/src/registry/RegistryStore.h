// The registry's storage: one SQLite database, "registry.db" at the device
// root, shared by every process of the device.
//
// Tables and what always holds for them:
//   keys(id, parent, name, folded, modified)
//     1. The root keys are the rows 1 to 4 (HKEY_CLASSES_ROOT, _CURRENT_USER,
//        _LOCAL_MACHINE, _USERS) with parent 0; every other row's parent is a
//        row of keys.
//     2. (parent, folded) is unique: sibling names differ ignoring case.
//   vals(id, key, name, folded, type, data)
//     3. key is a row of keys; (key, folded) is unique.
//   4. Ids are never reused (AUTOINCREMENT), so a key id kept by an open
//      handle names that key or, once it is deleted, nothing.
// `name` holds the name as created (UTF-16LE), `folded` its folded form
// (FoldRegistryName, UTF-16BE so that blobs sort by code unit); `modified` is
// a FILETIME of the device clock.
//
// Every change runs in one immediate transaction, so a change is all or
// nothing and writers of different processes take turns (WAL mode, with a
// busy time-out). Within the process one connection serves all threads under
// the store's lock. A process made by fork() opens a connection of its own
// before its first use, as SQLite requires.
#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceClock.h"
#include "platform/types.h"
#include "registry/RegistryChanges.h"
#include "registry/SqliteStatement.h"
#include "runtime/Result.h"

namespace pal {

using RegistryKeyId = std::int64_t;

constexpr RegistryKeyId kClassesRootId = 1;
constexpr RegistryKeyId kCurrentUserId = 2;
constexpr RegistryKeyId kLocalMachineId = 3;
constexpr RegistryKeyId kUsersId = 4;

struct RegistryValue {
    DWORD type = 0;
    std::vector<unsigned char> data;
};

struct NamedRegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<unsigned char> data;
};

struct RegistrySubKey {
    std::u16string name;
    FileTime100ns modified = 0;
};

struct CreatedRegistryKey {
    RegistryKeyId id = 0;
    bool created = false;  // false: the key existed already and was opened
};

struct RegistryKeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;  // characters, without terminator
    DWORD values = 0;
    DWORD maxValueNameLength = 0;  // characters, without terminator
    DWORD maxValueLength = 0;      // bytes
    FileTime100ns modified = 0;
};

class RegistryStore {
public:
    // The registry of the process's current device, opened on first use.
    static Result<std::shared_ptr<RegistryStore>> ForCurrentDevice();

    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::filesystem::path& File() const { return file_; }

    // Each fails with the platform's error: ERROR_KEY_DELETED when `key` no
    // longer exists, ERROR_FILE_NOT_FOUND for a missing key or value,
    // ERROR_NO_MORE_ITEMS past the end of an enumeration,
    // ERROR_CANTREAD/ERROR_CANTWRITE/ERROR_BADDB when the database fails.
    Result<RegistryKeyId> OpenKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    Result<CreatedRegistryKey> CreateKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    Status DeleteKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    Result<RegistryValue> QueryValue(RegistryKeyId key, std::u16string_view name);
    Status SetValue(RegistryKeyId key, std::u16string_view name, DWORD type, const unsigned char* data, size_t size);
    Status DeleteValue(RegistryKeyId key, std::u16string_view name);
    Result<RegistrySubKey> EnumKey(RegistryKeyId key, DWORD index);
    Result<NamedRegistryValue> EnumValue(RegistryKeyId key, DWORD index);
    Result<RegistryKeyInfo> QueryInfo(RegistryKeyId key);
    Status CheckKey(RegistryKeyId key);
    Status Flush();

private:
    explicit RegistryStore(std::filesystem::path file);

    // Opens the connection (again, in a child after fork). Caller holds lock_.
    Status EnsureOpen();
    Status OpenConnection();
    void AbandonConnection();
    SqliteStatement& Statement(const char* sql);
    bool KeyExists(RegistryKeyId key);
    // The child's id; ERROR_FILE_NOT_FOUND when there is none, or a read error.
    Result<RegistryKeyId> FindChild(RegistryKeyId parent, const std::u16string& name);
    Result<RegistryKeyId> Walk(RegistryKeyId from, const std::vector<std::u16string>& path);
    std::u16string KeyPath(RegistryKeyId key);
    bool Touch(RegistryKeyId key);

    std::mutex lock_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // owned; valid in process pid_
    pid_t pid_ = 0;
    std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace pal
