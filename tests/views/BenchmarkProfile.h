// The device the views' benchmarks run on: the profile is "pocketpc" unless
// PALVERO_BENCH_PROFILE names another (a VGA one, say), so one build times
// every screen size.
#pragma once

#include <atomic>
#include <cstdlib>

#include "LanguageModule.h"
#include "TempDevice.h"
#include "options/AppOptions.h"
#include "options/ColorScheme.h"
#include "pim/AppointmentStore.h"
#include "pim/CategoryTable.h"
#include "pim/PoomSession.h"
#include "platform/user.h"
#include "utilities/AppMessages.h"
#include "utilities/FontCache.h"
#include "views/ViewMenus.h"
#include "views/ViewNavigator.h"
#include "views/ViewServices.h"

namespace viewstest {

inline const char* BenchmarkProfile() {
    const char* name = std::getenv("PALVERO_BENCH_PROFILE");
    return name != nullptr && *name != 0 ? name : "pocketpc";
}

// A fresh device of the benchmark profile with the language module, the
// option and colour sets registered on it, a category table and the fonts:
// what the views read through their services. A benchmark's own state
// derives from it, so that the device is open before anything else (a
// frozen clock reads the device's time zone).
struct BenchmarkDevice {
    pal::testing::TempDevice device{BenchmarkProfile()};
    HMODULE module = programtest::InstallLanguageModule(device);
    CAppOptions options;
    CColorScheme colors;
    CCategoryTable categories;
    CFontCache fonts;

    BenchmarkDevice() {
        options.SetFile(u"\\Program Files\\Palvero\\palvero.dat");
        options.RegisterKeys(module, u"Palvero", u"1.0.3910");
        colors.SetFile(u"\\Program Files\\Palvero\\palverocolors.dat");
        colors.RegisterKeys(module);
    }

    // The views' services over this device's sets; the benchmark adds what
    // is its own (a session, say) before it sets them.
    CViewServices Services() {
        CViewServices services;
        services.options = &options;
        services.colors = &colors;
        services.categories = &categories;
        services.appFonts = &fonts;
        services.systemFonts = &fonts;
        services.languageModule = module;
        return services;
    }
};

// The message the store's answers go to the main window with.
constexpr UINT kBenchApptsReady = 0x8003;

// Where the main window hands the store's answers on to: the view under
// benchmark once it has a window (the benchmark's thread only).
inline HWND g_benchView = nullptr;

inline LRESULT CALLBACK BenchMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kBenchApptsReady) {
        if (g_benchView != nullptr) PostMessage(g_benchView, APPMSG_APPTS_LOADED, wParam, lParam);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The program's main window as far as a view under benchmark needs it, at
// the given place on the screen; `procedure` gets its messages.
inline HWND MakeBenchMainWindow(WNDPROC procedure, int x, int y, int width, int height) {
    WNDCLASS wc{};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = u"Bench.Main";
    RegisterClass(&wc);
    return CreateWindowEx(0, u"Bench.Main", u"Palvero", WS_VISIBLE, x, y, width, height, nullptr, nullptr, nullptr,
                          nullptr);
}

// The view manager's part for one view: the current date, the store's
// ranges (with a session) and a menu bar with nothing on it, or only an
// empty "Menu" popup when `menuPopup`.
class BenchNavigator : public CViewNavigator {
public:
    DATE GetCurrentDate() const override { return current.load(); }
    void AddDays(int days) override { current.store(current.load() + days); }
    BOOL GoBack(BOOL) override { return FALSE; }
    void RequestDayRange(DATE first, DATE last) override {
        if (CAppointmentStore* store = session != nullptr ? session->GetAppointmentStore() : nullptr)
            store->RequestRange(first, last, main, kBenchApptsReady, 0);
    }
    BOOL CreateViewMenu(CViewMenus* menus, BOOL, BOOL, BOOL) override {
        if (menus == nullptr) return FALSE;
        *menus = CViewMenus();
        menus->menuBar = CreateMenu();
        if (menuPopup) {
            menus->popup = CreatePopupMenu();
            AppendMenu(menus->popup, MF_SEPARATOR, 0, nullptr);
            AppendMenu(menus->menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(menus->popup), u"Menu");
        }
        return menus->menuBar != nullptr;
    }
    HWND GetMainWindow() const override { return main; }

    std::atomic<DATE> current{0};  // read by the view's loader thread
    HWND main = nullptr;
    CPoomSession* session = nullptr;
    bool menuPopup = false;
};

}  // namespace viewstest
