// The device's property databases: the record databases of the PIM volume
// "pim.vol" (appointments, tasks, contacts, categories and their
// associations), read and written record by record.
//
// A record is a set of properties. A property id (CEPROPID) holds the
// property's number in its high word and its value type (CEVT_*) in its low
// word. Record values come back as CEPROPVAL arrays in a buffer that also
// holds their texts and blobs; a requested property the record lacks comes
// back with CEDB_PROPNOTFOUND in its flags.
//
// The PIM object model (poom.h) reads and writes the same records: a property
// id means the same value on both, an item's record id is its object id, and
// dates are local wall-clock FILETIMEs on both, 1 January 4501 standing for
// "no date".
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------------------------
// Object ids, volume GUIDs
// ---------------------------------------------------------------------------
typedef CEOID* PCEOID;

struct CEGUID {
    DWORD Data1;
    DWORD Data2;
    DWORD Data3;
    DWORD Data4;
};
typedef CEGUID* PCEGUID;

// With CeMountDBVolEx: the volume is the device's system volume (the PIM
// volume is one). Combined with the creation disposition (OPEN_EXISTING).
constexpr DWORD CREATE_SYSTEMGUID = 0x80000000u;

// Options of a mounted volume; the device accepts them and keeps its own.
struct CEVOLUMEOPTIONS {
    WORD wVersion;
    DWORD cbBufferPool;
    DWORD dwAutoShrinkPercent;
    DWORD dwFlushInterval;
    DWORD cMaxSize;
    DWORD dwDefaultTimeout;
    DWORD dwFlags;
};

// ---------------------------------------------------------------------------
// Property values
// ---------------------------------------------------------------------------
constexpr WORD CEVT_I2 = 2;
constexpr WORD CEVT_I4 = 3;
constexpr WORD CEVT_R8 = 5;
constexpr WORD CEVT_BOOL = 11;
constexpr WORD CEVT_UI2 = 18;
constexpr WORD CEVT_UI4 = 19;
constexpr WORD CEVT_LPWSTR = 31;
constexpr WORD CEVT_FILETIME = 64;
constexpr WORD CEVT_BLOB = 65;
constexpr WORD CEVT_STREAM = 100;   // read as a CEBLOB of the whole stream
constexpr WORD CEVT_AUTO_I4 = 102;  // assigned by the database when a record is written
constexpr WORD CEVT_PIM_STREAM = CEVT_STREAM;
constexpr WORD CEVT_PIM_AUTO_I4 = CEVT_AUTO_I4;

#define TypeFromPropID(propid) (static_cast<WORD>(LOWORD(propid)))
#define PropIdFromPropID(propid) (static_cast<WORD>(HIWORD(propid)))
#define CEPROPID_OF(number, type) (static_cast<CEPROPID>((static_cast<DWORD>(number) << 16) | (type)))

struct CEBLOB {
    DWORD dwCount;
    LPBYTE lpb;
};

union CEVALUNION {
    SHORT iVal;
    USHORT uiVal;
    LONG lVal;
    ULONG ulVal;
    FILETIME filetime;
    LPWSTR lpwstr;
    CEBLOB blob;
    BOOL boolVal;
    double dblVal;
};

// wFlags of a value.
constexpr WORD CEDB_PROPNOTFOUND = 0x0100;  // read: the record lacks the property
constexpr WORD CEDB_PROPDELETE = 0x0200;    // write: remove the property from the record

struct CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;  // unused
    WORD wFlags;
    CEVALUNION val;
};
typedef CEPROPVAL* PCEPROPVAL;

