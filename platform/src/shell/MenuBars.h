// The menu bars of this process: for each bar window, the window it works
// for, its menu, its flags and the keys it was asked to override. Read by
// the key filter on the host's thread and by the bars' window procedure on
// the UI thread, so guarded by a lock of its own (a leaf lock).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/shell.h"

namespace pal {

struct MenuBarState {
    HWND bar = nullptr;
    HWND owner = nullptr;  // SHMENUBARINFO.hwndParent
    HMENU menu = nullptr;  // owned by the bar; null for an empty bar
    DWORD flags = 0;       // SHCMBF_*
    COLORREF background = 0;
    std::map<UINT, WORD> overrides;  // virtual key -> SHMBOF_* flags
    int pressed = -1;                // the soft key shown pressed (0 left, 1 right)
};

class MenuBars {
public:
    static MenuBars& Instance();

    void Add(const MenuBarState& bar);
    void Remove(HWND bar);
    std::optional<MenuBarState> Get(HWND bar);
    // The newest bar made for `owner`.
    HWND FindFor(HWND owner);
    std::vector<HWND> MadeFor(HWND owner);
    // The bar the user sees: the topmost shown bar of the process.
    HWND Current();
    bool IsBar(HWND window);

    void SetOverride(HWND bar, UINT virtualKey, WORD mask, WORD bits);
    WORD Override(HWND bar, UINT virtualKey);
    void SetPressed(HWND bar, int side);

private:
    MenuBars() = default;
    std::mutex lock_;
    std::vector<MenuBarState> bars_;  // oldest first
};

}  // namespace pal
