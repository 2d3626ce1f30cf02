/*
 * Has DrawIconEx stretch an icon's mask and image into two new bitmaps and builds the resized icon
 * from them. One memory DC serves both draws in turn, and the caller's handle is swapped only
 * after every step has succeeded.
 */
#include "utilities/ResizeIcon.h"

#include "utilities/ScopedHandle.h"
#include "utilities/ScopedWindowDc.h"
#include "utilities/SelectGuard.h"

namespace {

// Draws one part of the icon (DI_MASK or DI_IMAGE) into `bitmap`.
bool DrawPart(HDC dc, HBITMAP bitmap, HICON icon, int width, int height, UINT part) {
    // The guard deselects the bitmap on return: the DC is free for the next part, and the bitmap
    // can be deleted before the DC.
    const CSelectGuard select(dc, bitmap);
    if (!select.Selected()) return false;
    return DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, part) != FALSE;
}

}  // namespace

BOOL ResizeIcon(HICON* icon, int width, int height) {
    if (!icon || !*icon || width <= 0 || height <= 0) return FALSE;
    ScopedMemoryDc dc;
    ScopedBitmap mask;
    ScopedBitmap image;
    {
        const ScopedWindowDc screen(nullptr);
        if (!screen) return FALSE;
        dc.Reset(CreateCompatibleDC(screen.Get()));
        mask.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
        image.Reset(CreateBitmap(width, height, 1, static_cast<UINT>(GetDeviceCaps(screen.Get(), BITSPIXEL)), nullptr));
    }
    if (!dc || !mask || !image) return FALSE;
    if (!DrawPart(dc.Get(), mask.Get(), *icon, width, height, DI_MASK) ||
        !DrawPart(dc.Get(), image.Get(), *icon, width, height, DI_IMAGE))
        return FALSE;
    // CreateIconIndirect copies both bitmaps, so the holders still free these two on return.
    ICONINFO info{TRUE, 0, 0, mask.Get(), image.Get()};
    HICON resized = CreateIconIndirect(&info);
    if (!resized) return FALSE;
    // The caller's icon is replaced: the old one is freed with the holder.
    ScopedIcon replaced(*icon);
    *icon = resized;
    return TRUE;
}
