#include "ui/IconSlot.h"

#include "utilities/IconFile.h"
#include "utilities/ResizeIcon.h"

int SnapIconSize(int pixels, int* sizeClass) {
    struct Step {
        int below;
        int size;
    };
    static constexpr Step kSteps[] = {{12, 9}, {16, 12}, {22, 16}, {32, 22}, {44, 32}, {64, 44}};
    int which = 0;
    while (which < 6 && pixels >= kSteps[which].below) ++which;
    if (sizeClass) *sizeClass = which;
    return which < 6 ? kSteps[which].size : 64;
}

CIconSlot::CIconSlot() {
    for (HICON& icon : icons) icon = nullptr;
}

CIconSlot::~CIconSlot() { Clear(); }

void CIconSlot::Clear() {
    for (HICON& icon : icons) {
        if (icon) DestroyIcon(icon);
        icon = nullptr;
    }
}

HICON CIconSlot::GetIcon(const WCHAR* path, HINSTANCE module, UINT resourceId, int size, int* actualSize) {
    const bool smallest = size <= 8;
    int handle = kSmallestHandle;
    const int loadSize = smallest ? 9 : SnapIconSize(size, &handle);
    const int finalSize = smallest ? kSmallestSize : loadSize;
    if (!icons[handle]) {
        HICON icon = nullptr;
        if (path && *path) {
            CIconFile file;
            if (file.LoadFromFile(path, loadSize, 0, TRUE, &icon) != ICONLOAD_OK) icon = nullptr;
        } else {
            icon =
                static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, loadSize, loadSize, 0));
        }
        if (icon && smallest && !ResizeIcon(&icon, kSmallestSize, kSmallestSize)) {
            DestroyIcon(icon);
            icon = nullptr;
        }
        if (!icon) return nullptr;
        icons[handle] = icon;
    }
    if (actualSize) *actualSize = finalSize;
    return icons[handle];
}
