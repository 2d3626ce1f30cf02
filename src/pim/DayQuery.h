// CDayQuery: what CPoomSession::FillDay gathers for one day, filled by the
// views from their options.
#pragma once

#include "platform/types.h"

class CCategoryItemsBase;

constexpr DWORD DAYKIND_CONTACTS = 1;  // birthdays and anniversaries
constexpr DWORD DAYKIND_APPOINTMENTS = 2;
constexpr DWORD DAYKIND_TASKS = 4;

struct CDayQuery {
    DWORD kinds = DAYKIND_APPOINTMENTS;  // DAYKIND_*
    BOOL tasksWholeSpan = FALSE;         // a task counts on every day from its start to its due date
    BOOL includeCompleted = FALSE;
    BOOL includeOverdue = FALSE;               // today only
    BOOL includeUndated = FALSE;               // today only
    DWORD order1 = 0, order2 = 0, order3 = 0;  // 0: the key's descending order, 1 ascending
    DWORD sort1 = 0, sort2 = 0, sort3 = 0;     // TASKSORT_*
    BOOL markBusy = FALSE;                     // fill the busy map
    BOOL includeEndedToday = FALSE;            // keep appointments that ended earlier today
    BOOL markConflicts = FALSE;
    int filterMode = 0;                              // CATFILTER_*
    const CCategoryItemsBase* filterList = nullptr;  // the filter's categories
    BOOL markNotes = FALSE;                          // set the has-notes mark of every item found
};
