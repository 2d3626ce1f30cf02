// Command ids of the views: the soft-key and context menu commands the views
// carry out or hand on. The messages the main window and the views post to a
// view's window are numbered with the program's other private messages.
#pragma once

#include "platform/types.h"
#include "utilities/AppMessages.h"

// Shared commands (carried out by the application's command handler; the
// views put them into their menus and post some to the main window).
constexpr UINT CMD_EXIT = 10000;  // IDOK (1) too
constexpr UINT CMD_ABOUT = 10001;
constexpr UINT CMD_SETTINGS = 10003;
constexpr UINT CMD_NEXT_VIEW = 11001;
constexpr UINT CMD_TODAY = 11006;
constexpr UINT CMD_GOTO_DATE = 11007;
constexpr UINT CMD_SELECT_VIEW = 11100;
constexpr UINT CMD_NEW_TASK = 14001;
constexpr UINT CMD_NEW_APPOINTMENT = 14002;

// The views' own commands.
constexpr UINT CMD_CATEGORY_FIRST = 11200;  // .. 11209: filter on menu category i
constexpr UINT CMD_CATEGORY_LAST = 11209;
constexpr int kMaxMenuCategories = 10;
constexpr UINT CMD_EDIT_ITEM = 11009;
constexpr UINT CMD_TASK_FROM_APPOINTMENT = 11300;
constexpr UINT CMD_APPOINTMENT_FROM_TASK = 11301;
// The preview's Mark Complete; also the value its dialog ends with, so that
// the preview is shown again on the task as it now is.
constexpr UINT CMD_MARK_COMPLETE = 11302;
constexpr UINT CMD_DELETE_ITEM = 14010;
constexpr UINT CMD_DUPLICATE_ITEM = 14015;
constexpr UINT CMD_ALL_CATEGORIES = 14024;
constexpr UINT CMD_CHOOSE_CATEGORIES = 14025;
constexpr UINT CMD_TOGGLE_NO_CATEGORIES = 14026;
constexpr UINT CMD_TOGGLE_SHOW_TASKS = 14027;
constexpr UINT CMD_TIME_FILTER = 14028;
constexpr UINT CMD_TOGGLE_SHOW_DONE = 14029;
constexpr UINT CMD_BEAM_ITEM = 14030;
constexpr UINT CMD_TOGGLE_COMPLETE = 14040;
constexpr UINT CMD_PRIORITY_HIGH = 14041;
constexpr UINT CMD_PRIORITY_NORMAL = 14042;
constexpr UINT CMD_PRIORITY_LOW = 14043;
constexpr UINT CMD_DUPLICATE_TASK = 14044;
constexpr UINT CMD_MENU_PLACEHOLDER = 14047;
constexpr UINT CMD_REBUILD_MENUS = 14048;

// First command ids of the PIM menu extensions, by item kind.
constexpr UINT CMD_EXTENSIONS_APPOINTMENT = 20000;
constexpr UINT CMD_EXTENSIONS_TASK = 25000;
constexpr UINT CMD_EXTENSIONS_CONTACT = 30000;
// Every command of the PIM menu extensions.
constexpr UINT CMD_EXTENSION_FIRST = 20000;
constexpr UINT CMD_EXTENSION_LAST = 34999;

// The notification code a command carries when a view posts it to itself.
constexpr int CMDCODE_REPOSTED = 1;
