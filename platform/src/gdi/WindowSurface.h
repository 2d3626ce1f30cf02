// Window DCs: the interface between the GDI and the window manager.
//
// The screen is one cairo image surface (CAIRO_FORMAT_RGB24) that the window
// manager owns. A window DC draws straight onto it, at the window's origin,
// clipped to the pixels the window manager says the DC may touch (the
// window's visible region, intersected with the update region for a paint DC).
// Every drawing call on a window DC, and every read of the screen as a blit
// source, runs inside LockScreen()/UnlockScreen(): the one screen lock that
// also serialises changes to the window tree and copying the screen out, so a
// call never straddles a change of the window stack. Memory DCs never take it.
//
// The window manager:
//  - implements WindowSurface for each DC it hands out (GetDC, BeginPaint,
//    a non-client DC), and makes the DC with CreateWindowDc;
//  - registers SetWindowDcProvider so that GetDC/ReleaseDC reach it;
//  - frees a window DC with DestroyWindowDc (ReleaseDC, EndPaint). The
//    handle is invalid afterwards and calls on it fail harmlessly.
//
// Lock order: the screen lock comes before any bitmap's pixel lock and before
// the GDI's own leaf locks; the GDI never calls the window manager while it
// holds a bitmap's lock. LockScreen may be called by a thread that already
// holds the screen lock (a blit from one window DC to another, or the window
// manager drawing with a window DC while it holds the lock), so it must be
// recursive.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/types.h"

namespace pal::gdi {

class WindowSurface {
public:
    struct View {
        cairo_surface_t* screen = nullptr;  // CAIRO_FORMAT_RGB24 image surface
        POINT origin{0, 0};                 // screen pixel of the DC's device point (0, 0)
        // Screen pixels the DC may touch, in screen coordinates; owned by the
        // WindowSurface and left unchanged until UnlockScreen.
        const cairo_region_t* visible = nullptr;
    };

    virtual ~WindowSurface() = default;
    virtual void LockScreen() = 0;
    virtual void UnlockScreen() = 0;
    // With the screen lock held. False when the window is gone or hidden:
    // the call then draws nothing, reads nothing and fails.
    virtual bool Describe(View& view) = 0;
    // With the screen lock held, after a call changed screen pixels inside
    // `area` (screen coordinates), so that the window manager presents them.
    virtual void Damaged(const cairo_rectangle_int_t& area) = 0;
};

// A new window DC drawing through `surface`, in the default DC state.
HDC CreateWindowDc(std::shared_ptr<WindowSurface> surface);
// Frees a window DC; false for a handle that is not a live window DC.
bool DestroyWindowDc(HDC dc);
bool IsWindowDc(HDC dc);

// GetDC(window) and ReleaseDC(window, dc) are handed to the window manager
// once it registers; before that GetDC(NULL) gives a screen DC for measuring
// (it has no pixels: drawing on it does nothing) and GetDC of a window fails.
// The provider's GetDC(NULL) should return a DC of the whole screen.
using GetDcFunction = HDC (*)(HWND window);
using ReleaseDcFunction = int (*)(HWND window, HDC dc);
void SetWindowDcProvider(GetDcFunction getDc, ReleaseDcFunction releaseDc);

}  // namespace pal::gdi
