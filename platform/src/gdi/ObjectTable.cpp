/*
 * Maps handle values to shared GDI objects in one process-wide table and keeps each object's
 * selection bookkeeping. A single mutex guards the map and the `live_`, `stock_`, `selections_`,
 * `selectedDc_` and `deletePending_` fields of its objects, so a deletion and a selection can't
 * interleave. Delete either drops the handle at once or marks the object, and the Deselect that
 * brings the count to zero then finishes the job. Selected drives the counting: Take calls Select,
 * copying calls AddSelection, and destruction calls Deselect.
 */
#include "gdi/ObjectTable.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel.h"

namespace pal::gdi {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<GdiObject>> objects;
    // Handle values are 2 modulo 4, so they never equal a kernel handle
    // (multiples of 4), and only grow.
    UINT_PTR next = 0x2000002;
};

Table& TheTable() {
    static Table* table = new Table;  // lives until the process ends: stock objects outlive everything
    return *table;
}

bool DeletableKind(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Pen:
        case ObjectKind::Brush:
        case ObjectKind::Font:
        case ObjectKind::Bitmap:
        case ObjectKind::Region:
        case ObjectKind::Palette: return true;
        default: return false;
    }
}

}  // namespace

HGDIOBJ ObjectTable::Insert(std::shared_ptr<GdiObject> object, bool stock) {
    if (!object) return nullptr;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    UINT_PTR value = t.next;
    // Steps of 4 keep the remainder: 0x2000002, then 0x2000006, then 0x200000A.
    t.next += 4;
    object->handle_ = reinterpret_cast<HGDIOBJ>(value);
    object->stock_ = stock;
    object->live_ = true;
    t.objects.emplace(value, object);
    return object->handle_;
}

std::shared_ptr<GdiObject> ObjectTable::Lookup(const void* handle) {
    if (!handle) return nullptr;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

Status ObjectTable::Delete(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> removed;  // destroyed after the lock is released
    Table& t = TheTable();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
        // A null handle ends here too, since no entry has key 0. The end test must come first,
        // because Kind() is read through the iterator.
        if (it == t.objects.end() || !DeletableKind(it->second->Kind())) return Status::Error(ERROR_INVALID_HANDLE);
        GdiObject& object = *it->second;
        // Deleting a stock object reports success and changes nothing.
        if (object.stock_) return Status::Ok();
        if (object.selections_ > 0) {
            // The entry stays in the table, so lookups still work and a second Delete reports
            // success again.
            object.deletePending_ = true;
            return Status::Ok();
        }
        // Code that still holds a shared_ptr can reach the object after its handle is gone; the
        // cleared flag makes Select refuse it.
        object.live_ = false;
        removed = std::move(it->second);
        t.objects.erase(it);
    }
    return Status::Ok();
}

Status ObjectTable::Remove(const void* handle, ObjectKind kind) {
    std::shared_ptr<GdiObject> removed;  // destroyed after the lock is released
    Table& t = TheTable();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<UINT_PTR>(handle));
        // Unlike Delete, this reports stock objects as an error and doesn't look at the selection
        // count.
        if (it == t.objects.end() || it->second->Kind() != kind || it->second->stock_)
            return Status::Error(ERROR_INVALID_HANDLE);
        it->second->live_ = false;
        removed = std::move(it->second);
        t.objects.erase(it);
    }
    return Status::Ok();
}

bool ObjectTable::Select(GdiObject& object, const void* dc) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    if (!object.live_ || object.deletePending_) return false;
    // A bitmap other than a stock one belongs to one DC at a time, though that DC may hold it
    // repeatedly. Stock bitmaps skip this and can be held by several DCs.
    if (object.Kind() == ObjectKind::Bitmap && !object.stock_) {
        if (object.selections_ > 0 && object.selectedDc_ != dc) return false;
        object.selectedDc_ = dc;
    }
    ++object.selections_;
    return true;
}

void ObjectTable::AddSelection(GdiObject& object, const void* dc) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    // No refusal here, even with a deletion pending: the copied hold will be released by its own
    // Deselect, so it must be counted.
    ++object.selections_;
}

void ObjectTable::Deselect(GdiObject& object, const void* dc) {
    std::shared_ptr<GdiObject> removed;
    Table& t = TheTable();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        // With a bitmap held by the current state and one saved state the count is 2. Delete marks
        // it, the first Deselect leaves 1 and returns, and the second reaches 0 and removes the
        // handle.
        if (--object.selections_ > 0) return;
        object.selectedDc_ = nullptr;
        if (!object.deletePending_ || !object.live_) return;
        auto it = t.objects.find(reinterpret_cast<UINT_PTR>(object.handle_));
        if (it == t.objects.end()) return;
        object.live_ = false;
        // `object` stays valid past the erase when called from ~Selected, which still owns a
        // shared_ptr at that point.
        removed = std::move(it->second);
        t.objects.erase(it);
    }
}

bool ObjectTable::IsStock(const GdiObject& object) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    return object.stock_;
}

void ObjectTable::SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

}  // namespace pal::gdi
