/*
 * Makes and destroys the one hidden window that receives the store's change messages. The session
 * pointer travels through CreateWindowExW into the window's user data, where the window procedure
 * finds it for each change message. Creation and destruction run under one lock, while the handle
 * is atomic so that it can be read without the lock. The class is registered with the first window
 * and unregistered when the window is destroyed.
 */
#include "pim/PoomNotifyWindow.h"

#include <atomic>
#include <mutex>

#include "pim/PimDefs.h"
#include "pim/PoomSession.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace {

constexpr const WCHAR* kClassName = u"omn.pv";

std::mutex gLock;  // creation and destruction
std::atomic<HWND> gWindow{nullptr};
HINSTANCE gInstance = nullptr;
bool gRegistered = false;

// The store's change messages go to the session the window serves; every
// message, these too, then gets the default processing.
LRESULT CALLBACK NotifyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CREATE and WM_DESTROY arrive while gLock is held by the functions below, so this
    // procedure must not call them: the mutex is not recursive.
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_DESTROY) {
        // A change message that still arrives after this finds no session and gets only the
        // default processing.
        SetWindowLongW(window, GWL_USERDATA, 0);
    } else if (IsPimChangeMessage(message)) {
        if (auto* session = reinterpret_cast<CPoomSession*>(GetWindowLongW(window, GWL_USERDATA)))
            session->OnChangeMessage(message, static_cast<CEOID>(wParam), static_cast<UINT>(lParam));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreatePimNotifyWindow(CPoomSession* session, HWND owner, HINSTANCE instance, UINT childId, const WCHAR* title) {
    std::lock_guard<std::mutex> guard(gLock);
    if (gWindow.load()) return nullptr;
    if (!gRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &NotifyWindowProc;
        windowClass.cbWndExtra = 20;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassW(&windowClass)) return nullptr;
        gRegistered = true;
        gInstance = instance;
    }
    // Without WS_VISIBLE the window is not shown. If creation fails, null is stored and the class
    // stays registered for the next attempt.
    HWND window = CreateWindowExW(0, kClassName, title, WS_CHILD, -2, -2, 1, 1, owner,
                                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(childId)), instance, session);
    gWindow.store(window);
    return window;
}

void DestroyPimNotifyWindow(HWND window) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!window || gWindow.load() != window) return;
    // The window may already be gone with its parent; the handle and the class still have to be
    // cleared, or no new window could be made.
    if (IsWindow(window)) DestroyWindow(window);
    gWindow.store(nullptr);
    if (gRegistered) {
        // The class can be unregistered only after its window is destroyed, and with the instance
        // it was registered with.
        UnregisterClassW(kClassName, gInstance);
        gRegistered = false;
        gInstance = nullptr;
    }
}

BOOL PimNotifyWindowExists() { return gWindow.load() != nullptr; }

HWND PimNotifyWindow() { return gWindow.load(); }
