// CViewMenus: a view's soft-key menus: the menu bar's menu, the right key's
// popup, its sub-popup (the view or filter menu) and the item sub-popup a
// view may add. The menu-bar menu owns the others (destroying it destroys
// them).
#pragma once

#include "platform/types.h"

struct CViewMenus {
    HMENU menuBar = nullptr;
    HMENU popup = nullptr;
    HMENU subPopup = nullptr;
    HMENU itemPopup = nullptr;
};
