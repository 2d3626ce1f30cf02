#include "user/WindowDcs.h"

#include <mutex>

#include "gdi/WindowSurface.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

// What one window DC draws on. The region handed to the GDI is computed
// again under the screen lock at every call, so a DC kept across a change
// of the window stack draws only where its window shows now.
class WindowDcSurface final : public gdi::WindowSurface {
public:
    WindowDcSurface(HWND window, DcArea area, std::optional<PixelRegion> paintClip)
        : window_(window), area_(area), paintClip_(std::move(paintClip)) {}

    void LockScreen() override { Screen::Instance().Mutex().lock(); }
    void UnlockScreen() override { Screen::Instance().Mutex().unlock(); }

    bool Describe(View& view) override {
        Screen& screen = Screen::Instance();
        view.screen = screen.Surface();
        if (area_ == DcArea::Screen) {
            visible_ = PixelRegion(screen.Bounds());
            view.origin = {0, 0};
            view.visible = visible_.Get();
            return true;
        }
        WindowTree& tree = WindowTree::Instance();
        const Window* w = tree.Get(window_);
        if (!w || !tree.IsShown(w)) return false;
        const bool client = area_ == DcArea::Client;
        visible_ = tree.VisibleRegion(w, client ? WindowTree::Area::Client : WindowTree::Area::Whole);
        const RECT rect = client ? tree.ClientRectOnScreen(w) : tree.WindowRectOnScreen(w);
        if (paintClip_) {
            PixelRegion clip = *paintClip_;
            const POINT origin = tree.ClientOrigin(w);
            clip.Offset(origin.x, origin.y);
            visible_.Intersect(clip);
        }
        view.origin = {rect.left, rect.top};
        view.visible = visible_.Get();
        return true;
    }

    void Damaged(const cairo_rectangle_int_t& area) override {
        Screen::Instance().AddDamage({area.x, area.y, area.x + area.width, area.y + area.height});
    }

private:
    const HWND window_;
    const DcArea area_;
    const std::optional<PixelRegion> paintClip_;
    PixelRegion visible_;  // as last described; read by the GDI until UnlockScreen
};

HDC ProvidedGetDc(HWND window) { return OpenWindowDc(window, window ? DcArea::Client : DcArea::Screen); }

int ProvidedReleaseDc(HWND window, HDC dc) {
    (void)window;
    return gdi::DestroyWindowDc(dc) ? 1 : 0;
}

}  // namespace

HDC OpenWindowDc(HWND window, DcArea area, std::optional<PixelRegion> paintClip) {
    if (area != DcArea::Screen && !WindowTree::Instance().Find(window)) return nullptr;
    return gdi::CreateWindowDc(std::make_shared<WindowDcSurface>(window, area, std::move(paintClip)));
}

void ProvideWindowDcs() {
    static std::once_flag once;
    std::call_once(once, [] { gdi::SetWindowDcProvider(&ProvidedGetDc, &ProvidedReleaseDc); });
}

}  // namespace pal
