// Fills, lines, shapes, pixels and gradients.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/DcAccess.h"
#include "gdi/LineDrawing.h"
#include "gdi/Painter.h"
#include "gdi/Rop.h"
#include "gdi/StockObjects.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace pal::gdi;

namespace {

// A brush argument: a brush handle, or a system colour index plus one.
std::shared_ptr<Brush> ResolveBrush(HBRUSH handle) {
    // A handle value from 1 to 64 is read as a number, not looked up: value 6 means colour index
    // 5, COLOR_WINDOW. An index past the end of the colour table yields null, which FillRect and
    // FrameRect report as failure.
    auto value = reinterpret_cast<UINT_PTR>(handle);
    if (value >= 1 && value <= 64) return StockObjects::SysColorBrush(static_cast<int>(value - 1));
    return ObjectTable::Get<Brush>(handle);
}

// Applies the viewport origin and does not sort the edges. DrawShape, PatBlt and GradientFill call
// Normalized on the result; the RECT-based calls use the rectangle as given.
IntRect DeviceRect(const DcState& s, int left, int top, int right, int bottom) {
    return IntRect{left, top, right, bottom}.Offset(s.viewportOrigin.x, s.viewportOrigin.y);
}

// Copies the caller's points, then moves the copy from logical to device coordinates. The callers
// have already made sure that points is not null and count is positive.
std::vector<POINT> DevicePoints(const DcState& s, const POINT* points, int count) {
    std::vector<POINT> out(points, points + count);
    for (POINT& p : out) p = ToDevice(s, p.x, p.y);
    return out;
}

// Second step of the conversion: device coordinates become coordinates on the painter's surface.
// It needs a Painter, whose bounds are in turn computed from the device points, so the two steps
// cannot be merged.
std::vector<POINT> SurfacePoints(const Painter& p, std::vector<POINT> points) {
    for (POINT& pt : points) pt = {p.X(pt.x), p.Y(pt.y)};
    return points;
}

// A shape: filled with the brush, then outlined with the pen.
enum class Shape { Rectangle, RoundRect, Ellipse };

// Leaves an empty path for a box without area, so the fill or stroke that follows draws nothing.
// This happens when DrawShape shrinks a one-pixel box by a pixel for its fill.
void AddShapePath(cairo_t* cr, Shape shape, double l, double t, double r, double b, double rx, double ry) {
    cairo_new_path(cr);
    double w = r - l, h = b - t;
    if (w <= 0 || h <= 0) return;
    if (shape == Shape::Ellipse) {
        rx = w / 2;
        ry = h / 2;
    }
    // Radii are limited to half a side so that opposite corners cannot overlap: a radius of 30 in
    // a box 40 wide becomes 20. An ellipse is the limiting case, where the four arcs meet and no
    // straight edge is left.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (shape == Shape::Rectangle || rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, l, t, w, h);
        return;
    }
    // Draws a quarter of a unit circle under a scale, which gives an elliptical arc. The scale is
    // undone before anything is stroked; otherwise the pen's width would be stretched with it. The
    // path itself survives cairo_restore.
    auto corner = [&](double cx, double cy, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    // With y growing downwards the angles run clockwise from the top right corner. cairo_arc joins
    // each arc to the end of the previous one, which makes the right, bottom and left edges;
    // closing the path adds the top one.
    corner(r - rx, t + ry, -M_PI / 2, 0);
    corner(r - rx, b - ry, 0, M_PI / 2);
    corner(l + rx, b - ry, M_PI / 2, M_PI);
    corner(l + rx, t + ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills first and outlines second, so the pen covers the edge of the fill. The right and bottom
// coordinates are exclusive: Rectangle(10, 10, 20, 20) has its border on pixels 10 and 19 and its
// fill on 11 to 18, the fill's row and column 10 being painted over.
BOOL DrawShape(HDC handle, Shape shape, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    LockedDc dc(handle);
    if (!dc) return FALSE;
    DcState& s = dc.State();
    IntRect box = DeviceRect(s, left, top, right, bottom).Normalized();
    if (box.Empty()) return TRUE;
    Painter p(*dc, box);
    if (!p.Ok()) return FALSE;
    // From here on everything is in surface coordinates; p.X(0) and p.Y(0) are the shift from
    // device coordinates.
    IntRect sb = box.Offset(p.X(0), p.Y(0));
    PenStyle pen = PenStyle::Of(*s.pen, s);
    const Brush& brush = *s.brush;
    if (!brush.IsNull()) {
        uint32_t rgb = ToRgb(brush.Color());
        // The fill stops one pixel short of the right and bottom edges, where
        // the pen draws (and with the null pen those stay empty).
        if (shape == Shape::Rectangle) {
            p.Fill({sb.left, sb.top, sb.right - 1, sb.bottom - 1}, rgb);
        } else {
            cairo_t* cr = p.Cairo();
            AddShapePath(cr, shape, sb.left, sb.top, sb.right - 1, sb.bottom - 1, ellipseWidth / 2.0,
                         ellipseHeight / 2.0);
            SetSource(cr, rgb);
            cairo_fill(cr);
        }
    }
    if (pen.style == PS_NULL) return TRUE;
    // A thin rectangular outline is drawn through whole pixel positions by DrawPolyline, hence
    // right - 1 and bottom - 1. Wider pens and curved shapes take the cairo path below.
    if (shape == Shape::Rectangle && pen.width <= 1) {
        std::vector<POINT> corners{
            {sb.left, sb.top}, {sb.right - 1, sb.top}, {sb.right - 1, sb.bottom - 1}, {sb.left, sb.bottom - 1}};
        DrawPolyline(p, corners, pen, true);
        return TRUE;
    }
    cairo_t* cr = p.Cairo();
    cairo_save(cr);
    // Outlines stay inside the shape's box whatever the curve does.
    cairo_rectangle(cr, sb.left, sb.top, sb.Width(), sb.Height());
    // cairo_clip consumes the current path, so the shape's path must be added after it. The save
    // and restore around this block keep the clip from affecting later drawing.
    cairo_clip(cr);
    // The half-pixel inset puts the line on pixel centres. A box from 10 to 20 gives a path from
    // 10.5 to 19.5, and a stroke one pixel wide then covers exactly columns 10 and 19.
    AddShapePath(cr, shape, sb.left + 0.5, sb.top + 0.5, sb.right - 0.5, sb.bottom - 0.5, ellipseWidth / 2.0,
                 ellipseHeight / 2.0);
    StrokePath(cr, pen);
    cairo_restore(cr);
    return TRUE;
}

// Shared by LineTo and Polyline; count must be at least 1, because the last point is read when
// updatePosition is set.
BOOL DrawLines(HDC handle, const POINT* points, int count, bool updatePosition) {
    LockedDc dc(handle);
    if (!dc) return FALSE;
    DcState& s = dc.State();
    std::vector<POINT> device = DevicePoints(s, points, count);
    PenStyle pen = PenStyle::Of(*s.pen, s);
    // The position is stored in logical coordinates, as MoveToEx does, not as the device point. It
    // is set before the pen is looked at, so a null pen still moves it.
    if (updatePosition) s.position = points[count - 1];
    if (pen.style == PS_NULL) return TRUE;
    // The bounds take the pen's width into account, since a wide line reaches beyond its end
    // points.
    Painter p(*dc, PolylineBounds(device, pen.width));
    if (!p.Ok()) return FALSE;
    DrawPolyline(p, SurfacePoints(p, device), pen, false);
    return TRUE;
}

}  // namespace

// Returns 0 for a missing DC, rectangle or brush. A null brush or an empty rectangle counts as
// success with nothing painted.
int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    auto brush = ResolveBrush(brushHandle);
    LockedDc dc(handle);
    if (!dc || !rect || !brush) return 0;
    if (brush->IsNull()) return 1;
    IntRect r = DeviceRect(dc.State(), rect->left, rect->top, rect->right, rect->bottom);
    if (r.Empty()) return 1;
    Painter p(*dc, r);
    if (!p.Ok()) return 0;
    p.Fill(r.Offset(p.X(0), p.Y(0)), ToRgb(brush->Color()));
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    auto brush = ResolveBrush(brushHandle);
    LockedDc dc(handle);
    if (!dc || !rect || !brush) return 0;
    IntRect r = DeviceRect(dc.State(), rect->left, rect->top, rect->right, rect->bottom);
    if (r.Empty() || brush->IsNull()) return 1;
    Painter p(*dc, r);
    if (!p.Ok()) return 0;
    IntRect s = r.Offset(p.X(0), p.Y(0));
    uint32_t rgb = ToRgb(brush->Color());
    // Four strips one pixel thick, in the brush's colour; the pen plays no part. The corners are
    // painted twice, which does no harm with a solid colour, unlike the inverted dots of
    // DrawFocusRect.
    p.Fill({s.left, s.top, s.right, s.top + 1}, rgb);
    p.Fill({s.left, s.bottom - 1, s.right, s.bottom}, rgb);
    p.Fill({s.left, s.top, s.left + 1, s.bottom}, rgb);
    p.Fill({s.right - 1, s.top, s.right, s.bottom}, rgb);
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    LockedDc dc(handle);
    if (!dc || !rect) return FALSE;
    IntRect r = DeviceRect(dc.State(), rect->left, rect->top, rect->right, rect->bottom);
    if (r.Empty()) return TRUE;
    Painter p(*dc, r);
    if (!p.Ok()) return FALSE;
    // The mask leaves the top byte alone, and a second call with the same rectangle restores the
    // pixels.
    p.ForEach(r.Offset(p.X(0), p.Y(0)), [](uint32_t& px, int, int) { px ^= 0x00FFFFFF; });
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
    LockedDc dc(handle);
    if (!dc || !rect) return FALSE;
    IntRect r = DeviceRect(dc.State(), rect->left, rect->top, rect->right, rect->bottom);
    if (r.Empty()) return TRUE;
    Painter p(*dc, r);
    if (!p.Ok()) return FALSE;
    IntRect s = r.Offset(p.X(0), p.Y(0));
    // Every other pixel of the frame, chosen by position, so that drawing
    // the same frame again restores it.
    auto dot = [&](uint32_t& px, int x, int y) {
        bool edge = x == s.left || x == s.right - 1 || y == s.top || y == s.bottom - 1;
        if (edge && ((x + y) & 1) == 0) px ^= 0x00FFFFFF;
    };
    p.ForEach({s.left, s.top, s.right, s.top + 1}, dot);
    // In a frame one row high the bottom strip is the top strip again, and inverting it twice
    // would erase it. The width check below does the same for a single column.
    if (s.Height() > 1) p.ForEach({s.left, s.bottom - 1, s.right, s.bottom}, dot);
    // The sides leave out the first and last rows, which the strips above have already inverted,
    // so no corner is toggled twice.
    p.ForEach({s.left, s.top + 1, s.left + 1, s.bottom - 1}, dot);
    if (s.Width() > 1) p.ForEach({s.right - 1, s.top + 1, s.right, s.bottom - 1}, dot);
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    LockedDc dc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc.State().position;
    dc.State().position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    POINT from;
    {
        LockedDc dc(handle);
        if (!dc) return FALSE;
        // The DC is released at the end of this block, before DrawLines locks it for itself.
        from = dc.State().position;
    }
    POINT points[2] = {from, {x, y}};
    return DrawLines(handle, points, 2, true);
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Unlike LineTo, this leaves the current position where it was.
    return DrawLines(handle, points, count, false);
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LockedDc dc(handle);
    if (!dc) return FALSE;
    DcState& s = dc.State();
    std::vector<POINT> device = DevicePoints(s, points, count);
    PenStyle pen = PenStyle::Of(*s.pen, s);
    Painter p(*dc, PolylineBounds(device, pen.width));
    if (!p.Ok()) return FALSE;
    std::vector<POINT> surface = SurfacePoints(p, device);
    // The interior is filled before the outline is drawn, so the pen's pixels end up on top.
    // Closing the path joins the last point to the first, as the final argument of DrawPolyline
    // does for the outline.
    if (!s.brush->IsNull()) {
        cairo_t* cr = p.Cairo();
        cairo_new_path(cr);
        for (size_t i = 0; i < surface.size(); ++i) {
            if (i == 0)
                cairo_move_to(cr, surface[i].x, surface[i].y);
            else
                cairo_line_to(cr, surface[i].x, surface[i].y);
        }
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // the platform's ALTERNATE filling
        SetSource(cr, ToRgb(s.brush->Color()));
        cairo_fill(cr);
    }
    DrawPolyline(p, surface, pen, true);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return DrawShape(dc, Shape::Rectangle, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    // The sizes are full diameters of the corner ellipse, and DrawShape halves them: 20 gives a
    // radius of 10. Their sign is dropped here, because AddShapePath would take a negative radius
    // for square corners.
    return DrawShape(dc, Shape::RoundRect, left, top, right, bottom, std::abs(ellipseWidth), std::abs(ellipseHeight));
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    // The zero sizes are placeholders; AddShapePath takes an ellipse's radii from the box.
    return DrawShape(dc, Shape::Ellipse, left, top, right, bottom, 0, 0);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    LockedDc dc(handle);
    if (!dc) return CLR_INVALID;
    POINT d = ToDevice(dc.State(), x, y);
    Painter p(*dc, {d.x, d.y, d.x + 1, d.y + 1});
    // A pixel outside the clip is not drawn and is reported as CLR_INVALID.
    if (!p.Ok() || !p.InClip(p.X(d.x), p.Y(d.y))) return CLR_INVALID;
    p.Plot(p.X(d.x), p.Y(d.y), ToRgb(color));
    // The colour the pixel really got, as a DIB section's format stores it.
    if (Bitmap* b = p.DestBitmap(); b && b->Format()) return ToColorRef(b->Format()->Quantize(ToRgb(color)));
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    LockedDc dc(handle);
    if (!dc) return CLR_INVALID;
    POINT d = ToDevice(dc.State(), x, y);
    Painter p(*dc, {d.x, d.y, d.x + 1, d.y + 1});
    int sx = p.X(d.x), sy = p.Y(d.y);
    // The clip test must come before the row is read, since it is what keeps sx and sy within the
    // surface.
    if (!p.Ok() || !p.InClip(sx, sy)) return CLR_INVALID;
    return ToColorRef(p.Row(sy)[sx] & 0xFFFFFF);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    uint8_t code = RopCode(rop);
    // No source is given, so operations that depend on one are refused: SRCCOPY (0xCC) fails here,
    // while PATCOPY (0xF0) and DSTINVERT (0x55) pass.
    if (RopUsesSource(code)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LockedDc dc(handle);
    if (!dc) return FALSE;
    DcState& s = dc.State();
    // A negative width or height extends to the other side: x 50 with width -20 covers 30 to 50.
    IntRect r = DeviceRect(s, x, y, x + width, y + height).Normalized();
    if (r.Empty()) return TRUE;
    // BLACKNESS, WHITENESS and DSTINVERT ignore the pattern, so they still paint with a null brush
    // selected.
    if (RopUsesPattern(code) && s.brush->IsNull()) return TRUE;  // nothing to paint with
    Painter p(*dc, r);
    if (!p.Ok()) return FALSE;
    uint32_t pattern = ToRgb(s.brush->Color());
    p.ForEach(r.Offset(p.X(0), p.Y(0)),
              [&](uint32_t& px, int, int) { px = 0xFF000000u | ApplyRop(code, pattern, 0, px & 0xFFFFFF); });
    return TRUE;
}

BOOL GradientFill(HDC handle, PTRIVERTEX vertices, ULONG vertexCount, PVOID meshes, ULONG meshCount, ULONG mode) {
    if (!vertices || !meshes || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LockedDc dc(handle);
    if (!dc) return FALSE;
    DcState& s = dc.State();
    const auto* rects = static_cast<const GRADIENT_RECT*>(meshes);
    for (ULONG m = 0; m < meshCount; ++m) {
        // Indices are checked mesh by mesh, so rectangles ahead of a bad one have already been
        // painted when the call fails.
        if (rects[m].UpperLeft >= vertexCount || rects[m].LowerRight >= vertexCount) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Copies, so that the swap below does not alter the caller's vertices. The swap looks at
        // the gradient's axis alone; Normalized sorts out the other one.
        TRIVERTEX a = vertices[rects[m].UpperLeft], b = vertices[rects[m].LowerRight];
        bool horizontal = mode == GRADIENT_FILL_RECT_H;
        // The colours run from the vertex with the smaller coordinate.
        if ((horizontal && a.x > b.x) || (!horizontal && a.y > b.y)) std::swap(a, b);
        IntRect r = DeviceRect(s, a.x, a.y, b.x, b.y).Normalized();
        if (r.Empty()) continue;
        Painter p(*dc, r);
        if (!p.Ok()) return FALSE;
        IntRect sr = r.Offset(p.X(0), p.Y(0));
        int steps = horizontal ? sr.Width() : sr.Height();
        // Interpolates a 16-bit channel and keeps its high byte. The empty check above guarantees
        // that steps is not zero. Dividing by steps leaves the last strip just short of the end
        // colour: 0 to 0xFF00 in 4 steps gives 0, 63, 127 and 191.
        auto channel = [&](COLOR16 from, COLOR16 to, int i) {
            long v = from + (static_cast<long>(to) - from) * i / steps;
            return static_cast<uint32_t>(v >> 8) & 0xFF;
        };
        for (int i = 0; i < steps; ++i) {
            uint32_t rgb =
                (channel(a.Red, b.Red, i) << 16) | (channel(a.Green, b.Green, i) << 8) | channel(a.Blue, b.Blue, i);
            if (horizontal)
                p.Fill({sr.left + i, sr.top, sr.left + i + 1, sr.bottom}, rgb);
            else
                p.Fill({sr.left, sr.top + i, sr.right, sr.top + i + 1}, rgb);
        }
    }
    return TRUE;
}
