/*
 * Draws polylines and strokes paths with a pen reduced to a PenStyle. DrawPolyline sends pens up
 * to one pixel wide to an integer stepper that plots single pixels, and wider ones through a Cairo
 * path to StrokePath, which curves can use as well. Both routes take their dash lengths from the
 * same constants, so a pattern has the same proportions in either. PolylineBounds gives the box to
 * reserve before drawing.
 */
#include "gdi/LineDrawing.h"

#include <algorithm>
#include <cstdlib>

namespace pal::gdi {

namespace {

// The pattern of a styled cosmetic pen, in pixels: on, then off.
constexpr int kDashOn = 18, kDashPeriod = 24;
constexpr int kDotOn = 3, kDotPeriod = 6;

// Steps along the longer axis and moves on the other when `err` drops below zero. From (0,0) to
// (4,2) it plots (0,0), (1,0), (2,1) and (3,1); b is left for the next segment, so joints are not
// plotted twice. Equal end points plot nothing.
void CosmeticSegment(Painter& painter, POINT a, POINT b, const PenStyle& pen, int& phase) {
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int x = a.x, y = a.y;
    auto put = [&] {
        if (pen.IsOn(phase))
            painter.Plot(x, y, pen.rgb);
        else if (pen.opaqueGaps)
            painter.Plot(x, y, pen.gapRgb);
        // Advances for gaps too, even unpainted ones. The caller passes the same counter to each
        // segment, which carries the pattern around corners.
        ++phase;
    };
    if (dx >= dy) {
        int err = dx / 2;
        for (int i = 0; i < dx; ++i) {
            put();
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        for (int i = 0; i < dy; ++i) {
            put();
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

}  // namespace

PenStyle PenStyle::Of(const Pen& pen, const DcState& state) {
    PenStyle s;
    s.style = pen.Style();
    s.width = pen.IsCosmetic() ? 1 : pen.Width();
    s.rgb = ToRgb(pen.Color());
    s.opaqueGaps = state.bkMode == OPAQUE && pen.Style() != PS_SOLID;
    s.gapRgb = ToRgb(state.bkColor);
    return s;
}

// For a dash, phases 0 to 17 are on and 18 to 23 off, and 24 starts again.
bool PenStyle::IsOn(int phase) const {
    switch (style) {
        case PS_DASH: return phase % kDashPeriod < kDashOn;
        case PS_DOT: return phase % kDotPeriod < kDotOn;
        default: return true;
    }
}

void DrawPolyline(Painter& painter, const std::vector<POINT>& points, const PenStyle& pen, bool closed) {
    if (points.empty() || pen.style == PS_NULL) return;
    if (pen.width <= 1) {
        int phase = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) CosmeticSegment(painter, points[i], points[i + 1], pen, phase);
        if (closed) CosmeticSegment(painter, points.back(), points.front(), pen, phase);
        return;
    }
    cairo_t* cr = painter.Cairo();
    cairo_new_path(cr);
    for (size_t i = 0; i < points.size(); ++i) {
        // The half-pixel shift puts the path on pixel centres.
        double x = points[i].x + 0.5, y = points[i].y + 0.5;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    if (closed) cairo_close_path(cr);
    // A lone point needs a zero-length line, for which round caps leave a dot; a bare move_to
    // would draw nothing.
    if (points.size() == 1) cairo_line_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    StrokePath(cr, pen);
}

IntRect PolylineBounds(const std::vector<POINT>& points, int penWidth) {
    if (points.empty()) return {};
    IntRect r{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const POINT& p : points) r = r.Unite({p.x, p.y, p.x + 1, p.y + 1});
    // Half the width plus one leaves a margin for antialiased edges: a 5-pixel pen at x = 10
    // covers 8 to 13, and the box spans 7 to 14.
    return r.Inflate(penWidth / 2 + 1);
}

void StrokePath(cairo_t* cr, const PenStyle& pen) {
    if (pen.style == PS_NULL) {
        // Drops the path, as a stroke would, so it cannot leak into the next drawing.
        cairo_new_path(cr);
        return;
    }
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (pen.style == PS_SOLID) {
        SetSource(cr, pen.rgb);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_stroke(cr);
        return;
    }
    // Round caps would lengthen every dash into its gaps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (pen.opaqueGaps) {
        SetSource(cr, pen.gapRgb);
        cairo_set_dash(cr, nullptr, 0, 0);
        // Keeps the path for the second stroke, which lays the pen's dashes over this solid line.
        cairo_stroke_preserve(cr);
    }
    const double dash[2] = {pen.style == PS_DASH ? double(kDashOn) : double(kDotOn),
                            pen.style == PS_DASH ? double(kDashPeriod - kDashOn) : double(kDotPeriod - kDotOn)};
    cairo_set_dash(cr, dash, 2, 0);
    SetSource(cr, pen.rgb);
    cairo_stroke(cr);
    // The dash is state of the context and would affect later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace pal::gdi
