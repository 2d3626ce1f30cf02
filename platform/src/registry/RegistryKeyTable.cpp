/*
 * Maps HKEY values to a store and a key id. Root keys are recognized by value and bypass the
 * table; other handles live in one map behind a mutex, from Insert until Close.
 */
#include "registry/RegistryKeyTable.h"

#include <mutex>
#include <unordered_map>

#include "platform/registry.h"

namespace pal {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<UINT_PTR, OpenRegistryKey> keys;
    // Apart from the kernel's handle values, so that one kind passed for the
    // other is refused.
    UINT_PTR next = 0x40000000;
};

Table& TheTable() {
    static Table* table = new Table;  // lives until the process ends
    return *table;
}

RegistryKeyId RootKeyId(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return kClassesRootId;
    if (key == HKEY_CURRENT_USER) return kCurrentUserId;
    if (key == HKEY_LOCAL_MACHINE) return kLocalMachineId;
    if (key == HKEY_USERS) return kUsersId;
    return 0;
}

}  // namespace

HKEY RegistryKeyTable::Insert(OpenRegistryKey key) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    UINT_PTR value = t.next;
    // Values only grow: 0x40000000, then 0x40000004, and so on.
    t.next += 4;
    t.keys.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

bool RegistryKeyTable::IsRootKey(HKEY key) { return RootKeyId(key) != 0; }

Result<OpenRegistryKey> RegistryKeyTable::Resolve(HKEY key) {
    if (RegistryKeyId root = RootKeyId(key)) {
        // Looked up on every call, so a root key follows the current device, while an opened
        // handle keeps the store it was opened in.
        auto store = RegistryStore::ForCurrentDevice();
        if (!store) return store.status();
        return OpenRegistryKey{std::move(store).value(), root};
    }
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.keys.find(reinterpret_cast<UINT_PTR>(key));
    if (it == t.keys.end()) return Status::Error(ERROR_INVALID_HANDLE);
    // Returns a copy, whose shared pointer keeps the store alive even if another thread closes the
    // handle during the call.
    return it->second;
}

bool RegistryKeyTable::Close(HKEY key) {
    // Declared before the guard, so it is destroyed after the guard has unlocked.
    OpenRegistryKey closing;  // released outside the lock
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.keys.find(reinterpret_cast<UINT_PTR>(key));
    if (it == t.keys.end()) return false;
    closing = std::move(it->second);
    t.keys.erase(it);
    return true;
}

}  // namespace pal
