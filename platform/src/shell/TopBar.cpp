/*
 * Shows a strip across the screen's top whose content is worked out afresh at each paint. Create
 * makes the window and publishes it in g_bar, through which Refresh can reach it from another
 * thread. Paint lays things out from right to left: the ok button if OkTarget names a window, then
 * the time, then the title in the space left over. A tap asks OkTarget and OkButton again, so
 * drawing and hit testing share the same rules. The clock keeps itself going: each WM_TIMER arms
 * the next one.
 */
#include "shell/TopBar.h"

#include <atomic>

#include "device/Device.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "user/ShellLook.h"
#include "user/ShellSeams.h"
#include "user/WindowHandle.h"

namespace pal {

namespace {

constexpr UINT_PTR kClockTimer = 1;
// Written by the thread that creates or destroys the bar and read by Refresh on any thread, hence
// atomic.
std::atomic<HWND> g_bar{nullptr};

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

HWND TopBar::Create() {
    WNDCLASSW existing;
    if (!GetClassInfoW(nullptr, kClass, &existing)) {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &TopBar::Procedure;
        cls.lpszClassName = kClass;
        RegisterClassW(&cls);
    }
    HWND bar =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClass, nullptr, WS_POPUP, 0, 0,
                        GetSystemMetrics(SM_CXSCREEN), ShellLayout::TopBarHeight(), nullptr, nullptr, nullptr, nullptr);
    if (!bar) return nullptr;
    g_bar.store(bar);
    ArmClock(bar);
    // Shown without activation, so the window in front keeps the input.
    ShowWindow(bar, SW_SHOWNA);
    return bar;
}

void TopBar::Refresh() {
    if (HWND bar = g_bar.load()) InvalidateRect(bar, nullptr, FALSE);
}

void TopBar::ArmClock(HWND window) {
    // Wakes just after the device clock's next minute.
    SYSTEMTIME now;
    GetLocalTime(&now);
    // At 12:34:45.300 this is 15 * 1000 - 300 + 50 = 14750 ms, which lands 50 ms past the minute.
    // The margin keeps a slightly early tick from painting the old minute again.
    const UINT untilNextMinute = static_cast<UINT>((60 - now.wSecond) * 1000 - now.wMilliseconds + 50);
    SetTimer(window, kClockTimer, untilNextMinute, nullptr);
}

HWND TopBar::OkTarget() {
    // A Smartphone's dialogs end through their soft keys: its title bar has no
    // ok button, whatever the dialog's style asks for.
    if (Device::Current().GetProfile().IsSmartphone()) return nullptr;
    const HWND foreground = GetForegroundWindow();
    if (!foreground || !IsLocalHandle(foreground)) return nullptr;
    return (GetWindowLongW(foreground, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) ? foreground : nullptr;
}

// In the bar's client coordinates. If Scaled left its numbers as they are, a 240 by 24 bar would
// give {210, 3, 237, 21}.
RECT TopBar::OkButton(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const int inset = look::Scaled(3);
    return {client.right - look::Scaled(30), client.top + inset, client.right - inset, client.bottom - inset};
}

void TopBar::Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    HBRUSH background = CreateSolidBrush(look::kBarBackground);
    FillRect(dc, &client, background);
    DeleteObject(background);

    const int pad = look::Scaled(6);
    // The right edge of the space still free; each item drawn moves it to the left.
    int right = client.right - pad;
    if (OkTarget()) {
        const RECT ok = OkButton(window);
        HBRUSH frame = CreateSolidBrush(look::kBarText);
        FrameRect(dc, &ok, frame);
        DeleteObject(frame);
        look::DrawLabel(dc, u"ok", ok, DT_CENTER, look::kBarText, look::BoldFont());
        right = ok.left - pad;
    }
    WCHAR time[32] = {};
    const int length = GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 32);
    const std::u16string clock = length > 0 ? std::u16string(time) : std::u16string();
    SIZE clockSize{};
    {
        const int saved = SaveDC(dc);
        SelectObject(dc, look::TextFont());
        GetTextExtentPoint32W(dc, clock.c_str(), static_cast<int>(clock.size()), &clockSize);
        RestoreDC(dc, saved);
    }
    look::DrawLabel(dc, clock, {right - clockSize.cx, client.top, right, client.bottom}, DT_RIGHT, look::kBarText,
                    look::TextFont());
    right -= clockSize.cx + pad;

    // The title of the window in front, when it is this process's.
    const HWND foreground = GetForegroundWindow();
    if (foreground && IsLocalHandle(foreground)) {
        WCHAR title[256] = {};
        const int titleLength = GetWindowTextW(foreground, title, 256);
        // A negative length would turn into a huge size in the cast, so it is clamped to zero
        // first.
        look::DrawLabel(dc, std::u16string(title, static_cast<std::size_t>(std::max(titleLength, 0))),
                        {client.left + pad, client.top, right, client.bottom}, DT_LEFT, look::kBarText,
                        look::BoldFont());
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK TopBar::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the paint covers everything
        case WM_PAINT: Paint(window); return 0;
        case WM_TIMER:
            if (wParam == kClockTimer) {
                // The timer would repeat its first, partial period; arming it again with the same
                // id replaces that with the time to the next minute.
                ArmClock(window);
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONDOWN: {
            // Asked again rather than remembered from the paint, as another window may have come
            // to the front since.
            const HWND target = OkTarget();
            if (target && Inside(OkButton(window), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
                PostMessageW(target, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
            }
            return 0;
        }
        case WM_DESTROY: {
            HWND expected = window;
            // Clears the record only if it still names this window, so that a newer bar stays
            // reachable.
            g_bar.compare_exchange_strong(expected, nullptr);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace pal
