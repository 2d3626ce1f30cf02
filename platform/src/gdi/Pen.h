// A pen: immutable after creation, so any thread may draw with it.
#pragma once

#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace pal::gdi {

class Pen : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Pen;
    Pen(int style, int width, COLORREF color)
        : GdiObject(kKind), style_(style), width_(width < 1 ? 1 : width), color_(color & 0xFFFFFF) {}

    int Style() const { return style_; }  // PS_SOLID, PS_DASH, PS_DOT or PS_NULL
    int Width() const { return width_; }  // pixels, at least 1
    COLORREF Color() const { return color_; }
    bool IsNull() const { return style_ == PS_NULL; }
    // Dashed and dotted pens are cosmetic: one pixel wide whatever was asked.
    bool IsCosmetic() const { return width_ <= 1 || style_ != PS_SOLID; }

private:
    const int style_;
    const int width_;
    const COLORREF color_;
};

}  // namespace pal::gdi
