/*
 * Maps handle values to shared objects and counts the open handles of each object. Insert adds to
 * both maps and Close takes from both, under one exclusive lock, so they stay in step; lookups and
 * counts share the lock. The close that brings an object's count to zero also runs its last-handle
 * hook.
 */
#include "kernel/HandleTable.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace pal {

namespace {

struct Table {
    std::shared_mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects;
    // Counts of open handles per object, to know when the last one closes.
    std::unordered_map<KernelObject*, int> handleCounts;
    UINT_PTR next = 0x1000;
};

Table& TheTable() {
    static Table* table = new Table;  // lives until the process ends
    return *table;
}

}  // namespace

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object) {
    if (!object) return nullptr;
    Table& t = TheTable();
    std::unique_lock<std::shared_mutex> guard(t.lock);
    UINT_PTR value = t.next;
    t.next += 4;
    // Counted before the move on the next line, which leaves `object` null.
    ++t.handleCounts[object.get()];
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Lookup(HANDLE handle) {
    Table& t = TheTable();
    std::shared_lock<std::shared_mutex> guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
    // The caller gets its own reference, so the object stays in memory even if another thread
    // closes the handle meanwhile.
    return it == t.objects.end() ? nullptr : it->second;
}

Status HandleTable::Close(HANDLE handle) {
    std::shared_ptr<KernelObject> object;
    bool last = false;
    {
        Table& t = TheTable();
        std::unique_lock<std::shared_mutex> guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
        if (it == t.objects.end()) return Status::Error(ERROR_INVALID_HANDLE);
        // Taking over the table's reference keeps the object alive through the count update and
        // the hook.
        object = std::move(it->second);
        t.objects.erase(it);
        auto count = t.handleCounts.find(object.get());
        // With handles 0x1000 and 0x1004 on one object, the first close takes the count from 2 to
        // 1 and the second to 0, which drops the entry and marks the last close.
        if (--count->second == 0) {
            t.handleCounts.erase(count);
            last = true;
        }
    }
    // Outside the table lock: closing may join a thread or release a lock file.
    if (last) object->OnLastHandleClosed();
    return Status::Ok();
}

int HandleTable::HandleCount(const KernelObject* object) {
    Table& t = TheTable();
    std::shared_lock<std::shared_mutex> guard(t.lock);
    auto it = t.handleCounts.find(const_cast<KernelObject*>(object));
    return it == t.handleCounts.end() ? 0 : it->second;
}

size_t HandleTable::OpenCount() {
    Table& t = TheTable();
    std::shared_lock<std::shared_mutex> guard(t.lock);
    return t.objects.size();
}

void HandleTable::SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

}  // namespace pal
