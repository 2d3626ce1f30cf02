#include "utilities/ResizeIcon.h"

#include "utilities/ScopedHandle.h"

namespace {

// Draws one part of the icon (DI_MASK or DI_IMAGE) into `bitmap`.
bool DrawPart(HDC dc, HBITMAP bitmap, HICON icon, int width, int height, UINT part) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (!previous) return false;
    const BOOL drawn = DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, part);
    SelectObject(dc, previous);
    return drawn != FALSE;
}

}  // namespace

BOOL ResizeIcon(HICON* icon, int width, int height) {
    if (!icon || !*icon || width <= 0 || height <= 0) return FALSE;
    HDC screen = GetDC(nullptr);
    if (!screen) return FALSE;
    ScopedMemoryDc dc(CreateCompatibleDC(screen));
    ScopedBitmap mask(CreateCompatibleBitmap(screen, width, height));
    ScopedBitmap image(CreateBitmap(width, height, 1, static_cast<UINT>(GetDeviceCaps(screen, BITSPIXEL)), nullptr));
    ReleaseDC(nullptr, screen);
    if (!dc || !mask || !image) return FALSE;
    if (!DrawPart(dc.Get(), mask.Get(), *icon, width, height, DI_MASK) ||
        !DrawPart(dc.Get(), image.Get(), *icon, width, height, DI_IMAGE))
        return FALSE;
    ICONINFO info{TRUE, 0, 0, mask.Get(), image.Get()};
    HICON resized = CreateIconIndirect(&info);
    if (!resized) return FALSE;
    DestroyIcon(*icon);
    *icon = resized;
    return TRUE;
}
