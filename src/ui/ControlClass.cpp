/*
 * Registers or unregisters one window class on request and keeps the caller's `registered` flag in
 * step, so that a repeated request in either direction changes nothing and returns TRUE.
 */
#include "ui/ControlClass.h"

#include "platform/gdi.h"

BOOL RegisterControlClass(BOOL registerClass, HINSTANCE instance, const WCHAR* className, WNDPROC windowProc,
                          BOOL& registered) {
    if (!registerClass) {
        if (registered) {
            UnregisterClassW(className, instance);
            registered = FALSE;
        }
        return TRUE;
    }
    if (registered) return TRUE;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    // A failure leaves the flag FALSE, so the next call tries again.
    registered = RegisterClassW(&windowClass) != 0;
    return registered;
}
