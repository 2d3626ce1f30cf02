#include "shell/ShellKeys.h"

#include <array>
#include <mutex>

#include "platform/shell.h"
#include "shell/MenuBars.h"
#include "user/InputState.h"
#include "user/ModalShell.h"

namespace pal {

namespace {

// Where a press went, for its release.
struct Route {
    bool taken = false;    // the filter took the press
    HWND owner = nullptr;  // WM_HOTKEY to the bar's owner
    HWND bar = nullptr;    // WM_HOTKEY to the bar (a soft key)
    bool passOn = false;   // the key also went on as an ordinary key
};

struct Routes {
    std::mutex lock;
    std::array<Route, 256> keys;
};

Routes& TheRoutes() {
    static Routes* routes = new Routes;  // used until the process ends
    return *routes;
}

LPARAM HotKeyParam(UINT virtualKey, bool down) {
    const UINT modifiers = InputState::Instance().Modifiers() | (down ? 0 : MOD_KEYUP);
    return MAKELPARAM(modifiers, virtualKey);
}

}  // namespace

bool ShellKeys::Filter(UINT virtualKey, bool down, WCHAR character) {
    (void)character;
    if (virtualKey >= 256) return false;
    Routes& routes = TheRoutes();
    Route route;
    if (!down) {
        {
            std::lock_guard<std::mutex> guard(routes.lock);
            route = routes.keys[virtualKey];
            routes.keys[virtualKey] = Route{};
        }
        if (!route.taken) return false;
        const LPARAM lParam = HotKeyParam(virtualKey, false);
        if (route.owner) PostMessageW(route.owner, WM_HOTKEY, virtualKey, lParam);
        if (route.bar) PostMessageW(route.bar, WM_HOTKEY, virtualKey, lParam);
        return !route.passOn;
    }

    {
        // A press repeated while the key is held goes the way of the first.
        std::lock_guard<std::mutex> guard(routes.lock);
        route = routes.keys[virtualKey];
    }
    if (!route.taken) {
        if (ModalShell::Active()) return false;
        MenuBars& bars = MenuBars::Instance();
        const HWND bar = bars.Current();
        if (!bar) return false;
        auto state = bars.Get(bar);
        if (!state) return false;
        const WORD flags = bars.Override(bar, virtualKey);
        const bool softKey = virtualKey == VK_TSOFT1 || virtualKey == VK_TSOFT2;
        const bool byDefault = !(flags & SHMBOF_NODEFAULT);
        route.owner = (flags & SHMBOF_NOTIFY) ? state->owner : nullptr;
        route.bar = byDefault && softKey ? bar : nullptr;
        route.passOn = byDefault && !softKey;
        // Nothing to notify and nothing overridden: an ordinary key.
        if (!route.owner && !route.bar && route.passOn) return false;
        route.taken = true;
        std::lock_guard<std::mutex> guard(routes.lock);
        routes.keys[virtualKey] = route;
    }
    const LPARAM lParam = HotKeyParam(virtualKey, true);
    if (route.owner) PostMessageW(route.owner, WM_HOTKEY, virtualKey, lParam);
    if (route.bar) PostMessageW(route.bar, WM_HOTKEY, virtualKey, lParam);
    return !route.passOn;
}

}  // namespace pal
