// A logical palette. The screen has no hardware palette, so a palette only
// keeps its entries for those who read them back. Immutable.
#pragma once

#include <vector>

#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Palette : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Palette;
    explicit Palette(std::vector<PALETTEENTRY> entries) : GdiObject(kKind), entries_(std::move(entries)) {}
    const std::vector<PALETTEENTRY>& Entries() const { return entries_; }

private:
    const std::vector<PALETTEENTRY> entries_;
};

}  // namespace pal::gdi
