/*
 * Keeps a few released image surfaces so that a bitmap of the same size can reuse one. Give
 * appends a surface and Take moves a matching one out of the list, so a surface in use is never in
 * the pool.
 */
#include "gdi/SurfacePool.h"

namespace pal::gdi {

SurfacePool& SurfacePool::Instance() {
    static SurfacePool* pool = new SurfacePool;  // never destroyed: see the header
    return *pool;
}

CairoSurfacePtr SurfacePool::Take(int width, int height) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        cairo_surface_t* s = it->get();
        if (cairo_image_surface_get_width(s) == width && cairo_image_surface_get_height(s) == height) {
            CairoSurfacePtr taken = std::move(*it);
            kept_.erase(it);
            return taken;
        }
    }
    return nullptr;
}

void SurfacePool::Give(CairoSurfacePtr surface) {
    cairo_surface_t* s = surface.get();
    // A reference count above one means that something else could still draw on the surface after
    // it was handed out again.
    if (s == nullptr || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_reference_count(s) != 1 ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24)
        return;
    const size_t bytes =
        static_cast<size_t>(cairo_image_surface_get_stride(s)) * static_cast<size_t>(cairo_image_surface_get_height(s));
    if (bytes > kMaxSurfaceBytes) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (kept_.size() >= kMaxSurfaces) kept_.erase(kept_.begin());
    kept_.push_back(std::move(surface));
}

}  // namespace pal::gdi
