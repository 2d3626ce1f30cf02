// The PIM object model of the device: the application object, its folders,
// item collections, appointments, tasks and contacts, recurrence patterns
// with their exceptions, recipients, and the generic item interface IItem.
//
// It is one store with the record databases of "pim.vol" (cedb.h): the same
// property id means the same value through IItem::GetProps and through a
// record read, an item's object id is its record id, and the typed
// properties are those values in their automation types (a FILETIME date
// is the same local wall-clock time as the DATE; "no date" is 1 January
// 4501, DATE 949998.0).
//
// Edits are kept in the object until Save, which writes them in one
// transaction; an object released without Save changes nothing. Delete is at
// once. Every object may be used from any thread.
#pragma once

#include "platform/cedb.h"
#include "platform/ole.h"

struct IPOutlookApp;
struct IPOutlookApp2;
struct IFolder;
struct IPOutlookItemCollection;
struct IItem;
struct IAppointment;
struct ITask;
struct IContact;
struct IRecurrencePattern;
struct IExceptions;
struct IException;
struct IRecipients;
struct IRecipient;

// ---------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------
inline constexpr CLSID CLSID_Application = pal::GuidLiteral("{05058F23-20BE-11D2-8F18-0000F87A4335}");
inline constexpr IID IID_IPOutlookApp2 = pal::GuidLiteral("{AF7D0DC7-3D35-424B-AA60-27A38B8B629E}");
inline constexpr IID IID_IItem = pal::GuidLiteral("{FB8998D0-38F0-4D12-AC56-4EC8FCE9F3D5}");
// The device's own identifiers of the other interfaces.
inline constexpr IID IID_IPOutlookApp = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E01}");
inline constexpr IID IID_IFolder = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E02}");
inline constexpr IID IID_IPOutlookItemCollection = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E03}");
inline constexpr IID IID_IAppointment = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E04}");
inline constexpr IID IID_ITask = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E05}");
inline constexpr IID IID_IContact = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E06}");
inline constexpr IID IID_IRecurrencePattern = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E07}");
inline constexpr IID IID_IExceptions = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E08}");
inline constexpr IID IID_IException = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E09}");
inline constexpr IID IID_IRecipients = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E0A}");
inline constexpr IID IID_IRecipient = pal::GuidLiteral("{6E6F8F3C-58A1-4C46-9F0B-2A1D7C1B0E0B}");

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------
// Item types (CreateItem, get_DefaultItemType).
constexpr int olAppointmentItem = 1;
constexpr int olContactItem = 2;
constexpr int olTaskItem = 3;

// Default folders.
constexpr int olFolderCalendar = 9;
constexpr int olFolderContacts = 10;
constexpr int olFolderTasks = 13;
constexpr int olFolderInfrared = 102;

constexpr long olFree = 0;
constexpr long olTentative = 1;
constexpr long olBusy = 2;
constexpr long olOutOfOffice = 3;

constexpr long olNormal = 0;
constexpr long olPersonal = 1;
constexpr long olPrivate = 2;
constexpr long olConfidential = 3;

constexpr long olImportanceLow = 0;
constexpr long olImportanceNormal = 1;
constexpr long olImportanceHigh = 2;

constexpr long olNonMeeting = 0;
constexpr long olMeeting = 1;
constexpr long olMeetingReceived = 3;
constexpr long olMeetingCanceled = 5;

constexpr long olRecursDaily = 0;
constexpr long olRecursWeekly = 1;
constexpr long olRecursMonthly = 2;
constexpr long olRecursMonthNth = 3;
constexpr long olRecursYearly = 5;
constexpr long olRecursYearNth = 6;

// Day-of-week masks.
constexpr long olSunday = 0x01;
constexpr long olMonday = 0x02;
constexpr long olTuesday = 0x04;
constexpr long olWednesday = 0x08;
constexpr long olThursday = 0x10;
constexpr long olFriday = 0x20;
constexpr long olSaturday = 0x40;

// Reminder options.
constexpr long olLED = 0x01;
constexpr long olVibrate = 0x02;
constexpr long olDialog = 0x04;
constexpr long olSound = 0x08;
constexpr long olRepeat = 0x10;

// Recipient types.
constexpr long olRequired = 1;
constexpr long olOptional = 2;

// PIMPR_FOLDERNOTIFICATIONS: which changes a folder of this application
// object reports to its Logon window. Each application object has its own
// flags; they are never stored and start at 0.
constexpr DWORD PIMFOLDERNOTIFICATION_REMOTE = 0x1;  // changes made by other processes of the device
constexpr DWORD PIMFOLDERNOTIFICATION_LOCAL = 0x2;   // changes made by this process
constexpr DWORD PIMFOLDERNOTIFICATION_ALL = 0x3;

