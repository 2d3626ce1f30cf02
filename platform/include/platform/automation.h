// What the device's automation (palvero-device windows, the test kit) reads
// of a window besides its class, text and state: named texts a program
// gives a window that draws its content itself, so that a tool learns what
// a person sees there. The window keeps its own text.
//
// These calls are the emulated device's own; the handheld has none like them.
#pragma once

#include "platform/types.h"

// Gives `window` (a window of this process) the property `name` with the
// text `value`, or takes the property away when `value` is null. Any thread
// may call it; it never waits for the window's thread. The window's
// properties go with it. FALSE for a window that is not this process's or
// no longer exists, and for a null or empty name.
BOOL SetWindowAutomationProperty(HWND window, LPCWSTR name, LPCWSTR value);
