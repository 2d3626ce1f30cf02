// CIconSlot: one icon kept at every size class the program draws it at
// (utilities/IconSize.h).
//
// A slot owns its handles. It has no lock of its own: its owner (the image
// cache) guards it.
#pragma once

#include "platform/gdi.h"
#include "utilities/IconSize.h"
#include "utilities/ScopedHandle.h"

class CIconSlot {
public:
    // The seven size classes of SnapIconSize, and the smallest icon: loaded
    // at 9 pixels and shrunk to 7.
    static constexpr int kHandles = 8;
    static constexpr int kSmallestHandle = 7;
    static constexpr int kSmallestSize = kSmallestIconSize;

    CIconSlot() = default;
    CIconSlot(const CIconSlot&) = delete;
    CIconSlot& operator=(const CIconSlot&) = delete;

    // Destroys every icon the slot holds.
    void Clear();

    // The icon at `size` pixels: a size above 8 is snapped (SnapIconSize)
    // and the icon of that class is loaded at the snapped size; a size of 8
    // or less gives the smallest icon. A stored icon is returned at once.
    // Otherwise it is read from the .ico file at `path` when one is given
    // (the image of exactly that height, the deepest when several), else
    // from the icon resource `resourceId` of `module`. `actualSize` (may be
    // null) receives the icon's size. Null when the icon cannot be had.
    HICON GetIcon(const WCHAR* path, HINSTANCE module, UINT resourceId, int size, int* actualSize);

private:
    ScopedIcon icons[kHandles];  // by size class; empty until loaded
};
