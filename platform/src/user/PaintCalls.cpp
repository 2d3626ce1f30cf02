// Invalid regions, WM_PAINT and the paint DC.
#include "gdi/WindowSurface.h"
#include "kernel/WaitHub.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/MessagePump.h"
#include "user/NonClient.h"
#include "user/WindowDcs.h"
#include "user/WindowTree.h"

using namespace pal;

namespace {

// Null means the whole client area. A given rectangle is cut to it: in a 200 by 100 client, {-10,
// -10, 50, 50} becomes {0, 0, 50, 50}, and one lying wholly outside gives an empty region.
PixelRegion ClientPart(const Window& w, const RECT* rect) {
    const RECT client{0, 0, w.ClientWidth(), w.ClientHeight()};
    PixelRegion region(rect ? *rect : client);
    region.Intersect(client);
    return region;
}

bool OwnedByCaller(const Window& w) { return w.threadId == GetCurrentThreadId(); }

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    WindowTree& tree = WindowTree::Instance();
    if (!window) {
        Screen::Lock held = tree.Hold();
        // With no window given, each shown window has its client area invalidated, but its frame
        // is painted right here. Taking the client rectangle out of the visible region leaves
        // PaintNonClient only the frame pixels that can be seen.
        tree.ForEach([&](Window* w) {
            if (!tree.IsShown(w)) return;
            tree.InvalidateAll(w, erase != FALSE);
            PixelRegion frame = tree.VisibleRegion(w, WindowTree::Area::Whole);
            frame.Subtract(tree.ClientRectOnScreen(w));
            PaintNonClient(*w, tree.WindowRectOnScreen(w), tree.ClientRectOnScreen(w), frame);
        });
    } else {
        Screen::Lock held = tree.Hold();
        Window* w = tree.GetOrFail(window);
        if (!w) return FALSE;
        tree.Invalidate(w, ClientPart(*w, rect), erase != FALSE);
    }
    // Runs after the lock's scope has closed in both branches.
    WaitHub::Notify();
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    Window* w = tree.GetOrFail(window);
    if (!w) return FALSE;
    if (rect) {
        PixelRegion part(*rect);
        tree.Validate(w, &part);
    } else {
        tree.Validate(w, nullptr);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    WindowTree& tree = WindowTree::Instance();
    PixelRegion update;
    bool sendErase = false;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.GetOrFail(window);
        if (!w) return FALSE;
        update = w->update;
        // Only the owning thread may erase. For any other caller the flag stays set, so the erase
        // is still due when the owner paints.
        sendErase = erase && w->erasePending && !update.Empty() && OwnedByCaller(*w);
        // Cleared under the lock, before the message goes out, so a second call does not erase the
        // same background again.
        if (sendErase) w->erasePending = false;
    }
    if (rect) *rect = update.Bounds();
    // The erase works on the copied region with the lock let go, because the window procedure runs
    // here. The update region itself is left in place: asking for it validates nothing.
    if (sendErase) {
        if (HDC dc = OpenWindowDc(window, DcArea::Client, update)) {
            SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            gdi::DestroyWindowDc(dc);
        }
    }
    return update.Empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window) {
    auto w = WindowTree::Instance().Find(window);
    if (!w) return FALSE;
    bool paint = false;
    {
        Screen::Lock held = WindowTree::Instance().Hold();
        paint = OwnedByCaller(*w) && !w->update.Empty();
    }
    // From another thread nothing is sent: the owner paints when it next
    // takes its messages.
    if (paint) CallWindowProcedure(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WindowTree& tree = WindowTree::Instance();
    PixelRegion update;
    bool erase = false;
    bool owned = false;
    {
        Screen::Lock held = tree.Hold();
        Window* w = tree.GetOrFail(window);
        if (!w) return nullptr;
        // The region and the erase flag are copied before Validate empties the update region, all
        // under one hold. Whatever is invalidated after that, even during the painting, stays
        // pending for another WM_PAINT.
        update = w->update;
        erase = w->erasePending;
        owned = OwnedByCaller(*w);
        tree.Validate(w, nullptr);
    }
    *paint = PAINTSTRUCT{};
    HDC dc = OpenWindowDc(window, DcArea::Client, update);
    if (!dc) return nullptr;
    paint->hdc = dc;
    paint->rcPaint = update.Bounds();
    // The background is erased now, by the window's WM_ERASEBKGND; when that
    // leaves it (returns 0) the painter is told to.
    if (erase) {
        // On a thread that does not own the window no message is sent: the result counts as 0, so
        // fErase comes out TRUE and the painter has to erase.
        const LRESULT erased = owned ? CallWindowProcedure(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) : 0;
        paint->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    (void)window;
    if (!paint || !paint->hdc) return FALSE;
    // Only the DC is left to release, since BeginPaint already validated the window.
    return gdi::DestroyWindowDc(paint->hdc) ? TRUE : FALSE;
}

HDC GetWindowDC(HWND window) { return OpenWindowDc(window, DcArea::Whole); }