// ---------------------------------------------------------------------------
// Properties of the PIM store's items and folders. The same ids serve the
// record databases and the object model's GetProps/SetProps.
// ---------------------------------------------------------------------------
// Every item
constexpr CEPROPID PIMPR_OID = 0x10000066;          // the item's object id (kind in the top bits)
constexpr CEPROPID PIMPR_CATEGORIES = 0x101D001F;   // "Business, Personal"
constexpr CEPROPID PIMPR_BODY_TEXT = 0x101F001F;    // the notes as text
constexpr CEPROPID PIMPR_BODY_BINARY = 0x001E0064;  // the notes as a stream (see below)
constexpr CEPROPID PIMPR_SUBJECT = 0x0020001F;
constexpr CEPROPID PIMPR_SENSITIVITY = 0x00210013;  // 0 normal .. 3 confidential
constexpr CEPROPID PIMPR_IS_RECURRING = 0x0022000B;
constexpr CEPROPID PIMPR_REMINDER_SET = 0x0028000B;
constexpr CEPROPID PIMPR_REMINDER_SOUND_FILE = 0x0029001F;
constexpr CEPROPID PIMPR_REMINDER_OPTIONS = 0x002A0013;  // REMINDER_* bits
// Folders (object model only)
constexpr CEPROPID PIMPR_FOLDERNOTIFICATIONS = 0x10010013;  // PIMFOLDERNOTIFICATION_* of this application object
constexpr CEPROPID PIMPR_FOLDER_CATEGORIES = 0x101A001F;    // the categories the folder's items bear (read only)
// Appointments
constexpr CEPROPID PIMPR_LOCATION = 0x0041001F;
constexpr CEPROPID PIMPR_ALL_DAY_EVENT = 0x0044000B;
constexpr CEPROPID PIMPR_BUSY_STATUS = 0x00450013;
constexpr CEPROPID PIMPR_REMINDER_MINUTES_BEFORE_START = 0x00460013;
constexpr CEPROPID PIMPR_MEETING_STATUS = 0x00500013;
constexpr CEPROPID PIMPR_MEETING_ORGANIZER_NAME = 0x0051001F;
constexpr CEPROPID PIMPR_DURATION = 0x10400013;  // minutes
constexpr CEPROPID PIMPR_START = 0x10420040;
constexpr CEPROPID PIMPR_END = 0x10430040;
// Tasks
constexpr CEPROPID PIMPR_IMPORTANCE = 0x00600013;  // 0 low, 1 normal, 2 high
constexpr CEPROPID PIMPR_TEAM_TASK = 0x0061000B;
constexpr CEPROPID PIMPR_START_DATE = 0x00620040;
constexpr CEPROPID PIMPR_DUE_DATE = 0x00630040;
constexpr CEPROPID PIMPR_DATE_COMPLETED = 0x00640040;
constexpr CEPROPID PIMPR_COMPLETE = 0x1065000B;
constexpr CEPROPID PIMPR_REMINDER_TIME = 0x10660040;
constexpr CEPROPID PIMPR_RECURRING_REGENERATING = 0x1067000B;
// Contacts
constexpr CEPROPID PIMPR_SIM_PHONE = 0x0003001F;
constexpr CEPROPID PIMPR_FILEAS = 0x0080001F;
constexpr CEPROPID PIMPR_TITLE = 0x0081001F;
constexpr CEPROPID PIMPR_FIRST_NAME = 0x0082001F;
constexpr CEPROPID PIMPR_MIDDLE_NAME = 0x0083001F;
constexpr CEPROPID PIMPR_LAST_NAME = 0x0084001F;
constexpr CEPROPID PIMPR_SUFFIX = 0x0085001F;
constexpr CEPROPID PIMPR_NICKNAME = 0x0086001F;
constexpr CEPROPID PIMPR_YOMIFIRSTNAME = 0x0087001F;
constexpr CEPROPID PIMPR_YOMILASTNAME = 0x0088001F;
constexpr CEPROPID PIMPR_YOMICOMPANY = 0x0089001F;
constexpr CEPROPID PIMPR_COMPANY_NAME = 0x008A001F;
constexpr CEPROPID PIMPR_DEPARTMENT = 0x008B001F;
constexpr CEPROPID PIMPR_JOB_TITLE = 0x008C001F;
constexpr CEPROPID PIMPR_MANAGER = 0x008D001F;
constexpr CEPROPID PIMPR_OFFICE_LOCATION = 0x008E001F;
constexpr CEPROPID PIMPR_ASSISTANT_NAME = 0x008F001F;
constexpr CEPROPID PIMPR_EMAIL1_ADDRESS = 0x0090001F;
constexpr CEPROPID PIMPR_EMAIL2_ADDRESS = 0x0091001F;
constexpr CEPROPID PIMPR_EMAIL3_ADDRESS = 0x0092001F;
constexpr CEPROPID PIMPR_IM1_ADDRESS = 0x0093001F;
constexpr CEPROPID PIMPR_IM2_ADDRESS = 0x0094001F;
constexpr CEPROPID PIMPR_IM3_ADDRESS = 0x0095001F;
constexpr CEPROPID PIMPR_MOBILE_TELEPHONE_NUMBER = 0x0096001F;
constexpr CEPROPID PIMPR_BUSINESS_TELEPHONE_NUMBER = 0x0097001F;
constexpr CEPROPID PIMPR_BUSINESS2_TELEPHONE_NUMBER = 0x0098001F;
constexpr CEPROPID PIMPR_HOME_TELEPHONE_NUMBER = 0x0099001F;
constexpr CEPROPID PIMPR_HOME2_TELEPHONE_NUMBER = 0x009A001F;
constexpr CEPROPID PIMPR_BUSINESS_FAX_NUMBER = 0x009B001F;
constexpr CEPROPID PIMPR_HOME_FAX_NUMBER = 0x009C001F;
constexpr CEPROPID PIMPR_PAGER_NUMBER = 0x009D001F;
constexpr CEPROPID PIMPR_CAR_TELEPHONE_NUMBER = 0x009E001F;
constexpr CEPROPID PIMPR_RADIO_TELEPHONE_NUMBER = 0x009F001F;
constexpr CEPROPID PIMPR_COMPANY_TELEPHONE_NUMBER = 0x00A0001F;
constexpr CEPROPID PIMPR_ASSISTANT_TELEPHONE_NUMBER = 0x00A1001F;
constexpr CEPROPID PIMPR_SPOUSE = 0x00A5001F;
constexpr CEPROPID PIMPR_CHILDREN = 0x00A6001F;
constexpr CEPROPID PIMPR_WEB_PAGE = 0x00A7001F;
constexpr CEPROPID PIMPR_RINGTONE = 0x00A8001F;
constexpr CEPROPID PIMPR_CUSTOMERID = 0x00A9001F;
constexpr CEPROPID PIMPR_GOVERNMENTID = 0x00AA001F;
constexpr CEPROPID PIMPR_ACCOUNT_NAME = 0x00AB001F;
constexpr CEPROPID PIMPR_BUSINESS_ADDRESS = 0x10C0001F;  // the whole address, one text
constexpr CEPROPID PIMPR_BUSINESS_ADDRESS_STREET = 0x00C1001F;
constexpr CEPROPID PIMPR_BUSINESS_ADDRESS_CITY = 0x00C2001F;
constexpr CEPROPID PIMPR_BUSINESS_ADDRESS_STATE = 0x00C3001F;
constexpr CEPROPID PIMPR_BUSINESS_ADDRESS_POSTAL_CODE = 0x00C4001F;
constexpr CEPROPID PIMPR_BUSINESS_ADDRESS_COUNTRY = 0x00C5001F;
constexpr CEPROPID PIMPR_HOME_ADDRESS = 0x10D0001F;
constexpr CEPROPID PIMPR_HOME_ADDRESS_STREET = 0x00D1001F;
constexpr CEPROPID PIMPR_HOME_ADDRESS_CITY = 0x00D2001F;
constexpr CEPROPID PIMPR_HOME_ADDRESS_STATE = 0x00D3001F;
constexpr CEPROPID PIMPR_HOME_ADDRESS_POSTAL_CODE = 0x00D4001F;
constexpr CEPROPID PIMPR_HOME_ADDRESS_COUNTRY = 0x00D5001F;
constexpr CEPROPID PIMPR_OTHER_ADDRESS = 0x10E0001F;
constexpr CEPROPID PIMPR_OTHER_ADDRESS_STREET = 0x00E1001F;
constexpr CEPROPID PIMPR_OTHER_ADDRESS_CITY = 0x00E2001F;
constexpr CEPROPID PIMPR_OTHER_ADDRESS_STATE = 0x00E3001F;
constexpr CEPROPID PIMPR_OTHER_ADDRESS_POSTAL_CODE = 0x00E4001F;
constexpr CEPROPID PIMPR_OTHER_ADDRESS_COUNTRY = 0x00E5001F;
constexpr CEPROPID PIMPR_BIRTHDAY = 0x00F00040;
constexpr CEPROPID PIMPR_ANNIVERSARY = 0x00F10040;
constexpr CEPROPID PIMPR_SMARTPROP = 0x00F80013;  // the id of the preferred number or address
constexpr CEPROPID PIMPR_PICTURE = 0x00FF0064;
constexpr CEPROPID PIMPR_YOMI_FILEAS = 0x0101001F;
constexpr CEPROPID PIMPR_RECENT = 0x101C000B;
constexpr CEPROPID PIMPR_SMS = 0x10A2001F;
constexpr CEPROPID PIMPR_MMS = 0x10A3001F;
constexpr CEPROPID PIMPR_DISPLAY_NAME = 0x10A4001F;

