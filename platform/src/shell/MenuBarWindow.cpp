/*
 * Makes the bar window, draws it and turns taps and soft-key messages into commands for its owner.
 * The window keeps no data of its own: Create lists a state record in MenuBars, and painting and
 * input each fetch a copy by window handle, treating a missing record as a bar with nothing to
 * show or press. Taps and WM_HOTKEY meet in Press, while WM_DESTROY unlists the bar and frees its
 * menu.
 */
#include "shell/MenuBarWindow.h"

#include "device/Device.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "shell/InputPanel.h"
#include "shell/MenuBars.h"
#include "user/MenuTable.h"
#include "user/ModalShell.h"
#include "user/ShellLook.h"
#include "user/ShellSeams.h"

namespace pal {

namespace {

// Right and bottom edges are outside, so neighbouring parts never both claim a point, and an empty
// rectangle contains none.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool IsPocketPc() { return !Device::Current().GetProfile().IsSmartphone(); }

void DrawInputPanelButton(HDC dc, const RECT& r, bool up) {
    // A small keyboard: a frame with two rows of keys.
    const int s = look::Scaled(1);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // With a scale of 1 the frame is 18 wide and 11 high. Keys are 2 wide at offsets 2, 6, 10 and
    // 14, so the last ends at 16 and leaves a margin of 2.
    RECT body{cx - 9 * s, cy - 5 * s, cx + 9 * s, cy + 6 * s};
    HBRUSH frame = CreateSolidBrush(up ? look::kBarText : look::kBarGrayText);
    FrameRect(dc, &body, frame);
    for (int row = 0; row < 2; ++row) {
        for (int key = 0; key < 4; ++key) {
            RECT k{body.left + (2 + 4 * key) * s, body.top + (2 + 4 * row) * s, body.left + (4 + 4 * key) * s,
                   body.top + (4 + 4 * row) * s};
            FillRect(dc, &k, frame);
        }
    }
    DeleteObject(frame);
}

}  // namespace

HWND MenuBarWindow::Create(HWND owner, HMENU menu, DWORD flags, COLORREF background) {
    WNDCLASSW existing;
    // The class is registered once; later bars find it and skip this.
    if (!GetClassInfoW(nullptr, kClass, &existing)) {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &MenuBarWindow::Procedure;
        cls.lpszClassName = kClass;
        RegisterClassW(&cls);
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = ShellLayout::MenuBarHeight();
    const int top = GetSystemMetrics(SM_CYSCREEN) - height;
    // Hidden until it is listed, so that its first paint finds its state.
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClass, nullptr, WS_POPUP, 0, top, width, height,
                               owner, nullptr, nullptr, nullptr);
    if (!bar) return nullptr;
    MenuBarState state;
    state.bar = bar;
    state.owner = owner;
    state.menu = menu;
    state.flags = flags;
    state.background = (flags & SHCMBF_COLORBK) ? background : look::kBarBackground;
    // Messages sent while the window was being created found no record; from here on the procedure
    // can look the bar up.
    MenuBars::Instance().Add(state);
    // Paired with Unwatch in WM_DESTROY. An empty bar has no menu to watch.
    if (menu) MenuTable::Instance().Watch(menu, bar);
    if (!(flags & SHCMBF_HIDDEN)) ShowWindow(bar, SW_SHOWNA);
    return bar;
}

// Painting and hit testing both take their rectangles from here, so what is drawn and what reacts
// to a tap stay the same.
MenuBarWindow::Parts MenuBarWindow::PartsOf(HWND window, DWORD flags) {
    RECT client;
    GetClientRect(window, &client);
    const bool inputPanel = IsPocketPc() && !(flags & SHCMBF_HIDESIPBUTTON) && !(flags & SHCMBF_EMPTYBAR);
    const int button = inputPanel ? look::Scaled(36) : 0;
    // A client 240 wide with a button of 36 gives 102 and 138: two keys of 102 around the button.
    // Without a button both edges are 120 and the keys meet.
    const int middleLeft = (client.right - button) / 2;
    const int middleRight = middleLeft + button;
    Parts parts;
    parts.left = {0, 0, middleLeft, client.bottom};
    parts.right = {middleRight, 0, client.right, client.bottom};
    parts.inputPanel = inputPanel ? RECT{middleLeft, 0, middleRight, client.bottom} : RECT{};
    return parts;
}

void MenuBarWindow::Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    // A copy, so no lock is held while drawing. Without a record the bar is still filled and
    // edged, just without keys.
    auto state = MenuBars::Instance().Get(window);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH background = CreateSolidBrush(state ? state->background : look::kBarBackground);
    FillRect(dc, &client, background);
    DeleteObject(background);
    if (state) {
        const Parts parts = PartsOf(window, state->flags);
        std::vector<MenuItem> items;
        if (state->menu) {
            if (auto found = MenuTable::Instance().Items(state->menu)) items = std::move(*found);
        }
        const int pad = look::Scaled(6);
        // Further menu items are ignored, and a menu with one item leaves the right key blank.
        for (int side = 0; side < 2 && side < static_cast<int>(items.size()); ++side) {
            const MenuItem& item = items[static_cast<std::size_t>(side)];
            if (item.IsSeparator()) continue;
            RECT key = side == 0 ? parts.left : parts.right;
            // The highlight fills the whole key, so it is drawn before the padding narrows the
            // rectangle for the label.
            if (state->pressed == side) {
                HBRUSH pressed = CreateSolidBrush(look::kBarPressed);
                FillRect(dc, &key, pressed);
                DeleteObject(pressed);
            }
            key.left += pad;
            key.right -= pad;
            look::DrawLabel(dc, look::WithoutMnemonics(item.text), key, side == 0 ? DT_LEFT : DT_RIGHT,
                            item.IsGrayed() ? look::kBarGrayText : look::kBarText, look::BoldFont());
        }
        if (parts.inputPanel.right > parts.inputPanel.left) {
            DrawInputPanelButton(dc, parts.inputPanel, InputPanel::IsUp());
        }
    }
    // A light line along the top edge parts the bar from the program.
    RECT edge{0, 0, client.right, 1};
    HBRUSH line = CreateSolidBrush(look::kBarDivider);
    FillRect(dc, &edge, line);
    DeleteObject(line);
    EndPaint(window, &paint);
}

