// An icon: its pixels (a copy, immutable) and whether it was made without a
// colour bitmap. Any thread may draw it; DestroyIcon while another thread
// draws it takes effect when that drawing ends.
#pragma once

#include <memory>

#include "gdi/GdiObject.h"
#include "gdi/ImagePixels.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Icon : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Icon;
    Icon(ImagePixels pixels, bool monochrome) : GdiObject(kKind), pixels_(std::move(pixels)), monochrome_(monochrome) {}

    const ImagePixels& Pixels() const { return pixels_; }
    bool Monochrome() const { return monochrome_; }

private:
    const ImagePixels pixels_;
    const bool monochrome_;
};

// A new icon handle for the pixels (null when they are not valid).
HICON InsertIcon(ImagePixels pixels, bool monochrome = false);

}  // namespace pal::gdi
