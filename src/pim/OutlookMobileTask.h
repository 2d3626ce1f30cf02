// COutlookMobileTask: the cached copy of one task of the PIM store. The
// views, the task grouping tree, the previews and the editor read its
// fields; the editor writes them back through Save.
#pragma once

#include "pim/OutlookMobilePIMItem.h"

// Task sort keys.
constexpr int TASKSORT_NONE = 0;
constexpr int TASKSORT_SUBJECT = 1;
constexpr int TASKSORT_DUEDATE = 2;
constexpr int TASKSORT_STARTDATE = 3;
constexpr int TASKSORT_COMPLETE = 4;
constexpr int TASKSORT_PRIORITY = 5;
constexpr int TASKSORT_SENSITIVITY = 6;

class COutlookMobileTask : public COutlookMobilePIMItem {
public:
    static constexpr int kClassCode = 128752;
    static constexpr int kTypedPropCount = 15;
    static constexpr int kSearchPropCount = 7;
    static const CEPROPID kTypedProps[kTypedPropCount];
    static const CEPROPID kSearchProps[kSearchPropCount];

    COutlookMobileTask();
    ~COutlookMobileTask() override;

    // Every field empty: no subject, no dates, normal importance.
    void Clear() override;
    void SetSubject(const WCHAR* text) { subject = text; }
    // With a date the task is complete on it; without, not complete.
    void SetCompleteDate(const SYSTEMTIME* date);
    // Clearing also takes the completion date away.
    void SetCompleteFlag(BOOL on);
    // The day of `date` (its time of day dropped); null: no date.
    void SetStartDate(const SYSTEMTIME* date);
    // As SetStartDate; without a due date the task has no start date and no
    // reminder either.
    void SetDueDate(const SYSTEMTIME* date);
    void SetReminderTime(const SYSTEMTIME* time);
    void SetReminderDate(const SYSTEMTIME* date);
    void SetReminderTimeOfDay(const SYSTEMTIME* time);

    // Day numbers compare unsigned; a task without a due date is never
    // overdue.
    BOOL IsOverdueOn(DWORD day) const;
    BOOL IsFutureOn(DWORD day) const;
    BOOL HasNoDueDate() const;
    BOOL IsDueOn(DWORD day) const;
    BOOL StartsOn(DWORD day) const;
    BOOL IsCompletedOn(DWORD day) const;
    BOOL IsActiveOn(DWORD day) const;
    BOOL IsComplete() const { return HasFlag(0x10); }

    // The completion (due) date as the user's short date, or `sameDayText`
    // on the shown day (the due date: `noDateText` without one).
    void FormatCompletedDate(DATE shownDay, WCHAR* out, int size, BOOL unused, const WCHAR* sameDayText) const;
    void FormatDueDate(DATE shownDay, WCHAR* out, int size, BOOL unused, const WCHAR* noDateText,
                       const WCHAR* sameDayText) const;

    // -1, 0 or 1 by one key (0 for a null task, TASKSORT_NONE and keys it
    // does not know).
    int CompareBy(const COutlookMobileTask* other, int key) const;
    // The first key that tells the two apart, turned round when its order
    // value is not 0.
    int Compare(const COutlookMobileTask* other, int key1, int order1, int key2, int order2, int key3,
                int order3) const;

    BOOL MatchText(IDispatch* item, const WCHAR* text, BOOL prefixOnly, BYTE* buffer, ULONG bufferBytes);
    BOOL TestText(const WCHAR* text, BOOL prefixOnly, BYTE* buffer, ULONG bufferBytes) const;
    // Fills the task from a tasks-database record.
    void LoadFromRecord(void* unused, const CEPROPVAL* values, int count);

    BOOL LoadFromTypedItem(IDispatch* item, HWND owner, BOOL clearFirst, BOOL readRecurrence, UINT flags) override;
    HRESULT Save(CPoomSession* session, HWND owner, BOOL asNew) override;
    int GetItemType() const override;
    BOOL GetTitle(CeString& out) const override;
    int GetClassCode() const override { return kClassCode; }
    CEOID CopyToOtherKind() override;

    CeString subject;
    SYSTEMTIME start{};  // 1 January 4501 when none
    SYSTEMTIME due{};
    SYSTEMTIME reminder{};
    SYSTEMTIME completed{};
    DATE startDate;  // DATE_NONE when none
    DATE dueDate;
    DATE reminderTime;  // DATE_NONE after clearing; 0.0 after a setter removed the reminder
    DATE completionDate;
    LONG importance = 1;  // IMPORTANCE_*
    LONG sensitivity = 0;
    LONG reminderOptions = 0;  // as read; never written back
    CEOID recordId = 0;

protected:
    REFIID KindInterface() const override { return IID_ITask; }
    void ApplyProp(const CEPROPVAL& value) override;
};

// Sorts tasks by three keys (see COutlookMobileTask::Compare): with order
// values 0 each key runs from high to low (subjects Z to A, later dates
// first, undated last, complete first, high importance first), with 1 the
// other way. Equal tasks keep their order; null entries are passed over.
void SortTasks(class CPtrList& list, int key1, int order1, int key2, int order2, int key3, int order3);
