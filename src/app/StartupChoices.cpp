/*
 * Maps the calendar placeholder to a real view and picks the first registered view from a falling
 * list of candidates.
 */
#include "app/StartupChoices.h"

#include "app/CommandLine.h"
#include "views/ViewIdTable.h"

int MapCalendarView(int viewId, DWORD startupView) {
    if (viewId != VIEW_CALENDAR) return viewId;
    return startupView >= 1 && startupView <= 7 ? static_cast<int>(startupView) : VIEW_TODAY;
}

int ChooseFirstViewId(const CFirstViewInputs& inputs, const std::function<bool(int viewId)>& isRegistered) {
    if (inputs.command == CMDLINE_GOTO && isRegistered(inputs.gotoView)) return inputs.gotoView;
    const DWORD saved = inputs.startupView ? inputs.startupView : inputs.lastView;
    // The DWORD must fit an int before the cast: 0x80000000 or more would turn negative, so it
    // falls through.
    if (saved <= 0x7FFFFFFF && isRegistered(static_cast<int>(saved))) return static_cast<int>(saved);
    if (isRegistered(inputs.currentView)) return inputs.currentView;
    if (isRegistered(VIEW_TASKS)) return VIEW_TASKS;
    return VIEW_NONE;
}