// The notes are one body seen two ways. PIMPR_BODY_BINARY of a text body is
// the text in this form: the character count (32 bits, little-endian), the
// UTF-16 characters and a terminating zero, so n characters take 2n + 6
// bytes; writing a stream in this form sets the text, any other stream
// (ink, formatted notes) replaces the text. Both size probes agree: the text
// property needs more than sizeof(CEPROPVAL) + 10 bytes, and the stream more
// than sizeof(CEPROPVAL) + 14, exactly when the notes have 5 characters or
// more.
constexpr DWORD PIM_BODY_TEXT_STREAM_OVERHEAD = 6;

// Record properties of the category databases.
constexpr CEPROPID PIMPR_CATEGORY_ID = 0x00010066;             // "CategoryMainDB": the category's id
constexpr CEPROPID PIMPR_CATEGORY_NAME = 0x0002001F;           // "CategoryMainDB": 1..63 characters, no comma
constexpr CEPROPID PIMPR_CATEGORY_FLAGS = 0x00030003;          // "CategoryMainDB": written as 1
constexpr CEPROPID PIMPR_CATEGORYASSOC_CATEGORY = 0x00020003;  // "CategoryAssocDB": a category id
constexpr CEPROPID PIMPR_CATEGORYASSOC_ITEM = 0x00010013;      // "CategoryAssocDB": the item's object id
constexpr int PIM_CATEGORY_NAME_MAX = 63;                      // characters

