/*
 * Collects one day's items and works out how busy the day is. SetDay empties the appointments and
 * the busy map and fixes the 00:00 that MarkBusy measures from, so it has to run before anything
 * is marked. MarkBusy folds an appointment into one byte per quarter hour, or into the all-day
 * status when it has no times. The busy and status queries read those bytes back through StatusOf
 * and do not look at the appointments again.
 */
#include "pim/DayItems.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pim/CategoryItemsBase.h"
#include "pim/DayQuery.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileContact.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "platform/locale.h"
#include "utilities/DateTime.h"

namespace {

// Minutes from the day's 00:00, rounded: dates that went through FILETIME
// and SYSTEMTIME land a hair off the minute.
long MinutesFrom(DATE dayStart, DATE when) { return std::lround((when - dayStart) * 1440.0); }

}  // namespace

CDayItems::CDayItems() {
    // The member has no initialiser of its own, and a byte of 0 has to mean an unmarked quarter
    // from the start.
    std::memset(busyMap, 0, sizeof busyMap);
    appointments.reserve(7);
    tasks.Reserve(4);
    contacts.Reserve(1);
    headingDate = DATE_NONE;
}

void CDayItems::Reset() {
    appointments.clear();
    appointmentsFirstDay = appointmentsLastDay = 0;
    std::memset(busyMap, 0, sizeof busyMap);
    dayTime = SYSTEMTIME{};
    allDay = FALSE;
    allDayStatus = 0;
    tasks.Clear();
    contacts.Clear();
    filledDay = 0;
    viewFlags = 0;
}

// Tasks, contacts and filledDay are left as they are here; Reset is what empties those.
void CDayItems::SetDay(DWORD dayNumber) {
    appointments.clear();
    std::memset(busyMap, 0, sizeof busyMap);
    allDay = FALSE;
    allDayStatus = 0;
    day = static_cast<DATE>(dayNumber);
    DateToSystemTime(day, dayTime);
    appointmentsFirstDay = appointmentsLastDay = dayNumber;
}

BOOL CDayItems::AddAppointment(COutlookMobileAppointment* appointment, BOOL skipDuplicates) {
    if (!appointment) return FALSE;
    if (skipDuplicates) {
        for (const COutlookMobileAppointment* listed : appointments) {
            if (listed->oid != appointment->oid) continue;
            // The object id alone does not tell occurrences of a series apart, so the start
            // decides: the same series at 9:00 and at 14:00 gives two entries, while 9:00 twice
            // gives one.
            if (!appointment->HasFlag(ITEMFLAG_RECURRING) || listed->start == appointment->start) return FALSE;
        }
    }
    // Grows in steps of six instead of leaving the step to the vector: from room for 7, the eighth
    // appointment asks for room for 13.
    if (appointments.size() == appointments.capacity()) appointments.reserve(appointments.capacity() + 6);
    appointments.push_back(appointment);
    return TRUE;
}

void CDayItems::MarkConflicts() {
    for (COutlookMobileAppointment* a : appointments) {
        if (a->IsAllDay()) continue;
        // Each pair comes up twice with the roles swapped, and the tests below need that. With a
        // 9:00-12:00 and b 10:00-11:00, neither end of a lies inside b; the pair is caught when
        // the shorter one is a.
        for (COutlookMobileAppointment* b : appointments) {
            if (a == b || b->IsAllDay()) continue;
            // The bounds let neighbours touch: 9:00-10:00 and 10:00-11:00 do not conflict in
            // either role.
            const bool startsInside = a->start >= b->start && a->start < b->end;
            const bool endsInside = a->end > b->start && a->end <= b->end;
            if (startsInside || endsInside) {
                // Only ever set: two views filling the same day write the same.
                a->conflict.store(TRUE, std::memory_order_relaxed);
                b->conflict.store(TRUE, std::memory_order_relaxed);
            }
        }
    }
}

void CDayItems::SortAppointments() {
    std::stable_sort(appointments.begin(), appointments.end(),
                     [](const COutlookMobileAppointment* a, const COutlookMobileAppointment* b) {
                         if (a->IsAllDay() != b->IsAllDay()) return a->IsAllDay() != FALSE;
                         if (a->start != b->start) return a->start < b->start;
                         return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a->subject, -1, b->subject, -1) ==
                                CSTR_LESS_THAN;
                     });
}

