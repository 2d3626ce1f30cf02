// The main window's private messages, the messages it hands on to the
// current view's window, and its timers.
#pragma once

#include "platform/types.h"
#include "views/ViewCommands.h"  // the messages to a view's window, APPMSG_VIEW_RELOAD among them

// To the main window. A second instance posts only SWITCH_VIEW to
// RELOAD_SETTINGS (integers, no pointers); the others come from this
// process's own threads.
constexpr UINT APPMSG_PIM_CHANGED = 0x8001;        // 0, 0: the store connection's change queue has entries
constexpr UINT APPMSG_APPTS_READY = 0x8003;        // first day, last day
constexpr UINT APPMSG_CONTACTS_READY = 0x8004;     // 0, count
constexpr UINT APPMSG_TASKS_READY = 0x8005;        // 0, count
constexpr UINT APPMSG_STATE_CHANGED = 0x8014;      // new value, 1 date/time or 2 synchronisation
constexpr UINT APPMSG_SWITCH_VIEW = 0x801E;        // view id (0: the current view), a day
constexpr UINT APPMSG_STEP_VIEW = 0x801F;          // +1 next, -1 previous
constexpr UINT APPMSG_SELECT_VIEW = 0x8020;        // no effect
constexpr UINT APPMSG_UPDATE_DOWNLOADED = 0x8064;  // success, bytes
// APPMSG_VIEW_RELOAD 0x80C8 (ViewCommands.h), 1: reload the colours (also to
// the current view).
constexpr UINT APPMSG_SAVE_SETTINGS = 0x80C9;    // save the options and colours
constexpr UINT APPMSG_RELOAD_SETTINGS = 0x80CA;  // reload the options

// To the current view's window: APPMSG_APPTS_LOADED, APPMSG_TASKS_LOADED and
// APPMSG_CONTACTS_LOADED (ViewCommands.h).

// From a view's navigation bar to the view's window (0, 0): page forward or
// back, go to today, open the go-to-date command: APPMSG_NAV_NEXT,
// APPMSG_NAV_PREV, APPMSG_NAV_TODAY and APPMSG_NAV_GOTODATE (ViewCommands.h).

// Timers of the main window; each is killed when it fires.
constexpr UINT_PTR TIMER_SPLASH = 501;        // "App.SplashDelay" ms: start-up finishes
constexpr UINT_PTR TIMER_STATE_NOTIFY = 502;  // 20 s after start: the state notifications are registered
constexpr UINT kStateNotifyDelay = 20000;     // milliseconds