// ---------------------------------------------------------------------------
// Databases, sort orders, object information
// ---------------------------------------------------------------------------
constexpr int CEDB_MAXDBASENAMELEN = 32;
constexpr int CEDB_MAXSORTORDER = 16;
constexpr int CEDB_MAXSORTPROP = 16;

// Sort flags, per property of a sort order. Texts compare as CompareString
// does in the user's locale (NORM_IGNORECASE with CEDB_SORT_CASEINSENSITIVE);
// records without the property sort after all others unless
// CEDB_SORT_UNKNOWNFIRST; equal keys keep record-id order.
constexpr DWORD CEDB_SORT_DESCENDING = 0x00000001;
constexpr DWORD CEDB_SORT_CASEINSENSITIVE = 0x00000002;
constexpr DWORD CEDB_SORT_UNKNOWNFIRST = 0x00000004;
constexpr DWORD CEDB_SORT_GENERICORDER = 0x00000008;
constexpr DWORD CEDB_SORT_IGNORENONSPACE = 0x00000010;
constexpr DWORD CEDB_SORT_IGNORESYMBOLS = 0x00000020;
constexpr DWORD CEDB_SORT_IGNOREKANATYPE = 0x00000040;
constexpr DWORD CEDB_SORT_IGNOREWIDTH = 0x00000080;
constexpr DWORD CEDB_SORT_STRINGSORT = 0x00000100;

constexpr WORD SORTORDERSPECEX_VERSION = 2;

