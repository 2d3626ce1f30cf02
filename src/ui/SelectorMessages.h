// The messages of the selector controls (the time control and the reminder
// lead-time control), and the key code the d-pad's centre sends before its
// Enter. What wParam carries depends on the control: a SYSTEMTIME* for the
// time control, minutes for the reminder control.
#pragma once

#include "platform/types.h"

constexpr UINT SELM_SETVALUE = 2024;      // wParam the value; repaints
constexpr UINT SELM_REFRESH = 2025;       // repaints (the time control re-reads the locale first)
constexpr UINT SELM_GETVALUE = 2026;      // wParam out (may be null); returns 1
constexpr UINT SELM_GETIDEALSIZE = 2027;  // returns MAKELONG(width, height)

// A key-down with this code comes before the Enter of the d-pad's centre
// key: the selectors then step the focused field instead of confirming.
constexpr UINT VK_SELECTOR_ACTION_PREFIX = 0x86;
