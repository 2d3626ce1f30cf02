/*
 * Sorts tasks into fixed headings, such as overdue or high priority, with two constant tables. One
 * gives each kind its mode, expand bit and text ids; the other gives the listing order within a
 * mode. A caller gets the kinds of a mode, looks up each kind's row and tests tasks against the
 * kind. Dates become whole day numbers and then distances from a day the caller passes in, so no
 * clock is read here.
 */
#include "pim/TaskGroupKinds.h"

#include <algorithm>
#include <iterator>

#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "utilities/ResourceIds.h"

namespace {

using K = TaskGroupKind;

// Each kind has a bit of its own, so one mask can hold the expanded state of all the fixed modes
// together. The bits need not follow the row order: dueEarlier has 0x8000000, above the start date
// bits. K::all must stay the last row, because GetTaskGroupKindInfo falls back to it.
constexpr CTaskGroupKindInfo kKinds[] = {
    {K::completeYes, TASKGROUP_COMPLETE, 0x1, IDS_LABEL_COMPLETED, IDS_YES},
    {K::completeNo, TASKGROUP_COMPLETE, 0x2, IDS_LABEL_COMPLETED, IDS_NO},
    {K::sensitivityNormal, TASKGROUP_SENSITIVITY, 0x4, IDS_FIELD_SENSITIVITY, IDS_GROUP_NORMAL},
    {K::sensitivityPrivate, TASKGROUP_SENSITIVITY, 0x8, IDS_FIELD_SENSITIVITY, IDS_GROUP_PRIVATE},
    {K::sensitivityPersonal, TASKGROUP_SENSITIVITY, 0x10, IDS_FIELD_SENSITIVITY, IDS_GROUP_PERSONAL},
    {K::sensitivityConfidential, TASKGROUP_SENSITIVITY, 0x20, IDS_FIELD_SENSITIVITY, IDS_GROUP_CONFIDENTIAL},
    {K::priorityHigh, TASKGROUP_PRIORITY, 0x40, IDS_MENU_PRIORITY, IDS_PRIORITY_HIGH},
    {K::priorityNormal, TASKGROUP_PRIORITY, 0x80, IDS_MENU_PRIORITY, IDS_PRIORITY_NORMAL},
    {K::priorityLow, TASKGROUP_PRIORITY, 0x100, IDS_MENU_PRIORITY, IDS_PRIORITY_LOW},
    {K::completedToday, TASKGROUP_DATECOMPLETED, 0x400, IDS_LABEL_COMPLETED, IDS_DATE_TODAY},
    {K::completedPast7Days, TASKGROUP_DATECOMPLETED, 0x800, IDS_LABEL_COMPLETED, IDS_GROUP_PAST_7_DAYS},
    {K::completedPast30Days, TASKGROUP_DATECOMPLETED, 0x1000, IDS_LABEL_COMPLETED, IDS_GROUP_PAST_30_DAYS},
    {K::completedOlder, TASKGROUP_DATECOMPLETED, 0x2000, IDS_LABEL_COMPLETED, IDS_GROUP_OLDER},
    {K::completedNone, TASKGROUP_DATECOMPLETED, 0x4000, IDS_LABEL_COMPLETED, IDS_NONE},
    {K::dueToday, TASKGROUP_DUEDATE, 0x8000, IDS_LABEL_DUE, IDS_DATE_TODAY},
    {K::dueOverdue, TASKGROUP_DUEDATE, 0x10000, IDS_LABEL_DUE, IDS_GROUP_OVERDUE},
    {K::dueNone, TASKGROUP_DUEDATE, 0x20000, IDS_LABEL_DUE, IDS_NONE},
    {K::dueNext7Days, TASKGROUP_DUEDATE, 0x40000, IDS_LABEL_DUE, IDS_GROUP_NEXT_7_DAYS},
    {K::dueNext30Days, TASKGROUP_DUEDATE, 0x80000, IDS_LABEL_DUE, IDS_GROUP_NEXT_30_DAYS},
    {K::dueLater, TASKGROUP_DUEDATE, 0x100000, IDS_LABEL_DUE, IDS_GROUP_LATER},
    {K::dueEarlier, TASKGROUP_DUEDATE, 0x8000000, IDS_LABEL_DUE, IDS_GROUP_EARLIER},
    {K::startToday, TASKGROUP_STARTDATE, 0x200000, IDS_LABEL_START, IDS_DATE_TODAY},
    {K::startStarted, TASKGROUP_STARTDATE, 0x400000, IDS_LABEL_START, IDS_GROUP_STARTED},
    {K::startNone, TASKGROUP_STARTDATE, 0x800000, IDS_LABEL_START, IDS_NONE},
    {K::startNext7Days, TASKGROUP_STARTDATE, 0x1000000, IDS_LABEL_START, IDS_GROUP_NEXT_7_DAYS},
    {K::startNext30Days, TASKGROUP_STARTDATE, 0x2000000, IDS_LABEL_START, IDS_GROUP_NEXT_30_DAYS},
    {K::startLater, TASKGROUP_STARTDATE, 0x4000000, IDS_LABEL_START, IDS_GROUP_LATER},
    {K::all, TASKGROUP_ALL, 0x10000000, 0, IDS_ALL_TASKS},
};

// Earliest (or lowest) first.
struct ModeOrder {
    int mode;
    // Entries of kinds in use. The rest are zero, which reads as completeYes, so they must not be
    // taken for groups.
    int count;
    TaskGroupKind kinds[kMaxFixedGroups];
};
// A missing date comes first in the date modes, so a descending list ends with it. Modes without a
// row here have no fixed groups.
constexpr ModeOrder kOrders[] = {
    {TASKGROUP_DUEDATE,
     7,
     {K::dueNone, K::dueEarlier, K::dueOverdue, K::dueToday, K::dueNext7Days, K::dueNext30Days, K::dueLater}},
    {TASKGROUP_STARTDATE,
     6,
     {K::startNone, K::startStarted, K::startToday, K::startNext7Days, K::startNext30Days, K::startLater}},
    {TASKGROUP_COMPLETE, 2, {K::completeNo, K::completeYes}},
    {TASKGROUP_PRIORITY, 3, {K::priorityLow, K::priorityNormal, K::priorityHigh}},
    {TASKGROUP_SENSITIVITY,
     4,
     {K::sensitivityNormal, K::sensitivityPersonal, K::sensitivityPrivate, K::sensitivityConfidential}},
    {TASKGROUP_DATECOMPLETED,
     5,
     {K::completedNone, K::completedOlder, K::completedPast30Days, K::completedPast7Days, K::completedToday}},
    {TASKGROUP_ALL, 1, {K::all}},
};

// Days from today to the day (negative before it), for a dated day.
long long DaysFrom(DWORD today, DWORD day) { return static_cast<long long>(day) - static_cast<long long>(today); }

// The ranges a due or start date falls in; `day` may be kNoTaskDay.
enum class Range { none, before, today, next7, next30, later };

// The missing day is tested first, since 0xFFFFFFFF would otherwise count as later. Upper bounds
// are inclusive: with today 45000, day 45007 is next7, 45008 and 45030 are next30, and 45031 is
// later.
Range RangeOf(DWORD today, DWORD day) {
    if (day == kNoTaskDay) return Range::none;
    const long long days = DaysFrom(today, day);
    if (days < 0) return Range::before;
    if (days == 0) return Range::today;
    if (days <= 7) return Range::next7;
    if (days <= 30) return Range::next30;
    return Range::later;
}

// The completion day of a complete task; kNoTaskDay when it is not complete
// or has no date.
DWORD CompletedDay(const COutlookMobileTask& task) {
    // A completion date on a task that is still open is ignored, so the task falls in
    // completedNone.
    return task.IsComplete() ? TaskDay(task.completionDate) : kNoTaskDay;
}

}  // namespace