struct SORTORDERSPECEX {
    WORD wVersion;  // SORTORDERSPECEX_VERSION
    WORD wNumProps;
    WORD wKeyFlags;
    WORD wReserved;
    CEPROPID rgPropID[CEDB_MAXSORTPROP];
    DWORD rgdwFlags[CEDB_MAXSORTPROP];
};

constexpr WORD CEDBASEINFOEX_VERSION = 2;

// dwFlags of CEDBASEINFOEX: which members are valid.
constexpr DWORD CEDB_VALIDNAME = 0x0001;
constexpr DWORD CEDB_VALIDTYPE = 0x0002;
constexpr DWORD CEDB_VALIDSORTSPEC = 0x0004;
constexpr DWORD CEDB_VALIDDBFLAGS = 0x0010;

struct CEDBASEINFOEX {
    WORD wVersion;  // CEDBASEINFOEX_VERSION
    WORD wNumSortOrder;
    DWORD dwFlags;
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    DWORD dwNumRecords;
    DWORD dwSize;             // bytes the records take, as the volume counts them
    FILETIME ftLastModified;  // UTC
    SORTORDERSPECEX rgSortSpecs[CEDB_MAXSORTORDER];
};

struct CERECORDINFO {
    CEOID oidParent;  // the database
};

constexpr WORD OBJTYPE_INVALID = 0;
constexpr WORD OBJTYPE_FILE = 1;
constexpr WORD OBJTYPE_DIRECTORY = 2;
constexpr WORD OBJTYPE_DATABASE = 3;
constexpr WORD OBJTYPE_RECORD = 4;

constexpr WORD CEOIDINFOEX_VERSION = 2;

struct CEOIDINFOEX {
    WORD wVersion;  // CEOIDINFOEX_VERSION
    WORD wObjType;  // OBJTYPE_*
    union {
        CEDBASEINFOEX infDatabase;
        CERECORDINFO infRecord;
    };
};

// ---------------------------------------------------------------------------
// Notifications: with a CENOTIFYREQUEST at open, the window receives
// WM_DBNOTIFICATION for every record of the database created, changed or
// deleted, by this process or another one of the device; lParam points to a
// CENOTIFICATION allocated on the request's heap (the process heap when it
// is 0), which the receiver frees with CeFreeNotification.
// ---------------------------------------------------------------------------
// (WM_DBNOTIFICATION itself is a window message of user.h.)
constexpr DWORD CEDB_EXNOTIFICATION = 0x00000001;

constexpr UINT DB_CEOID_CREATED = 0x0401;           // WM_USER + 1
constexpr UINT DB_CEOID_DATABASE_DELETED = 0x0402;  // WM_USER + 2
constexpr UINT DB_CEOID_RECORD_DELETED = 0x0403;    // WM_USER + 3
constexpr UINT DB_CEOID_CHANGED = 0x0406;           // WM_USER + 6

struct CENOTIFYREQUEST {
    DWORD dwSize;  // sizeof(CENOTIFYREQUEST)
    HWND hwnd;
    DWORD dwFlags;  // CEDB_EXNOTIFICATION
    HANDLE hHeap;   // where notifications are allocated; 0 for the process heap
    DWORD dwParam;
};
typedef CENOTIFYREQUEST* PCENOTIFYREQUEST;

struct CENOTIFICATION {
    DWORD dwSize;
    DWORD dwParam;    // the request's
    UINT uType;       // DB_CEOID_*
    CEGUID guid;      // the volume
    CEOID oid;        // the record
    CEOID oidParent;  // the database
};
typedef CENOTIFICATION* PCENOTIFICATION;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------
constexpr DWORD CEDB_AUTOINCREMENT = 0x00000001;  // open: every read moves the seek position one record on

constexpr DWORD CEDB_ALLOWREALLOC = 0x00000001;  // read: the call may allocate or grow the caller's buffer

constexpr DWORD CEDB_SEEK_CEOID = 0x00000001;      // value: a record id
constexpr DWORD CEDB_SEEK_BEGINNING = 0x00000020;  // value: records from the first (0 = the first)
constexpr DWORD CEDB_SEEK_END = 0x00000040;        // value: records back from the last (0 = the last)
constexpr DWORD CEDB_SEEK_CURRENT = 0x00000080;    // value: records on from the current one (signed)

