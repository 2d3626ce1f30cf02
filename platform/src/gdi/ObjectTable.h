// GDI handles. A handle names one object through a checked table; values are
// never reused while the process runs, so a deleted or forged handle is
// refused instead of reaching another object.
//
// Lifetime rules:
//  - DeleteObject of an object no DC state holds removes its handle at once.
//  - DeleteObject of an object that a DC state holds (selected now, or in a
//    saved state) marks it; the handle stays valid, though it can no longer
//    be selected anew, and goes when the last DC state lets go of it.
//  - Stock objects are never deleted.
//  - The object itself lives as long as anyone holds a shared_ptr to it, so a
//    drawing call that has looked an object up finishes with it even when the
//    handle goes meanwhile.
// The table's lock is a leaf lock: nothing else is locked while it is held,
// and objects are destroyed only after it is released.
#pragma once

#include <memory>

#include "gdi/GdiObject.h"
#include "platform/types.h"
#include "runtime/Result.h"

namespace pal::gdi {

class ObjectTable {
public:
    static HGDIOBJ Insert(std::shared_ptr<GdiObject> object, bool stock = false);

    // The object of a live handle when it is of kind T, else null with
    // ERROR_INVALID_HANDLE set.
    template <typename T>
    static std::shared_ptr<T> Get(const void* handle) {
        auto object = Lookup(handle);
        if (!object || object->Kind() != T::kKind) {
            SetInvalidHandleError();
            return nullptr;
        }
        return std::static_pointer_cast<T>(object);
    }
    static std::shared_ptr<GdiObject> Lookup(const void* handle);

    // DeleteObject: ERROR_INVALID_HANDLE for an unknown handle or a kind
    // DeleteObject does not take (DCs, icons, image lists).
    static Status Delete(HGDIOBJ handle);
    // Removes a DC, icon or image list handle at once (DeleteDC, DestroyIcon,
    // ImageList_Destroy); ERROR_INVALID_HANDLE when the handle is not one of
    // that kind, or is a stock object.
    static Status Remove(const void* handle, ObjectKind kind);

    // A DC state starts holding `object`. Refused (false) for an object whose
    // deletion is pending, whose handle is gone, or for a bitmap that another
    // DC holds.
    static bool Select(GdiObject& object, const void* dc);
    // One more hold by a DC that holds the object already (SaveDC copies).
    static void AddSelection(GdiObject& object, const void* dc);
    // A DC state lets go; finishes a pending deletion.
    static void Deselect(GdiObject& object, const void* dc);

    static bool IsStock(const GdiObject& object);

private:
    static void SetInvalidHandleError();
};

// A DC state's hold on a selected object of type T: copying the state copies
// the hold, destroying it lets go.
template <typename T>
class Selected {
public:
    Selected() = default;
    // Takes a new hold; empty when ObjectTable::Select refuses.
    static Selected Take(std::shared_ptr<T> object, const void* dc) {
        Selected s;
        if (object && ObjectTable::Select(*object, dc)) {
            s.object_ = std::move(object);
            s.dc_ = dc;
        }
        return s;
    }
    Selected(const Selected& other) : object_(other.object_), dc_(other.dc_) {
        if (object_) ObjectTable::AddSelection(*object_, dc_);
    }
    Selected(Selected&& other) noexcept : object_(std::move(other.object_)), dc_(other.dc_) {}
    Selected& operator=(Selected other) noexcept {
        std::swap(object_, other.object_);
        std::swap(dc_, other.dc_);
        return *this;
    }
    ~Selected() {
        if (object_) ObjectTable::Deselect(*object_, dc_);
    }

    explicit operator bool() const { return static_cast<bool>(object_); }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    const std::shared_ptr<T>& Ptr() const { return object_; }
    HGDIOBJ Handle() const { return object_ ? object_->Handle() : nullptr; }

private:
    std::shared_ptr<T> object_;
    const void* dc_ = nullptr;
};

}  // namespace pal::gdi