void MenuBarWindow::Press(HWND window, int side) {
    auto state = MenuBars::Instance().Get(window);
    if (!state || !state->menu) return;
    auto items = MenuTable::Instance().Items(state->menu);
    // The right key of a one-item menu ends here: side 1 is not below size 1.
    if (!items || side >= static_cast<int>(items->size())) return;
    // Copied out of the list, along with the owner below, so both stay usable while the popup
    // runs.
    const MenuItem item = (*items)[static_cast<std::size_t>(side)];
    if (item.IsSeparator() || item.IsGrayed()) return;
    const HWND owner = state->owner;
    // Posted rather than sent, so the owner handles the command from its own message loop after
    // this returns.
    if (!item.subMenu) {
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
        return;
    }
    MenuBars::Instance().SetPressed(window, side);
    InvalidateRect(window, nullptr, FALSE);
    RECT bar;
    GetWindowRect(window, &bar);
    // The popup's bottom edge sits on the bar's top, so it opens upwards, flush with the screen
    // side of the key that was pressed.
    const UINT align = (side == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN) | TPM_BOTTOMALIGN;
    // TPM_RETURNCMD makes the call return the chosen item's identifier, or 0 when the popup is
    // dismissed, in which case no command is posted.
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(item.subMenu, align | TPM_RETURNCMD,
                                                           side == 0 ? bar.left : bar.right, bar.top, owner, nullptr));
    // The popup's loop ran the program's code: the bar and its owner may be gone.
    if (chosen && IsWindow(owner)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    if (IsWindow(window)) {
        MenuBars::Instance().SetPressed(window, -1);
        InvalidateRect(window, nullptr, FALSE);
    }
}

LRESULT CALLBACK MenuBarWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_PAINT: Paint(window); return 0;
        case WM_LBUTTONDOWN: {
            // While a message box is up, the bars take no taps.
            if (ModalShell::Active()) return 0;
            auto state = MenuBars::Instance().Get(window);
            if (!state) return 0;
            const Parts parts = PartsOf(window, state->flags);
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Tested first, though the order does not matter because the parts do not overlap. A
            // bar without the button has an empty rectangle here and falls through to the keys.
            if (Inside(parts.inputPanel, at)) {
                InputPanel::SetUp(!InputPanel::IsUp());
            } else if (Inside(parts.left, at)) {
                Press(window, 0);
            } else if (Inside(parts.right, at)) {
                Press(window, 1);
            }
            return 0;
        }
        case WM_HOTKEY: {
            const UINT key = HIWORD(lParam);
            // The key filter posts both the press and the release; acting on the press alone runs
            // the command once.
            if (LOWORD(lParam) & MOD_KEYUP) return 0;
            if (key == VK_TSOFT1) Press(window, 0);
            if (key == VK_TSOFT2) Press(window, 1);
            return 0;
        }
        case SHCMBM_OVERRIDEKEY:
            // The low word of lParam selects which flag bits to change and the high word gives
            // their new values.
            MenuBars::Instance().SetOverride(window, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        case WM_DESTROY: {
            // The copy must be taken before Remove, because the record holds the menu handle
            // needed below. Unlisting first also keeps other lookups from finding a bar that is
            // going away.
            auto state = MenuBars::Instance().Get(window);
            MenuBars::Instance().Remove(window);
            if (state && state->menu) {
                MenuTable::Instance().Unwatch(state->menu, window);
                // The bar owns its menu, so the menu ends with it, after the watch on it has been
                // dropped.
                DestroyMenu(state->menu);
            }
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace pal