// Mounts the PIM volume "pim.vol" (the device's only database volume) and
// fills `guid` with its GUID. Mounts are counted per process: each mount
// needs its own CeUnmountDBVol. ERROR_FILE_NOT_FOUND for another volume name.
BOOL CeMountDBVolEx(PCEGUID guid, LPWSTR volumeName, CEVOLUMEOPTIONS* options, DWORD flags);
// Releases one mount; FALSE (ERROR_INVALID_PARAMETER) when the volume is not
// mounted. Databases opened meanwhile stay usable until they are closed.
BOOL CeUnmountDBVol(PCEGUID guid);

// Opens a database of a mounted volume by name (*oid 0) or by object id; its
// object id comes back in *oid. `sort` chooses the record order: any
// properties of the database with their flags (null: record-id order).
// INVALID_HANDLE_VALUE on failure: ERROR_INVALID_PARAMETER (volume not
// mounted, bad sort order), ERROR_FILE_NOT_FOUND (no such database). The
// handle is closed with CloseHandle. `session` must be null.
HANDLE CeOpenDatabaseInSession(HANDLE session, PCEGUID guid, PCEOID oid, LPWSTR name, SORTORDERSPECEX* sort,
                               DWORD flags, CENOTIFYREQUEST* request);

// Information on a database (OBJTYPE_DATABASE: its name, type, record count,
// size, last change and sort orders) or a record (OBJTYPE_RECORD).
BOOL CeOidGetInfoEx2(PCEGUID guid, CEOID oid, CEOIDINFOEX* info);

// Moves the seek position; returns the record id there, or 0 (with the
// position before the first or after the last record) when no record is
// there. The record order is the one chosen at open; the set of records is
// taken when the position is first needed and again at every
// CEDB_SEEK_BEGINNING, so one pass from the beginning sees the database as it
// was when it began (records deleted since fail to read).
CEOID CeSeekDatabaseEx(HANDLE database, DWORD seekType, DWORD value, WORD valueCount, LPDWORD index);

// Reads the record at the seek position: the properties asked for, in the
// order asked (null ids: every property the record has, their count coming
// back in *propCount). The values go into *buffer (*bufferSize bytes); with
// CEDB_ALLOWREALLOC a null or too small buffer is allocated or grown
// (CeReadRecordProps: LocalAlloc; CeReadRecordPropsEx: on `heap`, the process
// heap when it is null) and *bufferSize updated. Without it a null or too
// small buffer fails with ERROR_INSUFFICIENT_BUFFER and *bufferSize gives the
// size needed, which is how a caller asks a record's size without reading
// it. Returns the record id, 0 on failure. With CEDB_AUTOINCREMENT the seek
// position moves on after a successful read.
CEOID CeReadRecordPropsEx(HANDLE database, DWORD flags, LPWORD propCount, CEPROPID* propIds, LPBYTE* buffer,
                          LPDWORD bufferSize, HANDLE heap);
CEOID CeReadRecordProps(HANDLE database, DWORD flags, LPWORD propCount, CEPROPID* propIds, LPBYTE* buffer,
                        LPDWORD bufferSize);

// Writes properties of a record (record 0: a new record) in one transaction;
// returns the record id, 0 on failure (ERROR_INVALID_PARAMETER for a
// property the database does not hold or a value of the wrong type or
// range, ERROR_NOT_FOUND for a record that is gone, ERROR_ALREADY_EXISTS for
// a category name that exists).
CEOID CeWriteRecordProps(HANDLE database, CEOID record, WORD propCount, CEPROPVAL* values);

// Deletes a record. A category that items still bear is not deleted
// (ERROR_SHARING_VIOLATION): delete their associations first.
BOOL CeDeleteRecord(HANDLE database, CEOID record);

// Frees a notification received with WM_DBNOTIFICATION.
BOOL CeFreeNotification(PCENOTIFYREQUEST request, PCENOTIFICATION notification);
