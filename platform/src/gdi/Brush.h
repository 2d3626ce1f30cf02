// A brush: a solid colour or nothing (the null brush). Immutable.
#pragma once

#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Brush : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    Brush(UINT style, COLORREF color) : GdiObject(kKind), style_(style), color_(color & 0xFFFFFF) {}

    UINT Style() const { return style_; }  // BS_SOLID or BS_NULL
    COLORREF Color() const { return color_; }
    bool IsNull() const { return style_ == BS_NULL; }

private:
    const UINT style_;
    const COLORREF color_;
};

}  // namespace pal::gdi
