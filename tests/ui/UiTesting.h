// What the tests of the small controls share: a device with a given screen,
// the widgets' shared objects (a colour set, an image cache of the program's
// own icons, a font cache) handed over as their services, a visible
// top-level window in its work area to hold the control, the shell's menu
// bar when asked for, and pixels read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TempDevice.h"
#include "options/ColorScheme.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "ui/ImageCache.h"
#include "ui/UiServices.h"
#include "utilities/FontCache.h"

namespace uitest {

// A visible window filling the work area, on a device of the named profile
// (with its dpi changed when `dpi` is not 0), optionally with an empty menu
// bar along the bottom of the screen.
class ScreenFixture : public ::testing::Test {
protected:
    void Open(const std::string& profile, int dpi, bool withMenuBar) {
        device = std::make_unique<pal::testing::TempDevice>(
            profile,
            dpi != 0 ? pal::testing::ProfileFacts{{"Dpi", std::to_string(dpi)}} : pal::testing::ProfileFacts{});
        shared = std::make_unique<SharedObjects>();
        CUiServices services;
        services.colors = &shared->colors;
        services.images = &shared->images;
        services.appFonts = &shared->fonts;
        SetUiServices(services);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"UiTest.Owner";
        RegisterClassW(&wc);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        owner = CreateWindowExW(0, u"UiTest.Owner", u"Owner", WS_VISIBLE, work.left, work.top, work.right - work.left,
                                work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        if (withMenuBar) {
            SHMENUBARINFO info{};
            info.cbSize = sizeof info;
            info.hwndParent = owner;
            info.dwFlags = SHCMBF_EMPTYBAR;
            ASSERT_TRUE(SHCreateMenuBar(&info));
            menuBar = info.hwndMB;
        }
    }
    void TearDown() override {
        if (owner != nullptr && IsWindow(owner)) DestroyWindow(owner);
        SetUiServices(CUiServices());
        shared.reset();
    }

    int OwnerWidth() const {
        RECT client{};
        GetClientRect(owner, &client);
        return client.right;
    }
    int OwnerHeight() const {
        RECT client{};
        GetClientRect(owner, &client);
        return client.bottom;
    }
    // A window's rectangle in the owner's client coordinates.
    RECT InOwner(HWND window) const {
        RECT rect{};
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // The colours as a fresh set has them until a test sets its own; the
    // icons from the program's resources.
    struct SharedObjects {
        CColorScheme colors;
        CImageCache images;
        CFontCache fonts;
    };

    std::unique_ptr<pal::testing::TempDevice> device;
    std::unique_ptr<SharedObjects> shared;
    HWND owner = nullptr;
    HWND menuBar = nullptr;
};

// The window's pixels as they are on the screen, after it painted.
class Pixels {
public:
    explicit Pixels(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~Pixels() { ReleaseDC(window_, dc_); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HWND window_;
    HDC dc_;
};

// Each channel within `tolerance` of the other colour's.
inline bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace uitest
