#include "imaging/PictureDecoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <mutex>

namespace pal::imaging {

namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LoaderPtr = std::unique_ptr<GdkPixbufLoader, GObjectRelease>;
using PixbufPtr = std::unique_ptr<GdkPixbuf, GObjectRelease>;

struct ErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};

// gdk-pixbuf finds and loads its decoder modules on first use, guarded by
// GLib locks that the sanitizers cannot see; pictures are decoded one at a
// time under this lock instead, which orders every use of gdk-pixbuf plainly.
// Decoding is rare (once per picture and size), so nothing waits for long.
std::mutex& DecoderLock() {
    static std::mutex lock;
    return lock;
}

// Feeds the whole picture to a loader of its format, asking for the size
// wanted; the loader is always closed, as gdk-pixbuf requires.
PixbufPtr Load(const uint8_t* data, size_t size, const PictureHeader& header, int width, int height) {
    GError* rawError = nullptr;
    LoaderPtr loader(gdk_pixbuf_loader_new_with_type(DecoderName(header.format), &rawError));
    std::unique_ptr<GError, ErrorRelease> error(rawError);
    if (!loader) return nullptr;
    if (width != header.width || height != header.height) gdk_pixbuf_loader_set_size(loader.get(), width, height);
    const bool written = gdk_pixbuf_loader_write(loader.get(), data, size, nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    if (!written || !closed) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!pixbuf) return nullptr;
    return PixbufPtr(GDK_PIXBUF(g_object_ref(pixbuf)));
}

}  // namespace

std::optional<gdi::ImagePixels> DecodePicture(const uint8_t* data, size_t size, const PictureHeader& header, int width,
                                              int height) {
    if (!data || !WithinPictureLimits(width, height) || !WithinPictureLimits(header.width, header.height))
        return std::nullopt;
    std::lock_guard<std::mutex> guard(DecoderLock());
    PixbufPtr pixbuf = Load(data, size, header, width, height);
    if (!pixbuf) return std::nullopt;
    // Decoders that cannot scale while decoding (and animations) give the
    // picture at its own size.
    if (gdk_pixbuf_get_width(pixbuf.get()) != width || gdk_pixbuf_get_height(pixbuf.get()) != height) {
        pixbuf.reset(gdk_pixbuf_scale_simple(pixbuf.get(), width, height, GDK_INTERP_BILINEAR));
        if (!pixbuf) return std::nullopt;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf.get());
    if (gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8 || channels != (alpha ? 4 : 3)) return std::nullopt;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());

    gdi::ImagePixels out;
    out.width = width;
    out.height = height;
    out.color.resize(static_cast<size_t>(width) * height);
    out.mask.assign(out.color.size(), 0);
    bool anyTransparent = false;
    for (int y = 0; y < height; ++y) {
        const guint8* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guint8* p = row + static_cast<size_t>(x) * channels;
            const uint32_t a = alpha ? p[3] : 0xFF;
            const size_t i = static_cast<size_t>(y) * width + x;
            out.color[i] = (a << 24) | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
            out.mask[i] = a < 128;
            anyTransparent = anyTransparent || a != 0xFF;
        }
    }
    // Opaque pictures are drawn as plain colour; others are blended by alpha.
    out.hasAlpha = anyTransparent;
    if (!anyTransparent)
        for (uint32_t& c : out.color) c &= 0xFFFFFF;
    return out;
}

}  // namespace pal::imaging
