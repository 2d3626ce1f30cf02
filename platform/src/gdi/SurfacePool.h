// The image surfaces of device bitmaps that went, kept for the next bitmap
// of the same size. A program that makes and drops an off-screen buffer for
// every frame then pays for clearing memory that is already mapped, not for
// fresh pages from the kernel.
//
// Threads: any; one lock guards the kept surfaces.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "gdi/CairoPtr.h"

namespace pal::gdi {

class SurfacePool {
public:
    static constexpr size_t kMaxSurfaces = 4;
    static constexpr size_t kMaxSurfaceBytes = 8u << 20;

    // Lives as long as the process: bitmaps may go during its exit.
    static SurfacePool& Instance();

    // A kept RGB24 surface of the size, its pixels as they were left; null
    // when there is none.
    CairoSurfacePtr Take(int width, int height);
    // Keeps the surface when nothing else holds it and it is not too big;
    // the oldest kept one makes room.
    void Give(CairoSurfacePtr surface);

private:
    std::mutex lock_;
    std::vector<CairoSurfacePtr> kept_;  // oldest first
};

}  // namespace pal::gdi
