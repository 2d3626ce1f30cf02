/*
 * Loads an icon the first time its size class is asked for and hands out the stored handle
 * afterwards, until Clear. A failed load stores nothing, so the next request tries again.
 */
#include "ui/IconSlot.h"

#include <utility>

#include "utilities/IconFile.h"
#include "utilities/ResizeIcon.h"

void CIconSlot::Clear() {
    for (ScopedIcon& icon : icons) icon.Reset();
}

HICON CIconSlot::GetIcon(const WCHAR* path, HINSTANCE module, UINT resourceId, int size, int* actualSize) {
    const bool smallest = size <= 8;
    int handle = kSmallestHandle;
    // A size of 8 or less keeps handle 7, loads at 9 and reports 7.
    const int loadSize = smallest ? 9 : SnapIconSize(size, &handle);
    const int finalSize = smallest ? kSmallestSize : loadSize;
    // A filled entry is returned without looking at path, module or resourceId, so one slot must
    // serve one picture.
    if (!icons[handle]) {
        ScopedIcon icon;
        if (path && *path) {
            CIconFile file;
            HICON loaded = nullptr;
            // When the file cannot be loaded, the resource is not tried instead.
            if (file.LoadFromFile(path, loadSize, 0, TRUE, &loaded) == ICONLOAD_OK) icon.Reset(loaded);
        } else {
            icon.Reset(static_cast<HICON>(
                LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, loadSize, loadSize, 0)));
        }
        if (icon && smallest) {
            // ResizeIcon replaces the icon (destroying the old one) or leaves
            // it as it was; a smallest icon that cannot be shrunk is not kept.
            HICON resized = icon.Release();
            const BOOL shrunk = ResizeIcon(&resized, kSmallestSize, kSmallestSize);
            icon.Reset(resized);
            if (!shrunk) icon.Reset();
        }
        if (!icon) return nullptr;
        icons[handle] = std::move(icon);
    }
    if (actualSize) *actualSize = finalSize;
    return icons[handle].Get();
}