// Drops the time of day: 45000.75 gives 45000. The negated comparison also turns NaN away, and the
// upper bound is the midnight after the last day, so 401768.99 still counts. Both tests must
// precede the cast, which is undefined for values a DWORD cannot hold.
DWORD TaskDay(DATE date) {
    if (!(date >= 0.0) || date >= static_cast<DATE>(kLastTaskDay) + 1.0) return kNoTaskDay;
    return static_cast<DWORD>(date);
}

const CTaskGroupKindInfo& GetTaskGroupKindInfo(TaskGroupKind kind) {
    for (const CTaskGroupKindInfo& info : kKinds)
        if (info.kind == kind) return info;
    // Reached only for a value outside the enumeration, as each listed kind has a row.
    return kKinds[std::size(kKinds) - 1];
}

BOOL IsTaskInGroup(TaskGroupKind kind, const COutlookMobileTask& task, DWORD today) {
    const BOOL complete = task.IsComplete();
    switch (kind) {
        case K::completeYes: return complete;
        case K::completeNo: return !complete;
        case K::sensitivityPersonal: return task.sensitivity == 1;
        case K::sensitivityPrivate: return task.sensitivity == 2;
        case K::sensitivityConfidential: return task.sensitivity == 3;
        // Takes any value outside 1 to 3, so a task with an unexpected sensitivity still has a
        // group. priorityNormal does the same for importance.
        case K::sensitivityNormal: return task.sensitivity < 1 || task.sensitivity > 3;
        case K::priorityHigh: return task.importance == IMPORTANCE_HIGH;
        case K::priorityLow: return task.importance == IMPORTANCE_LOW;
        case K::priorityNormal: return task.importance != IMPORTANCE_HIGH && task.importance != IMPORTANCE_LOW;
        default: break;
    }
    switch (kind) {
        case K::completedNone: return CompletedDay(task) == kNoTaskDay;
        case K::completedToday:
        case K::completedPast7Days:
        case K::completedPast30Days:
        case K::completedOlder: {
            const DWORD day = CompletedDay(task);
            if (day == kNoTaskDay) return FALSE;
            // A completion after today (a clock set back) counts as today.
            const long long ago = -DaysFrom(today, day);
            // The distance is turned round to count days back: with today 45000, day 44993 gives 7
            // and is in the past 7 days, while 44992 gives 8 and is in the past 30.
            if (kind == K::completedToday) return ago <= 0;
            if (kind == K::completedPast7Days) return ago >= 1 && ago <= 7;
            if (kind == K::completedPast30Days) return ago >= 8 && ago <= 30;
            return ago >= 31;
        }
        default: break;
    }
    const Range due = RangeOf(today, TaskDay(task.dueDate));
    const Range start = RangeOf(today, TaskDay(task.startDate));
    switch (kind) {
        case K::dueNone: return due == Range::none;
        // A due date before today is split by completion, so exactly one of this kind and
        // dueOverdue takes the task. Start dates have no such split.
        case K::dueEarlier: return due == Range::before && complete;
        case K::dueOverdue: return due == Range::before && !complete;
        case K::dueToday: return due == Range::today;
        case K::dueNext7Days: return due == Range::next7;
        case K::dueNext30Days: return due == Range::next30;
        case K::dueLater: return due == Range::later;
        case K::startNone: return start == Range::none;
        case K::startStarted: return start == Range::before;
        case K::startToday: return start == Range::today;
        case K::startNext7Days: return start == Range::next7;
        case K::startNext30Days: return start == Range::next30;
        case K::startLater: return start == Range::later;
        case K::all: return TRUE;
        default: return FALSE;
    }
}

// Leaves out untouched when it returns 0. Descending is the stored row reversed, so priority gives
// high, normal, low.
int GetTaskGroupKinds(int mode, BOOL ascending, TaskGroupKind* out) {
    for (const ModeOrder& order : kOrders) {
        if (order.mode != mode) continue;
        std::copy_n(order.kinds, order.count, out);
        if (!ascending) std::reverse(out, out + order.count);
        return order.count;
    }
    return 0;
}
