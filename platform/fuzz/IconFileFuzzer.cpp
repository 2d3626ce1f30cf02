// Feeds the icon reader what a .ico file or an icon resource may hold: the
// input is read as a whole .ico file (at the size its length picks: the
// first image's own, 16 or 32 pixels) and as one icon image. Each icon made
// is drawn once into a small bitmap, so that its mask and alpha are used,
// and destroyed. No device is needed.
#include <cstddef>
#include <cstdint>

#include "gdi/IcoReader.h"
#include "platform/gdi.h"

namespace {

constexpr int kSizes[] = {0, 16, 32};
constexpr int kCanvas = 32;

HDC canvas = nullptr;

void DrawAndDestroy(HICON icon) {
    if (!icon) return;
    DrawIconEx(canvas, 0, 0, icon, kCanvas, kCanvas, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    canvas = CreateCompatibleDC(nullptr);
    SelectObject(canvas, CreateCompatibleBitmap(canvas, kCanvas, kCanvas));
    return canvas ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int wanted = kSizes[size % 3];
    for (const pal::gdi::IcoEntry& entry : pal::gdi::ReadIcoDirectory(data, size)) {
        // The directory promises that every image lies within the data.
        if (entry.offset > size || entry.size > size - entry.offset) __builtin_trap();
    }
    DrawAndDestroy(pal::gdi::CreateIconFromIco(data, size, wanted, wanted));
    DrawAndDestroy(pal::gdi::CreateIconFromIconImage(data, size, 0, 0));
    return 0;
}