// The messages posted to the Logon window: wParam the item's object id (a
// series' for its occurrences and exceptions), lParam its folder.
constexpr UINT PIM_ITEM_CREATED_LOCAL = 0x8100;  // WM_APP + 0x100
constexpr UINT PIM_ITEM_DELETED_LOCAL = 0x8101;
constexpr UINT PIM_ITEM_CHANGED_LOCAL = 0x8102;
constexpr UINT PIM_ITEM_CREATED_REMOTE = 0x8105;
constexpr UINT PIM_ITEM_DELETED_REMOTE = 0x8106;
constexpr UINT PIM_ITEM_CHANGED_REMOTE = 0x8107;

// FindMatchingContact.
constexpr DWORD FMCF_FINDPHONE = 0x1;   // the telephone numbers (digits compared)
constexpr DWORD FMCF_FINDEMAIL = 0x2;   // the e-mail addresses (ignoring case)
constexpr DWORD FMCF_FINDFILEAS = 0x4;  // the file-as name (ignoring case)

// ---------------------------------------------------------------------------
// The application object (CoCreateInstance of CLSID_Application)
// ---------------------------------------------------------------------------
struct IPOutlookApp : IDispatch {
    // Logs on; `hWnd` (a window of this process, or 0) receives the change
    // messages of the folders whose PIMPR_FOLDERNOTIFICATIONS ask for them.
    virtual HRESULT STDMETHODCALLTYPE Logon(long hWnd) = 0;
    virtual HRESULT STDMETHODCALLTYPE Logoff() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) = 0;
    // olFolderCalendar, olFolderContacts, olFolderTasks, olFolderInfrared.
    virtual HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) = 0;
    // A new, unsaved item of the type; QueryInterface it for the typed interface.
    virtual HRESULT STDMETHODCALLTYPE CreateItem(int itemType, IDispatch** item) = 0;
    // HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for an item that does not exist.
    virtual HRESULT STDMETHODCALLTYPE GetItemFromOid(CEOID oid, IDispatch** item) = 0;

protected:
    ~IPOutlookApp() = default;
};

struct IPOutlookApp2 : IPOutlookApp {
    // `flags` must be 0.
    virtual HRESULT STDMETHODCALLTYPE GetItemFromOidEx(CEOID oid, DWORD flags, IItem** item) = 0;

protected:
    ~IPOutlookApp2() = default;
};

// ---------------------------------------------------------------------------
// Folders (they answer QueryInterface for IItem: GetProps and SetProps of
// PIMPR_FOLDERNOTIFICATIONS, which takes effect at once, and GetProps of
// PIMPR_FOLDER_CATEGORIES)
// ---------------------------------------------------------------------------
struct IFolder : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* itemType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;
    // The device has no infrared port: both fail with E_NOTIMPL.
    virtual HRESULT STDMETHODCALLTYPE AddItemToInfraredFolder(int itemType, IDispatch* item) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendToInfrared() = 0;

protected:
    ~IFolder() = default;
};

// ---------------------------------------------------------------------------
// Item collections. The items are taken at the first use after the
// collection was made or restricted, sorted or switched to recurrences, and
// again at every get_Count; Item then serves that list.
// ---------------------------------------------------------------------------
struct IPOutlookItemCollection : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(int* count) = 0;
    // 1-based; E_INVALIDARG past the end.
    virtual HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** item) = 0;
    // A new collection of the items that match (grammar: see Restriction in
    // the layer's PIM store: "[End] > 46000.0 AND [Start] < 46007.0");
    // E_INVALIDARG for a text outside the grammar. With IncludeRecurrences a
    // calendar restricted to a window ([End] > a AND [Start] < b) lists every
    // occurrence in it, ordered by start.
    virtual HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** result) = 0;
    // Sorts by "[Property]"; equal items keep their order.
    virtual HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL* include) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;

protected:
    ~IPOutlookItemCollection() = default;
};

