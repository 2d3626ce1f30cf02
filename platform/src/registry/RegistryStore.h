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
    // Null with *error set when it cannot be opened.
    static std::shared_ptr<RegistryStore> ForCurrentDevice(LONG* error);

    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::filesystem::path& File() const { return file_; }

    // Each returns ERROR_SUCCESS or the platform's error: ERROR_KEY_DELETED
    // when `key` no longer exists, ERROR_FILE_NOT_FOUND for a missing key or
    // value, ERROR_NO_MORE_ITEMS past the end of an enumeration,
    // ERROR_CANTREAD/ERROR_CANTWRITE/ERROR_BADDB when the database fails.
    LONG OpenKey(RegistryKeyId from, const std::vector<std::u16string>& path, RegistryKeyId& out);
    LONG CreateKey(RegistryKeyId from, const std::vector<std::u16string>& path, RegistryKeyId& out, bool& created);
    LONG DeleteKey(RegistryKeyId from, const std::vector<std::u16string>& path);
    LONG QueryValue(RegistryKeyId key, std::u16string_view name, RegistryValue& out);
    LONG SetValue(RegistryKeyId key, std::u16string_view name, DWORD type, const unsigned char* data, size_t size);
    LONG DeleteValue(RegistryKeyId key, std::u16string_view name);
    LONG EnumKey(RegistryKeyId key, DWORD index, std::u16string& name, FileTime100ns& modified);
    LONG EnumValue(RegistryKeyId key, DWORD index, NamedRegistryValue& out);
    LONG QueryInfo(RegistryKeyId key, RegistryKeyInfo& out);
    LONG CheckKey(RegistryKeyId key);
    LONG Flush();

private:
    explicit RegistryStore(std::filesystem::path file);

    // Opens the connection (again, in a child after fork). Caller holds lock_.
    LONG EnsureOpen();
    LONG OpenConnection();
    void AbandonConnection();
    SqliteStatement& Statement(const char* sql);
    bool KeyExists(RegistryKeyId key);
    // ERROR_SUCCESS and the child's id, ERROR_FILE_NOT_FOUND, or a read error.
    LONG FindChild(RegistryKeyId parent, const std::u16string& name, RegistryKeyId& out);
    LONG Walk(RegistryKeyId from, const std::vector<std::u16string>& path, RegistryKeyId& out);
    std::u16string KeyPath(RegistryKeyId key);
    bool Touch(RegistryKeyId key);

    std::mutex lock_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // owned; valid in process pid_
    pid_t pid_ = 0;
    std::map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace pal
