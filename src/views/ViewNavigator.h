// CViewNavigator: what a view asks of the view manager that registered it:
// the current date the date-based views show, paging it, going back in the
// view history, asking the appointment store for days, the standard
// soft-key menu, and the main window. The view manager derives from it;
// tests give the views a navigator of their own.
#pragma once

#include "platform/types.h"

struct CViewMenus;

class CViewNavigator {
public:
    // The day the date-based views show (00:00). The views' loader threads
    // ask it too (each rebuild once): keep it where a read from another
    // thread is safe (an atomic).
    virtual DATE GetCurrentDate() const = 0;
    // Moves the current date by `days` (may be negative).
    virtual void AddDays(int days) = 0;
    // Back to the previous view of the history; with `fromBackKey` and no
    // such view, the device goes back to the previous program. TRUE when a
    // view was shown.
    virtual BOOL GoBack(BOOL fromBackKey) = 0;
    // Asks the appointment store for the days; it answers the main window,
    // which forwards APPMSG_APPTS_LOADED to the current view.
    virtual void RequestDayRange(DATE first, DATE last) = 0;
    // The standard soft keys of a view (left: next view or the view menu;
    // right: a popup with the settings, an optional sub-popup and exit,
    // unless `noPopup`).
    virtual BOOL CreateViewMenu(CViewMenus* menus, BOOL subMenuAlt, BOOL noSubPopup, BOOL noPopup) = 0;
    // The parent of every view window; shared commands go there.
    virtual HWND GetMainWindow() const = 0;

protected:
    ~CViewNavigator() = default;
};
