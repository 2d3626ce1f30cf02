/*
 * Keeps the list of bar records behind one mutex. Lookups return copies or handles, never
 * references into the list, so callers work without the lock and change a record only through the
 * setters. A handle may therefore be stale by the time it is used, and setters quietly ignore a
 * bar no longer listed.
 */
#include "shell/MenuBars.h"

#include <algorithm>

#include "user/RemoteWindows.h"

namespace pal {

MenuBars& MenuBars::Instance() {
    static MenuBars* bars = new MenuBars;  // used until the process ends
    return *bars;
}

void MenuBars::Add(const MenuBarState& bar) {
    std::lock_guard<std::mutex> guard(lock_);
    bars_.push_back(bar);
}

void MenuBars::Remove(HWND bar) {
    std::lock_guard<std::mutex> guard(lock_);
    bars_.erase(std::remove_if(bars_.begin(), bars_.end(), [bar](const MenuBarState& b) { return b.bar == bar; }),
                bars_.end());
}

std::optional<MenuBarState> MenuBars::Get(HWND bar) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const MenuBarState& b : bars_) {
        if (b.bar == bar) return b;
    }
    return std::nullopt;
}

HWND MenuBars::FindFor(HWND owner) {
    std::lock_guard<std::mutex> guard(lock_);
    // Bars are appended as they are made, so searching from the back finds the newest.
    for (auto it = bars_.rbegin(); it != bars_.rend(); ++it) {
        if (it->owner == owner) return it->bar;
    }
    return nullptr;
}

std::vector<HWND> MenuBars::MadeFor(HWND owner) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<HWND> found;
    for (const MenuBarState& b : bars_) {
        if (b.owner == owner) found.push_back(b.bar);
    }
    return found;
}

bool MenuBars::IsBar(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    return std::any_of(bars_.begin(), bars_.end(), [window](const MenuBarState& b) { return b.bar == window; });
}

HWND MenuBars::Current() {
    // The window manager's lock and this one are never held together.
    for (const WindowFacts& facts : LocalTopLevelWindows()) {
        // Visibility is tested first, so the lock is taken only for shown windows, once for each.
        if (facts.visible && IsBar(facts.window)) return facts.window;
    }
    return nullptr;
}

void MenuBars::SetOverride(HWND bar, UINT virtualKey, WORD mask, WORD bits) {
    std::lock_guard<std::mutex> guard(lock_);
    for (MenuBarState& b : bars_) {
        if (b.bar != bar) continue;
        // Bits outside the mask keep their value: stored 3 with mask 1 and bits 0 becomes 2. A key
        // not seen before starts from 0.
        const WORD now = static_cast<WORD>((b.overrides[virtualKey] & ~mask) | (bits & mask));
        b.overrides[virtualKey] = now;
    }
}

WORD MenuBars::Override(HWND bar, UINT virtualKey) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const MenuBarState& b : bars_) {
        if (b.bar != bar) continue;
        auto it = b.overrides.find(virtualKey);
        return it == b.overrides.end() ? 0 : it->second;
    }
    return 0;
}

void MenuBars::SetPressed(HWND bar, int side) {
    std::lock_guard<std::mutex> guard(lock_);
    for (MenuBarState& b : bars_) {
        if (b.bar == bar) b.pressed = side;
    }
}

}  // namespace pal
