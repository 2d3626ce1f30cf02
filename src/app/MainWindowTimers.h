// The main window's timers; each is killed when it fires.
#pragma once

#include "platform/types.h"

constexpr UINT_PTR TIMER_SPLASH = 501;        // "App.SplashDelay" ms: start-up finishes
constexpr UINT_PTR TIMER_STATE_NOTIFY = 502;  // 20 s after start: the state notifications are registered
constexpr UINT kStateNotifyDelay = 20000;     // milliseconds
