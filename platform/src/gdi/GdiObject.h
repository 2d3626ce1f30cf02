// The base of every object a GDI handle names: pens, brushes, fonts, bitmaps,
// regions, palettes, DCs, icons and image lists.
#pragma once

#include "platform/types.h"

namespace pal::gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette, Dc, Icon, ImageList };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return kind_; }
    // The object's handle: set once when the object enters the table, before
    // any other thread can reach it, and never changed afterwards.
    HGDIOBJ Handle() const { return handle_; }

private:
    friend class ObjectTable;
    const ObjectKind kind_;
    HGDIOBJ handle_ = nullptr;
    // The fields below are guarded by the object table's lock.
    bool stock_ = false;                // never deleted
    bool live_ = false;                 // the handle is in the table
    bool deletePending_ = false;        // deleted while selected: goes when the last selection does
    int selections_ = 0;                // references from DC states, current and saved
    const void* selectedDc_ = nullptr;  // bitmaps: the one DC holding them, while selections_ > 0
};

}  // namespace pal::gdi
