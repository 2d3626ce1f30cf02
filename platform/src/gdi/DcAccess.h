// Looking a DC up and holding its lock for one call.
#pragma once

#include <memory>
#include <mutex>

#include "gdi/DeviceContext.h"
#include "gdi/ObjectTable.h"

namespace pal::gdi {

// A live DC, locked for the caller's scope; empty (and ERROR_INVALID_HANDLE
// set) for a handle that is not one.
class LockedDc {
public:
    explicit LockedDc(HDC handle) : dc_(ObjectTable::Get<DeviceContext>(handle)) {
        if (dc_) guard_ = std::unique_lock<std::mutex>(dc_->Lock());
    }
    explicit operator bool() const { return static_cast<bool>(dc_); }
    DeviceContext& operator*() const { return *dc_; }
    DeviceContext* operator->() const { return dc_.get(); }
    DcState& State() const { return dc_->State(); }

private:
    std::shared_ptr<DeviceContext> dc_;
    std::unique_lock<std::mutex> guard_;
};

// Two DCs (a blit's destination and source) locked together without risk of
// deadlock; they may be the same DC.
class LockedDcPair {
public:
    LockedDcPair(HDC destination, HDC source)
        : dest_(ObjectTable::Get<DeviceContext>(destination)), source_(ObjectTable::Get<DeviceContext>(source)) {
        if (!dest_ || !source_) return;
        if (dest_ == source_) {
            first_ = std::unique_lock<std::mutex>(dest_->Lock());
        } else {
            first_ = std::unique_lock<std::mutex>(dest_->Lock(), std::defer_lock);
            second_ = std::unique_lock<std::mutex>(source_->Lock(), std::defer_lock);
            std::lock(first_, second_);
        }
    }
    explicit operator bool() const { return dest_ && source_; }
    DeviceContext& Dest() const { return *dest_; }
    DeviceContext& Source() const { return *source_; }

private:
    std::shared_ptr<DeviceContext> dest_;
    std::shared_ptr<DeviceContext> source_;
    std::unique_lock<std::mutex> first_;
    std::unique_lock<std::mutex> second_;
};

// Logical point to device point.
inline POINT ToDevice(const DcState& s, int x, int y) { return {x + s.viewportOrigin.x, y + s.viewportOrigin.y}; }

}  // namespace pal::gdi
