// The part of a day query the calendar views (Agenda, Today, Week and
// Month) share: the appointments, the contact events when the calendar
// shows them, the view's own tasks as its option group says, sorted by the
// calendar's task sort, with conflicts and notes marked. What differs
// between the views (whether the busy map is filled, whether appointments
// that ended earlier today stay) each view sets after it.
#pragma once

#include "options/AppOptions.h"
#include "pim/DayQuery.h"

// `view` is the view's option group (options.agenda, options.week, ...):
// its tasks, completedTasks, overdueTasks and undatedTasks are read.
template <class TViewOptions>
void BuildCalendarDayQuery(const CAppOptions& options, const TViewOptions& view, CDayQuery& query) {
    query = CDayQuery();
    query.kinds = DAYKIND_APPOINTMENTS;
    if (options.cal.showEvents.IsOn()) query.kinds |= DAYKIND_CONTACTS;
    if (view.tasks.IsOn()) {
        query.kinds |= DAYKIND_TASKS;
        query.tasksWholeSpan = TRUE;
        query.includeCompleted = view.completedTasks.IsOn();
        query.includeOverdue = view.overdueTasks.IsOn();
        query.includeUndated = view.undatedTasks.IsOn();
    }
    query.sort1 = options.calTask.sort1.GetCurrent();
    query.order1 = options.calTask.order1.GetCurrent();
    query.sort2 = options.calTask.sort2.GetCurrent();
    query.order2 = options.calTask.order2.GetCurrent();
    query.sort3 = options.calTask.sort3.GetCurrent();
    query.order3 = options.calTask.order3.GetCurrent();
    query.markConflicts = TRUE;
    query.markNotes = TRUE;
}
