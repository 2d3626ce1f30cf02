/*
 * Copies a bitmap's pixels out as COLORREFs and writes them to PNG through a temporary cairo
 * surface. Both WritePng forms end in ReadPixels, so the bitmap's pixel lock is held only while
 * the pixels are copied, not during conversion or file output.
 */
#include "gdi/PixelExport.h"

#include <mutex>

#include "gdi/Bitmap.h"
#include "gdi/CairoPtr.h"
#include "gdi/DcAccess.h"
#include "gdi/ImagePixels.h"
#include "gdi/Painter.h"

namespace pal::gdi {

std::vector<COLORREF> ReadPixels(HBITMAP handle, int* width, int* height) {
    auto bitmap = ObjectTable::Get<Bitmap>(handle);
    // `width` and `height` are left untouched on this path.
    if (!bitmap) return {};
    ImagePixels pixels;
    {
        std::lock_guard<std::mutex> guard(bitmap->PixelLock());
        pixels = ReadBitmapPixels(*bitmap);
    }
    if (width) *width = pixels.width;
    if (height) *height = pixels.height;
    std::vector<COLORREF> out;
    out.reserve(pixels.color.size());
    // Drops the top byte and swaps red and blue: 0xFF112233 becomes COLORREF 0x00332211.
    for (uint32_t c : pixels.color) out.push_back(ToColorRef(c & 0xFFFFFF));
    return out;
}

bool WritePng(HBITMAP handle, const std::filesystem::path& file) {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels = ReadPixels(handle, &width, &height);
    // Covers a handle that isn't a bitmap as well as a bitmap that yields no pixels.
    if (pixels.empty()) return false;
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    uint8_t* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and chosen by cairo, so the row is found from the byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | ToRgb(pixels[static_cast<size_t>(y) * width + x]);
    }
    // The pixels were written directly, so cairo must be told before it reads the surface for the
    // PNG.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool WritePng(HDC memoryDc, const std::filesystem::path& file) {
    return WritePng(static_cast<HBITMAP>(GetCurrentObject(memoryDc, OBJ_BITMAP)), file);
}

}  // namespace pal::gdi