void CDayItems::MarkBusy(const COutlookMobileAppointment* appointment) {
    if (!appointment) return;
    const int status = static_cast<int>(appointment->busyStatus);
    if (appointment->IsAllDay()) {
        // The first all-day appointment sets the status whatever it is; later ones can only raise
        // it.
        if (!allDay || status > allDayStatus) allDayStatus = status;
        allDay = TRUE;
        return;
    }
    // Minutes may fall below 0 or beyond 1440 when the appointment crosses midnight; the loop
    // clips them to the day. From 23:00 the day before until 00:20 gives -60 and 20, which marks
    // quarters 0 and 1.
    const long start = MinutesFrom(day, appointment->start);
    const long end = MinutesFrom(day, appointment->end);
    // The high bit keeps a marked quarter of status 0 (0x80) apart from an unmarked one (0).
    // Status 2 becomes 0x82.
    const BYTE mark = static_cast<BYTE>(kMarked | (status & 0x7F));
    for (int q = 0; q < kQuarters; ++q) {
        const long qs = q * 15L, qe = qs + 15;
        // A zero-length appointment on a quarter boundary marks both quarters
        // that meet there.
        const bool hits = start == end ? qs <= start && qe >= start : end > qs && start < qe;
        if (!hits) continue;
        // Where appointments overlap the higher status stays, so the order of the MarkBusy calls
        // does not matter.
        if (busyMap[q] == 0 || (busyMap[q] & 0x7F) < (mark & 0x7F)) busyMap[q] = mark;
    }
}

int CDayItems::GetRowCount(BOOL withHeading) const {
    return GetAppointmentCount() + GetTaskCount() + GetContactCount() + (withHeading ? 1 : 0);
}

COutlookMobileAppointment* CDayItems::GetAppointmentAt(int index) const {
    if (index < 0 || index >= GetAppointmentCount()) return nullptr;
    return appointments[static_cast<size_t>(index)];
}

COutlookMobileTask* CDayItems::GetTaskAt(int index) const {
    return static_cast<COutlookMobileTask*>(tasks.GetAt(index));
}

COutlookMobileContact* CDayItems::GetContactAt(int index) const {
    return static_cast<COutlookMobileContact*>(contacts.GetAt(index));
}

// Quarters outside the day are skipped, not refused. The search starts at -1 so that a marked
// status of 0 still counts as found; *status is left untouched when the result is FALSE.
BOOL CDayItems::StatusOf(int firstQuarter, int quarters, int* status) const {
    int highest = -1;
    for (int q = firstQuarter; q < firstQuarter + quarters; ++q) {
        if (q < 0 || q >= kQuarters || busyMap[q] == 0) continue;
        highest = std::max(highest, static_cast<int>(busyMap[q] & 0x7F));
    }
    if (highest < 0) return FALSE;
    if (status) *status = highest;
    return TRUE;
}

// An all-day appointment makes the day busy but neither half of it: the morning and afternoon
// queries see timed marks alone, split at quarter 48, which is 12:00.
BOOL CDayItems::IsBusy() const { return allDay || StatusOf(0, kQuarters, nullptr); }
BOOL CDayItems::IsBusyMorning() const { return StatusOf(0, kQuarters / 2, nullptr); }
BOOL CDayItems::IsBusyAfternoon() const { return StatusOf(kQuarters / 2, kQuarters / 2, nullptr); }

BOOL CDayItems::GetHourStatus(int hour, int* status) const { return StatusOf(hour * 4, 4, status); }

BOOL CDayItems::GetHalfHourStatus(int hour, int minute, int* status) const {
    // 14:40 gives 14 * 4 + 2 = 58, so quarters 58 and 59 are read, 14:30 to 15:00.
    return StatusOf(hour * 4 + (minute >= 30 ? 2 : 0), 2, status);
}

BOOL CDayItems::GetQuarterStatus(int hour, int minute, int* status) const {
    return StatusOf(hour * 4 + minute / 15, 1, status);
}

// The result is the size of `out`, so names that it held before the call are counted too. The
// count of items without a category covers only the kinds asked for.
int CDayItems::CollectCategories(CCategoryItemsBase& out, BOOL, DWORD kinds, int* uncategorisedOut) const {
    int uncategorised = 0;
    auto collect = [&out, &uncategorised](const COutlookMobilePIMItem* item) {
        if (!item) return;
        if (item->categories.GetCount() == 0) ++uncategorised;
        for (int i = 0; i < item->categories.GetCount(); ++i) out.Add(item->categories.GetItem(i));
    };
    if (kinds & DAYKIND_APPOINTMENTS)
        for (const COutlookMobileAppointment* a : appointments) collect(a);
    if (kinds & DAYKIND_TASKS)
        for (int i = 0; i < tasks.GetCount(); ++i) collect(tasks.GetAt(i));
    if (kinds & DAYKIND_CONTACTS)
        for (int i = 0; i < contacts.GetCount(); ++i) collect(contacts.GetAt(i));
    if (uncategorisedOut) *uncategorisedOut = uncategorised;
    return out.GetCount();
}
