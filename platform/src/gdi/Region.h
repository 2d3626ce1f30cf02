// A region: a union of pixel rectangles, changed in place by CombineRgn,
// OffsetRgn and SetRectRgn, so every access goes through its lock.
#pragma once

#include <mutex>

#include "gdi/CairoPtr.h"
#include "gdi/GdiObject.h"
#include "platform/types.h"

namespace pal::gdi {

class Region : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Region;
    Region() : GdiObject(kKind) {}
    explicit Region(CairoRegion region) : GdiObject(kKind), region_(std::move(region)) {}

    CairoRegion Copy() const {
        std::lock_guard<std::mutex> guard(lock_);
        return region_;
    }
    void Assign(CairoRegion region) {
        std::lock_guard<std::mutex> guard(lock_);
        region_ = std::move(region);
    }
    void Translate(int dx, int dy) {
        std::lock_guard<std::mutex> guard(lock_);
        region_.Translate(dx, dy);
    }

private:
    mutable std::mutex lock_;
    CairoRegion region_;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionComplexity(const CairoRegion& region);

}  // namespace pal::gdi
