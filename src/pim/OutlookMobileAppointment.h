// COutlookMobileAppointment: the cached copy of one appointment of the PIM
// store, or of one occurrence of a recurring one. The appointment store
// fills thousands of them with a short property list for the views; the
// preview and the editor load one in full by id, and the editor saves it.
#pragma once

#include "pim/AttendeeList.h"
#include "pim/OutlookMobilePIMItem.h"
#include "utilities/ResourceIds.h"

// How LoadByOid treats a recurring appointment.
constexpr UINT APPTOPEN_ASK = 0x1;           // ask: this occurrence or the series
constexpr UINT APPTOPEN_OCCURRENCE = 0x100;  // take the occurrence without asking

// Texts of the questions (language-module numbers), set once at start-up.
struct CRecurrencePromptStrings {
    UINT captionId = IDS_RECURRING_APPOINTMENT;
    UINT textId = IDS_OPEN_OCCURRENCE_OR_SERIES;
};
struct CMeetingPromptStrings {
    HWND owner = nullptr;
    UINT captionId = IDS_MEETING;
    UINT exceptionsTextId = IDS_RECURRENCE_CHANGE_DROPS_EXCEPTIONS;
    UINT updateTextId = IDS_MEETING_NOTIFY;
};

class COutlookMobileAppointment : public COutlookMobilePIMItem {
public:
    static constexpr int kClassCode = 98304;
    static constexpr int kFullPropCount = 15;
    static constexpr int kSearchPropCount = 9;
    static const CEPROPID kFullProps[kFullPropCount];
    static const CEPROPID kSearchProps[kSearchPropCount];

    COutlookMobileAppointment();
    ~COutlookMobileAppointment() override;

    static void SetRecurrencePromptStrings(const CRecurrencePromptStrings& strings);
    static void SetMeetingPromptStrings(const CMeetingPromptStrings& strings);

    // Every field back to its empty state: no subject, location, sound or
    // organizer, start, end and reminder time DATE_NONE, busy, 60 minutes,
    // a 15-minute lead time, marks and flags 0. The recurrence record, the
    // occurrence fields and the attendees stay.
    void Clear() override;
    void SetSubject(const WCHAR* text) { subject = text; }
    void SetLocation(const WCHAR* text) { location = text; }
    // Null leaves the slot as it is; an empty text empties it.
    static void ReplaceString(CeString& slot, const WCHAR* text);
    // 0.0 or DATE_NONE clears the reminder; another date sets it (a date
    // after the start becomes the start).
    void SetReminderTime(DATE date);
    // On: the lead time and the reminder time before the start; off: none.
    void SetReminder(BOOL on, LONG minutes);
    // The appointment is on the day: it starts on or before it, ends on or
    // after it, and does not end exactly at its 00:00.
    BOOL CoversDay(DWORD day) const;
    BOOL IsAllDay() const { return HasFlag(0x2); }
    BOOL IsConflict() const { return conflict.load(std::memory_order_relaxed); }

    BOOL LoadByOid(CPoomSession* session, HWND owner, CEOID objectId, UINT flags, const DATE* day) override;
    BOOL LoadFromTypedItem(IDispatch* item, HWND owner, BOOL clearFirst, BOOL readRecurrence, UINT flags) override;
    HRESULT Save(CPoomSession* session, HWND owner, BOOL asNew) override;
    int GetItemType() const override;
    BOOL GetTitle(CeString& out) const override;
    int GetClassCode() const override { return kClassCode; }
    CEOID CopyToOtherKind() override;

    // Whether the appointment matches a search text: its subject, location,
    // organizer, notes and categories, and a meeting's attendees. With
    // `prefixOnly` a candidate must begin with the text (ignoring case);
    // otherwise the text (given in upper case) must occur in the candidate's
    // upper-cased copy, made in `scratch` (`scratchBytes` bytes).
    BOOL MatchText(IDispatch* item, const WCHAR* text, BOOL prefixOnly, BYTE* scratch, ULONG scratchBytes);

    CAttendeeList attendees;
    CeString subject;
    CeString location;
    DATE start;
    DATE end;
    DATE reminderTime;       // start minus the lead time; DATE_NONE without a reminder
    LONG meetingStatus = 0;  // not 0: a meeting with attendees
    LONG reminderMinutes = 15;
    CeString reminderSound;
    LONG reminderOptions = 0;
    LONG busyStatus = 2;  // BUSY_*
    LONG sensitivity = 0;
    LONG duration = 60;  // minutes
    // Set by the day container when the appointment overlaps another; only
    // ever goes from 0 to 1 on a published wrapper.
    std::atomic<BOOL> conflict{FALSE};
    UINT openFlags = APPTOPEN_ASK;
    BOOL occurrenceFound = FALSE;  // the last LoadByOid found an occurrence on the day asked
    BOOL isOccurrence = FALSE;     // the wrapper holds one occurrence of a series
    DATE occurrenceStart = 0;
    DATE occurrenceEnd = 0;
    CeString organizer;

protected:
    REFIID KindInterface() const override { return IID_IAppointment; }
    void ApplyProp(const CEPROPVAL& value) override;

private:
    HRESULT SaveExisting(CPoomSession& session, HWND owner);
    HRESULT SaveNew(CPoomSession& session, HWND owner);
    // The fields every save writes to `target` (the item or an occurrence).
    void WriteCommon(IAppointment* target);
    void WriteReminder(IAppointment* target);
    BOOL WriteCategories(IAppointment* target, BOOL always);
};
