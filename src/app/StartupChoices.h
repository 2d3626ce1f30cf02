// The choices start-up makes from the command line and the options, apart
// from the application object so that each rule can be checked on its own.
#pragma once

#include <functional>

#include "platform/types.h"

// "calendar" (view id 12) stands for the start-up calendar view: the view
// of "App.ViewStartup" when that is 1 to 7, else Today. Other ids are kept.
int MapCalendarView(int viewId, DWORD startupView);

struct CFirstViewInputs {
    int command = 0;        // the command line's command (CMDLINE_*)
    int gotoView = 0;       // its goto view, "calendar" already mapped
    DWORD startupView = 0;  // "App.ViewStartup"; 0: the last view shown
    DWORD lastView = 0;     // "App.ViewLast"
    int currentView = 0;    // the view manager's current view
};

// The view start-up shows first: the goto's view when it is registered;
// else "App.ViewStartup" (or "App.ViewLast" when that is 0) when
// registered; else the current view; else Tasks; 0 when not even Tasks is
// registered.
int ChooseFirstViewId(const CFirstViewInputs& inputs, const std::function<bool(int viewId)>& isRegistered);
