// The fixed task groups: what each is called, which grouping mode it belongs
// to, its bit in the expand mask and the rule that says whether a task is a
// member on a given day. The subject and category groups are made per name
// met and are not in this table.
//
// Every task lands in one group of each fixed mode: a completed task that
// was due before today is in Earlier (it is not overdue), the last valid
// day (31 December 2999) is in the latest range, and a task marked complete
// without a completion date counts as having none.
#pragma once

#include "platform/types.h"

class COutlookMobileTask;

// Grouping modes ("Tasks.Grouping").
constexpr int TASKGROUP_NONE = 0;
constexpr int TASKGROUP_SUBJECT = 1;
constexpr int TASKGROUP_DUEDATE = 2;
constexpr int TASKGROUP_STARTDATE = 3;
constexpr int TASKGROUP_COMPLETE = 4;
constexpr int TASKGROUP_PRIORITY = 5;
constexpr int TASKGROUP_SENSITIVITY = 6;
constexpr int TASKGROUP_DATECOMPLETED = 7;
constexpr int TASKGROUP_CATEGORY = 10;
constexpr int TASKGROUP_ALL = 11;

// The last day a task's date may fall on, 31 December 2999; a later day
// number (the store's "no date" lies in 4501) means no date.
constexpr DWORD kLastTaskDay = 401768;
// The day number of a task date; kNoTaskDay for "no date".
constexpr DWORD kNoTaskDay = 0xFFFFFFFF;
DWORD TaskDay(DATE date);

enum class TaskGroupKind {
    completeYes,
    completeNo,
    sensitivityNormal,
    sensitivityPrivate,
    sensitivityPersonal,
    sensitivityConfidential,
    priorityHigh,
    priorityNormal,
    priorityLow,
    completedToday,
    completedPast7Days,
    completedPast30Days,
    completedOlder,
    completedNone,
    dueToday,
    dueOverdue,
    dueNone,
    dueNext7Days,
    dueNext30Days,
    dueLater,
    dueEarlier,
    startToday,
    startStarted,
    startNone,
    startNext7Days,
    startNext30Days,
    startLater,
    all,
};

struct CTaskGroupKindInfo {
    TaskGroupKind kind;
    int mode;      // TASKGROUP_*
    DWORD bit;     // in the expand mask
    UINT titleId;  // 0: no title
    UINT labelId;
};

const CTaskGroupKindInfo& GetTaskGroupKindInfo(TaskGroupKind kind);
// Whether the task belongs to the group on day `today`.
BOOL IsTaskInGroup(TaskGroupKind kind, const COutlookMobileTask& task, DWORD today);
// The fixed groups of a mode in the order they are listed, earliest (or
// lowest) first when `ascending`, else the other way round; their number
// (0 for the modes without fixed groups). `out` holds at least
// kMaxFixedGroups entries.
constexpr int kMaxFixedGroups = 8;
int GetTaskGroupKinds(int mode, BOOL ascending, TaskGroupKind* out);