// ---------------------------------------------------------------------------
// Every item (and folder): properties by id
// ---------------------------------------------------------------------------
struct IItem : IUnknown {
    // Values of `count` properties in the order asked, with CEDB_PROPNOTFOUND
    // for those the item lacks, and their texts and blobs in the same
    // buffer. With *values null and no CEDB_ALLOWREALLOC, or a buffer of
    // *size bytes that is too small, it fails with
    // HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) (0x8007007A) and *size
    // gives the bytes needed. With CEDB_ALLOWREALLOC the buffer is allocated
    // or grown on `heap` (the process heap; HeapFree frees it).
    virtual HRESULT STDMETHODCALLTYPE GetProps(const CEPROPID* ids, ULONG flags, WORD count, CEPROPVAL** values,
                                               ULONG* size, HANDLE heap) = 0;
    // Kept until Save (a folder's notification flags take effect at once).
    virtual HRESULT STDMETHODCALLTYPE SetProps(ULONG flags, WORD count, CEPROPVAL* values) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
    // The platform's contact card and editor.
    virtual HRESULT STDMETHODCALLTYPE Display(HWND owner) = 0;
    virtual HRESULT STDMETHODCALLTYPE Edit(HWND owner) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Oid(CEOID* oid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* itemType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;
    // An unsaved copy; its Save gives it an object id of its own.
    virtual HRESULT STDMETHODCALLTYPE Copy(IItem** copy) = 0;
    // PIMPR_BODY_BINARY or PIMPR_PICTURE as a stream: GENERIC_READ gives the
    // value as it is now (empty when the item has none), GENERIC_WRITE a
    // stream whose content replaces the value when it is released (kept
    // until the item's Save).
    virtual HRESULT STDMETHODCALLTYPE OpenProperty(CEPROPID id, DWORD mode, IStream** stream) = 0;

protected:
    ~IItem() = default;
};

// ---------------------------------------------------------------------------
// Appointments. An occurrence (from GetOccurrence, an exception or a
// collection with IncludeRecurrences) has its series' object id and answers
// IsRecurring TRUE; its Save makes or changes the occurrence's exception
// (subject, location, times, all-day, busy status, reminder, notes), its
// Delete deletes the occurrence, both at once.
// ---------------------------------------------------------------------------
struct IAppointment : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Subject(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Subject(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Location(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Location(BSTR value) = 0;
    // A new start keeps the duration; an end before the start is the start.
    virtual HRESULT STDMETHODCALLTYPE get_Start(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Start(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_End(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_End(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Duration(long* minutes) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Duration(long minutes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllDayEvent(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusyStatus(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusyStatus(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Sensitivity(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Sensitivity(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderMinutesBeforeStart(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderMinutesBeforeStart(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderOptions(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderOptions(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderSoundFile(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderSoundFile(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Body(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Categories(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Categories(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MeetingStatus(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Oid(CEOID* oid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Recipients(IRecipients** recipients) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;
    // The item's pattern; an appointment that does not recur gets a weekly
    // one on its start's weekday (kept, like every edit, until Save).
    virtual HRESULT STDMETHODCALLTYPE GetRecurrencePattern(IRecurrencePattern** pattern) = 0;
    // The series becomes one appointment; its exceptions go.
    virtual HRESULT STDMETHODCALLTYPE ClearRecurrencePattern() = 0;
    virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    // Saves; a meeting request goes to the recipients (the device's outbox).
    virtual HRESULT STDMETHODCALLTYPE Send() = 0;
    // Cancels a meeting: the appointment is deleted and the cancellation
    // goes to the recipients.
    virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
    virtual HRESULT STDMETHODCALLTYPE Copy(IAppointment** copy) = 0;
    virtual HRESULT STDMETHODCALLTYPE Display() = 0;

protected:
    ~IAppointment() = default;
};

// ---------------------------------------------------------------------------
// Tasks. A start date needs a due date (a start after the due date moves
// it, a due date before the start takes the start along, no due date no
// start); Complete TRUE sets DateCompleted to today unless one is set,
// FALSE clears it, and a DateCompleted completes. Completing a recurring
// task keeps a completed copy of this occurrence and moves the task on to
// its next one.
// ---------------------------------------------------------------------------
struct ITask : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Subject(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Subject(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Body(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Categories(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Categories(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StartDate(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StartDate(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DueDate(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DueDate(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DateCompleted(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DateCompleted(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Complete(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Complete(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Importance(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Importance(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Sensitivity(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Sensitivity(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderTime(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderTime(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderOptions(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderOptions(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReminderSoundFile(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReminderSoundFile(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TeamTask(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TeamTask(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Oid(CEOID* oid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRecurrencePattern(IRecurrencePattern** pattern) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearRecurrencePattern() = 0;
    // Moves a recurring task to its next occurrence (kept until Save);
    // S_FALSE and no change when none follows.
    virtual HRESULT STDMETHODCALLTYPE SkipRecurrence() = 0;
    virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
    virtual HRESULT STDMETHODCALLTYPE Copy(ITask** copy) = 0;
    virtual HRESULT STDMETHODCALLTYPE Display() = 0;

protected:
    ~ITask() = default;
};

// ---------------------------------------------------------------------------
// Contacts. A contact saved without a file-as name gets "Last, First" (or
// the name it has, the company, the first e-mail address).
// ---------------------------------------------------------------------------
struct IContact : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_SIMPhone(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SIMPhone(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FileAs(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FileAs(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Title(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Title(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FirstName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FirstName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MiddleName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MiddleName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LastName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_LastName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Suffix(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Suffix(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Nickname(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Nickname(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_YomiFirstName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_YomiFirstName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_YomiLastName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_YomiLastName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_YomiCompanyName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_YomiCompanyName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CompanyName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CompanyName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Department(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Department(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_JobTitle(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_JobTitle(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Manager(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Manager(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OfficeLocation(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OfficeLocation(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AssistantName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AssistantName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Email1Address(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Email1Address(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Email2Address(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Email2Address(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Email3Address(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Email3Address(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IM1Address(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IM1Address(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IM2Address(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IM2Address(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IM3Address(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IM3Address(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MobileTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MobileTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Business2TelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Business2TelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Home2TelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Home2TelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessFaxNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessFaxNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeFaxNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeFaxNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PagerNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PagerNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CarTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CarTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RadioTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RadioTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CompanyTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CompanyTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AssistantTelephoneNumber(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AssistantTelephoneNumber(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Spouse(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Spouse(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Children(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Children(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WebPage(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WebPage(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RingTone(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RingTone(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CustomerId(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CustomerId(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_GovernmentId(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_GovernmentId(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AccountName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AccountName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessAddress(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessAddress(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessAddressStreet(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessAddressStreet(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessAddressCity(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessAddressCity(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessAddressState(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessAddressState(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessAddressPostalCode(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessAddressPostalCode(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BusinessAddressCountry(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BusinessAddressCountry(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeAddress(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeAddress(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeAddressStreet(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeAddressStreet(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeAddressCity(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeAddressCity(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeAddressState(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeAddressState(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeAddressPostalCode(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeAddressPostalCode(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HomeAddressCountry(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_HomeAddressCountry(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OtherAddress(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OtherAddress(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OtherAddressStreet(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OtherAddressStreet(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OtherAddressCity(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OtherAddressCity(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OtherAddressState(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OtherAddressState(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OtherAddressPostalCode(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OtherAddressPostalCode(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OtherAddressCountry(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_OtherAddressCountry(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_YomiFileAs(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_YomiFileAs(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmsAddress(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SmsAddress(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MmsAddress(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MmsAddress(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Birthday(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Birthday(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Anniversary(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Anniversary(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Body(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Categories(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Categories(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Oid(CEOID* oid) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete() = 0;
    virtual HRESULT STDMETHODCALLTYPE Copy(IContact** copy) = 0;
    // The platform's contact card.
    virtual HRESULT STDMETHODCALLTYPE Display() = 0;

protected:
    ~IContact() = default;
};

// ---------------------------------------------------------------------------
// Recurrence patterns. Each put changes only its own field (the type too);
// a count and an end date are kept in step (setting either recomputes the
// other; PatternStartDate keeps whichever was set last). Changing or
// clearing the pattern drops the series' exceptions. Kept until the item's
// Save.
// ---------------------------------------------------------------------------
struct IRecurrencePattern : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_RecurrenceType(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RecurrenceType(long value) = 0;
    // The series' time of day (the date part is 0) and its end.
    virtual HRESULT STDMETHODCALLTYPE get_StartTime(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StartTime(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_EndTime(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EndTime(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PatternStartDate(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PatternStartDate(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NoEndDate(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_NoEndDate(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PatternEndDate(DATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PatternEndDate(DATE value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Interval(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Interval(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DayOfWeekMask(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DayOfWeekMask(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DayOfMonth(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DayOfMonth(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Instance(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Instance(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Duration(long* minutes) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Duration(long minutes) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MonthOfYear(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MonthOfYear(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Occurrences(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Occurrences(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Exceptions(IExceptions** exceptions) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;
    // The occurrence that starts on the day of `date` (its time does not
    // count); HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when the day has none.
    virtual HRESULT STDMETHODCALLTYPE GetOccurrence(DATE date, IAppointment** occurrence) = 0;

protected:
    ~IRecurrencePattern() = default;
};

struct IExceptions : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Item(int index, IException** exception) = 0;  // 1-based
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;

protected:
    ~IExceptions() = default;
};

struct IException : IDispatch {
    // The start the occurrence had in the pattern.
    virtual HRESULT STDMETHODCALLTYPE get_OriginalDate(DATE* date) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Deleted(VARIANT_BOOL* deleted) = 0;
    // The changed occurrence (E_FAIL for a deleted one).
    virtual HRESULT STDMETHODCALLTYPE get_AppointmentItem(IAppointment** appointment) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;

protected:
    ~IException() = default;
};

// ---------------------------------------------------------------------------
// Recipients of an appointment (its attendees), kept until the
// appointment's Save; an appointment with recipients is a meeting.
// ---------------------------------------------------------------------------
struct IRecipients : IDispatch {
    // Appends a recipient with that name (its address follows with put_Address).
    virtual HRESULT STDMETHODCALLTYPE Add(BSTR name, IRecipient** recipient) = 0;
    virtual HRESULT STDMETHODCALLTYPE Item(int index, IRecipient** recipient) = 0;  // 1-based
    // Removes the recipient at the index; the later ones move up.
    virtual HRESULT STDMETHODCALLTYPE Remove(int index) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;

protected:
    ~IRecipients() = default;
};

struct IRecipient : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Address(BSTR* address) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Address(BSTR address) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IPOutlookApp** application) = 0;

protected:
    ~IRecipient() = default;
};

// ---------------------------------------------------------------------------
// Contact matching
// ---------------------------------------------------------------------------
// The first contact (in file-as order) whose property of the kinds in
// `flags` matches `text`, and the id of that property.
// HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when none does.
HRESULT FindMatchingContact(IPOutlookApp* application, LPCWSTR text, DWORD flags, IItem** contact,
                            CEPROPID* matchedProperty);

// ---------------------------------------------------------------------------
// The contact chooser
// ---------------------------------------------------------------------------
// Required properties that stand for a group of a contact's properties.
constexpr CEPROPID PIMPR_ALL_EMAIL = 0x1801001F;  // the three e-mail addresses
// The telephone numbers, e-mail and instant-message addresses.
constexpr CEPROPID PIMPR_ALL_COMMUNICATION_METHODS = 0x1804001F;

constexpr DWORD CCF_HIDENEW = 0x00000001;              // no "new contact" entry (the chooser never has one)
constexpr DWORD CCF_CHOOSECONTACTONLY = 0x00000002;    // a contact is chosen, never one of its values
constexpr DWORD CCF_RETURNCONTACTNAME = 0x00000008;    // bstrContactName is filled in
constexpr DWORD CCF_RETURNPROPERTYVALUE = 0x00000010;  // bstrPropertyValueSelected is filled in
// Contacts without the required properties are not listed; without this
// flag they are listed and refused when chosen.
constexpr DWORD CCF_FILTERREQUIREDPROPERTIES = 0x00000020;
constexpr DWORD CCF_ENABLEGAL = 0x00000100;  // also the global address list (the device has none)

struct CHOOSECONTACT {
    UINT cbSize;  // sizeof(CHOOSECONTACT)
    HWND hwndOwner;
    DWORD dwFlags;                    // CCF_*
    LPCWSTR lpstrTitle;               // null: "Choose Contact"
    LPCWSTR lpstrChoosePropertyText;  // the prompt over a contact's values; null: a default
    LPCWSTR lpstrRestrictContacts;    // not supported: must be null
    LPCWSTR lpstrIncrementalFilter;   // the search text to start with, or null
    UINT cRequiredProperties;
    const CEPROPID* rgpropidRequiredProperties;  // contact properties or PIMPR_ALL_*
    // Out:
    CEOID oidContactID;
    BSTR bstrContactName;  // SysFreeString by the caller
    CEPROPID propidSelected;
    BSTR bstrPropertyValueSelected;  // SysFreeString by the caller
};
typedef CHOOSECONTACT* LPCHOOSECONTACT;

// Shows the device's contact chooser as a modal dialog over hwndOwner and
// fills in the out fields with the contact chosen: its name and, unless
// CCF_CHOOSECONTACTONLY, the value of the required properties the user
// picked (at once when the contact has one). A contact without any of
// them is not listed with CCF_FILTERREQUIREDPROPERTIES and refused when
// chosen otherwise. HRESULT_FROM_WIN32(ERROR_CANCELLED) when the user
// cancels; E_INVALIDARG for a wrong size or a bad property list.
HRESULT ChooseContact(LPCHOOSECONTACT choose);
