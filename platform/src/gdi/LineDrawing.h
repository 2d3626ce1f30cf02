// Lines and outlines in the platform's pixel rules: a one-pixel (cosmetic)
// pen steps from pixel to pixel and leaves out the last point; dashed and
// dotted pens continue their pattern along a polyline and fill their gaps
// with the background colour when the background mode is OPAQUE; wider pens
// are stroked with round ends and joins centred on the pixels.
#pragma once

#include <vector>

#include "gdi/DeviceContext.h"
#include "gdi/Painter.h"

namespace pal::gdi {

struct PenStyle {
    int style = PS_SOLID;
    int width = 1;
    uint32_t rgb = 0;
    bool opaqueGaps = false;
    uint32_t gapRgb = 0;

    static PenStyle Of(const Pen& pen, const DcState& state);
    bool IsOn(int phase) const;
};

// A polyline through `points` (surface coordinates). For a cosmetic pen the
// last point is left out unless `closed`; a closed one comes back to its
// start.
void DrawPolyline(Painter& painter, const std::vector<POINT>& points, const PenStyle& pen, bool closed);

// The device-space box a pen of that width may touch around the points.
IntRect PolylineBounds(const std::vector<POINT>& points, int penWidth);

// Strokes the current path of `cr` with the pen (for curves): the gaps of a
// styled pen first in the background colour, then the pen.
void StrokePath(cairo_t* cr, const PenStyle& pen);

inline void SetSource(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace pal::gdi
