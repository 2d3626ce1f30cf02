#include "user/NonClient.h"

#include "user/Screen.h"

namespace pal {

namespace {

NonClientPainter& Painter() {
    static NonClientPainter* painter = new NonClientPainter;
    return *painter;
}

void SetColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

void FillRect(cairo_t* cr, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// A cairo context on the screen clipped to `area`; destroyed with the object.
class ClippedScreen {
public:
    explicit ClippedScreen(const PixelRegion& area) : cr_(cairo_create(Screen::Instance().Surface())) {
        for (int i = 0; i < area.Count(); ++i) {
            const RECT r = area.Rect(i);
            cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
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

void DefaultNonClient(cairo_t* cr, const Window& window, const RECT& w, const RECT& c) {
    SetColour(cr, kScrollBarRoomColour);
    FillRect(cr, w);
    if (window.frame.left > 0 && window.frame.left == window.frame.top && (window.style & WS_BORDER)) {
        const int b = window.frame.left;
        SetColour(cr, kBorderColour);
        FillRect(cr, {w.left, w.top, w.right, w.top + b});
        FillRect(cr, {w.left, w.bottom - b, w.right, w.bottom});
        FillRect(cr, {w.left, w.top, w.left + b, w.bottom});
        FillRect(cr, {w.right - b, w.top, w.right, w.bottom});
    }
    (void)c;
}

}  // namespace

void SetNonClientPainter(NonClientPainter painter) { Painter() = std::move(painter); }

void PaintNonClient(const Window& window, const RECT& windowOnScreen, const RECT& clientOnScreen,
                    const PixelRegion& area) {
    if (area.Empty()) return;
    {
        ClippedScreen screen(area);
        if (Painter()) {
            Painter()(screen.Get(), window, windowOnScreen, clientOnScreen);
        } else {
            DefaultNonClient(screen.Get(), window, windowOnScreen, clientOnScreen);
        }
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

}  // namespace pal
