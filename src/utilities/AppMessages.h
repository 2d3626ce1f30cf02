// The program's private messages, numbered in one place so that no two
// collide: those to the main window and those the main window, a view or a
// view's navigation bar posts to a view's window.
#pragma once

#include "platform/types.h"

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
// APPMSG_VIEW_RELOAD (below), 1: reload the colours (also to the current
// view).
constexpr UINT APPMSG_SAVE_SETTINGS = 0x80C9;    // save the options and colours
constexpr UINT APPMSG_RELOAD_SETTINGS = 0x80CA;  // reload the options

// To a view's window. The main window hands the loads' messages on to the
// current view.
constexpr UINT APPMSG_ITEM_REFRESH = 5024;    // wParam: a task's id whose completion to save
constexpr UINT APPMSG_VIEW_BUSY = 5027;       // wParam 1: a long load began (the wait cursor); 0: it ended
constexpr UINT APPMSG_APPTS_LOADED = 0x800A;  // wParam first day, lParam last day
constexpr UINT APPMSG_TASKS_LOADED = 0x800B;
constexpr UINT APPMSG_CONTACTS_LOADED = 0x800C;
// From a view's navigation bar (0, 0): page forward or back, go to today,
// open the go-to-date command.
constexpr UINT APPMSG_NAV_NEXT = 0x8028;
constexpr UINT APPMSG_NAV_PREV = 0x8029;
constexpr UINT APPMSG_NAV_TODAY = 0x802A;
constexpr UINT APPMSG_NAV_GOTODATE = 0x802B;
constexpr UINT APPMSG_VIEW_RELOAD = 0x80C8;

// From a settings list (COptionListWindow) to its dialog; wParam is always
// the row's id.
constexpr UINT APPMSG_ROW_ACTIVATE = 2524;   // lParam the row's index: tapped, Enter, or Right where it cannot step
constexpr UINT APPMSG_ROW_STEPPED = 2526;    // lParam the row's index: Left or Right changed its option in place
constexpr UINT APPMSG_ROW_CHARTYPED = 2527;  // lParam MAKELPARAM(the row's index, the character typed)
// A dialog to itself, once its initialisation is over (wParam and lParam the
// dialog's own).
constexpr UINT APPMSG_DEFERRED_INIT = 3024;
// From a page's viewer to its dialog: open the contact whose item id is
// lParam (wParam 0).
constexpr UINT APPMSG_OPEN_CONTACT = 7024;
