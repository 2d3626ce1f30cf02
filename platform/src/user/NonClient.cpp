/*
 * Paints window frames, scroll bars and the bare desktop straight onto the screen surface with
 * cairo. The painting functions take a region, clip a new context to it, draw whole shapes and let
 * the clip cut off the rest, then report the region's bounds as damage. RedrawNonClient first
 * works out that region from the window tree and then goes the same way. Later fills cover earlier
 * ones, so the order of the drawing steps decides what is seen.
 */
#include "user/NonClient.h"

#include "user/Screen.h"
#include "user/ScrollBarGeometry.h"

namespace pal {

namespace {

void SetColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

void FillRect(cairo_t* cr, const RECT& r, COLORREF colour) {
    // Needed for inverted rectangles as well as empty ones: cairo accepts a negative width or
    // height and would still fill the area.
    if (r.right <= r.left || r.bottom <= r.top) return;
    SetColour(cr, colour);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// A filled box with a one-pixel edge.
void Box(cairo_t* cr, const RECT& r, COLORREF face) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    FillRect(cr, r, kScrollEdgeColour);
    // In a box only two pixels wide or high the inner rectangle is empty, FillRect skips it, and
    // just the edge colour shows.
    FillRect(cr, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, face);
}

// A cairo context on the screen clipped to `area`; destroyed with the object.
class ClippedScreen {
public:
    explicit ClippedScreen(const PixelRegion& area) : cr_(cairo_create(Screen::Instance().Surface())) {
        for (int i = 0; i < area.Count(); ++i) {
            const RECT r = area.Rect(i);
            cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        // All the rectangles are in one path by now, so the clip is their union; clipping to one
        // after the other would leave only what they have in common.
        cairo_clip(cr_);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    }
    ~ClippedScreen() {
        cairo_destroy(cr_);
        cairo_surface_flush(Screen::Instance().Surface());
    }
    ClippedScreen(const ClippedScreen&) = delete;
    ClippedScreen& operator=(const ClippedScreen&) = delete;
    cairo_t* Get() const { return cr_; }

private:
    cairo_t* cr_;
};

// The arrow of an arrow box: a triangle pointing away from the bar's middle.
void Arrow(cairo_t* cr, const RECT& box, bool vertical, bool towardsStart, COLORREF colour) {
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    // For a 16 by 16 box at 0,0, `half` is 4. An up arrow then has its tip at y 5.5 and its base
    // at y 10.5, running from x 3.5 to 12.5. The minimum of 1 keeps a triangle in very small
    // boxes.
    const int half = std::max(1, std::min(w, h) / 4);  // the triangle's half base
    const double cx = box.left + w / 2.0;
    const double cy = box.top + h / 2.0;
    const double tip = towardsStart ? -half / 2.0 - 0.5 : half / 2.0 + 0.5;
    const double base = -tip;
    SetColour(cr, colour);
    if (vertical) {
        cairo_move_to(cr, cx, cy + tip);
        cairo_line_to(cr, cx - half - 0.5, cy + base);
        cairo_line_to(cr, cx + half + 0.5, cy + base);
    } else {
        cairo_move_to(cr, cx + tip, cy);
        cairo_line_to(cr, cx + base, cy - half - 0.5);
        cairo_line_to(cr, cx + base, cy + half + 0.5);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void PaintScrollBar(cairo_t* cr, const ScrollBarGeometry& bar, const ScrollBarState& state) {
    const bool vertical = bar.Vertical();
    const RECT& whole = bar.Bar();
    FillRect(cr, whole, kScrollTrackColour);
    const COLORREF glyph = state.disabled ? kScrollDisabledGlyphColour : kScrollGlyphColour;
    for (ScrollBarPart part : {ScrollBarPart::LineUp, ScrollBarPart::LineDown}) {
        const RECT box = bar.PartRect(part);
        Box(cr, box, state.pressed == part ? kScrollPressedColour : kScrollFaceColour);
        Arrow(cr, box, vertical, part == ScrollBarPart::LineUp, glyph);
    }
    for (ScrollBarPart part : {ScrollBarPart::PageUp, ScrollBarPart::PageDown}) {
        if (state.pressed == part) FillRect(cr, bar.PartRect(part), kScrollPressedColour);
    }
    // Drawn last, so that the thumb lies over the track and any pressed page area.
    if (bar.HasThumb()) {
        Box(cr, bar.PartRect(ScrollBarPart::Thumb), state.dragging ? kScrollPressedColour : kScrollFaceColour);
    }
}

void PaintFrame(cairo_t* cr, const Window& window, const RECT& w, const RECT& c) {
    // Whatever the parts below leave (a frame wider than its parts) is face.
    FillRect(cr, w, kScrollFaceColour);
    // Left and top must be equal and above zero; that width then serves all four sides. For a
    // window from x 10 to 110 and a width of 1, the right strip runs from 109 to 110.
    if (window.frame.left > 0 && window.frame.left == window.frame.top && (window.style & WS_BORDER)) {
        const int b = window.frame.left;
        FillRect(cr, {w.left, w.top, w.right, w.top + b}, kBorderColour);
        FillRect(cr, {w.left, w.bottom - b, w.right, w.bottom}, kBorderColour);
        FillRect(cr, {w.left, w.top, w.left + b, w.bottom}, kBorderColour);
        FillRect(cr, {w.right - b, w.top, w.right, w.bottom}, kBorderColour);
    }
    for (int bar : {SB_VERT, SB_HORZ}) {
        // A bar for which no geometry comes back is passed over. The SB_ constant is also the
        // index of the bar's state.
        if (auto geometry = ScrollBarGeometry::OfWindow(window, c, bar))
            PaintScrollBar(cr, *geometry, window.scrollBars[bar]);
    }
}

}  // namespace

void PaintNonClient(const Window& window, const RECT& windowOnScreen, const RECT& clientOnScreen,
                    const PixelRegion& area) {
    if (area.Empty()) return;
    {
        // The inner block destroys the context and flushes the surface before the damage is
        // reported.
        ClippedScreen screen(area);
        PaintFrame(screen.Get(), window, windowOnScreen, clientOnScreen);
    }
    Screen::Instance().AddDamage(area.Bounds());
}

void PaintDesktop(const PixelRegion& area) {
    if (area.Empty()) return;
    {
        ClippedScreen screen(area);
        SetColour(screen.Get(), kDesktopColour);
        cairo_paint(screen.Get());
    }
    Screen::Instance().AddDamage(area.Bounds());
}

void RedrawNonClient(const WindowTree& tree, const Window& window) {
    if (!tree.IsShown(&window)) return;
    const RECT client = tree.ClientRectOnScreen(&window);
    PixelRegion frame = tree.VisibleRegion(&window, WindowTree::Area::Whole);
    // PaintFrame fills the whole window rectangle with the face colour, so only this subtraction
    // keeps the client area's pixels from being painted over.
    frame.Subtract(client);
    PaintNonClient(window, tree.WindowRectOnScreen(&window), client, frame);
}

}  // namespace pal
