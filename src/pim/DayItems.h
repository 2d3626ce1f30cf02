// CDayItems: the appointments, tasks and contact events of one day, with
// the day's busy map of 96 quarter hours. CPoomSession::FillDay fills it;
// the views keep one per day shown, reuse it from day to day, and draw from
// it on their painter threads. The items belong to the appointment cache and
// the task and contact lists, not to the container.
#pragma once

#include <vector>

#include "pim/PtrList.h"
#include "platform/kernel.h"

class CCategoryItemsBase;
class COutlookMobileAppointment;
class COutlookMobileContact;
class COutlookMobileTask;

class CDayItems {
public:
    static constexpr int kQuarters = 96;
    static constexpr BYTE kMarked = 0x80;  // a busy-map byte: kMarked | the highest busy status

    CDayItems();

    // Everything the day found emptied (the room kept); `day`,
    // `headingDate` and the view's words stay.
    void Reset();
    // Appointments and busy map emptied, then the day set.
    void SetDay(DWORD dayNumber);
    // With `skipDuplicates`, an appointment of an item already listed is
    // left out unless it recurs and starts at another time (another
    // occurrence). FALSE when it was left out.
    BOOL AddAppointment(COutlookMobileAppointment* appointment, BOOL skipDuplicates);
    // Marks the timed appointments that overlap another as conflicting.
    void MarkConflicts();
    // All-day appointments first; then by start, equal starts by subject as
    // the user's locale orders them, ignoring case. Equal ones keep their order.
    void SortAppointments();
    // Marks the appointment's quarters (timed) or the all-day status.
    void MarkBusy(const COutlookMobileAppointment* appointment);

    int GetAppointmentCount() const { return static_cast<int>(appointments.size()); }
    int GetTaskCount() const { return tasks.GetCount(); }
    int GetContactCount() const { return contacts.GetCount(); }
    int GetRowCount(BOOL withHeading) const;
    COutlookMobileAppointment* GetAppointmentAt(int index) const;
    COutlookMobileTask* GetTaskAt(int index) const;
    COutlookMobileContact* GetContactAt(int index) const;

    BOOL IsBusy() const;
    BOOL IsBusyMorning() const;
    BOOL IsBusyAfternoon() const;
    // The highest status marked in the hour, half hour or quarter that holds
    // the time; FALSE when nothing in it is marked.
    BOOL GetHourStatus(int hour, int* status) const;
    BOOL GetHalfHourStatus(int hour, int minute, int* status) const;
    BOOL GetQuarterStatus(int hour, int minute, int* status) const;

    // Adds every category of the day's items of `kinds` (DAYKIND_*) to `out`
    // (each once, while it has room); *uncategorisedOut: the items without.
    int CollectCategories(CCategoryItemsBase& out, BOOL unused, DWORD kinds, int* uncategorisedOut) const;

    BYTE busyMap[kQuarters];
    DATE day = 0;  // 00:00 of the day
    SYSTEMTIME dayTime{};
    BOOL allDay = FALSE;   // an all-day appointment was marked
    int allDayStatus = 0;  // the highest busy status of those
    std::vector<COutlookMobileAppointment*> appointments;
    DWORD appointmentsFirstDay = 0;
    DWORD appointmentsLastDay = 0;
    CPtrList tasks;
    CPtrList contacts;
    DATE headingDate;  // DATE_NONE until filled
    // Filled by the view's row list when it appends the day.
    int viewContactCount = 0;
    int viewAppointmentCount = 0;
    int viewTaskCount = 0;
    CDayItems* viewSelf = nullptr;
    DATE filledDay = 0;  // the day of the last FillDay
    DWORD viewFlags = 0;

private:
    BOOL StatusOf(int firstQuarter, int quarters, int* status) const;
};
