// Menu entries every view builds the same way: the category names of its
// filter sub-menu and the entries of an item's context menu, with the PIM
// menu extensions. UI thread.
#pragma once

#include "platform/user.h"

class CCategoryItemsVariable;

// Folder flags of the filter menus.
constexpr DWORD MENUFOLDER_CONTACTS = 1;
constexpr DWORD MENUFOLDER_TASKS = 2;
constexpr DWORD MENUFOLDER_CALENDAR = 4;

// The category names used in the folders asked for, each once, sorted
// ignoring case, into `out` (emptied first); their number.
int CollectMenuCategories(DWORD folders, CCategoryItemsVariable& out);
// Collects into `names` (which the view keeps, so that CMD_CATEGORY_FIRST + i
// means name i), takes the old category items out of the menu and appends
// at most min(max, 10) names as CMD_CATEGORY_FIRST + i; the number
// appended.
int AddCategoryMenuItems(HMENU menu, DWORD folders, CCategoryItemsVariable& names, int max);

// The context-menu entries of an item; the number of items appended.
int AddAppointmentMenuItems(HMENU menu, CEOID oid);
// `importance` (IMPORTANCE_*) is the one checked.
int AddTaskMenuItems(HMENU menu, CEOID oid, LONG importance);
int AddContactMenuItems(HMENU menu, CEOID oid);
// The priority part of a task's context menu in the list views: a
// separator, then high, normal and low with `importance` (IMPORTANCE_*)
// checked.
void AddPriorityMenuItems(HMENU menu, LONG importance);
// The rest of a task's context menu in the list views, after each view's
// own first entries: delete, beam, an appointment from the task, the
// priorities (AddPriorityMenuItems) and the PIM menu extensions.
void AddTaskContextMenuItems(HMENU menu, CEOID oid, LONG importance);
